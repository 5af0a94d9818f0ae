// Undo on every shipped level: its written solution is played through the
// real run loop, cut after some of its moves, and moves are taken back with
// Backspace. Each undo must leave exactly the state that the same input
// without the undone moves gives, the clock included; on "schwer" Backspace
// does nothing.

#include "frontend/sprites.h"
#include "headless_fixture.h"
#include "level_source.h"
#include "shipped_level_copies.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/player_control.h"
#include "play/run_loop.h"
#include "play/simulation.h"
#include "play/undo.h"


namespace {

struct Solution {
    KeyScript script;
    std::vector<int> moveFrames;   // the frame in which each move's key goes down
};

// The written solution and the frame in which each of its moves starts.
Solution solutionOf(const LevelSource& level) {
    Solution s;
    s.script = solutionScript(level, &s.moveFrames);
    return s;
}

struct Snapshot {
    int frame = 0;
    uint64_t digest = 0;
    int16_t timeLeft = 0;
    uint16_t score = 0;
    int playerX = 0, playerY = 0, playerStep = 0;
    bool operator==(const Snapshot&) const = default;
};

void PrintTo(const Snapshot& s, std::ostream* os) {
    *os << "frame " << s.frame << " digest " << std::hex << s.digest << std::dec << " time " << s.timeLeft << " score "
        << s.score << " player " << s.playerX << "," << s.playerY << " step " << s.playerStep;
}

Snapshot snapshot(int frame) {
    return {frame, levelStateDigest(), timeLeft, score, players[1].x, players[1].y, players[1].step};
}

void startGame(const std::string& difficultyText) {
    difficulty = difficultyText;
    runMode = runGame;
    lives = 3;
    score = 0;
    for (uint8_t& owner : inputOwner) owner = 0;
    inputOwner[arrowKeys] = 1;
    for (uint8_t& latch : turnLatch) latch = 0;
}

// The state after `frames` frames of the script, without a screen.
Snapshot screenlessAfter(const std::string& setName, int level, const std::string& difficultyText,
                         const KeyScript& script, int frames) {
    startGame(difficultyText);
    startScreenlessLevel(setName, static_cast<uint16_t>(level), difficultyText);
    for (int frame = 1; frame <= frames; ++frame) stepScreenlessFrame(script.at(frame));
    return snapshot(frames);
}

// The run being watched: the solution up to frame `cut`, then the keyboard
// with nothing held but Backspace, pressed `undos` times, a frame apart.
struct Watch {
    int cut = 0;
    int undos = 0;
    int movesAtCut = 0;
    int lastMoveAtCut = 0;
    bool backspaceDown = false;
    int framesAfterCut = 0;
    std::vector<Snapshot> afterUndo;   // what each Backspace left
};
Watch watch;

bool watchFrame(int frame, const RunResult&) {
    using platform::headless::setKeyHeld;
    if (watch.framesAfterCut == 0 && frame < watch.cut) return true;
    if (watch.framesAfterCut == 0) {
        watch.movesAtCut = movesToTakeBack();
        watch.lastMoveAtCut = lastMoveFrame();
        setRunInputScript(nullptr);
    } else if (watch.backspaceDown) {
        watch.afterUndo.push_back(snapshot(frame));
    }
    ++watch.framesAfterCut;
    watch.backspaceDown = !watch.backspaceDown;
    setKeyHeld(platform::scan::backspace, watch.backspaceDown);
    return static_cast<int>(watch.afterUndo.size()) < watch.undos && watch.framesAfterCut < 100;
}

class Undo : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        graphicsDir = std::string(QUARZ_LEVEL_SETS) + "/../grafik/bmp/";
        loadAllPictures();
        std::string error;
        ASSERT_TRUE(copyShippedSets(levels, error)) << error;
        ASSERT_FALSE(levels.empty());
    }
    void TearDown() override {
        frameObserver = nullptr;
        setRunInputScript(nullptr);
        platform::headless::releaseAllKeys();
        releasePictures();
        graphicsDir = "grafik/bmp/";
        HeadlessTest::TearDown();
    }
    // Plays the solution on screen to frame `cut` and presses Backspace
    // `undos` times.
    void playAndUndo(const PlayableLevel& level, const Solution& solution, const std::string& difficultyText, int cut,
                     int undos) {
        startGame(difficultyText);
        watch = Watch{};
        watch.cut = cut;
        watch.undos = undos;
        frameObserver = watchFrame;
        setRunInputScript(&solution.script);
        platform::headless::releaseAllKeys();
        playLevel(level.setName, static_cast<uint16_t>(level.number));
        setRunInputScript(nullptr);
        frameObserver = nullptr;
        platform::headless::releaseAllKeys();
    }
    std::vector<PlayableLevel> levels;
};

TEST_F(Undo, EachUndoGivesTheStateOfTheInputWithoutTheUndoneMoves) {
    const char* difficulties[] = {"mittel", "leicht", " frei "};
    int cases = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const PlayableLevel& level = levels[i];
        const Solution solution = solutionOf(level.source);
        const int moves = static_cast<int>(solution.moveFrames.size());
        const std::string d = difficulties[i % 3];
        // Cut a few frames into the first move, the middle one and the last
        // but one; take back one move, or two where there are two.
        for (int k : {1, moves / 2, moves - 1}) {
            if (k < 1 || k >= moves) continue;
            const std::string name = level.setName + " level " + std::to_string(level.number) + ", after move " +
                                     std::to_string(k) + " on \"" + d + "\"";
            const int undos = k >= 2 ? 2 : 1;
            playAndUndo(level, solution, d, solution.moveFrames[k - 1] + 5, undos);
            EXPECT_EQ(watch.movesAtCut, k) << name << ": every step of the solution is a move";
            EXPECT_EQ(watch.lastMoveAtCut, solution.moveFrames[k - 1]) << name;
            ASSERT_EQ(static_cast<int>(watch.afterUndo.size()), undos) << name;
            for (int u = 0; u < undos; ++u) {
                const int before = solution.moveFrames[k - 1 - u] - 1;
                const Snapshot expected = screenlessAfter(level.setName, level.number, d, solution.script, before);
                EXPECT_EQ(watch.afterUndo[u], expected) << name << ", undo " << u + 1;
            }
            ++cases;
        }
    }
    EXPECT_GT(cases, 2 * static_cast<int>(levels.size()));
}

TEST_F(Undo, BackspaceDoesNothingOnSchwer) {
    const PlayableLevel& level = levels.front();
    const Solution solution = solutionOf(level.source);
    const int cut = solution.moveFrames[1] + 5;
    playAndUndo(level, solution, "schwer", cut, 1);
    ASSERT_EQ(watch.afterUndo.size(), 1u);
    EXPECT_EQ(watch.afterUndo[0].frame, cut + 1) << "the level went on instead of going back";
    EXPECT_EQ(movesToTakeBack(), 2);
}

}  // namespace
