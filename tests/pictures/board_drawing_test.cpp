// Drawing cells, sprites and the player's figure onto the screen.
#include "play/drawing.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "picture_support.h"

using platform::Image;

namespace {

// Where the reference copy of a tile is drawn, well away from the cells the
// tests draw.
constexpr int refX = 600, refY = 440;

// The tile as the game should show it: the floor opaquely, then the picture
// blended by its alpha, drawn with the graphics layer directly.
std::vector<uint32_t> referenceTile(const Image* picture) {
    platform::drawImageOpaque(elementKinds[kind::empty].frames[0], refX, refY);
    platform::drawImageAlpha(picture, refX, refY);
    return screenArea(refX, refY, 20, 20);
}

std::vector<uint32_t> cellArea(int x, int y) { return screenArea(20 * x - 20, 20 * y - 20, 20, 20); }

bool whiteAt(int x, int y) { return screenAt(x, y) == 0xFFFFFF; }

bool hasPlusSign(int x, int y) {
    for (int d = -2; d <= 2; ++d)
        if (!whiteAt(20 * x - 11, 20 * y - 11 + d) || !whiteAt(20 * x - 11 + d, 20 * y - 11)) return false;
    return true;
}

bool hasAutomaticMark(int x, int y) {
    for (int d = 2; d <= 6; ++d)
        if (screenAt(20 * x - d, 20 * y - 19) != 0xFFFF00) return false;
    for (int d = 16; d <= 18; ++d)
        if (screenAt(20 * x - 4, 20 * y - d) != 0xFFFF00) return false;
    return true;
}

}  // namespace

class BoardDrawingTest : public BuiltPicturesTest {
protected:
    void SetUp() override {
        BuiltPicturesTest::SetUp();
        fillScreenWithPattern();
    }
};

TEST_F(BoardDrawingTest, TileModeDrawsFloorThenPictureAndXorModeTwiceRestores) {
    const Image* mirror = elementKinds[11].frames[0];
    drawSprite(100, 120, mirror, drawTile);
    EXPECT_EQ(screenArea(100, 120, 20, 20), referenceTile(mirror));
    // A null picture in tile mode still lays the floor.
    drawSprite(140, 120, nullptr, drawTile);
    EXPECT_EQ(screenArea(140, 120, 20, 20), referenceTile(nullptr));

    std::vector<uint32_t> before = screenCopy();
    for (auto [px, py] : {std::pair{203, 117}, {630, 470}, {0, 0}}) {
        drawSprite(px, py, players[1].sprites[4][2], drawXor);
        EXPECT_NE(screenCopy(), before);
        drawSprite(px, py, players[1].sprites[4][2], drawXor);
        EXPECT_EQ(screenCopy(), before);
    }
    for (int how : {0, 3, 255}) drawSprite(60, 60, mirror, how);
    // A negative position wraps to a large one and lands outside the window.
    drawSprite(static_cast<uint16_t>(-20), 100, mirror, drawTile);
    drawSprite(100, static_cast<uint16_t>(-5), mirror, drawXor);
    EXPECT_EQ(screenCopy(), before);
}

TEST_F(BoardDrawingTest, EmptyCellsNeverCoverTheHeadUpStripOfAGame) {
    std::vector<uint32_t> before = screenCopy();
    for (uint16_t mode : {uint16_t{runGame}, uint16_t{runTestGame}, uint16_t{runGame + 10}}) {
        runMode = mode;
        for (int y : {1, 2, 4}) drawCell(3, y, 0, 255);
        board[7][2] = 0;
        drawCell(7, 2, 255, 255);
    }
    EXPECT_EQ(screenCopy(), before);
    // A piece in the strip is drawn, and so is empty ground from row 5 on.
    runMode = runGame;
    drawCell(3, 2, 30, 255);
    EXPECT_EQ(cellArea(3, 2), referenceTile(elementKinds[30].frames[0]));
    drawCell(3, 5, 0, 255);
    EXPECT_EQ(cellArea(3, 5), referenceTile(nullptr));
}

TEST_F(BoardDrawingTest, EditorShowsEmptyCellsWithAPlusSignWhereItPaints) {
    runMode = runEditor;
    drawCell(3, 2, 0, 255);   // a palette row: the empty tile, no mark
    EXPECT_EQ(cellArea(3, 2), referenceTile(nullptr));
    drawCell(1, 1, 0, 255);   // the empty palette cell
    EXPECT_TRUE(hasPlusSign(1, 1));
    board[9][12] = 0;
    drawCell(9, 12, 255, 255);
    EXPECT_TRUE(hasPlusSign(9, 12));
    EXPECT_EQ(platform::currentColour(), 0xFFFFFFu);
    // Exactly the nine pixels of the sign differ from the empty tile.
    std::vector<uint32_t> tile = cellArea(9, 12), empty = referenceTile(nullptr);
    int differ = 0;
    for (size_t i = 0; i < tile.size(); ++i) differ += tile[i] != empty[i];
    EXPECT_EQ(differ, 9);
    drawCell(4, 12, 27, 255);   // a piece gets no sign
    EXPECT_FALSE(hasPlusSign(4, 12));
    runMode = runHelp;
    drawCell(5, 12, 0, 255);
    EXPECT_FALSE(hasPlusSign(5, 12));
}

