// What the game needs of its pictures beyond their names: transparency that
// survives exclusive-or drawing, a dark floor, kinds that can be told apart,
// and animations that run the way the game plays them.
#include <cmath>

#include "frontend/sprites.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "picture_support.h"

using platform::Image;

namespace {

// Compares whole pixels, alpha included, over the size of the first image, so the second must be
// at least as large.
int differingPixels(const Image* a, const Image* b) {
    int n = 0;
    for (int y = 0; y < a->height; ++y)
        for (int x = 0; x < a->width; ++x) n += platform::imagePixel(a, x, y) != platform::imagePixel(b, x, y);
    return n;
}

// Pixels of the pit's floor: opaque and nearly black.
int pitPixels(const Image* hole) {
    // The mask keeps the high half of each colour channel, so a pixel counts only when red, green
    // and blue are all below 16: 0xFF0F0F0F counts, 0xFF100000 does not.
    int n = 0;
    for (int y = 0; y < hole->height; ++y)
        for (int x = 0; x < hole->width; ++x) {
            uint32_t c = platform::imagePixel(hole, x, y);
            n += (c >> 24) == 255 && (c & 0xF0F0F0) == 0;
        }
    return n;
}

// Gathers pointers only; the images stay with the catalogue and the players. Empty slots are
// skipped, so a picture that failed to load goes unnoticed here, and one used in several slots is
// listed as often.
std::vector<Image*> everyLoadedImage() {
    std::vector<Image*> all;
    for (const ElementKind& e : elementKinds) {
        for (Image* f : e.frames)
            if (f) all.push_back(f);
        if (e.smallImage) all.push_back(e.smallImage);
    }
    for (int p = 1; p <= 2; ++p)
        for (auto& facing : players[p].sprites)
            for (Image* f : facing)
                if (f) all.push_back(f);
    if (menuImage) all.push_back(menuImage);
    return all;
}

}  // namespace

using PictureArtTest = BuiltPicturesTest;

TEST_F(PictureArtTest, TransparentPixelsAreZeroSoExclusiveOrLeavesTheFloor) {
    for (Image* image : everyLoadedImage())
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                // Exclusive-or with 0 changes nothing, whereas colour left behind under zero alpha
                // would show as a stain on the floor.
                uint32_t c = platform::imagePixel(image, x, y);
                if ((c >> 24) == 0) {
                    ASSERT_EQ(c, 0u) << "pixel " << x << "," << y;
                }
            }
}

TEST_F(PictureArtTest, FloorIsOpaqueAndNearBlack) {
    const Image* floor = elementKinds[kind::empty].frames[0];
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            uint32_t c = platform::imagePixel(floor, x, y);
            EXPECT_EQ(c >> 24, 255u);
            // Each channel stays below 48. Together with the hole test, which finds no pit pixels
            // in the floor, every floor pixel needs at least one channel of 16 or more.
            for (int shift : {0, 8, 16}) EXPECT_LT((c >> shift) & 0xFF, 0x30u);
        }
}

TEST_F(PictureArtTest, EveryKindLooksDifferentFromEveryOther) {
    // Kinds 6 and 34 share their pictures by name; all others must differ
    // clearly, in the tile and in the miniature (the figures' kinds share
    // the empty miniature).
    for (int a = 0; a <= 42; ++a)
        for (int b = a + 1; b <= 42; ++b) {
            // Compared by name, so any two kinds of the same name are skipped, not just 6 and 34.
            if (elementKinds[a].name == elementKinds[b].name) continue;
            EXPECT_GE(differingPixels(elementKinds[a].frames[0], elementKinds[b].frames[0]), 8)
                << elementKinds[a].name << " and " << elementKinds[b].name;
            // Covers the first of the pair; the second needs only the name check below, since b is
            // always above a and so never 0.
            bool sharedMiniature = elementKinds[a].name.rfind("mensch", 0) == 0 || a == 0;
            if (!sharedMiniature && elementKinds[b].name.rfind("mensch", 0) != 0) {
                EXPECT_GE(differingPixels(elementKinds[a].smallImage, elementKinds[b].smallImage), 1)
                    << elementKinds[a].name << " and " << elementKinds[b].name;
            }
        }
}

TEST_F(PictureArtTest, TurnFramesMoveTowardsTheSuccessor) {
    for (int k = 0; k <= 42; ++k) {
        const ElementKind& e = elementKinds[k];
        // Kinds with another frame mode are left out, as their frames need not lead to the
        // successor's picture.
        if (e.frameMode != 1) continue;
        const Image* next = elementKinds[e.successor].frames[0];
        // Measures the distance to the successor's resting picture from frame 0 and from frame 4.
        // The last must be nearer, or the piece would seem to jump when the turn ends. The frames
        // between need only differ from their neighbours.
        int before = differingPixels(e.frames[0], next);
        int last = differingPixels(e.frames[4], next);
        EXPECT_LT(last, before) << e.name;
        for (int f = 1; f <= 4; ++f) EXPECT_GT(differingPixels(e.frames[f], e.frames[f - 1]), 0) << e.name << f;
    }
}

TEST_F(PictureArtTest, HoleFramesCloseAndOpenTheHole) {
    // The hole closes through its frames 1..4; empty ground opens through
    // the same pictures backwards and then is the hole.
    const ElementKind& hole = elementKinds[kind::hole];
    // Strictly fewer pit pixels in each frame, so the hole shrinks at every step.
    for (int f = 1; f <= 4; ++f) EXPECT_LT(pitPixels(hole.frames[f]), pitPixels(hole.frames[f - 1])) << f;
    const ElementKind& ground = elementKinds[kind::empty];
    // Ground frame 1 is hole frame 4 and ground frame 4 is hole frame 1. Changing one set of
    // pictures means changing the other as well.
    for (int f = 1; f <= 4; ++f) EXPECT_EQ(differingPixels(ground.frames[f], hole.frames[5 - f]), 0) << f;
    EXPECT_EQ(pitPixels(ground.frames[0]), 0);
}

TEST_F(PictureArtTest, BreakingAndPulsingFramesAllDiffer) {
    // Only neighbouring frames are compared, so frame 4 may look like frame 0 without failing.
    for (int k : {int{kind::breakableStone}, 38, 39, 40, 41})
        for (int f = 1; f <= 4; ++f)
            EXPECT_GT(differingPixels(elementKinds[k].frames[f], elementKinds[k].frames[f - 1]), 0)
                << elementKinds[k].name << f;
}

TEST_F(PictureArtTest, TwoPlayersDifferAndEachWalkShowsFiveFrames) {
    // Facing 0 starts at frame 1, so its frame 0 is not compared. The two players must differ in
    // at least 20 pixels in each picture.
    for (int facing = 0; facing <= 4; ++facing)
        for (int f = facing == 0 ? 1 : 0; f <= 4; ++f)
            EXPECT_GE(differingPixels(players[1].sprites[facing][f], players[2].sprites[facing][f]), 20)
                << facing << "/" << f;
    // Each walking frame is held against frame 0 of its facing, not against its neighbour, so two
    // walking frames may be alike.
    for (int p = 1; p <= 2; ++p)
        for (int facing = 1; facing <= 4; ++facing)
            for (int f = 1; f <= 4; ++f)
                EXPECT_GT(differingPixels(players[p].sprites[facing][f], players[p].sprites[facing][0]), 0)
                    << p << "/" << facing << "/" << f;
}
