// What the drawing and the window cost per call, against the frame budget
// of 20 ms: a tile drawn blended, a sprite by XOR, a text line, a screen
// copy, and showing the framebuffer in a window (SDL's dummy video driver
// unless a display is given).
#include <benchmark/benchmark.h>

#include <cstdlib>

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
