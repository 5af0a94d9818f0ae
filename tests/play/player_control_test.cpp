// Player control on its own: which command a held direction gives for the
// cell ahead, the walk, the turn latch and the input sources.
#include <gtest/gtest.h>

#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/level_screen.h"
#include "play/player_control.h"
#include "play_fixture.h"

namespace {

// Puts player 1 at (10, 10) on an emptied board and calls updatePlayer() directly, without the run
// loop. A test places just the cells it needs around the figure. The base SetUp comes first
// because it resets the players.
class PlayerControl : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        clearBoardState();
        players[1].x = 10;
        players[1].y = 10;
    }
    void hold(int scanCode) { platform::headless::setKeyHeld(scanCode, true); }
    void releaseAll() { platform::headless::releaseAllKeys(); }
};

// A walk moves the figure alone, a push moves the figure and the piece ahead, and a turn leaves
// the figure standing and sets its latch.
enum class Outcome { walk, push, turn, nothing };

struct AheadCase {
    const char* name;
    uint16_t ahead;    // the cell to the right of the player
    uint16_t beyond;   // the cell after it
    Outcome outcome;
};

// Test names carry the case's name; this keeps gtest from dumping its bytes.
void PrintTo(const AheadCase& c, std::ostream* os) { *os << c.name; }


class CellAhead : public PlayerControl, public ::testing::WithParamInterface<AheadCase> {};

// Gives one command to the right and checks all that it may leave behind: the figure's step and
// direction, the latch, and the job in slot 0, which is player 1's.
TEST_P(CellAhead, GivesTheRightCommand) {
    const AheadCase c = GetParam();
    board[11][10] = c.ahead;
    board[12][10] = c.beyond;
    // A job far from the figure, so that an overwritten slot can be told from an untouched one.
    jobs[0] = makeJob(3, 3, 0);   // an older job of the player, to be replaced
    const Job older = jobs[0];
    hold(platform::scan::right);
    updatePlayer(1, readFrameInput());

    const Player& p = players[1];
    const bool moves = c.outcome == Outcome::walk || c.outcome == Outcome::push;
    // Step 1 means that the walk has begun; the command itself does not yet move the figure.
    EXPECT_EQ(p.step, moves ? 1 : 0);
    EXPECT_EQ(p.dx, moves ? 1 : 0);
    EXPECT_EQ(p.x, 10) << "the figure leaves its cell only at the end of the walk";
    EXPECT_EQ(turnLatch[1], c.outcome == Outcome::turn ? right : 0);
    if (c.outcome == Outcome::push || c.outcome == Outcome::turn) {
        EXPECT_EQ(jobs[0].x, 11);
        EXPECT_EQ(jobs[0].y, 10);
        EXPECT_EQ(jobs[0].piece, c.ahead);
        EXPECT_EQ(jobs[0].phase, 4);
        EXPECT_EQ(jobs[0].period, 0);
        EXPECT_EQ(jobs[0].role, plain);
        // Push and turn start the same kind of job; only the direction tells them apart, as a
        // turned piece stays in its cell.
        EXPECT_EQ(jobs[0].dx, c.outcome == Outcome::push ? 1 : 0);
        EXPECT_EQ(jobs[0].dy, 0);
    } else {
        EXPECT_EQ(jobs[0].x, older.x) << "slot 0 untouched";
    }
    EXPECT_EQ(jobs[1].x, 0) << "player 2's slot is never written";
}

