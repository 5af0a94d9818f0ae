// Images and their drawing: the contracts the board drawing relies on.
#include <vector>

#include "platform_fixture.h"

using namespace platform;

namespace {

// Rows follow each other without gaps whatever the screen's pitch is, so pixel (x, y) is at index
// y * screenWidth + x. The tests below rely on that.
std::vector<uint32_t> screenCopy() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x) pixels.push_back(screenAt(x, y));
    return pixels;
}

// An image whose pixels all differ, with the given alpha.
Image* patternImage(int width, int height, uint32_t alpha) {
    Image* image = createImage(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            setImagePixel(image, x, y, (alpha << 24) | ((x * 40503u + y * 9973u) & 0xFFFFFF));
    return image;
}

}  // namespace

using DrawingTest = PlatformTest;

TEST_F(DrawingTest, ImageHeaderFollowsTheFacilityLayout) {
    Image* image = createImage(21, 3, 0x80112233);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->formatTag, 7);
    EXPECT_EQ(image->bytesPerPixel, 4);
    EXPECT_EQ(image->width, 21);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(image->pitch, 96);   // 84 bytes rounded up to 16
    // Two rows of 96 bytes, so the padding counts in the distance between rows.
    EXPECT_EQ(image->row(2) - image->row(0), 192);
    EXPECT_EQ(imagePixel(image, 20, 2), 0x80112233u);
    EXPECT_EQ(imagePixel(image, 21, 0), 0u);   // outside
    freeImage(image);
    EXPECT_EQ(createImage(0, 5), nullptr);
    EXPECT_EQ(createImage(5, -1), nullptr);
    // A row of 2^30 pixels at four bytes each is 2^32 bytes, more than a 32-bit number holds. The
    // request has to fail instead of wrapping round to a small size.
    EXPECT_EQ(createImage(1 << 30, 1 << 30), nullptr);
}

TEST_F(DrawingTest, XorDrawnTwiceRestoresTheScreenEvenAtTheEdges) {
    fillScreenWithPattern();
    std::vector<uint32_t> before = screenCopy();
    Image* sprite = patternImage(20, 20, 0xFF);
    // Besides a place well inside, these cut the sprite at the edges: at (630, 470) 10 x 10 pixels
    // remain, and at (-19, 475) one column of five.
    for (auto [x, y] : {std::pair{100, 100}, {-7, -3}, {630, 470}, {-19, 475}}) {
        drawImageXor(sprite, x, y);
        drawImageXor(sprite, x, y);
    }
    EXPECT_EQ(screenCopy(), before);
    drawImageXor(sprite, 100, 100);
    // Two draws that did nothing would also restore the screen, so a single draw is checked here.
    // Screen point (105, 103) shows sprite pixel (5, 3), and its alpha takes no part in the XOR.
    EXPECT_EQ(screenAt(105, 103), before[103 * screenWidth + 105] ^ (imagePixel(sprite, 5, 3) & 0xFFFFFF));
    EXPECT_EQ(screenAt(105, 103) >> 24, 0u);   // screen pixels keep a zero top byte
    freeImage(sprite);
}

TEST_F(DrawingTest, AlphaBlendingMixesEachChannelByTheSourceAlpha) {
    struct Case {
        uint32_t source, screen, expected;
    };
    // The expected channel is (source * alpha + screen * (255 - alpha) + 127) / 255. Adding 127
    // before the whole-number division rounds to the nearest value.
    const Case cases[] = {
        {0xFF123456, 0xABCDEF, 0x123456},   // opaque copies
        {0x00123456, 0xABCDEF, 0xABCDEF},   // transparent leaves the screen
        {0x80FF0000, 0x0000FF, 0x80007F},   // (255*128 + 127)/255 = 128, (255*127 + 127)/255 = 127
        {0x01FFFFFF, 0x000000, 0x010101},   // (255 + 127)/255 = 1
        {0xFE000000, 0xFFFFFF, 0x010101},   // (255*1 + 127)/255 = 1
    };
    for (const Case& c : cases) {
        Image* image = createImage(1, 1, c.source);
        setScreenAt(10, 10, c.screen);
        drawImageAlpha(image, 10, 10);
        EXPECT_EQ(screenAt(10, 10), c.expected) << std::hex << c.source << " over " << c.screen;
        freeImage(image);
    }
}

