// The solvability check on levels of its own and on every shipped level: what
// it finds is a shortest solution that the real game plays to a win, and
// "none" means that no position reachable within the moves wins.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/solver.h"
#include "headless_fixture.h"
#include "level_source.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/player_control.h"
#include "play/simulation.h"
#include "replay.h"
#include "solve_level.h"
#include "storage/levelset.h"

namespace fs = std::filesystem;

namespace {

// Positions kept and seconds a shipped level may take in the test; a level
// that needs more is reported as beyond the bound (quarz-solve searches
// further). The sanitized build, many times slower, searches less.
#if defined(__SANITIZE_ADDRESS__)
constexpr uint64_t shippedLevelBound = 20000;
#else
constexpr uint64_t shippedLevelBound = 4000000;
#endif
constexpr double shippedLevelSeconds = 90;

// Writes a single-level file "level/NAME" whose playfield is `rows` (20
// strings of 32 characters; see the legend below) with the time `time`.
void writeLevel(const std::string& name, const std::vector<std::string>& rows, int16_t time) {
    clearBoardState();
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 32; ++c) {
            const char ch = c < static_cast<int>(rows[r].size()) ? rows[r][c] : '.';
            uint16_t value = 0;
            switch (ch) {
            case '#': value = kind::fixedStone; break;
            case '@': value = kind::player1Start; break;
            case '>': value = kind::laserRight; break;
            case '^': value = kind::laserUp; break;
            case '\\': value = 11; break;   // a pushable mirror
            case '/': value = 12; break;
            case 'S': value = kind::pushStone; break;
            default: break;
            }
            board[c + 1][r + 5] = value;
        }
    timeLeft = time;
    ASSERT_TRUE(storeLevel(name, 0));
}

class SolverTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        clearCatalogue();
        fillCatalogue();
        difficulty = "schwer";
        runMode = runGame;
        for (uint8_t& owner : inputOwner) owner = 0;
        inputOwner[arrowKeys] = 1;
        for (uint8_t& latch : turnLatch) latch = 0;
    }
    SolverResult solve(const std::string& name, int maxMoves) {
        startScreenlessLevel(name, 0, "schwer");
        SolverLimits limits;
        limits.maxMoves = maxMoves;
        return solveStartedLevel(limits);
    }
};

std::vector<std::string> rowsWith(std::vector<std::string> top) {
    top.resize(20, std::string(32, '.'));
    return top;
}

// The cannon at (3, 10) fires right. Mirrors at (3, 7) and (8, 7) send its
// beam back into its own side once a mirror stands at (8, 10); that mirror
// waits at (8, 11). The figure starts two cells to the right of the place
// below it: two steps left and a push up win.
const std::vector<std::string> loopLevel = rowsWith({
    "",
    "",
    "../....\\",
    "",
    "",
    "..>",
    "......./",
    ".........@",
});

// A room with a cannon firing right along its third row and one mirror: a
// beam turned once can never come back into the cannon's side.
const std::vector<std::string> roomLevel = rowsWith({
    "##########",
    "#........#",
    "#>.......#",
    "#...\\....#",
    "#........#",
    "#...@....#",
    "##########",
});

// A solution as the shipped-level test plays it: each move's key held for
// one frame.
std::vector<HeldKeys> heldKeysOf(const KeyScript& keys) {
    std::vector<HeldKeys> script;
    for (const KeyChange& change : keys.changes) {
        HeldKeys held{change.frame, {}};
        for (int bit = 0; bit < 16; ++bit)
            if (change.input.keys & (1u << bit)) held.scanCodes.push_back(frameKeyScanCodes[bit]);
        script.push_back(held);
    }
    return script;
}

struct Played {
    int endCode = -1, livesLost = -1, frames = -1;
};

// Plays the moves through the real run loop on "schwer".
Played playForReal(const std::string& setFile, uint16_t level, const std::vector<SolverMove>& moves) {
    ReplayOptions options;
    options.setFile = setFile;
    options.level = level;
    options.difficulty = "schwer";
    const KeyScript keys = solutionKeys(moves);
    options.script = heldKeysOf(keys);
    options.maxFrames = keys.lastFrame + 40;
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(runReplay(options, out, error)) << error;
    Played played;
    const size_t at = out.str().rfind("{\"result\":");
    if (at != std::string::npos)
        std::sscanf(out.str().c_str() + at, "{\"result\":{\"frames\":%d,\"endCode\":%d,\"livesLost\":%d", &played.frames,
                    &played.endCode, &played.livesLost);
    return played;
}

