// Loading the game's pictures: one BMP file becomes one image, every catalogue
// slot, figure and the title picture get the files the loader names, and a
// missing file leaves its handle null without stopping anything.
#include <filesystem>
#include <fstream>
#include <set>

#include "frontend/sprites.h"
#include "play/drawing.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "picture_support.h"

namespace fs = std::filesystem;
using platform::Image;

namespace {

// Neighbours in a row differ by 0x101000 and neighbours in a column by 0x11, so a flipped, shifted
// or transposed picture shows up. With alpha 0xFF, pixel (1, 0) is 0xFF101040 and pixel (0, 1) is
// 0xFF000051.
std::vector<uint32_t> gradient(int w, int h, uint32_t alpha) {
    std::vector<uint32_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px.push_back((alpha << 24) | (x * 0x101000u + y * 0x11u + 0x40));
    return px;
}

// Every handle the loader fills, with the picture it should hold.
struct Slot {
    Image* image;
    std::string name;
};

// Copies the pointers and names as they are at the moment of the call, so it has to be called
// after the load or release that is being checked. A list made earlier would still hold the old
// pointers.
std::vector<Slot> expectedSlots() {
    std::vector<Slot> slots;
    for (int k = 0; k <= 42; ++k) {
        ElementKind& e = elementKinds[k];
        if (e.frameMode == 0) {
            slots.push_back({e.frames[0], e.name});
            // rfind with position 0 can match only at the start, so this asks whether the name
            // begins with "mensch". Such kinds have no small picture of their own and share
            // leer_klein.
            slots.push_back({e.smallImage, e.name.rfind("mensch", 0) == 0 ? "leer_klein" : e.name + "_klein"});
        } else {
            for (int f = 0; f <= 4; ++f) slots.push_back({e.frames[f], e.name + std::to_string(f)});
            slots.push_back({e.smallImage, e.name + "_klein"});
        }
    }
    // The hole's frames run backwards through the files: frame 1 is loch4, frame 2 is loch3 and
    // frame 4 is loch1.
    for (int f = 1; f <= 4; ++f) slots.push_back({elementKinds[0].frames[f], "loch" + std::to_string(5 - f)});
    for (int p = 1; p <= 2; ++p) {
        std::string base = "mensch" + std::to_string(p);
        // The order of the letters must follow the first index of sprites, which starts at 1:
        // sprites[2][0] of player 1 is "mensch1u0".
        const char* facings = "oulr";
        for (int facing = 1; facing <= 4; ++facing)
            for (int f = 0; f <= 4; ++f)
                slots.push_back({players[p].sprites[facing][f], base + facings[facing - 1] + std::to_string(f)});
        // Row 0 of sprites is indexed by facing instead of by frame. Its entry [0][0] belongs to
        // no file and is therefore not listed; another test expects it to stay null.
        for (int facing = 1; facing <= 4; ++facing)
            slots.push_back({players[p].sprites[0][facing], base + "_sitz" + facings[facing - 1]});
    }
    slots.push_back({menuImage, "menu"});
    return slots;
}

}  // namespace

using PictureLoadingTest = HeadlessTest;
using BuiltPictureLoadingTest = BuiltPicturesTest;

TEST_F(PictureLoadingTest, BitmapGivesAnImageOfTheFilesSizeWithItsAlpha) {
    // The 3 x 7 case would expose a swap of width and height, which the square sizes cannot.
    for (auto [w, h] : {std::pair{20, 20}, {5, 5}, {3, 7}}) {
        std::vector<uint32_t> px = gradient(w, h, 0x80);
        px[0] = 0;   // a transparent corner
        writeTestBmp("pic.bmp", w, h, px);
        Image* image = loadBitmap("pic.bmp");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, w);
        EXPECT_EQ(image->height, h);
        EXPECT_EQ(platform::imagePixel(image, 0, 0), 0u);
        // The last pixel of px lies in the bottom row, which this file stores first, so the check
        // fails if the rows are not turned round.
        EXPECT_EQ(platform::imagePixel(image, w - 1, h - 1), px.back());
        platform::freeImage(image);
    }
}