TEST_F(DrawingTest, OpaqueDrawingClipsAtEveryEdge) {
    Image* image = createImage(10, 10, 0xFFFFFFFF);
    clearScreen();
    drawImageOpaque(image, -5, -5);
    drawImageOpaque(image, 635, 475);
    drawImageOpaque(image, -100000, 200);
    drawImageOpaque(image, 640, 0);
    drawImageOpaque(nullptr, 0, 0);
    int lit = 0;
    for (uint32_t p : screenCopy()) lit += p != 0;
    // The first two draws each leave a 5 x 5 corner on the screen. The other three add nothing:
    // one lies far to the left, one starts just past the right edge, and one has no image.
    EXPECT_EQ(lit, 25 + 25);
    EXPECT_EQ(screenAt(0, 0), 0xFFFFFFu);
    EXPECT_EQ(screenAt(4, 4), 0xFFFFFFu);
    // The first pixel diagonally past the visible corner; the check at (634, 479) does the same
    // for the other one.
    EXPECT_EQ(screenAt(5, 5), 0u);
    EXPECT_EQ(screenAt(639, 479), 0xFFFFFFu);
    EXPECT_EQ(screenAt(634, 479), 0u);
    freeImage(image);
}

TEST_F(DrawingTest, ScreenCopyRoundTripsAndIsOpaque) {
    fillScreenWithPattern();
    std::vector<uint32_t> before = screenCopy();
    Image* saved = createImage(screenWidth, screenHeight);
    // The corners are inclusive, so 639 and 479 cover the whole 640 x 480 screen.
    copyScreenToImage(saved, 0, 0, 639, 479);
    EXPECT_EQ(imagePixel(saved, 639, 479), 0xFF000000u | before.back());
    clearScreen();
    drawImageOpaque(saved, 0, 0);
    EXPECT_EQ(screenCopy(), before);
    freeImage(saved);

    // A rectangle partly off the screen: the on-screen part lands at its
    // offset in the image, the rest of the image stays as it was.
    Image* corner = createImage(4, 4, 0x11111111);
    // From -2 to 1 and from -1 to 2 is 4 x 4 pixels. Image pixel (x, y) belongs to screen point (x
    // - 2, y - 1): (2, 1) takes screen (0, 0) and (3, 3) takes screen (1, 2).
    copyScreenToImage(corner, -2, -1, 1, 2);
    EXPECT_EQ(imagePixel(corner, 0, 0), 0x11111111u);
    EXPECT_EQ(imagePixel(corner, 2, 1), 0xFF000000u | before[0]);
    EXPECT_EQ(imagePixel(corner, 3, 3), 0xFF000000u | before[2 * screenWidth + 1]);
    freeImage(corner);
}

TEST_F(DrawingTest, LinesAndBoxesUseTheCurrentColourAndClip) {
    clearScreen();
    setColour(0xFFFF00);
    drawLine(-10, 5, 700, 5);
    drawBox(10, 20, 14, 23);
    drawLine(30, 30, 33, 36);
    EXPECT_EQ(screenAt(0, 5), 0xFFFF00u);
    EXPECT_EQ(screenAt(639, 5), 0xFFFF00u);
    // The scan reaches one pixel beyond the box on each side, so an outline that is too large is
    // counted as well.
    int boxPixels = 0;
    for (int y = 19; y <= 24; ++y)
        for (int x = 9; x <= 15; ++x) boxPixels += screenAt(x, y) != 0;
    // Both corners belong to the box: two rows of 5 and two sides of 2 between them make 14.
    EXPECT_EQ(boxPixels, 14);   // the outline of a 5 x 4 box
    EXPECT_EQ(screenAt(12, 21), 0u);
    EXPECT_EQ(screenAt(30, 30), 0xFFFF00u);
    EXPECT_EQ(screenAt(33, 36), 0xFFFF00u);
}

TEST_F(DrawingTest, ImagesTakeThePixelFormatOfTheScreen) {
    struct Case {
        int depth, bytesPerPixel;
        uint32_t set, readBack;
    };
    // In the 16-bit case red 0x12 keeps 2 of 31, green 0xF4 keeps 61 of 63 and blue 0xA8 keeps 21
    // of 31. Reading back repeats the top bits below: 2 gives 0x10, 61 gives 0xF7 and 21 gives
    // 0xAD.
    const Case cases[] = {
        {8, 1, 0x000000C8, 0xC8},
        {16, 2, 0xFF12F4A8, 0x10F7AD},   // RGB565 keeps 5, 6 and 5 bits
        {24, 3, 0xFF123456, 0x123456},
        {32, 4, 0x80123456, 0x80123456},
    };
    for (const Case& c : cases) {
        // An image takes its format from the screen open when it is created, so the screen is
        // opened first in each round.
        ASSERT_TRUE(openScreen(c.depth)) << c.depth;
        EXPECT_EQ(screenDepth(), c.depth);
        EXPECT_EQ(screenPitch(), 640 * c.bytesPerPixel);
        Image* image = createImage(3, 2);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->bytesPerPixel, c.bytesPerPixel);
        // Three pixels need 3, 6, 9 or 12 bytes, and each of these rounds up to 16.
        EXPECT_EQ(image->pitch, 16);
        setImagePixel(image, 2, 1, c.set);
        EXPECT_EQ(imagePixel(image, 2, 1), c.readBack) << c.depth;
        freeImage(image);
    }
    EXPECT_FALSE(openScreen(12));
    closeScreen();
    Image* image = createImage(1, 1);
    EXPECT_EQ(image->bytesPerPixel, 4);   // without a screen images are 32-bit
    freeImage(image);
}

