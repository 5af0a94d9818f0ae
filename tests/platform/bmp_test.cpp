// BMP pictures: the kinds of file the game's pictures come in, and the
// framebuffer saved for review.
#include <cstdint>
#include <string>
#include <vector>

#include "platform_fixture.h"

using namespace platform;

namespace {

// BMP numbers are little-endian: 0x1234 is written as the bytes 34 12.
void put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 255);
    s += static_cast<char>((v >> 8) & 255);
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// The defaults describe a plain 2 x 2, 24-bit, bottom-up file, so a test sets only the fields it
// is about. Nothing checks that the fields fit together, which lets a test describe a file that
// must be refused.
struct BmpLayout {
    int width = 2;
    int height = 2;   // negative: rows top-down
    int bits = 24;
    uint32_t compression = 0;
    uint32_t headerSize = 40;
    // These are written straight after the first 40 header bytes. With a headerSize of 40 they
    // follow the header; with 124 they are part of it.
    std::vector<uint32_t> masks;     // red, green, blue, alpha for bit fields
    std::vector<uint32_t> palette;   // 0x00RRGGBB
};

// A BMP file whose pixel (x, y) (from the top) is `pixel(x, y)` given in the
// file's own pixel encoding.
template <typename Pixel>
std::string makeBmp(const BmpLayout& b, Pixel pixel) {
    int rows = b.height < 0 ? -b.height : b.height;
    // Rows are padded to a multiple of four bytes. Two 24-bit pixels are 48 bits: (48 + 31) / 32 *
    // 4 = 8 bytes, of which 6 carry data. Three pixels give 12 bytes, with 9 of data.
    uint32_t rowBytes = (static_cast<uint32_t>(b.width) * b.bits + 31) / 32 * 4;
    std::string header;
    put32(header, b.headerSize);
    put32(header, static_cast<uint32_t>(b.width));
    put32(header, static_cast<uint32_t>(b.height));
    put16(header, 1);
    put16(header, static_cast<uint32_t>(b.bits));
    put32(header, b.compression);
    put32(header, rowBytes * rows);
    put32(header, 2835);
    put32(header, 2835);
    put32(header, static_cast<uint32_t>(b.palette.size()));
    put32(header, 0);
    // For the 124-byte header the four masks bring the text to 56 bytes and the loop below adds 68
    // zeros. With a 40-byte header and three masks it is already 52 long, so nothing is added.
    for (uint32_t m : b.masks) put32(header, m);
    while (header.size() < b.headerSize) header += '\0';
    std::string palette;
    for (uint32_t c : b.palette) put32(palette, c);
    std::string data;
    for (int r = 0; r < rows; ++r) {
        int y = b.height < 0 ? r : rows - 1 - r;
        std::string row;
        for (int x = 0; x < b.width; ++x) {
            uint32_t v = pixel(x, y);
            // Writes the low bits / 8 bytes of the value, lowest first. A 24-bit file thus drops
            // the top byte, and an 8-bit file keeps just the palette index.
            for (int i = 0; i < b.bits / 8; ++i) row += static_cast<char>((v >> (8 * i)) & 255);
        }
        row.resize(rowBytes, '\0');
        data += row;
    }
    std::string file = "BM";
    // The header text includes any masks, so the offset is right for both header sizes. A 40-byte
    // header with three palette entries gives 14 + 40 + 12 = 66.
    uint32_t offset = 14 + static_cast<uint32_t>(header.size() + palette.size());
    put32(file, offset + static_cast<uint32_t>(data.size()));
    put32(file, 0);
    put32(file, offset);
    return file + header + palette + data;
}

// Loads a file into a fresh 2 x 2 image.
Image* load(const std::string& bytes) {
    writeBytes("picture.bmp", bytes);
    // The odd fill colour makes a pixel that the loader failed to write stand out. The caller must
    // free the image it gets; after a refused file it is freed here and null is returned.
    Image* image = createImage(2, 2, 0x12345678);
    if (!loadBmpInto(image, "picture.bmp")) {
        freeImage(image);
        return nullptr;
    }
    return image;
}

// The four pixels of a 2 x 2 picture all differ: 0x102030 and 0x204060 in the top row, 0x306090
// and 0x4080C0 below. Swapped rows, columns or colour channels therefore show up.
uint32_t sample(int x, int y) { return 0x102030u * static_cast<uint32_t>(1 + x + 2 * y); }

}  // namespace

using BmpTest = PlatformTest;

TEST_F(BmpTest, TwentyFourBitFilesAreOpaqueInEitherRowOrder) {
    // The sign changes just the order of the rows in the file; makeBmp still asks for pixels
    // counted from the top, so both files must load alike.
    for (int height : {2, -2}) {
        BmpLayout layout;
        layout.height = height;
        Image* image = load(makeBmp(layout, sample));
        ASSERT_NE(image, nullptr) << height;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) EXPECT_EQ(imagePixel(image, x, y), 0xFF000000u | sample(x, y)) << height;
        freeImage(image);
    }
}

