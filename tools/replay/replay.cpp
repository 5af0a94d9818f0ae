/*
 * Plays one level from a private copy of its set file under scripted keys, and writes a JSON line
 * per frame and a closing result line. runReplay() resets the game's globals, then either lets
 * playLevel() call observeFrame() after each frame or has playScreenless() step the rules itself.
 * Both ways print through frameLine(), which reads the live globals, and count frames in
 * `current`. Because globals, the observer hook and the working directory belong to the whole
 * process, only one replay can run at a time.
 */
#include "replay.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>

#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/player_control.h"
#include "play/run_loop.h"
#include "play/simulation.h"

namespace fs = std::filesystem;

namespace {

struct KeyName {
    const char* name;
    int scanCode;
};

// The key names a script may use. For the screenless way a code must also appear in
// frameKeyScanCodes, since inputOfScanCodes() drops the others.
constexpr KeyName keyNames[] = {
    {"up", platform::scan::up},       {"down", platform::scan::down},
    {"left", platform::scan::left},   {"right", platform::scan::right},
    {"esc", platform::scan::escape},  {"kpplus", platform::scan::keypadPlus},
    {"minus", platform::scan::minus},
};

// Jobs run from 0 to jobCount inclusive, so a jobCount of 3 means four jobs. The cap keeps the
// index inside the array once jobCount reaches jobSlots.
int lastJobIndex() { return jobCount < jobSlots ? jobCount : jobSlots - 1; }

// A script line names the complete set of held keys, so all are released first; an empty list
// leaves none down.
void holdKeys(const HeldKeys& keys) {
    platform::headless::releaseAllKeys();
    for (int code : keys.scanCodes) platform::headless::setKeyHeld(code, true);
}

// The state of one replay, reached from the frame observer.
struct Replay {
    // Borrowed from the arguments of runReplay(), like `out`, and valid only while that call
    // lasts.
    const ReplayOptions* options = nullptr;
    std::ostream* out = nullptr;
    // Index of the first script line not yet applied; it only moves forward.
    size_t nextLine = 0;
    int frames = 0;
};
Replay current;

// Holds the keys of the script line that starts at `frame`, if any.
void applyScriptAt(int frame) {
    // With lines for frames 1 and 5, the call for 1 applies the first, those for 2 to 4 change
    // nothing and the call for 5 applies the second.
    const auto& script = current.options->script;
    while (current.nextLine < script.size() && script[current.nextLine].frame <= frame)
        holdKeys(script[current.nextLine++]);
}

bool observeFrame(int frame, const RunResult& result) {
    current.frames = frame;
    *current.out << frameLine(frame, result, current.options->dump) << '\n';
    // The line is already printed here, so a limit of 3 gives exactly three frame lines; 0 means
    // no limit.
    if (current.options->maxFrames > 0 && frame >= current.options->maxFrames) return false;
    // The observer runs after its frame, so the keys for the next one have to be set now.
    applyScriptAt(frame + 1);
    return true;
}

std::string playerJson(const Player& p) {
    std::ostringstream s;
    s << "{\"x\":" << int(p.x) << ",\"y\":" << int(p.y) << ",\"step\":" << int(p.step) << ",\"dx\":" << int(p.dx)
      << ",\"dy\":" << int(p.dy) << "}";
    return s.str();
}

// The sizes are deduced from the array itself. The outer list runs over x, so the JSON holds
// columns, not rows.
template <size_t Columns, size_t Rows>
std::string tableJson(const uint16_t (&table)[Columns][Rows]) {
    std::ostringstream s;
    s << '[';
    for (size_t x = 0; x < Columns; ++x) {
        s << (x ? ",[" : "[");
        for (size_t y = 0; y < Rows; ++y) s << (y ? "," : "") << table[x][y];
        s << ']';
    }
    s << ']';
    return s.str();
}

std::string jobsJson() {
    std::ostringstream s;
    s << '[';
    for (int i = 0; i <= lastJobIndex(); ++i) {
        const Job& j = jobs[i];
        // The casts make byte-wide fields print as numbers instead of characters.
        s << (i ? "," : "") << "{\"x\":" << int(j.x) << ",\"y\":" << int(j.y) << ",\"period\":" << int(j.period)
          << ",\"dx\":" << int(j.dx) << ",\"dy\":" << int(j.dy) << ",\"role\":" << int(j.role)
          << ",\"piece\":" << j.piece << ",\"phase\":" << j.phase << "}";
    }
    s << ']';
    return s.str();
}

// Copies the set file into a private "level/" folder, so that the run can
// neither change the original nor be steered by the path to other files.
bool prepareScratch(const std::string& setFile, fs::path& scratch, std::string& setName, std::string& error) {
    // Read before the folder is made, so an unreadable file leaves nothing behind.
    std::vector<uint8_t> bytes;
    if (!platform::readWholeFile(setFile, bytes)) {
        error = "cannot read " + setFile;
        return false;
    }
    // mkdtemp() writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/quarz-replay-XXXXXX";
    if (!mkdtemp(pattern)) {
        error = "cannot make a scratch folder";
        return false;
    }
    scratch = pattern;
    std::error_code ec;
    fs::create_directory(scratch / "level", ec);
    setName = fs::path(setFile).filename().string();
    const int handle = platform::openFile((scratch / "level" / setName).string());
    // Handle 0 means the file could not be opened. An empty set file needs no write and counts as
    // copied.
    const bool written = handle != 0 && (bytes.empty() || platform::writeAt(handle, 0, bytes.data(), bytes.size()));
    if (handle) platform::closeFile(handle);
    if (!written) {
        error = "cannot copy " + setFile;
        fs::remove_all(scratch, ec);
        return false;
    }
    return true;
}

}  // namespace

