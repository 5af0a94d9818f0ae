// The replay of one level: a script of held keys per frame in, one line of
// JSON per frame out. Used by the quarz-replay tool and by the tests that
// keep golden traces of small levels.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

struct RunResult;
struct FrameInput;
struct KeyScript;

// One script line: from `frame` on exactly these scan codes are held.
struct HeldKeys {
    int frame = 0;
    std::vector<int> scanCodes;
};

// Reads a script of lines "FRAME KEY..." (key names: up down left right esc
// kpplus minus; '#' starts a comment line; frames rise strictly, from 1).
// On a fault returns false and describes it in `error`.
bool parseInputScript(std::istream& in, std::vector<HeldKeys>& script, std::string& error);
// The scan code of a key name, or -1.
int scanCodeOfKeyName(const std::string& name);

// The input a script line holds, and a whole script as key changes.
FrameInput inputOfScanCodes(const std::vector<int>& scanCodes);
KeyScript keyScriptOf(const std::vector<HeldKeys>& script);

// FNV-1a 64-bit over the board, the beam grid and the jobs 0..jobCount (see
// the tool's usage text for the byte order).
uint64_t stateDigest();
std::string hex16(uint64_t value);

// The frame's line: frame, end code, lives lost, score, clock, cannons, job
// count, player 1 and the digest; with `dump` also the full tables.
std::string frameLine(int frame, const RunResult& result, bool dump);

struct ReplayOptions {
    std::string setFile;          // path to a set file (or a single-level file with level 0)
    uint16_t level = 1;
    std::string difficulty;       // " frei ", "leicht", "mittel" or "schwer"
    std::vector<HeldKeys> script;
    uint16_t runMode = 0;         // 0, or 10 for the editor's test game
    int maxFrames = 0;            // 0: until the run ends
    bool dump = false;
    bool screenless = false;      // the rules alone, without the run loop and the screen
};

// Plays the level and writes the frame lines and a closing result line to
// `out`. Returns false (and a message in `error`) when the set file cannot be
// read or no scratch folder can be made.
bool runReplay(const ReplayOptions& options, std::ostream& out, std::string& error);

// A fresh game as the tools play one: three lives, no points, player 1 on
// the arrow keys, no debug keys.
void startFreshGame(const std::string& difficultyText, uint16_t mode);
