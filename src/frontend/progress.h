// The player's progress: where the last game left the menu, which levels were
// won with which best results, the best game scores, the recorded solutions
// and the settings. One global record, read from and written to the player
// file (docs/player-file.md); this file holds the record and its text form,
// player_file.h the file itself.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

// A level of a set at one difficulty (the six-character menu text).
struct LevelKey {
    std::string set;   // the set's file name, e.g. "01-Knobelei.lev"
    uint16_t level = 0;
    std::string difficulty;
    bool operator<(const LevelKey& o) const {
        return std::tie(set, level, difficulty) < std::tie(o.set, o.level, o.difficulty);
    }
};

// A set at one difficulty, for the best game score.
struct GameKey {
    std::string set;
    std::string difficulty;
    bool operator<(const GameKey& o) const { return std::tie(set, difficulty) < std::tie(o.set, o.difficulty); }
};

// A won level's best results; both may come from different runs.
struct LevelBest {
    uint32_t score = 0;    // the most points won in the level alone
    uint32_t frames = 0;   // the fewest frames from the start key to the win
};

struct GameBest {
    uint32_t score = 0;
    std::string date;   // "YYYY-MM-DD", the day it was played
};

// From frame `frame` on (1 = the first frame after the start key) the
// player's inputs are `held` (bits of the held keys, as the run loop records
// them), until the next change.
struct InputChange {
    uint32_t frame = 0;
    uint32_t held = 0;
};

// The held inputs of one winning run, and what the run ended with. The level
// hash ties it to the level data it was won on.
struct Solution {
    uint64_t levelHash = 0;
    uint32_t score = 0;
    uint32_t frames = 0;
    std::vector<InputChange> changes;
};

// Window scale 0 means "as large as fits the screen".
constexpr int scaleFit = 0;
constexpr int maxVolume = 10;

struct Settings {
    int musicVolume = maxVolume;     // 0..10, 0 is off
    int effectsVolume = maxVolume;   // 0..10
    int windowScale = 1;             // 1, 2, 3 or scaleFit
    bool fullscreen = false;         // at start
};

struct PlayerProgress {
    std::string lastSet;   // empty: the first set
    int lastLevel = 1;
    std::string lastDifficulty = "leicht";
    Settings settings;
    std::map<LevelKey, LevelBest> wonLevels;
    std::map<GameKey, GameBest> bestGames;
    std::map<LevelKey, Solution> solutions;
};

extern PlayerProgress progress;

// The player file's current version; files of a higher one are from a newer
// game and are not read.
constexpr int playerFileVersion = 1;

std::string printPlayerFile(const PlayerProgress& p);

enum class ParseOutcome { ok, damaged, futureVersion };
// Reads a whole player file's text. On anything but ok, `out` is left as it
// was and `problem` says what was wrong (for the message on stderr).
ParseOutcome parsePlayerFile(const std::string& text, PlayerProgress& out, std::string& problem);

// ------------------------------------------------------------ recording

// A won level: keeps the better score and the fewer frames, and the solution
// when it is the first, better than the kept one (more points, or as many in
// fewer frames), or the kept one belongs to other level data.
void recordLevelWon(const LevelKey& key, const Solution& run);
// A finished game: kept when it beats the set's best at that difficulty.
void recordGameScore(const GameKey& key, uint32_t gameScore, const std::string& date);
// How many levels of `set` are won at `difficulty`.
int levelsWon(const std::string& set, const std::string& difficulty);
// The recorded solution of a level, or nullptr when there is none or it was
// recorded on other level data than `levelHash`.
const Solution* solutionFor(const LevelKey& key, uint64_t levelHash);

// The hash of a level's stored data (its time limit and its 640 cells), as
// kept with a solution. 64-bit FNV-1a over the bytes in file order.
uint64_t hashLevelData(int16_t timeLimit, const uint16_t* cellsInFileOrder);
