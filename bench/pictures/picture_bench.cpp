// How long start-up takes to load every picture the game uses (207 loads of
// 189 files), and how long drawing a whole board of tiles takes.
#include <benchmark/benchmark.h>

#include "frontend/sprites.h"
#include "play/drawing.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"

namespace {

void startHeadless() {
    platform::start(platform::Backend::headless);
    platform::openScreen(32);
    clearCatalogue();
    fillCatalogue();
    graphicsDir = std::string(QUARZ_RUN_DIR) + "/grafik/bmp/";
}

void loadAllPicturesOnce(benchmark::State& state) {
    startHeadless();
    for (auto _ : state) {
        loadAllPictures();
        benchmark::DoNotOptimize(menuImage);
        // Releasing the pictures and refilling the catalogue are left out of the time, so each
        // pass measures loading alone and starts from the same state. It also leaves no pictures
        // loaded for the shutdown after the loop.
        state.PauseTiming();
        releasePictures();
        clearCatalogue();
        fillCatalogue();
        state.ResumeTiming();
    }
    // A fixed figure, not counted during the run; it must be changed by hand when the set of loads
    // changes.
    state.counters["loads"] = 207;
    platform::shutdown();
}
BENCHMARK(loadAllPicturesOnce)->Unit(benchmark::kMillisecond);

void drawWholePlayfield(benchmark::State& state) {
    startHeadless();
    loadAllPictures();
    clearBoardState();
    for (int x = 1; x <= 32; ++x)
        for (int y = 5; y <= 24; ++y) board[x][y] = static_cast<uint16_t>((x * 7 + y * 3) % 43);
    for (auto _ : state)
        for (int x = 1; x <= 32; ++x)
            for (int y = 5; y <= 24; ++y) drawCell(x, y, 255, 255);
    // 32 columns times 20 rows, the cells drawn in one pass.
    state.counters["cells"] = 640;
    releasePictures();
    platform::shutdown();
}
BENCHMARK(drawWholePlayfield)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
