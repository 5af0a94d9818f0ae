// quarz-levelc: compiles the readable level sources into the game's set
// files. See the usage text below and levels/README.md for the format.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "level_check.h"
#include "level_source.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "storage/levelset.h"

namespace fs = std::filesystem;

namespace {

const char usage[] =
    "usage: quarz-levelc --out RUNDIR SOURCE...\n"
    "       quarz-levelc --show SOURCE\n"
    "       quarz-levelc --table SOURCE...\n"
    "\n"
    "Compiles each level source NAME.txt into the set file RUNDIR/level/NAME.lev,\n"
    "after checking every level (one start, a cannon, no beam on the start, nothing\n"
    "hit before the player moves); a faulty source writes nothing and fails.\n"
    "--show prints each level of SOURCE with the beams of its start drawn in.\n"
    "--table prints the rows of the levels table in levels/README.md.\n";

// A source together with the name of its set file. When parsing fails, the set may still hold the
// levels read before the fault.
struct Compiled {
    fs::path path;
    std::string setName;
    SetSource set;
};

// Parsing stops at the first fault, but the level checks print every problem of every level, so a
// designer sees them all in one run. Returns true only when there were none.
bool readSource(const fs::path& path, Compiled& compiled) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << path.string() << ": cannot be read\n";
        return false;
    }
    std::string error;
    if (!parseSetSource(in, compiled.set, error)) {
        std::cerr << path.string() << ": " << error << "\n";
        return false;
    }
    compiled.path = path;
    // levels/first.txt becomes first.lev; the directory of the source plays no part.
    compiled.setName = path.stem().string() + ".lev";
    bool fine = true;
    for (size_t i = 0; i < compiled.set.levels.size(); ++i) {
        const LevelSource& level = compiled.set.levels[i];
        for (const std::string& problem : levelProblems(level)) {
            std::cerr << path.string() << ":" << level.line << ": level " << i + 1 << " (" << level.title
                      << "): " << problem << "\n";
            fine = false;
        }
    }
    return fine;
}

// Hands a level to the storage code through the shared board and timeLeft. Whole cell values are
// copied, so the automatic speeds go along. Only the playfield, rows 5 to 24, is filled.
void putOnBoard(const LevelSource& level) {
    for (int c = 1; c <= gridColumns; ++c)
        for (int r = 1; r <= gridRows; ++r) board[boardColumn(c)][boardRow(r)] = level.cells[c - 1][r - 1];
    // The parser admits times from 1 to 999, so the cast loses nothing.
    timeLeft = static_cast<int16_t>(level.time);
}

// The counterpart of putOnBoard: compares the same cells and the time, speeds included, and stops
// at the first difference.
bool boardHolds(const LevelSource& level) {
    for (int c = 1; c <= gridColumns; ++c)
        for (int r = 1; r <= gridRows; ++r)
            if (board[boardColumn(c)][boardRow(r)] != level.cells[c - 1][r - 1]) return false;
    return timeLeft == level.time;
}

// Writes the set as the editor makes one (header, levels, then packed), and
// reads it back.
bool writeSet(const Compiled& compiled) {
    const std::string& name = compiled.setName;
    const SetSource& set = compiled.set;
    std::error_code ignored;
    // Clears away a set of this name from an earlier run. The error is ignored because on a first
    // run there is nothing to remove.
    fs::remove(fs::path("level") / name, ignored);
    // A shared counter that may still stand at the total of the set written before, so it starts
    // again from zero for this one.
    levelCount = 0;
    writeSetHeader(name, 1, set.comment, set.author, set.release);
    for (size_t i = 0; i < set.levels.size(); ++i) {
        // Each level has to be on the board before it is stored, under a number that counts from
        // 1.
        putOnBoard(set.levels[i]);
        if (!storeLevel(name, static_cast<uint16_t>(i + 1))) return false;
    }
    rewriteSet(name);

    uint8_t flag = 0;
    std::string comment, author;
    uint16_t release = 0;
    readSetHeader(name, flag, comment, author, release);
    // The header is compared field by field with the source, so a text or count that did not
    // survive the round trip fails the whole set.
    if (levelCount != set.levels.size() || comment != set.comment || author != set.author || release != set.release)
        return false;
    for (size_t i = 0; i < set.levels.size(); ++i) {
        // Loading replaces what the shared board held, so each level is compared before the next
        // is loaded.
        loadLevel(name, static_cast<uint16_t>(i + 1));
        if (!boardHolds(set.levels[i])) return false;
    }
    return true;
}