int scanCodeOfKeyName(const std::string& name) {
    for (const KeyName& k : keyNames)
        if (name == k.name) return k.scanCode;
    return -1;
}

bool parseInputScript(std::istream& in, std::vector<HeldKeys>& script, std::string& error) {
    script.clear();
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        std::istringstream words(line);
        std::string word;
        // Blank and comment lines are skipped but still counted, so error messages match the file.
        // A # is special only at the start of the first word.
        if (!(words >> word) || word[0] == '#') continue;
        HeldKeys keys;
        char* end = nullptr;
        const long frame = std::strtol(word.c_str(), &end, 10);
        if (*end != '\0' || frame < 1 || frame > 100000000) {
            error = "line " + std::to_string(lineNumber) + ": a frame number from 1 on expected, not \"" + word + "\"";
            return false;
        }
        // applyScriptAt() walks the lines once from front to back and relies on this order; equal
        // frames are refused too.
        if (!script.empty() && frame <= script.back().frame) {
            error = "line " + std::to_string(lineNumber) + ": frames must rise from line to line";
            return false;
        }
        keys.frame = static_cast<int>(frame);
        // A line with only a frame number leaves the list empty, which releases all keys from that
        // frame on.
        while (words >> word) {
            const int code = scanCodeOfKeyName(word);
            if (code < 0) {
                error = "line " + std::to_string(lineNumber) + ": unknown key \"" + word + "\"";
                return false;
            }
            keys.scanCodes.push_back(code);
        }
        script.push_back(keys);
    }
    return true;
}

uint64_t stateDigest() { return levelStateDigest(); }