TEST_F(PictureLoadingTest, TopDownBitmapLoadsTheRightWayUp) {
    std::vector<uint32_t> px = gradient(4, 3, 0xFF);
    writeTestBmp("down.bmp", 4, 3, px, true);
    Image* image = loadBitmap("down.bmp");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(platform::imagePixel(image, 1, 0), px[1]);
    // Index 10 is 2 * 4 + 2, row 2 and column 2. Had the rows been turned round, (1, 0) above
    // would give px[9] instead of px[1].
    EXPECT_EQ(platform::imagePixel(image, 2, 2), px[10]);
    platform::freeImage(image);
}

TEST_F(PictureLoadingTest, MissingOrBrokenFileGivesNoImage) {
    EXPECT_EQ(loadBitmap("nothing-here.bmp"), nullptr);
    std::ofstream("short.bmp") << "BM";
    EXPECT_EQ(loadBitmap("short.bmp"), nullptr);
    // A header that promises pixels the file does not hold.
    writeTestBmp("cut.bmp", 20, 20, gradient(20, 20, 0xFF));
    // The whole file has 54 + 20 * 20 * 4 = 1654 bytes. Cutting it to 200 keeps both headers
    // intact and leaves 146 bytes of pixels.
    fs::resize_file("cut.bmp", 200);
    EXPECT_EQ(loadBitmap("cut.bmp"), nullptr);
    // Sixty bytes are more than the 54 of the two headers, so this file is long enough but lacks
    // the "BM" signature.
    std::ofstream("zero.bmp") << std::string(60, '\0');
    EXPECT_EQ(loadBitmap("zero.bmp"), nullptr);
}

TEST_F(PictureLoadingTest, WithoutAnyPictureFileEverythingStaysNullAndNothingIsDrawn) {
    graphicsDir = "grafik/bmp/";   // the scratch folder has no pictures
    loadAllPictures();
    for (const Slot& s : expectedSlots()) EXPECT_EQ(s.image, nullptr) << s.name;
    // Over a pattern instead of a black screen, a stray draw in black would count as a change too.
    fillScreenWithPattern();
    std::vector<uint32_t> before = screenCopy();
    runMode = runEditor;
    for (uint16_t value : {0, 27, 13, 100}) drawCell(5, 10, value, 255);
    platform::setColour(0);
    // Only the editor's plus sign on the empty cell reaches the screen.
    std::vector<uint32_t> after = screenCopy();
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
    EXPECT_EQ(changed, 9);
    releasePictures();
}

TEST_F(BuiltPictureLoadingTest, EverySlotHoldsItsPictureWithTheRightSize) {
    std::vector<Slot> slots = expectedSlots();
    // The 43 kinds give 154 slots: 26 with one frame and a small picture (52), and 17 with five
    // frames and a small picture (102). The hole adds 4, the two figures 2 * (20 + 4) = 48, and
    // the menu 1.
    EXPECT_EQ(slots.size(), 207u);
    for (const Slot& s : slots) {
        ASSERT_NE(s.image, nullptr) << s.name;
        Image* file = loadBitmap(builtPictures() + s.name + ".bmp");
        ASSERT_NE(file, nullptr) << s.name;
        // The slot is compared with a fresh load of the file it is named after, which catches two
        // pictures swapped between slots. Alpha is not part of the comparison.
        EXPECT_EQ(imageColours(s.image), imageColours(file)) << s.name << " holds another picture";
        platform::freeImage(file);
        if (s.name == "menu") {
            // The menu picture is drawn at (220, 59), so on the 640 x 480 screen it may be at most
            // 420 x 421.
            EXPECT_LE(220 + s.image->width, platform::screenWidth);
            EXPECT_LE(59 + s.image->height, platform::screenHeight);
        } else if (s.name.size() > 6 && s.name.substr(s.name.size() - 6) == "_klein") {
            EXPECT_EQ(s.image->width, 5) << s.name;
            EXPECT_EQ(s.image->height, 5) << s.name;
        } else {
            EXPECT_EQ(s.image->width, 20) << s.name;
            EXPECT_EQ(s.image->height, 20) << s.name;
        }
    }
    // Each load made its own image, so that each is released once.
    std::set<Image*> distinct;
    for (const Slot& s : slots) distinct.insert(s.image);
    EXPECT_EQ(distinct.size(), 207u);
    EXPECT_EQ(players[1].sprites[0][0], nullptr);
    EXPECT_EQ(players[2].sprites[0][0], nullptr);
    // Kinds from 43 up have no pictures, and loading must leave their handles null.
    for (int k = 43; k < kindSlots; ++k) {
        for (Image* f : elementKinds[k].frames) EXPECT_EQ(f, nullptr);
        EXPECT_EQ(elementKinds[k].smallImage, nullptr);
    }
}