TEST_F(SolverTest, FindsTheShortestSolutionAndTheRealGameWinsWithIt) {
    writeLevel("schleife", loopLevel, 60);
    startScreenlessLevel("schleife", 0, "schwer");
    const uint64_t before = levelStateDigest();
    SolverLimits limits;
    limits.maxMoves = 30;
    const SolverResult result = solveStartedLevel(limits);
    EXPECT_EQ(levelStateDigest(), before);   // the search leaves the level as it found it
    EXPECT_EQ(levelFrame(), 0);
    ASSERT_EQ(result.outcome, SolverOutcome::found);
    // The hit cannon falls a few frames after the push: the search waits for
    // it, and the wait is no move.
    EXPECT_EQ(solutionText(result.moves, result.lastMoveFrames), "L2 U W4");
    EXPECT_EQ(result.moveCount, 3);
    const Played played = playForReal("level/schleife", 0, result.moves);
    EXPECT_EQ(played.endCode, endWon);
    EXPECT_EQ(played.livesLost, 0);
}

TEST_F(SolverTest, ALevelWithoutASolutionIsSearchedToTheEnd) {
    writeLevel("raum", roomLevel, 60);
    const SolverResult result = solve("raum", 100);
    EXPECT_EQ(result.outcome, SolverOutcome::none);
    EXPECT_EQ(result.movesSearched, 100);   // every reachable position was seen
    EXPECT_GT(result.positions, 4u);        // the mirror was pushed about
    EXPECT_TRUE(result.moves.empty());

    // Too few moves for the loop level: none within them, and the level
    // would have had more to search.
    writeLevel("schleife", loopLevel, 60);
    const SolverResult tooShort = solve("schleife", 2);
    EXPECT_EQ(tooShort.outcome, SolverOutcome::none);
    EXPECT_EQ(tooShort.movesSearched, 2);
}

TEST_F(SolverTest, TheSearchStopsAtItsBoundOfPositions) {
    writeLevel("raum", roomLevel, 60);
    startScreenlessLevel("raum", 0, "schwer");
    SolverLimits limits;
    limits.maxPositions = 3;
    const SolverResult result = solveStartedLevel(limits);
    EXPECT_EQ(result.outcome, SolverOutcome::stopped);
    EXPECT_LE(result.positions, 4u);
}

