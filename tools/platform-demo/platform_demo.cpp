// Opens the game window and shows what the platform layer draws: the text
// grid in colours, a formatted number, lines and boxes, images drawn opaque,
// blended and by XOR, and the 8 x 8 font. The bottom row follows the mouse
// and the last key. Escape or the close button ends it; with a number of
// seconds as argument it also ends by itself after that time.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

using namespace platform;

namespace {

Image* makeGradientSprite() {
    Image* image = createImage(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint32_t alpha = static_cast<uint32_t>(x * 255 / 63);
            setImagePixel(image, x, y, (alpha << 24) | (uint32_t(255 - y * 4) << 16) | (uint32_t(y * 4) << 8) | 0x40);
        }
    return image;
}

Image* makeChecker() {
    Image* image = createImage(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) setImagePixel(image, x, y, ((x / 8 + y / 8) % 2) ? 0xFFFFFFFF : 0xFF303030);
    return image;
}

void drawScene() {
    clearScreen();
    const uint32_t colours[] = {0xFFFFFF, 0xFF5555, 0x55FF55, 0x5555FF, 0xFFFF55};
    for (int i = 0; i < 5; ++i) {
        setColour(colours[i]);
        printLine("Zeile " + std::to_string(i + 1) + ": Quarz-Plattform \xe4\xf6\xfc\xdf \xc4\xd6\xdc");
    }
    setColour(0xFFFFFF);
    locateText(2, 50);
    printText("Zeit: 123");
    locateText(1, 60);
    printText(formatNumber("AUSLASTUNG:####.##%", 12.345));

    setColour(0xFF0000);
    drawLine(0, 100, 639, 100);
    drawLine(20, 110, 200, 200);
    setColour(0x00FFFF);
    drawBox(300, 110, 420, 200);
    drawBox(-10, 420, 50, 500);   // clipped at the left and bottom edges

    Image* checker = makeChecker();
    Image* sprite = makeGradientSprite();
    drawImageOpaque(checker, 440, 120);
    drawImageOpaque(checker, 520, 120);
    drawImageAlpha(sprite, 440, 120);   // fades in from the left
    drawImageXor(sprite, 520, 120);
    drawImageOpaque(sprite, 600, 300);  // clipped at the right edge
    freeImage(checker);
    freeImage(sprite);

    setColour(0xFFFF00);
    drawString8(20, 240, "8x8: Strings at pixel positions 0123456789");
    for (int x = 1; x <= 10; ++x) drawString8(20 * x - 16, 260, std::to_string(x % 10));
}

void showInput(const std::string& lastKey) {
    int x, y, buttons;
    mouseState(x, y, buttons);
    char line[81];
    std::snprintf(line, sizeof line, "Maus %4d %4d Tasten %d  Taste %-12s Pfeil hoch %d", x, y, buttons,
                  lastKey.c_str(), keyHeld(scan::up) ? 1 : 0);
    setColour(0xAAAAAA);
    locateText(30, 1);
    printText(line);
}

std::string printable(const std::string& key) {
    std::string out;
    for (unsigned char c : key) {
        char part[8];
        std::snprintf(part, sizeof part, c >= 32 && c < 127 ? "%c" : "\\x%02x", c);
        out += part;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 0;
    start(Backend::window);
    if (!openScreen(32, "Quarz - Plattform-Demo")) {
        std::fprintf(stderr, "no window could be opened\n");
        return 1;
    }
    drawScene();
    unlockScreen();
    double end = clockSeconds() + seconds;
    std::string lastKey = "-";
    for (;;) {
        std::string key = takeKey();
        if (key == "\x1b" || key == windowCloseKey) break;
        if (!key.empty()) lastKey = printable(key);
        showInput(lastKey);
        unlockScreen();
        if (seconds > 0 && clockSeconds() > end) break;
        sleepMs(10);
    }
    shutdown();
    return 0;
}
