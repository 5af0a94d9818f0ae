/*
 * Gives tests the shipped levels to play: each source is parsed, its built set is copied into
 * "level/", and every level is listed with its number and source, from which solutionScript makes
 * timed key presses.
 */
#include "shipped_level_copies.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

bool copyShippedSets(std::vector<PlayableLevel>& levels, std::string& error) {
    for (const auto& entry : fs::directory_iterator(QUARZ_LEVEL_SOURCES)) {
        if (entry.path().extension() != ".txt") continue;
        SetSource set;
        std::ifstream in(entry.path());
        if (!parseSetSource(in, set, error)) {
            error = entry.path().string() + ": " + error;
            return false;
        }
        const std::string setName = entry.path().stem().string() + ".lev";
        std::error_code copyError;
        // Without an overwrite option this fails when the target already exists, so "level/" must
        // not hold these sets yet.
        fs::copy_file(fs::path(QUARZ_LEVEL_SETS) / setName, fs::path("level") / setName, copyError);
        if (copyError) {
            error = setName + ": " + copyError.message();
            return false;
        }
        for (size_t n = 1; n <= set.levels.size(); ++n) levels.push_back({setName, int(n), set.levels[n - 1]});
    }
    return true;
}

// Each move holds its key for one frame and takes 11; a wait only moves the time on. L2 W10 R
// presses at frames 1, 12 and 33. moveFrames may be null and is appended to, not cleared.
KeyScript solutionScript(const LevelSource& level, std::vector<int>* moveFrames) {
    KeyScript script;
    int frame = 1;
    for (const SolutionMove& move : level.solution) {
        if (move.direction == 0) {
            frame += move.frames;
            continue;
        }
        const FrameKey key = move.direction == 'U'   ? keyUp
                             : move.direction == 'D' ? keyDown
                             : move.direction == 'L' ? keyLeft
                                                     : keyRight;
        script.changes.push_back({frame, {key, {}}});
        script.changes.push_back({frame + 1, {}});
        if (moveFrames) moveFrames->push_back(frame);
        frame += 11;
    }
    return script;
}