TEST_F(BmpTest, ThirtyTwoBitFilesKeepTheirAlpha) {
    // The alphas are 0, 60, 120 and 180, so a fully transparent pixel has to survive as well and
    // must not be turned opaque.
    auto argb = [](int x, int y) { return (static_cast<uint32_t>(60 * (x + 2 * y)) << 24) | sample(x, y); };
    BmpLayout plain;
    // With compression 0 and a 40-byte header no mask names an alpha channel, yet the top byte is
    // still expected to be taken as alpha.
    plain.bits = 32;
    BmpLayout v5 = plain;
    v5.height = -2;
    v5.compression = 3;
    v5.headerSize = 124;
    v5.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    for (const BmpLayout& layout : {plain, v5}) {
        Image* image = load(makeBmp(layout, argb));
        ASSERT_NE(image, nullptr);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) EXPECT_EQ(imagePixel(image, x, y), argb(x, y)) << layout.headerSize;
        freeImage(image);
    }
    // Bit fields without an alpha mask give opaque pixels, in the masks' order.
    BmpLayout bgr;
    bgr.bits = 32;
    bgr.compression = 3;
    bgr.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
    // Under these masks red is the lowest byte: 0x7F332211 has red 0x11, green 0x22 and blue 0x33.
    // The 0x7F belongs to no mask and is replaced by 0xFF.
    Image* image = load(makeBmp(bgr, [](int, int) { return 0x7F332211u; }));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(imagePixel(image, 1, 1), 0xFF112233u);
    freeImage(image);
}

TEST_F(BmpTest, PaletteFilesAreOpaque) {
    BmpLayout layout;
    layout.bits = 8;
    layout.palette = {0x000000, 0xFF8000, 0x00FF00};
    // The indices are 0 and 1 in the top row and 1 and 2 below, so all three palette entries are
    // used.
    Image* image = load(makeBmp(layout, [](int x, int y) { return static_cast<uint32_t>((x + y) % 3); }));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(imagePixel(image, 0, 0), 0xFF000000u);
    EXPECT_EQ(imagePixel(image, 1, 0), 0xFFFF8000u);
    EXPECT_EQ(imagePixel(image, 1, 1), 0xFF00FF00u);
    freeImage(image);
}

TEST_F(BmpTest, TheImageKeepsItsSizeAndTakesTheOverlap) {
    BmpLayout big;
    big.width = 3;
    big.height = 3;
    writeBytes("big.bmp", makeBmp(big, sample));
    int width = 0, height = 0;
    ASSERT_TRUE(readBmpSize("big.bmp", width, height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 3);
    // Two by one pixels take the left part of the top row, which is the last row stored in this
    // bottom-up file.
    Image* small = createImage(2, 1);
    ASSERT_TRUE(loadBmpInto(small, "big.bmp"));
    EXPECT_EQ(imagePixel(small, 1, 0), 0xFF000000u | sample(1, 0));
    freeImage(small);
    Image* large = createImage(4, 4, 0xAA000000);
    ASSERT_TRUE(loadBmpInto(large, "big.bmp"));
    EXPECT_EQ(imagePixel(large, 2, 2), 0xFF000000u | sample(2, 2));
    // Pixel (3, 3) lies outside the 3 x 3 picture and must keep the colour the image was created
    // with.
    EXPECT_EQ(imagePixel(large, 3, 3), 0xAA000000u);
    freeImage(large);
}

TEST_F(BmpTest, BrokenFilesAreRefused) {
    std::string good = makeBmp(BmpLayout{}, sample);
    BmpLayout rle;
    rle.bits = 8;
    rle.compression = 1;
    // One palette entry covers the index 0 used below, so the compression field is what makes this
    // file unacceptable.
    rle.palette = {0};
    const std::string broken[] = {
        "",
        good.substr(0, good.size() - 1),           // truncated pixel data
        "XY" + good.substr(2),                     // not a BMP
        makeBmp(rle, [](int, int) { return 0u; }), // run-length coded
    };
    for (const std::string& bytes : broken) EXPECT_EQ(load(bytes), nullptr) << bytes.size();
    Image* image = createImage(1, 1);
    EXPECT_FALSE(loadBmpInto(image, "missing.bmp"));
    EXPECT_FALSE(loadBmpInto(nullptr, "picture.bmp"));
    int w, h;
    EXPECT_FALSE(readBmpSize("missing.bmp", w, h));
    freeImage(image);
}

TEST_F(BmpTest, SavedScreenLoadsBackAsTheSamePicture) {
    fillScreenWithPattern();
    ASSERT_TRUE(headless::saveScreenBmp("screen.bmp"));
    Image* image = createImage(screenWidth, screenHeight);
    ASSERT_TRUE(loadBmpInto(image, "screen.bmp"));
    // The four corners and one inner point would reveal a flipped or shifted picture. The screen
    // has no alpha, so its pixels are expected back as opaque.
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {321, 123}, {639, 479}})
        EXPECT_EQ(imagePixel(image, x, y), 0xFF000000u | screenAt(x, y)) << x << "," << y;

    Image* odd = createImage(3, 1, 0xFF0000FF);
    ASSERT_TRUE(headless::saveImageBmp(odd, "odd.bmp"));
    Image* back = createImage(3, 1);
    // The last pixel of the row is checked, in a colour with unequal channels, so that swapped red
    // and blue would be noticed.
    ASSERT_TRUE(loadBmpInto(back, "odd.bmp"));
    EXPECT_EQ(imagePixel(back, 2, 0), 0xFF0000FFu);
    freeImage(back);
    freeImage(odd);
    freeImage(image);
}
