// The level sets that ship with the game: each compiled set holds its source's
// levels, each level's written solution wins it with the real game, and no
// level is won or lost while the player stands still.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <sstream>

#include "headless_fixture.h"
#include "level_source.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "replay.h"
#include "storage/levelset.h"

namespace fs = std::filesystem;

namespace {

struct ShippedLevel {
    fs::path source;
    int number = 0;
};
// Shown by the test name already; keeps gtest from dumping the record's bytes.
void PrintTo(const ShippedLevel& l, std::ostream* os) { *os << l.source.filename().string() << " level " << l.number; }


std::vector<fs::path> levelSources() {
    std::vector<fs::path> sources;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(QUARZ_LEVEL_SOURCES, error))
        if (entry.path().extension() == ".txt") sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    return sources;
}

SetSource parsed(const fs::path& source) {
    SetSource set;
    std::ifstream in(source);
    std::string error;
    EXPECT_TRUE(parseSetSource(in, set, error)) << source << ": " << error;
    return set;
}

fs::path compiledSet(const fs::path& source) {
    return fs::path(QUARZ_LEVEL_SETS) / (source.stem().string() + ".lev");
}

// The solution as held keys: each step is a key press of one frame, then the
// eleven frames that a walk (or a turn) takes.
std::vector<HeldKeys> solutionScript(const LevelSource& level, int& frames) {
    std::vector<HeldKeys> script;
    frames = 1;
    for (const SolutionMove& move : level.solution) {
        if (move.direction == 0) {
            frames += move.frames;
            continue;
        }
        const char* key = move.direction == 'U' ? "up" : move.direction == 'D' ? "down" : move.direction == 'L' ? "left" : "right";
        script.push_back({frames, {scanCodeOfKeyName(key)}});
        script.push_back({frames + 1, {}});
        frames += 11;
    }
    return script;
}

struct Outcome {
    int frames = -1, endCode = -1, livesLost = -1, score = -1;
    std::vector<int> timeLeft;   // the clock after each frame, from frame 1
};

// "schwer" plays the stored time, the fastest frames; " frei " has a clock
// that never runs out.
Outcome play(const fs::path& setFile, int number, std::vector<HeldKeys> script, int maxFrames,
             const std::string& difficulty = "schwer") {
    ReplayOptions options;
    options.setFile = setFile.string();
    options.level = static_cast<uint16_t>(number);
    options.difficulty = difficulty;
    options.script = std::move(script);
    options.maxFrames = maxFrames;
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(runReplay(options, out, error)) << error;
    Outcome outcome;
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
        size_t clock = line.find("\"timeLeft\":");
        if (line.rfind("{\"frame\":", 0) == 0 && clock != std::string::npos)
            outcome.timeLeft.push_back(std::atoi(line.c_str() + clock + 11));
    }
    size_t at = out.str().rfind("{\"result\":");
    if (at != std::string::npos)
        std::sscanf(out.str().c_str() + at, "{\"result\":{\"frames\":%d,\"endCode\":%d,\"livesLost\":%d,\"score\":%d",
                    &outcome.frames, &outcome.endCode, &outcome.livesLost, &outcome.score);
    return outcome;
}

// The longest time a level may give on "schwer": enough for a player who
// takes half as long again as the written solution for every part of it.
// Such a player reaches the solution's frame f at frame 3f / 2, with the
// time that the cannons hit by then have given back; the clock must still
// show 1 or more there. `timeLeft` is the written solution's clock with the
// stored time `stored`.
int generousTime(const std::vector<int>& timeLeft, int stored) {
    int longest = 1;
    for (size_t i = 0; i < timeLeft.size(); ++i) {
        int frame = static_cast<int>(i) + 1;
        int givenBack = timeLeft[i] - stored + frame / 50;
        longest = std::max(longest, 3 * frame / 100 + 1 - givenBack);
    }
    return longest;
}

std::vector<ShippedLevel> shippedLevels() {
    // Runs while the tests are registered: the legend needs the catalogue.
    fillCatalogue();
    fillEditorPalette();
    std::vector<ShippedLevel> levels;
    for (const fs::path& source : levelSources()) {
        SetSource set;
        std::ifstream in(source);
        std::string error;
        if (!parseSetSource(in, set, error)) continue;
        for (size_t n = 1; n <= set.levels.size(); ++n) levels.push_back({source, static_cast<int>(n)});
    }
    return levels;
}

