/*
 * Covers the player's record apart from any disk: its text form and the rules for updating it.
 * printPlayerFile and parsePlayerFile are tried against each other and against hand-made texts,
 * whose checksum withChecksum computes on its own. The recording tests work on the global
 * progress, where recordLevelWon and recordGameScore keep the better results and solutionFor and
 * levelsWon look them up.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "frontend/progress.h"

namespace {

// A record with every field away from its default, and names that need
// escaping: a blank, a percent sign, a tab and a Latin-1 umlaut.
PlayerProgress sampleProgress() {
    PlayerProgress p;
    p.lastSet = "02-Meine Saetze %1.lev";
    p.lastLevel = 7;
    p.lastDifficulty = " frei ";
    p.settings = Settings{3, 0, scaleFit, true};
    p.wonLevels[{"01-Knobelei.lev", 1, "leicht"}] = {250, 412};
    p.wonLevels[{"02-Meine Saetze %1.lev", 12, " frei "}] = {0, 1};
    p.bestGames[{"01-Knobelei.lev", "schwer"}] = {4711, "2026-12-18"};
    p.bestGames[{"Tab\there\xe4.lev", "mittel"}] = {1, "2025-01-02"};
    // The values are the level hash, the score, the frames and the key changes, each change being
    // a frame number and the keys held from then on. The hash has a leading zero digit, which must
    // survive printing.
    p.solutions[{"01-Knobelei.lev", 1, "leicht"}] = {0x0123456789abcdefull, 250, 412, {{1, 8}, {11, 0}, {40, 0x1f}}};
    // A solution without any key change is legal, so an empty list must come back as an empty
    // list.
    p.solutions[{"01-Knobelei.lev", 2, "schwer"}] = {42, 10, 1, {}};
    return p;
}

// Equal sizes together with finding each key of a in b prove that the key sets match, so b needs
// no loop of its own. A failed ASSERT leaves only this function; the calling test goes on.
void expectSameProgress(const PlayerProgress& a, const PlayerProgress& b) {
    EXPECT_EQ(a.lastSet, b.lastSet);
    EXPECT_EQ(a.lastLevel, b.lastLevel);
    EXPECT_EQ(a.lastDifficulty, b.lastDifficulty);
    EXPECT_EQ(a.settings.musicVolume, b.settings.musicVolume);
    EXPECT_EQ(a.settings.effectsVolume, b.settings.effectsVolume);
    EXPECT_EQ(a.settings.windowScale, b.settings.windowScale);
    EXPECT_EQ(a.settings.fullscreen, b.settings.fullscreen);
    ASSERT_EQ(a.wonLevels.size(), b.wonLevels.size());
    for (const auto& [key, best] : a.wonLevels) {
        ASSERT_TRUE(b.wonLevels.count(key)) << key.set << " " << key.level;
        EXPECT_EQ(best.score, b.wonLevels.at(key).score);
        EXPECT_EQ(best.frames, b.wonLevels.at(key).frames);
    }
    ASSERT_EQ(a.bestGames.size(), b.bestGames.size());
    for (const auto& [key, best] : a.bestGames) {
        ASSERT_TRUE(b.bestGames.count(key)) << key.set;
        EXPECT_EQ(best.score, b.bestGames.at(key).score);
        EXPECT_EQ(best.date, b.bestGames.at(key).date);
    }
    ASSERT_EQ(a.solutions.size(), b.solutions.size());
    for (const auto& [key, s] : a.solutions) {
        ASSERT_TRUE(b.solutions.count(key)) << key.set << " " << key.level;
        const Solution& t = b.solutions.at(key);
        EXPECT_EQ(s.levelHash, t.levelHash);
        EXPECT_EQ(s.score, t.score);
        EXPECT_EQ(s.frames, t.frames);
        ASSERT_EQ(s.changes.size(), t.changes.size());
        for (size_t i = 0; i < s.changes.size(); ++i) {
            EXPECT_EQ(s.changes[i].frame, t.changes[i].frame);
            EXPECT_EQ(s.changes[i].held, t.changes[i].held);
        }
    }
}

// The checksum line as docs/player-file.md describes it: 64-bit FNV-1a of
// every byte before the line, in 16 lower-case hex digits.
std::string withChecksum(const std::string& body) {
    uint64_t h = 14695981039346656037ull;
    for (char c : body) {
        // Without the cast a byte above 0x7f, such as the umlaut, would be sign-extended where
        // char is signed and would flip the upper bits of the hash too.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    // 16 digits and the terminating zero; the format pads small hashes with leading zeros to keep
    // the width fixed.
    char sum[17];
    std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(h));
    return body + "end\t" + sum + "\n";
}

TEST(PlayerFileText, RoundTripsEveryField) {
    const PlayerProgress p = sampleProgress();
    const std::string text = printPlayerFile(p);
    PlayerProgress read;
    std::string problem;
    ASSERT_EQ(parsePlayerFile(text, read, problem), ParseOutcome::ok) << problem << "\n" << text;
    expectSameProgress(p, read);
    // Printing what was read must give the same bytes, which also catches a field that
    // expectSameProgress does not compare.
    EXPECT_EQ(printPlayerFile(read), text);
    // Names never break the line into more fields or lines.
    EXPECT_EQ(text.find("Tab\there"), std::string::npos);
    EXPECT_EQ(text.find(" %1"), std::string::npos);
}

TEST(PlayerFileText, TheDefaultsRoundTripToo) {
    // The target starts out full, so the parser must replace the old record, with its won levels
    // and solutions, and not add to it.
    PlayerProgress read = sampleProgress();
    std::string problem;
    ASSERT_EQ(parsePlayerFile(printPlayerFile(PlayerProgress{}), read, problem), ParseOutcome::ok) << problem;
    expectSameProgress(PlayerProgress{}, read);
}

TEST(PlayerFileText, AnyDamageIsNoticedAndLeavesTheRecordAlone) {
    const std::string good = printPlayerFile(sampleProgress());
    // The search runs from the end, so the cut falls at the checksum line even if the same
    // characters occurred earlier.
    const std::string body = good.substr(0, good.rfind("end\t"));
    std::string flipped = good;
    // This turns 250 into 950, still a well-formed number, so only the checksum can reveal the
    // change.
    flipped[good.find("250")] = '9';
    struct Case { const char* what; std::string text; ParseOutcome outcome; };
    // The texts built with withChecksum carry a matching sum and so get past that check: they show
    // that the version, the ranges and the form of the fields are examined as well. In the last
    // one both key changes lie at frame 5, while frames must rise strictly.
    const Case cases[] = {
        {"empty", "", ParseOutcome::damaged},
        {"cut in the middle", good.substr(0, good.size() / 2), ParseOutcome::damaged},
        {"cut before the last line break", good.substr(0, good.size() - 1), ParseOutcome::damaged},
        {"without its checksum line", body, ParseOutcome::damaged},
        {"one digit changed", flipped, ParseOutcome::damaged},
        {"lines after the checksum", good + "music\t3\n", ParseOutcome::damaged},
        {"no version line", withChecksum("music\t3\n"), ParseOutcome::damaged},
        {"a newer version", withChecksum("quarz-player 2\nsomething new\n"), ParseOutcome::futureVersion},
        {"a volume out of range", withChecksum("quarz-player 1\nmusic\t11\n"), ParseOutcome::damaged},
        {"an unknown record", withChecksum("quarz-player 1\nlevels\tx\n"), ParseOutcome::damaged},
        {"an empty line", withChecksum("quarz-player 1\n\n"), ParseOutcome::damaged},
        {"level number 0", withChecksum("quarz-player 1\nlevel\ta.lev\t0\tleicht\t1\t1\n"), ParseOutcome::damaged},
        {"a bad escape", withChecksum("quarz-player 1\ngame\ta%4\tleicht\t1\t2026-01-01\n"), ParseOutcome::damaged},
        {"frames not rising", withChecksum("quarz-player 1\nsolution\ta.lev\t1\tleicht\t0000000000000001\t1\t9\t5:1,5:0\n"),
         ParseOutcome::damaged},
    };
    for (const Case& c : cases) {
        // Starting from a filled record shows that a failed parse changes nothing, not even the
        // fields read before the fault was met.
        PlayerProgress read = sampleProgress();
        std::string problem;
        EXPECT_EQ(parsePlayerFile(c.text, read, problem), c.outcome) << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
        expectSameProgress(sampleProgress(), read);
    }
    PlayerProgress read;
    std::string problem;
    // This text must be accepted: it shows that withChecksum computes the sum the parser expects.
    // Were it wrong, the hand-made cases above would count as damaged for their checksum alone. It
    // also shows that records may be absent.
    EXPECT_EQ(parsePlayerFile(withChecksum("quarz-player 1\nmusic\t4\n"), read, problem), ParseOutcome::ok);
    EXPECT_EQ(read.settings.musicVolume, 4);
}

class Recording : public ::testing::Test {
protected:
    // progress is a global, so each test starts from an empty record and leaves one behind.
    void SetUp() override { progress = PlayerProgress{}; }
    void TearDown() override { progress = PlayerProgress{}; }
    const LevelKey key{"01-Knobelei.lev", 3, "mittel"};
};

// The best score and the fewest frames are kept independently: after three wins they are 100 and
// 300, taken from different games. The solution is kept whole and chosen by score first, then by
// frames, so the third win (100 points, 400 frames) replaces the first (100, 500), and the fourth
// wins with 120 points despite its 900 frames.
TEST_F(Recording, KeepsTheBestScoreAndTheFewestFramesAndTheBestSolution) {
    recordLevelWon(key, {7, 100, 500, {{1, 1}}});
    recordLevelWon(key, {7, 90, 300, {{1, 2}}});    // faster, fewer points
    recordLevelWon(key, {7, 100, 400, {{1, 4}}});   // as many points, faster
    EXPECT_EQ(progress.wonLevels.at(key).score, 100u);
    EXPECT_EQ(progress.wonLevels.at(key).frames, 300u);
    const Solution* kept = solutionFor(key, 7);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->changes.at(0).held, 4u);
    EXPECT_EQ(kept->frames, 400u);
    recordLevelWon(key, {7, 120, 900, {{1, 8}}});   // more points, slower
    EXPECT_EQ(solutionFor(key, 7)->changes.at(0).held, 8u);
}

TEST_F(Recording, ASolutionOfOtherLevelDataIsNeitherGivenNorKept) {
    recordLevelWon(key, {7, 100, 500, {{1, 1}}});
    EXPECT_EQ(solutionFor(key, 8), nullptr);   // the level was edited since
    // Scores are compared only between solutions with the same hash. With hash 8 even 10 points
    // displace the 100 points of hash 7, and since a key holds one solution, the old one is gone.
    recordLevelWon(key, {8, 10, 900, {{1, 2}}});   // worse, but on the new data
    ASSERT_NE(solutionFor(key, 8), nullptr);
    EXPECT_EQ(solutionFor(key, 8)->score, 10u);
    EXPECT_EQ(solutionFor(key, 7), nullptr);
}

TEST_F(Recording, CountsWonLevelsPerSetAndDifficultyAndKeepsTheBestGame) {
    // Levels 3 and 4 count for mittel, giving 2. The win on schwer and the one in the other set
    // have their own keys and do not add to it.
    recordLevelWon(key, {7, 1, 1, {}});
    recordLevelWon({"01-Knobelei.lev", 4, "mittel"}, {7, 1, 1, {}});
    recordLevelWon({"01-Knobelei.lev", 4, "schwer"}, {7, 1, 1, {}});
    recordLevelWon({"02-Andere.lev", 1, "mittel"}, {7, 1, 1, {}});
    EXPECT_EQ(levelsWon("01-Knobelei.lev", "mittel"), 2);
    EXPECT_EQ(levelsWon("01-Knobelei.lev", "schwer"), 1);
    EXPECT_EQ(levelsWon("01-Knobelei.lev", " frei "), 0);
    const GameKey game{"01-Knobelei.lev", "mittel"};
    recordGameScore(game, 300, "2026-12-17");
    // A lower score must leave the date alone too, since score and date describe the same game.
    recordGameScore(game, 200, "2026-12-18");
    EXPECT_EQ(progress.bestGames.at(game).score, 300u);
    EXPECT_EQ(progress.bestGames.at(game).date, "2026-12-17");
    recordGameScore(game, 301, "2026-12-19");
    EXPECT_EQ(progress.bestGames.at(game).date, "2026-12-19");
}

TEST(LevelHash, ChangesWithAnyCellOrTheTimeLimit) {
    uint16_t cells[640] = {};
    const uint64_t empty = hashLevelData(100, cells);
    EXPECT_EQ(hashLevelData(100, cells), empty);
    EXPECT_NE(hashLevelData(101, cells), empty);
    cells[639] = 1;
    EXPECT_NE(hashLevelData(100, cells), empty);
    // The same value 1 moves from the last cell to the first, so the two hashes differ only if a
    // cell's position counts, which a plain sum would miss.
    const uint64_t last = hashLevelData(100, cells);
    cells[639] = 0;
    cells[0] = 1;
    EXPECT_NE(hashLevelData(100, cells), last);
}

}  // namespace
