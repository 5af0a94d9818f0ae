// What the drawing and the window cost per call, against the frame budget
// of 20 ms: a tile drawn blended, a sprite by XOR, a text line, a screen
// copy, and showing the framebuffer in a window (SDL's dummy video driver
// unless a display is given).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"

using namespace platform;

namespace {

struct Headless {
    Headless() {
        start(Backend::headless);
        openScreen(32);
    }
    ~Headless() { shutdown(); }
};

Image* tile() {
    Image* image = createImage(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) setImagePixel(image, x, y, (uint32_t(x * 12) << 24) | 0x336699);
    return image;
}

void drawTileBlended(benchmark::State& state) {
    Headless run;
    Image* image = tile();
    int i = 0;
    for (auto _ : state) {
        drawImageAlpha(image, 20 * (i % 32), 20 * (i / 32 % 24));
        ++i;
    }
    freeImage(image);
}
BENCHMARK(drawTileBlended);

void drawSpriteByXor(benchmark::State& state) {
    Headless run;
    Image* image = tile();
    for (auto _ : state) drawImageXor(image, 301, 207);
    freeImage(image);
}
BENCHMARK(drawSpriteByXor);

void printTextLine(benchmark::State& state) {
    Headless run;
    std::string line(80, 'Q');
    for (auto _ : state) {
        locateText(2, 1);
        printText(line);
    }
}
BENCHMARK(printTextLine);

void saveAndRestoreScreen(benchmark::State& state) {
    Headless run;
    Image* saved = createImage(screenWidth, screenHeight);
    for (auto _ : state) {
        copyScreenToImage(saved, 0, 0, 639, 479);
        drawImageOpaque(saved, 0, 0);
    }
    freeImage(saved);
}
BENCHMARK(saveAndRestoreScreen);

void showFramebuffer(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    start(Backend::window);
    if (!openScreen(32)) {
        state.SkipWithError("no window could be opened");
        shutdown();
        return;
    }
    for (auto _ : state) detail::presentNow();
    shutdown();
}
BENCHMARK(showFramebuffer)->Unit(benchmark::kMicrosecond);

// Presenting on a real display (run under Xvfb for a display without a GPU):
// OpenGL, SDL's software renderer and the renderer the window back end
// chooses, at window scale 1 and 2. Prints the median and the 99th
// percentile of one present, and the time from starting the window back end
// to the first picture shown, taken in a fresh process so that no driver is
// loaded already.
// 0: OpenGL, 1: SDL's software renderer, 2: the window back end's own choice.
const char* rendererName(int64_t renderer) { return renderer == 0 ? "opengl" : renderer == 1 ? "software" : ""; }

double millisecondsToFirstPicture(int64_t scale, int64_t software) {
    int link[2];
    if (pipe(link) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(link[0]);
        const auto begin = std::chrono::steady_clock::now();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, rendererName(software));
        setWindowScale(static_cast<int>(scale));
        start(Backend::window);
        double ms = -1;
        if (openScreen(32)) {
            detail::presentNow();
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        }
        if (write(link[1], &ms, sizeof ms) != sizeof ms) ms = -1;
        _exit(0);
    }
    close(link[1]);
    double ms = -1;
    if (read(link[0], &ms, sizeof ms) != sizeof ms) ms = -1;
    close(link[0]);
    waitpid(child, nullptr, 0);
    return ms;
}

void presentOnDisplay(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb");
        return;
    }
    const int64_t scale = state.range(0), software = state.range(1);
    const double firstPictureMs = millisecondsToFirstPicture(scale, software);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, rendererName(software));
    setWindowScale(static_cast<int>(scale));
    start(Backend::window);
    if (!openScreen(32)) {
        state.SkipWithError("no window could be opened");
        shutdown();
        return;
    }
    std::vector<double> times;
    uint32_t colour = 0;
    for (auto _ : state) {
        // A changed picture each time, as after a frame.
        setColour(colour += 0x010203);
        drawLine(0, static_cast<int>(times.size() % 480), 639, static_cast<int>(times.size() % 480));
        const auto begin = std::chrono::steady_clock::now();
        detail::presentNow();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    shutdown();
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
    state.counters["firstPicture_ms"] = firstPictureMs;
    state.SetLabel(software == 0 ? "opengl" : software == 1 ? "software" : "the game's choice");
}
BENCHMARK(presentOnDisplay)
    ->ArgNames({"scale", "renderer"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Args({2, 2})
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

// A game loop's polling: the key queue asked many times per frame, each
// asking rate-limited to one event pump.
void pollKeysInWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    start(Backend::window);
    if (!openScreen(32)) {
        state.SkipWithError("no window could be opened");
        shutdown();
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(takeKey());
    shutdown();
}
BENCHMARK(pollKeysInWindow);

}  // namespace