// Sixteen digits and the terminator fill the buffer; 255 becomes 00000000000000ff.
std::string hex16(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Reads the globals as they stand, so it has to be called before the next frame changes them.
std::string frameLine(int frame, const RunResult& result, bool dump) {
    std::ostringstream s;
    s << "{\"frame\":" << frame << ",\"endCode\":" << int(result.endCode) << ",\"livesLost\":" << int(result.livesLost)
      << ",\"score\":" << score << ",\"timeLeft\":" << timeLeft << ",\"cannonCount\":" << int(cannonCount)
      << ",\"jobCount\":" << jobCount << ",\"player1\":" << playerJson(players[1]) << ",\"digest\":\""
      << hex16(stateDigest()) << "\"";
    if (dump)
        s << ",\"board\":" << tableJson(board) << ",\"beamGrid\":" << tableJson(beamGrid) << ",\"jobs\":" << jobsJson();
    s << '}';
    return s.str();
}

// Bit n is set when frameKeyScanCodes[n] is among the held codes: a match at index 3 adds 0x0008.
FrameInput inputOfScanCodes(const std::vector<int>& scanCodes) {
    FrameInput input;
    for (int code : scanCodes)
        for (int bit = 0; bit < 16; ++bit)
            if (frameKeyScanCodes[bit] == code) input.keys = static_cast<uint16_t>(input.keys | 1u << bit);
    return input;
}

KeyScript keyScriptOf(const std::vector<HeldKeys>& script) {
    KeyScript keys;
    for (const HeldKeys& line : script) keys.changes.push_back({line.frame, inputOfScanCodes(line.scanCodes)});
    return keys;
}

namespace {

// The same run as through the run loop, on the rules alone.
RunResult playScreenless(const ReplayOptions& options, const std::string& setName, std::ostream& out) {
    const KeyScript keys = keyScriptOf(options.script);
    startScreenlessLevel(setName, options.level, options.difficulty);
    RunResult result;
    for (int frame = 1; result.endCode == 0; ++frame) {
        result = stepScreenlessFrame(keys.at(frame));
        current.frames = frame;
        out << frameLine(frame, result, options.dump) << '\n';
        if (options.maxFrames > 0 && frame >= options.maxFrames) return result;
    }
    // Paid after the last frame line, so the bonus can show only in the score of the result line.
    payScreenlessTimeBonus(result);
    return result;
}

}  // namespace

// Sets the globals that a previous game may have left changed. Of the input owners only the arrow
// keys get player 1; the rest go to 0.
void startFreshGame(const std::string& difficultyText, uint16_t mode) {
    difficulty = difficultyText;
    runMode = mode;
    debugMode = 0;
    lives = 3;
    score = 0;
    for (uint8_t& owner : inputOwner) owner = 0;
    inputOwner[arrowKeys] = 1;
    for (uint8_t& latch : turnLatch) latch = 0;
}

bool runReplay(const ReplayOptions& options, std::ostream& out, std::string& error) {
    fs::path scratch;
    std::string setName;
    if (!prepareScratch(options.setFile, scratch, setName, error)) return false;
    std::error_code ec;
    const fs::path callerDirectory = fs::current_path(ec);
    // Done only after the copy, because a relative set file path is resolved against the caller's
    // directory.
    fs::current_path(scratch, ec);

    startFreshGame(options.difficulty, options.runMode);
    platform::headless::releaseAllKeys();
    platform::headless::clearKeyQueue();

    // Must be filled before applyScriptAt() or the observer runs, as both go through its pointers.
    current = Replay{&options, &out, 0, 0};
    RunResult result;
    if (options.screenless) {
        result = playScreenless(options, setName, out);
    } else {
        applyScriptAt(1);   // the keys of frame 1 are held when the first frame runs
        const FrameObserver previous = frameObserver;
        frameObserver = observeFrame;
        result = playLevel(setName, options.level);
        // Giving the hook back keeps later levels from writing through pointers that end with this
        // call.
        frameObserver = previous;
        platform::headless::releaseAllKeys();
    }

    out << "{\"result\":{\"frames\":" << current.frames << ",\"endCode\":" << int(result.endCode)
        << ",\"livesLost\":" << int(result.livesLost) << ",\"score\":" << score << "}}\n";
    // Leaves the scratch folder before it is deleted, so the process is not left in a directory
    // that no longer exists.
    fs::current_path(callerDirectory, ec);
    fs::remove_all(scratch, ec);
    return true;
}
