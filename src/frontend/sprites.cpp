#include "frontend/sprites.h"

#include <cstdint>

#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"

platform::Image* menuImage = nullptr;

namespace {

platform::Image* loadSprite(const std::string& baseName) { return loadBitmap(graphicsDir + baseName + bitmapExt); }

bool isFigureName(const std::string& name) { return name.compare(0, 6, "mensch") == 0; }

void release(platform::Image*& image) {
    platform::freeImage(image);
    image = nullptr;
}

void loadPlayerSprites(int p) {
    Player& player = players[p];
    const std::string base = "mensch" + std::to_string(p);
    for (int f = 0; f <= 4; ++f) {
        const std::string frame = std::to_string(f);
        player.sprites[1][f] = loadSprite(base + "o" + frame);
        player.sprites[2][f] = loadSprite(base + "u" + frame);
        player.sprites[3][f] = loadSprite(base + "l" + frame);
        player.sprites[4][f] = loadSprite(base + "r" + frame);
    }
    player.sprites[0][1] = loadSprite(base + "_sitzo");
    player.sprites[0][2] = loadSprite(base + "_sitzu");
    player.sprites[0][3] = loadSprite(base + "_sitzl");
    player.sprites[0][4] = loadSprite(base + "_sitzr");
}

}  // namespace

platform::Image* loadBitmap(const std::string& path) {
    int width = 0, height = 0;
    if (!platform::readBmpSize(path, width, height)) return nullptr;
    // A top-down file gives its height as a negative number; the reader
    // handles both row orders, so only the size matters here.
    int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    if (rows > INT32_MAX) return nullptr;
    platform::Image* image = platform::createImage(width, static_cast<int>(rows));
    if (!image) return nullptr;
    // A file whose pixels cannot be read counts as missing, like one that
    // cannot be opened: the picture is simply absent.
    if (!platform::loadBmpInto(image, path)) release(image);
    return image;
}

void loadKindPictures(int kind) {
    if (kind < 0 || kind >= kindSlots) return;
    ElementKind& e = elementKinds[kind];
    const std::string& n = e.name;
    if (e.frameMode == 0) {
        e.frames[0] = loadSprite(n);
        e.smallImage = loadSprite(isFigureName(n) ? "leer_klein" : n + "_klein");
        return;
    }
    for (int f = 0; f <= 4; ++f) e.frames[f] = loadSprite(n + std::to_string(f));
    e.smallImage = loadSprite(n + "_klein");
}

void loadRemainingPictures() {
    // Empty ground turning into a hole shows the hole opening: the hole's
    // closing frames backwards.
    ElementKind& ground = elementKinds[kind::empty];
    ground.frames[1] = loadSprite("loch4");
    ground.frames[2] = loadSprite("loch3");
    ground.frames[3] = loadSprite("loch2");
    ground.frames[4] = loadSprite("loch1");
    loadPlayerSprites(1);
    loadPlayerSprites(2);
    menuImage = loadSprite("menu");
}

void loadAllPictures() {
    for (int k = 0; k < lastRegularKind + 2 && k < kindSlots; ++k) loadKindPictures(k);
    loadRemainingPictures();
}

void releasePictures() {
    for (int p = 1; p <= 2; ++p) {
        for (auto& facing : players[p].sprites)
            for (platform::Image*& image : facing) release(image);
        // The current picture is one of the released ones.
        players[p].sprite = nullptr;
    }
    for (ElementKind& e : elementKinds) {
        for (platform::Image*& image : e.frames) release(image);
        release(e.smallImage);
        e.name.clear();
    }
    release(menuImage);
}