TEST_F(DrawingTest, PaletteScreenKeepsItsEntries) {
    ASSERT_TRUE(openScreen(8));
    EXPECT_EQ(paletteEntry(15), 0xFFFFFFu);   // the console's white
    setPaletteEntry(200, 300, 128, -4);
    // Components are limited to 0 to 255: 300 becomes 255, 128 stays and -4 becomes 0.
    EXPECT_EQ(paletteEntry(200), 0xFF8000u);
    EXPECT_EQ(paletteEntry(256), 0u);
    // At one byte per pixel a row is 640 bytes, so 641 is the point (1, 1). The image must then
    // hold the index 200 itself and not the colour of that entry.
    screenPixels()[641] = 200;
    Image* copy = createImage(2, 2);
    copyScreenToImage(copy, 0, 0, 1, 1);
    EXPECT_EQ(imagePixel(copy, 1, 1), 200u);
    freeImage(copy);
}

TEST_F(DrawingTest, ATileOverTheFloorInOnePassEqualsTheTwoDraws) {
    // A picture with every kind of alpha, over a patterned floor, at places
    // inside the screen and cut by each of its edges.
    Image* floor = patternImage(20, 20, 255);
    Image* tile = createImage(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            setImagePixel(tile, x, y, (((x * 13 + y * 29) % 256) << 24) | ((x * 7919u + y * 104729u) & 0xFFFFFF));
    Image* background = patternImage(640, 480, 255);
    // At (-19, -19) and (639, 479) a single pixel of the tile is left on the screen.
    const int places[][2] = {{100, 100}, {-7, 30}, {630, -5}, {300, 470}, {-19, -19}, {639, 479}};
    for (const auto& p : places) {
        drawImageOpaque(background, 0, 0);
        drawImageOpaque(floor, p[0], p[1]);
        drawImageAlpha(tile, p[0], p[1]);
        const std::vector<uint32_t> twoDraws = screenCopy();
        // Wipes the result of the two draws, so that a one-pass draw that did nothing could not
        // pass on what they left behind.
        clearScreen();
        drawImageOpaque(background, 0, 0);
        drawImageOverImage(floor, tile, p[0], p[1]);
        EXPECT_EQ(screenCopy(), twoDraws) << p[0] << "," << p[1];
    }
    freeImage(background);
    // A missing picture leaves just the floor.
    clearScreen();
    drawImageOverImage(floor, nullptr, 0, 0);
    EXPECT_EQ(screenAt(3, 4), imagePixel(floor, 3, 4) & 0xFFFFFF);
    freeImage(floor);
    freeImage(tile);
}

TEST_F(DrawingTest, AlphaBlendingIsExactForEveryAlphaAndChannelValue) {
    // Every alpha against every source value over varied screen colours, in
    // runs of four pixels and in a picture too narrow for them.
    for (int width : {256, 7}) {
        // Created anew for each width, because drawing it also removes the tile of the round
        // before.
        Image* background = patternImage(640, 480, 255);
        drawImageOpaque(background, 0, 0);
        Image* tile = createImage(width, 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < width; ++x)
                setImagePixel(tile, x, y,
                              (uint32_t(x) << 24) | (uint32_t(y) << 16) | (uint32_t(255 - y) << 8) | uint32_t((x * 7 + y) & 255));
        // Taken after the background and before the tile, since the expected value needs the
        // screen colour under each pixel.
        const std::vector<uint32_t> before = screenCopy();
        drawImageAlpha(tile, 10, 5);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < width; ++x) {
                // The tile is drawn at (10, 5), so its pixel (x, y) covers screen point (x + 10, y
                // + 5).
                const uint32_t src = imagePixel(tile, x, y), dst = before[(y + 5) * screenWidth + x + 10];
                const uint32_t a = src >> 24;
                uint32_t expected = 0;
                for (int shift : {16, 8, 0}) {
                    const uint32_t s = (src >> shift) & 255, d = (dst >> shift) & 255;
                    // Computes each channel separately with the rounded formula. Alpha 128 over
                    // source 255 and screen 0 gives (32640 + 127) / 255 = 128.
                    expected |= ((s * a + d * (255 - a) + 127) / 255) << shift;
                }
                ASSERT_EQ(screenAt(x + 10, y + 5), expected) << "alpha " << a << " at " << x << "," << y;
            }
        freeImage(tile);
        freeImage(background);
    }
}