// Works in two passes: all sources are read and checked first, and only if every one is fine does
// writing begin. One faulty source among five therefore leaves the output of the other four
// unwritten too.
int compile(const fs::path& runDirectory, const std::vector<fs::path>& sources) {
    std::vector<Compiled> sets(sources.size());
    bool fine = true;
    // readSource stands left of && so that it runs even after an earlier fault; the other way
    // round, later sources would go unreported.
    for (size_t i = 0; i < sources.size(); ++i) fine = readSource(sources[i], sets[i]) && fine;
    if (!fine) return 1;
    std::error_code error;
    fs::create_directories(runDirectory / "level", error);
    // writeSet uses paths relative to the run directory, so the change must come before it. It
    // must also come after the sources were read, since their paths may be relative to the old
    // directory.
    fs::current_path(runDirectory, error);
    if (error) {
        std::cerr << "quarz-levelc: cannot work in " << runDirectory.string() << "\n";
        return 1;
    }
    for (const Compiled& compiled : sets) {
        if (!writeSet(compiled)) {
            std::cerr << "quarz-levelc: level/" << compiled.setName << " could not be written whole\n";
            // A set that failed is not left behind half written. Sets finished earlier in this
            // loop stay.
            fs::remove(fs::path("level") / compiled.setName, error);
            return 1;
        }
    }
    return 0;
}

// Prints the levels even when the source has faults, so that a beam hitting the start can be seen
// in the picture. The fault still shows in the exit status.
int show(const fs::path& source) {
    Compiled compiled;
    bool fine = readSource(source, compiled);
    for (size_t i = 0; i < compiled.set.levels.size(); ++i) {
        const LevelSource& level = compiled.set.levels[i];
        std::cout << "level " << i + 1 << ": " << level.title << ", time " << level.time << ", "
                  << level.solution.size() << " solution steps\n"
                  << beamPicture(level) << "\n";
    }
    return fine ? 0 : 1;
}

// The kinds a level is made of, by catalogue name, in catalogue order;
// "auto" when some cell turns or opens by itself.
std::string kindsUsed(const LevelSource& level) {
    // One flag per kind, so a kind appears once in the list however many cells use it. The mask
    // below keeps the index under 128.
    bool used[128] = {};
    bool automatic = false;
    for (const auto& column : level.cells)
        for (uint16_t cell : column) {
            used[cell & 127] = true;
            // A value above 255 means the high byte holds a speed.
            automatic = automatic || cell > 255;
        }
    std::string kinds;
    // Starts at 1 to leave out the empty kind; the start of player 1 is skipped because every
    // level needs one.
    for (int k = 1; k <= lastRegularKind; ++k) {
        if (!used[k] || k == kind::player1Start) continue;
        kinds += (kinds.empty() ? "" : ", ") + elementKinds[k].name;
    }
    return automatic ? kinds + ", auto" : kinds;
}

int table(const std::vector<fs::path>& sources) {
    bool fine = true;
    for (const fs::path& source : sources) {
        Compiled compiled;
        // As in compile, the call comes first so that a fault in one source does not keep the next
        // from being read.
        fine = readSource(source, compiled) && fine;
        for (size_t i = 0; i < compiled.set.levels.size(); ++i) {
            const LevelSource& level = compiled.set.levels[i];
            std::cout << "| " << source.stem().string() << " | " << i + 1 << " | " << level.title << " | "
                      << kindsUsed(level) << " | " << solutionMoves(level) << " | " << level.time << " |\n";
        }
    }
    return fine ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    platform::start(platform::Backend::headless);
    // The catalogue and the palette must be filled before a source is read: the legend looks up
    // its kinds in both, and the beam tracing takes its exits from the catalogue.
    fillCatalogue();
    fillEditorPalette();
    // Exit status 2 means the arguments fit no usage; the commands themselves give 0 for success
    // and 1 for a fault.
    int status = 2;
    if (argc == 3 && std::strcmp(argv[1], "--show") == 0) {
        status = show(argv[2]);
    } else if (argc >= 3 && std::strcmp(argv[1], "--table") == 0) {
        status = table(std::vector<fs::path>(argv + 2, argv + argc));
    } else if (argc >= 4 && std::strcmp(argv[1], "--out") == 0) {
        status = compile(fs::absolute(argv[2]), std::vector<fs::path>(argv + 3, argv + argc));
    } else {
        std::cerr << usage;
    }
    // The branches above set the status instead of returning, so the platform is shut down after a
    // usage error as well.
    platform::shutdown();
    return status;
}
