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
#include "mechanics/jobs.h"
#include "mechanics/level_changes.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/drawing.h"
#include "play/level_screen.h"
#include "play/setup.h"
#include "play/simulation.h"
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
    if (changeSink) showLevelStart();
}

// What the screen drew in the frame that drew the most tiles.
struct BusiestFrame {
    int tileDraws = 0, cellsNoted = 0, overlays = 0;
    int framesOverChangedPlusGliding = 0;   // frames drawing more tiles than changed cells + 4 per glide
};
BusiestFrame busiest;

// One frame of the job loop, and with a screen the frame's picture.
double stepAllJobs() {
    const auto start = Clock::now();
    const int count = jobCount;
    for (int j = 0; j <= count; ++j) stepJob(j);
    if (changeSink) showLevelFrame();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (changeSink) {
        const ScreenWork& w = lastScreenWork();
        if (w.tileDraws > busiest.tileDraws) busiest = {w.tileDraws, w.cellsNoted, w.overlays, busiest.framesOverChangedPlusGliding};
        if (w.tileDraws > w.cellsNoted + 4 * w.overlays) busiest.framesOverChangedPlusGliding += 1;
    }
    return seconds;
}

// The job step of every frame, as the frame loop runs it; with drawing
// (argument 1: the rules note, the level screen draws after each frame) or
// without a screen (0: nothing is noted, nothing drawn).
void jobStepOfDenseLevel(benchmark::State& state) {
    startHeadless(state.range(1) != 0);
    changeSink = state.range(1) != 0 ? &levelChanges : nullptr;
    busiest = BusiestFrame{};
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
        if (changeSink) {
            state.counters["mostTileDraws"] = busiest.tileDraws;
            state.counters["cellsChangedThere"] = busiest.cellsNoted;
            state.counters["glidingThere"] = busiest.overlays;
            state.counters["framesOverChanged"] = busiest.framesOverChangedPlusGliding;
        }
        state.ResumeTiming();
    }
    changeSink = &levelChanges;
    stopHeadless();
}

// The worst frame with drawing against the worst frame without a screen, in
// one run: the same 10 000 frames of the dense level, once drawn, once not.
double worstFrameOf(int frames) {
    setUpDenseLevel();
    double worst = 0;
    for (int f = 0; f < frames; ++f) worst = std::max(worst, stepAllJobs());
    return worst;
}

void screenCostOfDenseLevel(benchmark::State& state) {
    startHeadless(true);
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        changeSink = &levelChanges;
        const double drawn = worstFrameOf(frames);
        changeSink = nullptr;
        const double screenless = worstFrameOf(frames);
        changeSink = &levelChanges;
        state.counters["worstDrawnUs"] = 1e6 * drawn;
        state.counters["worstScreenlessUs"] = 1e6 * screenless;
        state.counters["drawnOverScreenless"] = drawn / screenless;
    }
    stopHeadless();
}
BENCHMARK(screenCostOfDenseLevel)->ArgName("frames")->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Frames per second of the rules alone: the dense level, and every shipped
// level played without a screen (standing still, on " frei ", so that no
// clock runs out; a level that ends is started again).
void screenlessFramesOfDenseLevel(benchmark::State& state) {
    startHeadless(false);
    paintDenseLevel();
    timeLeft = 999;
    levelCount = 0;
    storeLevel("bench.lev", 1);
    runMode = runGame;
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        startScreenlessLevel("bench.lev", 1, "schwer");
        const auto start = Clock::now();
        for (int f = 0; f < frames; ++f) benchmark::DoNotOptimize(stepScreenlessFrame(FrameInput{}));
        state.counters["framesPerSecond"] = frames / std::chrono::duration<double>(Clock::now() - start).count();
    }
    stopHeadless();
}
BENCHMARK(screenlessFramesOfDenseLevel)->ArgName("frames")->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

void screenlessFramesOfShippedLevel(benchmark::State& state, const std::string& setName, uint16_t level) {
    startHeadless(false);
    fs::copy_file(fs::path(QUARZ_RUN_DIR) / "level" / setName, fs::path("level") / setName);
    runMode = runGame;
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        startScreenlessLevel(setName, level, " frei ");
        state.counters["cannons"] = cannonCount;
        state.counters["jobs"] = jobCount;
        const auto start = Clock::now();
        for (int f = 0; f < frames; ++f)
            if (stepScreenlessFrame(FrameInput{}).endCode != 0) startScreenlessLevel(setName, level, " frei ");
        state.counters["framesPerSecond"] = frames / std::chrono::duration<double>(Clock::now() - start).count();
    }
    stopHeadless();
}

void registerShippedLevels() {
    std::error_code ec;
    std::vector<fs::path> sets;
    for (const auto& entry : fs::directory_iterator(fs::path(QUARZ_RUN_DIR) / "level", ec))
        if (entry.path().extension() == ".lev") sets.push_back(entry.path());
    std::sort(sets.begin(), sets.end());
    for (const fs::path& set : sets) {
        const std::string name = set.filename().string();
        // The level count stands in the set's header; read it through the
        // level-set operations from a copy.
        startHeadless(false);
        fs::copy_file(set, fs::path("level") / name);
        uint8_t flag = 0;
        std::string comment, author;
        uint16_t release = 0;
        readSetHeader(name, flag, comment, author, release);
        const int count = levelCount;
        stopHeadless();
        for (int n = 1; n <= count; ++n)
            benchmark::RegisterBenchmark(("screenlessFramesOfShippedLevel/" + name + "/" + std::to_string(n)).c_str(),
                                         screenlessFramesOfShippedLevel, name, static_cast<uint16_t>(n))
                ->Arg(3000)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    }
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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    registerShippedLevels();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
