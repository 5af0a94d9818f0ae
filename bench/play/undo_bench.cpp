// Undo late in a long level: the dense level (600 automatic cells, sixteen
// cannons) runs 3000 frames, with one move of the figure ten frames before
// the end; an undo plays the level again from its start without a screen up
// to that move and draws it whole. Prints the time of one undo.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "dense_level.h"
#include "frontend/sprites.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/player_control.h"
#include "play/simulation.h"
#include "play/undo.h"
#include "storage/levelset.h"

namespace fs = std::filesystem;

namespace {

const std::string benchSet = "bench.lev";
constexpr uint16_t openLevel = 3;   // the dense level with a way out for the figure
constexpr int levelFrames = 3000;
constexpr int moveFrame = levelFrames - 10;

// The dense level's figure is walled in; here it may step left.
void writeOpenLevel() {
    writeBenchLevels(benchSet);
    loadLevel(benchSet, 1);
    board[31][24] = kind::empty;
    timeLeft = 999;
    storeLevel(benchSet, openLevel);
    clearBoardState();
}

KeyScript moveLateInTheLevel() {
    KeyScript script;
    script.changes.push_back({moveFrame, {keyLeft, {}}});
    script.changes.push_back({moveFrame + 1, {}});
    return script;
}

// The level's 3000 frames as a run plays them, noting the moves.
void playLevelThrough(const KeyScript& script) {
    startScreenlessLevel(benchSet, openLevel, "leicht");
    resetUndo();
    for (int frame = 1; frame <= levelFrames; ++frame) {
        const PlayerBeforeFrame before = playerBeforeFrame();
        stepScreenlessFrame(script.at(frame));
        noteMove(frame, script, before);
    }
}

void BM_UndoAfter3000Frames(benchmark::State& state) {
    const KeyScript script = moveLateInTheLevel();
    int framesRerun = 0;
    for (auto _ : state) {
        state.PauseTiming();
        playLevelThrough(script);
        if (movesToTakeBack() != 1) {
            state.SkipWithError("the figure made no move");
            break;
        }
        state.ResumeTiming();
        takeBackLastMove(script);
        drawWholeLevel();
        framesRerun = levelFrame();
    }
    state.counters["frames_rerun"] = framesRerun;
    state.counters["jobs"] = jobCount;
}
BENCHMARK(BM_UndoAfter3000Frames)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    platform::start(platform::Backend::headless);
    platform::openScreen(32);
    clearCatalogue();
    fillCatalogue();
    inputOwner[arrowKeys] = 1;
    runMode = runGame;
    lives = 3;
    std::error_code ec;
    const fs::path runDir = QUARZ_RUN_DIR;
    if (fs::exists(runDir / "grafik/bmp/leer.bmp", ec)) {
        fs::current_path(runDir, ec);
        loadAllPictures();
        std::printf("pictures: loaded from %s\n", runDir.c_str());
    }
    const fs::path scratch = fs::temp_directory_path() / ("quarz-bench-undo-" + std::to_string(getpid()));
    fs::create_directories(scratch / "level", ec);
    fs::current_path(scratch, ec);
    writeOpenLevel();
    benchmark::RunSpecifiedBenchmarks();
    releasePictures();
    platform::shutdown();
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(scratch, ec);
    benchmark::Shutdown();
    return 0;
}
