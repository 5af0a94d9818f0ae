// libFuzzer target: a level made from the first 640 bytes (one byte a
// playfield cell: a kind from the catalogue, now and then with an automatic
// speed) and a player's input from the rest (a byte a change: the frame gap
// and the arrow keys held), played without a screen for up to 600 frames.
// The run must stay within its tables, and a state taken at the middle and
// put back must run on to the same digests.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/player_control.h"
#include "play/simulation.h"
#include "storage/levelset.h"

namespace {

constexpr int frames = 600;
// Kinds a level may hold (no figure of player 2, no error tile).
constexpr uint8_t kinds[] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                             25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41};

void storeLevelFrom(const uint8_t* data, size_t size) {
    clearBoardState();
    for (int i = 0; i < 32 * 20; ++i) {
        const uint8_t b = static_cast<size_t>(i) < size ? data[i] : 0;
        uint16_t value = kinds[b % sizeof kinds];
        if (b >= 200) value = static_cast<uint16_t>(value | (1 + b % 4) << 8);
        board[1 + i % 32][5 + i / 32] = value;
    }
    timeLeft = 100;
    levelCount = 0;
    storeLevel("fuzz.lev", 1);
}

KeyScript inputFrom(const uint8_t* data, size_t size) {
    KeyScript script;
    int frame = 1;
    constexpr uint16_t keys[] = {0, keyUp, keyDown, keyLeft, keyRight, keyUp | keyRight, keyDown | keyLeft, 0};
    for (size_t i = 0; i < size && frame <= frames; ++i) {
        script.changes.push_back({frame, {keys[data[i] % 8], {}}});
        frame += 1 + data[i] / 8;
    }
    return script;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::start(platform::Backend::headless);
    clearCatalogue();
    fillCatalogue();
    const auto dir = std::filesystem::temp_directory_path() / ("quarz-fuzz-rules-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "level");
    std::filesystem::current_path(dir);
    inputOwner[arrowKeys] = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t levelBytes = size < 640 ? size : 640;
    storeLevelFrom(data, levelBytes);
    const KeyScript input = inputFrom(data + levelBytes, size - levelBytes);
    for (uint8_t& latch : turnLatch) latch = 0;
    score = 0;
    startScreenlessLevel("fuzz.lev", 1, " frei ");
    std::vector<uint64_t> digests;
    LevelState middle{};
    int stopped = frames;
    for (int frame = 1; frame <= frames; ++frame) {
        if (frame == frames / 2 + 1) middle = captureLevelState();
        const RunResult r = stepScreenlessFrame(input.at(frame));
        if (jobCount >= jobSlots || levelFrame() != frame) __builtin_trap();
        digests.push_back(levelStateDigest());
        if (r.endCode != 0) {
            stopped = frame;
            break;
        }
    }
    if (stopped > frames / 2) {
        restoreLevelState(middle);
        for (int frame = frames / 2 + 1; frame <= stopped; ++frame) {
            stepScreenlessFrame(input.at(frame));
            if (levelStateDigest() != digests[static_cast<size_t>(frame - 1)]) __builtin_trap();
        }
    }
    return 0;
}