// Adding 128 marks a cell: 12 + 128 = 140 is a mirror in motion and 36 + 128 = 164 a marked hole,
// and neither can be pushed or pushed into. "Empty" has a stone beyond it to show that a walk
// looks only one cell ahead. The turnable mirror has free space behind it and is still turned, not
// pushed.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CellAhead,
    ::testing::Values(AheadCase{"Empty", 0, 30, Outcome::walk}, AheadCase{"Hole", 36, 0, Outcome::walk},
                      AheadCase{"Passage", 35, 0, Outcome::walk},
                      AheadCase{"MirrorIntoEmpty", 12, 0, Outcome::push},
                      AheadCase{"MirrorIntoHole", 12, 36, Outcome::push},
                      AheadCase{"StoneIntoEmpty", 27, 0, Outcome::push},
                      AheadCase{"MirrorAgainstStone", 12, 30, Outcome::nothing},
                      AheadCase{"MirrorAgainstMarkedCell", 12, 128, Outcome::nothing},
                      AheadCase{"MirrorAgainstMarkedHole", 12, 36 + 128, Outcome::nothing},
                      AheadCase{"MovingPiece", 12 + 128, 0, Outcome::nothing},
                      AheadCase{"TurnableMirror", 13, 0, Outcome::turn},
                      AheadCase{"TurnableTriangle", 23, 0, Outcome::turn},
                      AheadCase{"FixedStone", 30, 0, Outcome::nothing},
                      AheadCase{"Cannon", 4, 0, Outcome::nothing},
                      AheadCase{"DarkDiamond", 37, 0, Outcome::nothing},
                      AheadCase{"SecondPlayersFigure", 10, 0, Outcome::nothing}),
    [](const auto& info) { return std::string(info.param.name); });

// The order in which the keys went down does not count: in the third case right is held before
// down, and down still wins.
TEST_F(PlayerControl, FirstPressedDirectionInTheOrderUpDownLeftRightWins) {
    struct Case {
        int first, second;
        int dx, dy;
    };
    for (const Case c : {Case{platform::scan::up, platform::scan::right, 0, -1},
                         Case{platform::scan::left, platform::scan::right, -1, 0},
                         Case{platform::scan::right, platform::scan::down, 0, 1}}) {
        // The step left by the previous case would make the figure walk on and ignore the new
        // keys.
        players[1].step = 0;
        releaseAll();
        hold(c.first);
        hold(c.second);
        updatePlayer(1, readFrameInput());
        EXPECT_EQ(players[1].dx, c.dx);
        EXPECT_EQ(players[1].dy, c.dy);
    }
}

// Distinct 20 x 20 pictures per facing and frame, so that the screen shows
// which one is drawn where.
class Walk : public PlayerControl {
protected:
    void SetUp() override {
        PlayerControl::SetUp();
        // The facing sets the upper colour bits and the frame the lowest: facing 4, frame 0 gives
        // 0x500001. No picture is black, so each differs from the floor.
        for (int facing = 0; facing < 5; ++facing)
            for (int frame = 0; frame < 5; ++frame)
                players[1].sprites[facing][frame] = platform::createImage(20, 20, 0x00100000u * (facing + 1) + frame + 1);
        players[1].sprite = players[1].sprites[1][0];
        // A black floor, so that a redrawn cell shows black.
        elementKinds[kind::empty].frames[0] = platform::createImage(20, 20, 0xFF000000u);
        // Comes last, because the level is drawn with the floor picture made just above.
        drawLevelPicture();
    }
    // One frame of the player's control, and the frame's picture.
    void playFrame() {
        updatePlayer(1, readFrameInput());
        showLevelFrame();
    }
    // The floor picture belongs to the shared catalogue, so its pointer is cleared along with the
    // image, or later tests would find a freed one. `sprite` merely points at one of the pictures
    // freed in the loop, so it is cleared but not freed itself.
    void TearDown() override {
        platform::freeImage(elementKinds[kind::empty].frames[0]);
        elementKinds[kind::empty].frames[0] = nullptr;
        for (auto& row : players[1].sprites)
            for (auto*& image : row) {
                platform::freeImage(image);
                image = nullptr;
            }
        players[1].sprite = nullptr;
        PlayerControl::TearDown();
    }
};

