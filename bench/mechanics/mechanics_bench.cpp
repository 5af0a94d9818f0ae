// How long the mechanics take in the worst frame of a dense level, and what
// recomputing the same board's beams from scratch would cost instead.
//
// The level: 27 cannons (19 firing right from column 1, eight firing down
// from row 5), 12 half mirrors that split their beams right and down, and
// 600 automatic cells: fixed stones with a hole that turn between passing
// horizontal and vertical beams, and free cells that open into holes and
// close again, with periods of 1 to 4 units (so that all of them change
// together every 144 frames). Beams cross almost every cell,
// and each turn of a stone erases and re-traces everything downstream of it.
// No beam can run up or left, so no cannon is ever hit and the level stays
// this dense for all 10 000 frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <vector>

#include "frontend/sprites.h"
#include "mechanics/beams.h"
#include "play/drawing.h"
#include "mechanics/jobs.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/setup.h"
#include "storage/levelset.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double frameBudgetSeconds = 0.020;

fs::path scratchDirectory() {
    fs::path dir = fs::temp_directory_path() / ("quarz-bench-mechanics-" + std::to_string(getpid()));
    fs::create_directories(dir / "level");
    return dir;
}

// With drawing: the game's pictures on a 32-bit screen. Without: no screen is
// open, so every drawing call returns at once and what is left is the cost of
// the rules themselves.
void startHeadless(bool withDrawing) {
    platform::start(platform::Backend::headless);
    if (withDrawing) platform::openScreen(32);
    clearCatalogue();
    fillCatalogue();
    graphicsDir = std::string(QUARZ_RUN_DIR) + "/grafik/bmp/";
    loadAllPictures();
    fs::current_path(scratchDirectory());
}

void stopHeadless() {
    fs::path dir = fs::current_path();
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    releasePictures();
    platform::shutdown();
}

void paintDenseLevel() {
    clearBoardState();
    std::mt19937 random(1994);
    for (int x = 1; x <= 32; ++x)
        for (int y = 5; y <= 24; ++y) {
            const uint16_t piece = random() % 20 == 0 ? (random() % 2 ? 31 : 32) : 0;
            board[x][y] = static_cast<uint16_t>(piece | (1 + random() % 4) << 8);
        }
    board[1][5] = kind::player1Start;
    for (int y = 6; y <= 24; ++y) board[1][y] = kind::laserRight;
    for (int x = 4; x <= 32; x += 4) board[x][5] = kind::laserDown;
    // 12 half mirrors, top left to bottom right: they split beams right and
    // down only.
    for (int placed = 0; placed < 12;) {
        const int x = 2 + static_cast<int>(random() % 31), y = 6 + static_cast<int>(random() % 19);
        if (board[x][y] < 256) continue;
        board[x][y] = 15;
        ++placed;
    }
}

void setUpDenseLevel() {
    paintDenseLevel();
    timeLeft = 999;
    levelCount = 0;
    storeLevel("bench.lev", 1);
    difficulty = "schwer";
    runMode = runGame;
    setupLevel("bench.lev", 1);
}

double stepAllJobs() {
    const auto start = Clock::now();
    const int count = jobCount;
    for (int j = 0; j <= count; ++j) stepJob(j);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The job step of every frame, as the frame loop runs it; with drawing
// (argument 1) or without (0).
void jobStepOfDenseLevel(benchmark::State& state) {
    startHeadless(state.range(1) != 0);
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        setUpDenseLevel();
        const int cannons = cannonCount, jobsAtStart = jobCount;
        int litCells = 0;
        for (int x = 1; x <= 32; ++x)
            for (int y = 5; y <= 24; ++y) litCells += beamGrid[x][y] != 0;
        state.ResumeTiming();
        std::vector<double> times(static_cast<size_t>(frames));
        for (double& t : times) t = stepAllJobs();
        state.PauseTiming();
        std::sort(times.begin(), times.end());
        double total = 0;
        for (double t : times) total += t;
        state.counters["cannons"] = cannons;
        state.counters["cannonsLeft"] = cannonCount;
        state.counters["jobs"] = jobsAtStart;
        state.counters["litCells"] = litCells;
        state.counters["meanFrameUs"] = 1e6 * total / frames;
        state.counters["p99FrameUs"] = 1e6 * times[static_cast<size_t>(frames * 0.99)];
        state.counters["worstFrameUs"] = 1e6 * times.back();
        state.counters["worstOfBudgetPct"] = 100.0 * times.back() / frameBudgetSeconds;
        state.ResumeTiming();
    }
    stopHeadless();
}
BENCHMARK(jobStepOfDenseLevel)
    ->ArgNames({"frames", "drawing"})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same board's beams from scratch: every cell redrawn without its beams,
// then every cannon fired again, as a setup does. (Divide the time by 200 us
// for the share of a 20 ms frame.)
void beamsFromScratchOfDenseLevel(benchmark::State& state) {
    startHeadless(state.range(0) != 0);
    setUpDenseLevel();
    std::vector<CannonPosition> cannons;
    for (int x = 1; x <= 32; ++x)
        for (int y = 1; y <= 24; ++y)
            if (board[x][y] >= kind::laserUp && board[x][y] <= kind::laserRight)
                cannons.push_back({static_cast<uint8_t>(x), static_cast<uint8_t>(y)});
    for (auto _ : state) {
        for (auto& column : beamGrid)
            for (uint16_t& bits : column) bits = 0;
        for (int x = 1; x <= 32; ++x)
            for (int y = 5; y <= 24; ++y) drawCell(x, y, 255, 255);
        startCannonBeams(cannons.data(), static_cast<int>(cannons.size()));
        benchmark::DoNotOptimize(beamGrid);
    }
    stopHeadless();
}
BENCHMARK(beamsFromScratchOfDenseLevel)->ArgName("drawing")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