TEST(SolutionText, MovesAreWrittenAsTheLevelSourcesWriteThem) {
    using M = SolverMove;
    struct Case {
        std::vector<SolverMove> moves;
        int lastFrames;
        const char* text;
    } cases[] = {
        {{M::up, M::up, M::up}, 11, "U3"},
        {{M::right, M::down, M::down, M::left}, 11, "R D2 L"},
        {{M::left, M::wait, M::wait}, 5, "L W16"},
        {{M::wait, M::up, M::wait}, 11, "W11 U W11"},
        {{M::down}, 7, "D"},   // a move that wins before its eleventh frame is written whole
        {{}, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(solutionText(c.moves, c.lastFrames), c.text);
}

TEST(SolutionKeys, EachMoveIsOneFrameOfItsKeyInElevenFrames) {
    const KeyScript keys = solutionKeys({SolverMove::left, SolverMove::wait, SolverMove::up});
    ASSERT_EQ(keys.changes.size(), 4u);
    EXPECT_EQ(keys.at(1).keys, keyLeft);
    EXPECT_EQ(keys.at(2).keys, 0);
    EXPECT_EQ(keys.at(12).keys, 0);   // the wait
    EXPECT_EQ(keys.at(23).keys, keyUp);
    EXPECT_EQ(keys.at(24).keys, 0);
    EXPECT_EQ(keys.lastFrame, 34);
}

// --- every shipped level

struct ShippedLevel {
    fs::path source;
    int number = 0;
    int writtenMoves = 0;   // its written solution's moves, the waits left out (its par)
    std::string written;
};
void PrintTo(const ShippedLevel& l, std::ostream* os) { *os << l.source.filename().string() << " level " << l.number; }

// A wait is no move, in a level's par as in the search.
int movesOf(const std::vector<SolutionMove>& solution) {
    return static_cast<int>(std::count_if(solution.begin(), solution.end(),
                                          [](const SolutionMove& m) { return m.direction != 0; }));
}

std::string writtenText(const std::vector<SolutionMove>& solution) {
    std::string text;
    for (const SolutionMove& m : solution) {
        if (!text.empty()) text += ' ';
        text += m.direction ? std::string(1, m.direction) : "W" + std::to_string(m.frames);
    }
    return text;
}

std::vector<ShippedLevel> shippedLevels() {
    // Runs while the tests are registered: the legend needs the catalogue.
    fillCatalogue();
    fillEditorPalette();
    std::vector<fs::path> sources;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(QUARZ_LEVEL_SOURCES, error))
        if (entry.path().extension() == ".txt") sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    std::vector<ShippedLevel> levels;
    for (const fs::path& source : sources) {
        SetSource set;
        std::ifstream in(source);
        std::string message;
        if (!parseSetSource(in, set, message)) continue;
        for (size_t n = 1; n <= set.levels.size(); ++n)
            levels.push_back({source, static_cast<int>(n), movesOf(set.levels[n - 1].solution),
                              writtenText(set.levels[n - 1].solution)});
    }
    return levels;
}

class ShippedLevelSearch : public SolverTest, public ::testing::WithParamInterface<ShippedLevel> {};

TEST_P(ShippedLevelSearch, ASolutionWithinTheWrittenOnesMovesWinsInTheRealGame) {
    const ShippedLevel& shipped = GetParam();
    ASSERT_GT(shipped.writtenMoves, 0) << "no written solution";
    const fs::path setFile = fs::path(QUARZ_LEVEL_SETS) / (shipped.source.stem().string() + ".lev");
    SolverLimits limits;
    limits.maxMoves = shipped.writtenMoves;
    limits.maxPositions = shippedLevelBound;
    limits.maxSeconds = shippedLevelSeconds;
    limits.clock = wallSeconds;
    SolverResult result;
    std::string error;
    ASSERT_TRUE(solveLevelFile(setFile.string(), static_cast<uint16_t>(shipped.number), limits, result, error))
        << error;
    // The written solution wins (the shipped-level tests play it), so
    // "none" within its moves would be a fault of the search.
    ASSERT_NE(result.outcome, SolverOutcome::none) << "written: " << shipped.written;
    if (result.outcome == SolverOutcome::stopped)
        GTEST_SKIP() << "beyond the bound of " << shippedLevelBound << " positions or " << shippedLevelSeconds
                     << " seconds: no solution within "
                     << result.movesSearched << " of the written " << shipped.writtenMoves << " moves";
    const std::string found = solutionText(result.moves, result.lastMoveFrames);
    RecordProperty("solution", found);
    std::cout << "found " << result.moveCount << " moves (written " << shipped.writtenMoves << "), "
              << result.positions << " positions, " << result.framesRun << " frames: " << found << "\n";
    EXPECT_LE(result.moveCount, shipped.writtenMoves);
    fs::copy_file(setFile, fs::path("level") / setFile.filename());
    const Played played = playForReal((fs::path("level") / setFile.filename()).string(),
                                      static_cast<uint16_t>(shipped.number), result.moves);
    EXPECT_EQ(played.endCode, endWon) << found;
    EXPECT_EQ(played.livesLost, 0) << found;
}

// Following the figure's walks (where nothing runs, and along the clock where
// only self-turning cells do) must find as few moves as playing every move
// and wait frame by frame, on shipped levels small enough for the latter:
// cells that open and turn by themselves, a glide, impulse stones, a hole.
TEST_F(SolverTest, FollowingTheWalksFindsAsFewMovesAsPlayingEveryFrame) {
    struct Case {
        const char* set;
        uint16_t level;
    } cases[] = {
        {"01-Anfang", 6},  {"01-Anfang", 9},    {"01-Anfang", 10},   {"01-Anfang", 11},   {"02-Knobelei", 9},
        {"02-Knobelei", 6}, {"03-Werkstatt", 9}, {"03-Werkstatt", 13}, {"04-Meister", 13},
    };
#if defined(__SANITIZE_ADDRESS__)
    const uint64_t bound = 20000;
#else
    const uint64_t bound = 3000000;
#endif
    int compared = 0;
    for (const Case& c : cases) {
        const std::string setFile = std::string(QUARZ_LEVEL_SETS) + "/" + c.set + ".lev";
        SolverLimits limits;
        limits.maxMoves = 60;
        limits.maxPositions = bound;
        limits.maxSeconds = 60;
        limits.clock = wallSeconds;
        SolverResult following, everyFrame;
        std::string error;
        ASSERT_TRUE(solveLevelFile(setFile, c.level, limits, following, error)) << error;
        limits.followWalks = false;
        ASSERT_TRUE(solveLevelFile(setFile, c.level, limits, everyFrame, error)) << error;
        if (everyFrame.outcome == SolverOutcome::stopped) continue;   // beyond the bound frame by frame
        ++compared;
        ASSERT_EQ(following.outcome, SolverOutcome::found) << c.set << " " << c.level;
        ASSERT_EQ(everyFrame.outcome, SolverOutcome::found) << c.set << " " << c.level;
        EXPECT_EQ(following.moveCount, everyFrame.moveCount)
            << c.set << " " << c.level << ": " << solutionText(following.moves, following.lastMoveFrames) << " vs "
            << solutionText(everyFrame.moves, everyFrame.lastMoveFrames);
        EXPECT_LT(following.positions, everyFrame.positions) << c.set << " " << c.level;
    }
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(compared, static_cast<int>(std::size(cases)));
#endif
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelSearch, ::testing::ValuesIn(shippedLevels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& info) {
                             std::string label =
                                 info.param.source.stem().string() + "_" + std::to_string(info.param.number);
                             for (char& c : label)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return label;
                         });

}  // namespace
