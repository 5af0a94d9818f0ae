// The level run loop on the real clock: the frame period of each difficulty
// against its frame time, and the load display's figure on a dense level.
//
// The window back end runs on SDL's dummy video driver, so no display is
// needed. A level run waits for a start key; a small helper thread posts an
// Enter key event into SDL's event queue (which SDL allows from any thread)
// until the first frame has run.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>
#include <vector>

#include "dense_level.h"
#include "frontend/sprites.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/hud.h"
#include "play/player_control.h"
#include "play/level_screen.h"
#include "play/run_loop.h"
#include "play/simulation.h"

namespace fs = std::filesystem;

namespace {

const std::string benchSet = "bench.lev";
constexpr uint16_t denseLevel = 1;
constexpr uint16_t calmLevel = 2;

std::atomic<bool> startKeyWanted{false};
std::atomic<bool> presserStop{false};

void pressStartKeys() {
    while (!presserStop) {
        if (startKeyWanted) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.scancode = SDL_SCANCODE_RETURN;
            e.key.keysym.sym = SDLK_RETURN;
            SDL_PushEvent(&e);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// What the measured runs saw.
struct Measured {
    std::vector<std::vector<double>> frameClock;   // per run: the clock after each frame
    std::vector<double> loadFigures;               // each figure the load display showed
    int framesPerRun = 0;
    int frames = 0;
};
Measured measured;

bool observe(int frame, const RunResult& result) {
    if (frame == 1) {
        startKeyWanted = false;
        measured.frameClock.emplace_back();
    }
    measured.frameClock.back().push_back(platform::clockSeconds());
    ++measured.frames;
    if (debugMode && loadFrames == 0) measured.loadFigures.push_back(lastLoadFigure);
    // A level that ends by itself is stopped here, before its bonus and key wait.
    return result.endCode == 0 && frame < measured.framesPerRun;
}

// Plays `level` in runs of `framesPerRun` frames until `frames` frames have run.
void playFrames(uint16_t level, int frames, int framesPerRun) {
    measured = Measured{};
    measured.framesPerRun = framesPerRun;
    frameObserver = observe;
    while (measured.frames < frames) {
        startKeyWanted = true;
        lives = 3;
        score = 0;
        const RunResult r = playLevel(benchSet, level);
        if (std::getenv("QUARZ_BENCH_VERBOSE"))
            std::fprintf(stderr, "run ended with code %d after %zu frames\n", r.endCode,
                         measured.frameClock.back().size());
    }
    frameObserver = nullptr;
}

struct Periods {
    double mean = 0, longest = 0;
};

// Frame periods within each run (the level setup and the start key between
// runs are left out).
Periods framePeriods() {
    Periods p;
    int counted = 0;
    for (const auto& run : measured.frameClock)
        for (size_t i = 1; i < run.size(); ++i) {
            const double d = run[i] - run[i - 1];
            p.mean += d;
            p.longest = std::max(p.longest, d);
            ++counted;
        }
    if (counted) p.mean /= counted;
    return p;
}

const char* const difficulties[] = {" frei ", "leicht", "mittel", "schwer"};

void BM_FramePeriod(benchmark::State& state) {
    const char* chosen = difficulties[state.range(0)];
    state.SetLabel(std::string("\"") + chosen + "\"");
    const double frameTime = frameTimeFor(chosen);
    for (auto _ : state) {
        difficulty = chosen;
        debugMode = 0;
        playFrames(calmLevel, 250, 250);
    }
    const Periods p = framePeriods();
    state.counters["frameTime_ms"] = frameTime * 1000;
    state.counters["period_ms"] = p.mean * 1000;
    state.counters["over_ms"] = (p.mean - frameTime) * 1000;
    state.counters["longest_ms"] = p.longest * 1000;
}
BENCHMARK(BM_FramePeriod)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_DenseLevelLoad(benchmark::State& state) {
    for (auto _ : state) {
        difficulty = "leicht";
        debugMode = 1;
        playFrames(denseLevel, 1000, 100);
        debugMode = 0;
    }
    double peak = 0, sum = 0;
    for (double f : measured.loadFigures) {
        peak = std::max(peak, f);
        sum += f;
    }
    state.counters["jobs"] = jobCount;
    state.counters["displays"] = static_cast<double>(measured.loadFigures.size());
    state.counters["load_peak_pct"] = peak;
    state.counters["load_mean_pct"] = measured.loadFigures.empty() ? 0 : sum / measured.loadFigures.size();
    const Periods p = framePeriods();
    state.counters["period_ms"] = p.mean * 1000;
    state.counters["longest_ms"] = p.longest * 1000;
}
BENCHMARK(BM_DenseLevelLoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The cannon cascade of the dense level: the frame in which the most cannons
// fall at once, its rules and its picture timed together, frame by frame as
// the run loop steps them (without its frame wait); and the same frame of the
// rules without a screen.
struct Cascade {
    int fallen = 0;
    double seconds = 0, worst = 0;
    int tileDraws = 0, cellsNoted = 0;
};

Cascade runDenseLevel(bool withScreen) {
    using Clock = std::chrono::steady_clock;
    difficulty = "leicht";
    runMode = runGame;
    lives = 3;
    score = 0;
    Cascade c;
    if (withScreen) {
        startLevelRules(benchSet, denseLevel);
        showLevelStart();
    } else {
        startScreenlessLevel(benchSet, denseLevel, "leicht");
    }
    for (int frame = 1; frame <= 3000; ++frame) {
        const int before = cannonCount;
        const auto start = Clock::now();
        if (withScreen) {
            RunResult r;
            stepLevelRules(FrameInput{}, r);
            showLevelFrame();
        } else {
            stepScreenlessFrame(FrameInput{});
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        c.worst = std::max(c.worst, seconds);
        if (before - cannonCount > c.fallen) {
            c.fallen = before - cannonCount;
            c.seconds = seconds;
            if (withScreen) {
                c.tileDraws = lastScreenWork().tileDraws;
                c.cellsNoted = lastScreenWork().cellsNoted;
            }
        }
    }
    return c;
}

void BM_CascadeFrame(benchmark::State& state) {
    for (auto _ : state) {
        const Cascade shown = runDenseLevel(true);
        const Cascade screenless = runDenseLevel(false);
        state.counters["cannonsFallen"] = shown.fallen;
        state.counters["cascadeFrame_ms"] = shown.seconds * 1000;
        state.counters["cascadeOfFramePct"] = shown.seconds / 0.020 * 100;
        state.counters["cascadeScreenless_ms"] = screenless.seconds * 1000;
        state.counters["cascadeTileDraws"] = shown.tileDraws;
        state.counters["cascadeCellsNoted"] = shown.cellsNoted;
        state.counters["worstFrame_ms"] = shown.worst * 1000;
    }
}
BENCHMARK(BM_CascadeFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    platform::start(platform::Backend::window);
    if (!platform::openScreen(32)) {
        std::fprintf(stderr, "no screen\n");
        return 1;
    }
    clearCatalogue();
    fillCatalogue();
    inputOwner[arrowKeys] = 1;
    // The real pictures, when the build has made them, so that drawing costs
    // what it costs in the game.
    std::error_code ec;
    const fs::path runDir = QUARZ_RUN_DIR;
    if (fs::exists(runDir / "grafik/bmp/leer.bmp", ec)) {
        fs::current_path(runDir, ec);
        loadAllPictures();
        std::printf("pictures: loaded from %s\n", runDir.c_str());
    } else {
        std::printf("pictures: none built, drawing costs nothing\n");
    }
    const fs::path scratch = fs::temp_directory_path() / ("quarz-bench-play-" + std::to_string(getpid()));
    fs::create_directories(scratch / "level", ec);
    fs::current_path(scratch, ec);
    writeBenchLevels(benchSet);

    std::thread presser(pressStartKeys);
    benchmark::RunSpecifiedBenchmarks();
    presserStop = true;
    presser.join();

    releasePictures();
    platform::shutdown();
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(scratch, ec);
    benchmark::Shutdown();
    return 0;
}
