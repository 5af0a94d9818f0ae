/*
 * Runs the solver on a private copy of a set file, using the game's own routines to read and start
 * the level. The process's working directory moves into the scratch folder for the run and back
 * afterwards, so nothing else in the process may rely on relative paths meanwhile.
 */
#include "solve_level.h"

#include <chrono>
#include <filesystem>
#include <random>

#include "model/board.h"
#include "model/globals.h"
#include "play/simulation.h"
#include "replay.h"
#include "storage/levelset.h"

namespace fs = std::filesystem;

namespace {

bool makeScratch(fs::path& scratch, std::string& error) {
    std::error_code ec;
    std::random_device random;
    for (int attempt = 0; attempt < 20; ++attempt) {
        scratch = fs::temp_directory_path(ec) / ("quarz-solve-" + std::to_string(random()));
        // True only when the folder is newly made, so a name already taken leads to another random
        // one.
        if (fs::create_directories(scratch / "level", ec)) return true;
    }
    error = "cannot make a scratch folder";
    return false;
}

}  // namespace

// The clock's zero point is arbitrary; only differences between two calls mean anything.
double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool solveLevelFile(const std::string& setFile, uint16_t level, const SolverLimits& limits, SolverResult& result,
                    std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(setFile, ec)) {
        error = "cannot read " + setFile;
        return false;
    }
    fs::path scratch;
    if (!makeScratch(scratch, error)) return false;
    const std::string name = fs::path(setFile).filename().string();
    fs::copy_file(setFile, scratch / "level" / name, ec);
    const fs::path callerDirectory = fs::current_path(ec);
    // Must follow the copy, because a relative `setFile` is resolved against the caller's
    // directory.
    fs::current_path(scratch, ec);
    bool found = !ec;
    if (found && level > 0) {
        uint8_t flag = 0;
        std::string comment, author;
        uint16_t release = 0;
        readSetHeader(name, flag, comment, author, release);
        found = level <= levelCount;
    }
    if (found) {
        startFreshGame("schwer", runGame);
        startScreenlessLevel(name, level, "schwer");
        result = solveStartedLevel(limits);
    } else {
        error = ec ? "cannot copy " + setFile : "the set has no level " + std::to_string(level);
    }
    // Leaves the scratch folder before deleting it, since some systems refuse to remove a current
    // directory.
    fs::current_path(callerDirectory, ec);
    fs::remove_all(scratch, ec);
    return found;
}