// The command takes a frame of its own, and the ten frames after it are the walk. The list has
// exactly ten entries, so each of those frames showed a picture facing right.
TEST_F(Walk, WalksOneCellInTenFramesWithTheWalkingPictures) {
    hold(platform::scan::right);
    playFrame();   // the command
    // The walk goes on without the key; held on, it could start a second one.
    releaseAll();
    std::vector<int> shown;
    for (int frame = 1; frame <= 10; ++frame) {
        playFrame();
        for (int f = 0; f < 5; ++f)
            if (players[1].sprite == players[1].sprites[4][f]) shown.push_back(f);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 2, 1, 0, 3, 4, 4, 3, 0}));
    EXPECT_EQ(players[1].x, 11);
    EXPECT_EQ(players[1].step, 0);
    EXPECT_EQ(players[1].dx, 0);
    // Only the standing picture facing right is left, on the new cell, over
    // the floor.
    const uint32_t standingRight = platform::imagePixel(players[1].sprites[4][0], 0, 0) & 0xFFFFFF;
    // Cell (11, 10) covers the pixels from (200, 180), and the cell left behind those from (180,
    // 180).
    for (uint32_t pixel : screenArea(200, 180, 20, 20)) ASSERT_EQ(pixel, standingRight);
    for (uint32_t pixel : screenArea(180, 180, 20, 20)) ASSERT_EQ(pixel, 0u);
}

// 20 pixels in ten frames are 2 a frame, so after five the picture has moved from y = 180 to 190,
// and the row above it shows the floor. The step is 1 from the command plus 5.
TEST_F(Walk, HalfWayThePictureIsTenPixelsOnItsWay) {
    hold(platform::scan::down);
    playFrame();
    for (int frame = 1; frame <= 5; ++frame) playFrame();
    // After five walking frames the picture stands 10 pixels below its cell.
    const uint32_t halfWay = platform::imagePixel(players[1].sprites[2][0], 0, 0) & 0xFFFFFF;
    EXPECT_EQ(screenArea(180, 190, 1, 1)[0], halfWay);
    EXPECT_EQ(screenArea(180, 189, 1, 1)[0], 0u);
    EXPECT_EQ(players[1].step, 6);
}

TEST_F(PlayerControl, TurnLatchHoldsUntilTheDirectionIsReleased) {
    board[10][9] = 13;   // a turnable mirror above the player
    board[9][10] = 0;
    hold(platform::scan::up);
    updatePlayer(1, readFrameInput());
    EXPECT_EQ(turnLatch[1], up);
    // With the slot emptied, a second turn would show up as a job at x = 10.
    jobs[0] = Job{};
    updatePlayer(1, readFrameInput());
    updatePlayer(1, readFrameInput());
    EXPECT_EQ(jobs[0].x, 0) << "no second turn while the key is held";

    // Released and another direction pressed in the same frame: that command
    // is taken at once.
    releaseAll();
    hold(platform::scan::left);
    updatePlayer(1, readFrameInput());
    // The latch lasts only as long as its own direction is held, so pressing left does not have to
    // wait for a frame without keys.
    EXPECT_EQ(turnLatch[1], 0);
    EXPECT_EQ(players[1].dx, -1);
    EXPECT_EQ(players[1].step, 1);
}

TEST_F(PlayerControl, TurnAgainAfterReleasing) {
    board[10][9] = 13;
    hold(platform::scan::up);
    updatePlayer(1, readFrameInput());
    releaseAll();
    // This update without keys is what clears the latch; without it the second press would look
    // like the first one still being held.
    updatePlayer(1, readFrameInput());
    jobs[0] = Job{};
    hold(platform::scan::up);
    updatePlayer(1, readFrameInput());
    EXPECT_EQ(jobs[0].x, 10);
    EXPECT_EQ(jobs[0].y, 9);
}

struct SourceCase {
    const char* name;
    InputSource source;
    int scanCode;        // 0: a joystick reading instead
    float joyXValue, joyYValue;
    int dx, dy;          // expected walk, 0/0 for none
};void PrintTo(const SourceCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }


class Sources : public PlayerControl, public ::testing::WithParamInterface<SourceCase> {};