class ShippedSets : public HeadlessTest {};

TEST_F(ShippedSets, EachCompiledSetHoldsItsSourcesLevels) {
    ASSERT_FALSE(levelSources().empty());
    for (const fs::path& source : levelSources()) {
        SetSource set = parsed(source);
        fs::path compiled = compiledSet(source);
        ASSERT_TRUE(fs::exists(compiled)) << compiled;
        fs::copy_file(compiled, fs::path("level") / compiled.filename());
        std::string name = compiled.filename().string();
        uint8_t flag = 0;
        std::string comment, author;
        uint16_t release = 0;
        readSetHeader(name, flag, comment, author, release);
        EXPECT_EQ(levelCount, set.levels.size());
        EXPECT_EQ(comment, set.comment);
        EXPECT_EQ(author, set.author);
        EXPECT_EQ(release, set.release);
        EXPECT_EQ(fs::file_size(compiled), 1344u + 1282u * set.levels.size());   // packed
        for (size_t n = 1; n <= set.levels.size(); ++n) {
            const LevelSource& level = set.levels[n - 1];
            loadLevel(name, static_cast<uint16_t>(n));
            EXPECT_EQ(timeLeft, level.time) << name << " level " << n;
            for (int c = 1; c <= gridColumns; ++c)
                for (int r = 1; r <= gridRows; ++r)
                    ASSERT_EQ(board[boardColumn(c)][boardRow(r)], level.cells[c - 1][r - 1])
                        << name << " level " << n << " column " << c << " row " << r;
        }
    }
}

// Every kind that the editor offers is met in some shipped level, so that a
// player who has played them all has seen each piece at work.
TEST_F(ShippedSets, EveryKindOfTheEditorPaletteIsUsed) {
    bool used[128] = {};
    for (const fs::path& source : levelSources())
        for (const LevelSource& level : parsed(source).levels)
            for (const auto& column : level.cells)
                for (uint16_t cell : column) used[cell & 127] = true;
    for (int row = 1; row < 32; ++row)
        for (int column = 1; column <= 2; ++column) {
            uint16_t k = editorPalette[row][column];
            if (k == 0 && !(row == 1 && column == 1)) continue;   // an empty slot of the palette
            EXPECT_TRUE(used[k]) << elementKinds[k].name << " (kind " << k << ") is in no shipped level";
        }
}

class ShippedLevelPlay : public HeadlessTest, public ::testing::WithParamInterface<ShippedLevel> {};

TEST_P(ShippedLevelPlay, TheWrittenSolutionWins) {
    const ShippedLevel& shipped = GetParam();
    const SetSource set = parsed(shipped.source);
    const LevelSource& level = set.levels.at(shipped.number - 1);
    EXPECT_EQ(level.par, solutionMoves(level)) << level.title << ": the source states its par";
    int frames = 0;
    std::vector<HeldKeys> script = solutionScript(level, frames);
    Outcome outcome = play(compiledSet(shipped.source), shipped.number, script, frames + 3000);
    EXPECT_EQ(outcome.endCode, 1) << level.title << " ended after " << outcome.frames << " frames";
    EXPECT_EQ(outcome.livesLost, 0) << level.title;
    EXPECT_LE(outcome.frames, frames + 20) << level.title << ": won only long after the last step";
    // The time asks for a good solution: no more than half as long again.
    int generous = generousTime(outcome.timeLeft, level.time);
    EXPECT_LE(level.time, generous) << level.title << ": the solution wins in " << outcome.frames
                                    << " frames; a time of " << generous << " is generous enough";
}

// Without a clock that runs out, nothing but the player's moves wins or
// loses the level.
TEST_P(ShippedLevelPlay, StandingStillNeitherWinsNorLoses) {
    const ShippedLevel& shipped = GetParam();
    Outcome outcome = play(compiledSet(shipped.source), shipped.number, {}, 1500, " frei ");
    EXPECT_EQ(outcome.endCode, 0) << "after " << outcome.frames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelPlay, ::testing::ValuesIn(shippedLevels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& info) {
                             std::string label = info.param.source.stem().string() + "_" +
                                                 std::to_string(info.param.number);
                             for (char& c : label)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return label;
                         });

}  // namespace