TEST_F(BuiltPictureLoadingTest, TheBuildDrawsExactlyTheFilesTheGameLoads) {
    std::set<std::string> loaded;
    for (const Slot& s : expectedSlots()) loaded.insert(s.name);
    std::set<std::string> built;
    for (const auto& entry : fs::directory_iterator(builtPictures()))
        if (entry.path().extension() == ".bmp") built.insert(entry.path().stem().string());
    // 18 of the 207 slots repeat a file: six for the second bruchstein kind, four for loch1 to
    // loch4, four for the kinds that show a figure's frame, and four because five kinds share
    // leer_klein.
    EXPECT_EQ(loaded.size(), 189u);
    EXPECT_EQ(built, loaded);
}

TEST_F(PictureLoadingTest, AMissingFileLeavesOnlyItsOwnSlotsEmpty) {
    fs::create_directories("grafik");
    // The pictures are copied into the scratch folder so that files can be removed without
    // touching the build's own folder, which other tests read.
    fs::copy(builtPictures(), "grafik/bmp", fs::copy_options::recursive);
    for (const char* gone : {"menu", "bruchstein2", "leer_klein", "mensch1u0", "fehler", "loch3"})
        fs::remove(std::string("grafik/bmp/") + gone + ".bmp");
    loadAllPictures();
    EXPECT_EQ(menuImage, nullptr);
    EXPECT_EQ(elementKinds[6].frames[2], nullptr);
    EXPECT_EQ(elementKinds[34].frames[2], nullptr);
    for (int k : {0, 5, 8, 9, 10}) EXPECT_EQ(elementKinds[k].smallImage, nullptr) << k;
    // Kind 5 and the first player's sprites[2][0] both come from mensch1u0, so one missing file
    // empties both.
    EXPECT_EQ(elementKinds[5].frames[0], nullptr);
    EXPECT_EQ(players[1].sprites[2][0], nullptr);
    EXPECT_EQ(elementKinds[42].frames[0], nullptr);
    EXPECT_EQ(elementKinds[36].frames[3], nullptr);
    EXPECT_EQ(elementKinds[0].frames[2], nullptr);   // loch3 opens the hole too
    int present = 0;
    for (const Slot& s : expectedSlots()) present += s.image != nullptr;
    // The terms follow the list of removed files: menu 1, bruchstein2 2, leer_klein 5, mensch1u0
    // 2, fehler 1 and loch3 2. That leaves 194 loaded slots.
    EXPECT_EQ(present, 207 - 1 - 2 - 5 - 2 - 1 - 2);
    // The menu still draws its picture slot: a null picture is simply absent.
    platform::clearScreen();
    platform::drawImageXor(menuImage, 220, 59);
    for (uint32_t px : screenCopy()) ASSERT_EQ(px, 0u);
    releasePictures();
}

TEST_F(BuiltPictureLoadingTest, ReleaseEmptiesEveryHandleAndTheNames) {
    // This makes sprite a second pointer to an image that sprites[2][0] already holds. Release has
    // to clear it as well, but must free the image once.
    players[1].sprite = players[1].sprites[2][0];
    releasePictures();
    // The names are empty by now, so this list serves to reach the handles; its names no longer
    // identify a picture.
    for (const Slot& s : expectedSlots()) EXPECT_EQ(s.image, nullptr) << s.name;
    EXPECT_EQ(players[1].sprite, nullptr);
    for (const ElementKind& e : elementKinds) EXPECT_TRUE(e.name.empty());
    releasePictures();   // a second release finds nothing left to free
}