// Each case makes its source the only one with an owner, so the arrow keys given out by SetUp do
// not count. A key held for a source without an owner must do nothing.
TEST_P(Sources, SteerOnlyTheirOwner) {
    const SourceCase c = GetParam();
    for (uint8_t& owner : inputOwner) owner = 0;
    inputOwner[c.source] = 1;
    joyX[0] = joyX[1] = 0.0f;
    joyY[0] = joyY[1] = 0.0f;
    if (c.scanCode) hold(c.scanCode);
    const int device = c.source == joystick2 ? 1 : 0;
    joyX[device] = c.joyXValue;
    joyY[device] = c.joyYValue;
    // Kept so that the second half can repeat the move from the same standing figure.
    const Player standing = players[1];
    updatePlayer(1, readFrameInput());
    EXPECT_EQ(players[1].dx, c.dx);
    EXPECT_EQ(players[1].dy, c.dy);
    EXPECT_EQ(players[1].step, (c.dx || c.dy) ? 1 : 0);

    // The frame's input holds all that the move was made from: with the keys
    // let go and the sticks centred it makes the same move.
    const FrameInput input = readFrameInput();
    // The input was read while keys and sticks were still set; only afterwards are they let go, so
    // the second move can come from `input` alone.
    players[1] = standing;
    jobs[0] = Job{};
    releaseAll();
    joyX[0] = joyX[1] = joyY[0] = joyY[1] = 0.0f;
    updatePlayer(1, input);
    EXPECT_EQ(players[1].dx, c.dx);
    EXPECT_EQ(players[1].dy, c.dy);
}

// A stick counts only when pushed fully: 1.0 walks and 0.999 does not. An absent one reads -1000
// on both axes, which means up and left at once, and up wins by the usual order.
INSTANTIATE_TEST_SUITE_P(
    Owners, Sources,
    ::testing::Values(SourceCase{"DigitFiveWalksDown", digitKeys, 0x06, 0, 0, 0, 1},
                      SourceCase{"DigitEightWalksUp", digitKeys, 0x09, 0, 0, 0, -1},
                      SourceCase{"LetterA", letterKeys, 0x1E, 0, 0, -1, 0},
                      SourceCase{"ArrowsNotOwned", letterKeys, 0x4D, 0, 0, 0, 0},
                      SourceCase{"JoystickFullRight", joystick1, 0, 1.0f, 0, 1, 0},
                      SourceCase{"JoystickNotQuiteRight", joystick1, 0, 0.999f, 0, 0, 0},
                      SourceCase{"SecondJoystickUp", joystick2, 0, 0, -1.0f, 0, -1},
                      SourceCase{"AbsentJoystickReadsUpAndLeft", joystick1, 0, -1000.0f, -1000.0f, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The same -1000 readings as above, but with no owner for either stick, so they steer nobody.
TEST_F(PlayerControl, AnUnownedAbsentJoystickDoesNothing) {
    joyX[0] = joyY[0] = joyX[1] = joyY[1] = -1000.0f;
    updatePlayer(1, readFrameInput());
    updatePlayer(2, readFrameInput());
    EXPECT_EQ(players[1].step, 0);
    EXPECT_EQ(players[2].step, 0);
}

// Three edges are tried: walking out of column 33, pushing a mirror from column 33 further right,
// and walking up from row 0. None may start a walk, and the push may not leave a job either.
TEST_F(PlayerControl, NothingBeyondTheBoardsEdgeCanBeEnteredOrPushedInto) {
    // An emptied board has no border of fixed stones.
    players[1].x = 33;
    hold(platform::scan::right);
    updatePlayer(1, readFrameInput());
    EXPECT_EQ(players[1].step, 0);

    players[1].x = 32;
    board[33][10] = 12;
    updatePlayer(1, readFrameInput());
    EXPECT_EQ(players[1].step, 0);
    EXPECT_EQ(jobs[0].x, 0);

    players[1].x = 10;
    players[1].y = 0;
    // Right has to be let go, since the cell to the right is free and could start a walk of its
    // own.
    releaseAll();
    hold(platform::scan::up);
    updatePlayer(1, readFrameInput());
    EXPECT_EQ(players[1].step, 0);
}

// Position (0, 0) stands for having no figure. The cells below and to the right are empty, so it
// is not an obstacle that keeps the step at 0.
TEST_F(PlayerControl, APlayerWithoutAFigureDoesNotMove) {
    players[1].x = 0;
    players[1].y = 0;
    hold(platform::scan::down);
    hold(platform::scan::right);
    updatePlayer(1, readFrameInput());
    EXPECT_EQ(players[1].step, 0);
}

}  // namespace