TEST_F(BoardDrawingTest, CellValueChoosesThePictureOfItsKind) {
    runMode = runGame;
    struct Case {
        uint16_t value;
        int expectedKind;
    } cases[] = {
        {27, 27},
        {128 + 27, 27},          // moving: drawn as the stone itself
        {100, 42},               // no such kind: the error tile
        {50, 42},
        {127, 42},
        {128 + 36, 36},
        {41, 41},
    };
    for (const Case& c : cases) {
        drawCell(6, 10, c.value, 255);
        EXPECT_EQ(cellArea(6, 10), referenceTile(elementKinds[c.expectedKind].frames[0])) << c.value;
    }
    board[8][11] = 100;
    drawCell(8, 11, 255, 0);
    EXPECT_EQ(cellArea(8, 11), referenceTile(elementKinds[42].frames[0]));
}

TEST_F(BoardDrawingTest, FrameChoosesTheAnimationPicture) {
    runMode = runGame;
    for (int frame : {0, 255, 1, 2, 3, 4}) {
        drawCell(6, 10, 13, frame);
        int entry = frame == 255 ? 0 : frame;
        EXPECT_EQ(cellArea(6, 10), referenceTile(elementKinds[13].frames[entry])) << frame;
    }
    // Kind 0's frames are the hole opening.
    drawCell(6, 10, 0, 1);
    EXPECT_EQ(cellArea(6, 10), referenceTile(elementKinds[36].frames[4]));
    for (int frame : {5, 6, 254}) {
        drawCell(6, 10, 13, frame);
        EXPECT_EQ(cellArea(6, 10), referenceTile(nullptr)) << frame;
    }
}

TEST_F(BoardDrawingTest, FrameWithoutPictureStillDrawsTheMarks) {
    runMode = runEditor;
    drawCell(4, 8, 0, 5);
    EXPECT_TRUE(hasPlusSign(4, 8));
    drawCell(6, 8, 3 * 256 + 13, 5);
    EXPECT_TRUE(hasAutomaticMark(6, 8));
    EXPECT_EQ(platform::currentColour(), 0xFFFF00u);
    // Apart from the mark, only the floor.
    std::vector<uint32_t> tile = cellArea(6, 8), floor = referenceTile(nullptr);
    int differ = 0;
    for (size_t i = 0; i < tile.size(); ++i) differ += tile[i] != floor[i];
    EXPECT_EQ(differ, 8);
}

TEST_F(BoardDrawingTest, AutomaticCellsGetTheirMarkOutsideTheGameOnly) {
    const uint16_t automaticHole = 3 * 256 + 36;
    for (uint16_t mode : {uint16_t{runEditor}, uint16_t{runGame + 10}, uint16_t{runTestGame + 10}}) {
        runMode = mode;
        fillScreenWithPattern();
        drawCell(10, 15, automaticHole, 255);
        EXPECT_TRUE(hasAutomaticMark(10, 15)) << mode;
    }
    runMode = runGame;
    fillScreenWithPattern();
    drawCell(10, 15, automaticHole, 255);
    EXPECT_FALSE(hasAutomaticMark(10, 15));
    // The picture under the mark is the kind's, as if the speed were not there.
    runMode = runEditor;
    drawCell(10, 15, 2 * 256 + 23, 255);
    std::vector<uint32_t> tile = cellArea(10, 15), plain = referenceTile(elementKinds[23].frames[0]);
    EXPECT_EQ(tile[7], plain[7]);          // row 0, left of the mark
    EXPECT_EQ(tile[10 * 20 + 10], plain[10 * 20 + 10]);
    // A stored value whose kind does not exist becomes the error tile and
    // loses its speed, so it gets no mark.
    fillScreenWithPattern();
    drawCell(10, 15, 256 + 50, 255);
    EXPECT_FALSE(hasAutomaticMark(10, 15));
    EXPECT_EQ(cellArea(10, 15), referenceTile(elementKinds[42].frames[0]));
}

TEST_F(BoardDrawingTest, CellOutsideTheBoardHasNoValueToShow) {
    std::vector<uint32_t> before = screenCopy();
    drawCell(40, 10, 255, 255);
    drawCell(5, -1, 255, 255);
    EXPECT_EQ(screenCopy(), before);
}

TEST_F(BoardDrawingTest, PlayerSpriteTogglesWhereThePlayerStandsOrWalks) {
    Player& p = players[1];
    p.x = 10, p.y = 12, p.step = 0, p.dx = 0, p.dy = 0;
    p.sprite = p.sprites[2][0];
    std::vector<uint32_t> before = screenCopy();
    togglePlayerSprite();
    std::vector<uint32_t> expected = before;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            expected[(220 + y) * 640 + 180 + x] ^= platform::imagePixel(p.sprite, x, y) & 0xFFFFFF;
    EXPECT_EQ(screenCopy(), expected);
    togglePlayerSprite();
    EXPECT_EQ(screenCopy(), before);

    // Walking right, step 4: 2 * (4 - 1) = 6 pixels on its way.
    p.step = 4, p.dx = 1;
    p.sprite = p.sprites[4][1];
    togglePlayerSprite();
    EXPECT_NE(screenCopy(), before);
    drawSprite(186, 220, p.sprite, drawXor);
    EXPECT_EQ(screenCopy(), before);
    // Walking up, step 10.
    p.step = 10, p.dx = 0, p.dy = -1;
    togglePlayerSprite();
    drawSprite(180, 220 - 18, p.sprite, drawXor);
    EXPECT_EQ(screenCopy(), before);
    p.sprite = nullptr;
    togglePlayerSprite();
    EXPECT_EQ(screenCopy(), before);
}
