// What the loaded pixels look like: widening of small grey samples, 16-bit
// samples, colour keys, palettes, alpha, gamma, all filters and Adam7, and
// the same picture on every kind of screen.
#include <random>

#include "png_test_support.h"

namespace {

using namespace pngtest;

// Samples are the raw row bytes as PNG packs them: below 8 bits from the top bit down, at 16 bits
// high byte first, without filter bytes. The palette stays unset, so a caller that passes colour
// type 3 has to fill it in before encoding.
Picture picture(uint32_t w, uint32_t h, uint8_t depth, uint8_t colourType, Bytes samples) {
    Picture p;
    p.width = w;
    p.height = h;
    p.depth = depth;
    p.colourType = colourType;
    p.samples = std::move(samples);
    return p;
}

// Smooth runs with noise, so that every filter has something to do; or
// (coarse) a few far-apart levels, which give the Paeth predictor many ties.
Picture randomPicture(uint32_t w, uint32_t h, uint8_t depth, uint8_t colourType, unsigned seed, bool coarse = false) {
    Picture p = picture(w, h, depth, colourType, {});
    // The fixed seed gives the same sequence on each run, so a failing picture can be made again
    // from its arguments.
    std::mt19937 random(seed);
    p.samples.resize(p.rowBytes() * h);
    // Byte 10, for example, is 10 / 5 * 3 = 6 plus noise of 0 to 8, while a coarse byte is 0, 100
    // or 200. Below 8 bits one such byte holds several samples.
    for (size_t i = 0; i < p.samples.size(); ++i)
        p.samples[i] = coarse ? uint8_t(random() % 3 * 100) : uint8_t(i / 5 * 3 + random() % 9);
    if (colourType == 3) {
        // The palette has the full 1 << depth entries, so whatever index the random bits form has
        // a colour; index 2 gets (6, 253, 14).
        for (int i = 0; i < (1 << depth); ++i) p.palette.insert(p.palette.end(), {uint8_t(i * 3), uint8_t(255 - i), uint8_t(i * 7)});
    }
    return p;
}

Chunk gammaChunk(uint32_t value) {
    // gAMA holds the gamma times 100000, so 50000 stands for 0.5.
    Chunk c{"gAMA", {}};
    put32(c.data, value);
    return c;
}

// Rows come top to bottom and each row left to right, so an expected list reads like the picture.
// On an 8-bit screen the values are palette indices instead of ARGB colours.
std::vector<uint32_t> pixels(const ImagePtr& image) {
    std::vector<uint32_t> all;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) all.push_back(pixel(image, x, y));
    return all;
}

TEST_F(PngLoaderTest, SmallGreySamplesAreWidened) {
    openScreen(32);
    ImagePtr one = load(encode(picture(8, 1, 1, 0, {0b10110000})));
    // The samples 0 1 2 3 are multiplied by 255 / 3 = 85, which gives 0x00, 0x55, 0xAA and 0xFF.
    ImagePtr two = load(encode(picture(4, 1, 2, 0, {0b00011011})));
    // Three 4-bit samples fill one and a half bytes: 0, 15 and 1, each times 17. The last four
    // bits are padding and must not turn into a pixel.
    ImagePtr four = load(encode(picture(3, 1, 4, 0, {0x0F, 0x10})));
    ASSERT_TRUE(one && two && four);
    EXPECT_EQ(pixels(one), (std::vector<uint32_t>{0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000,
                                                  0xFF000000, 0xFF000000, 0xFF000000}));
    EXPECT_EQ(pixels(two), (std::vector<uint32_t>{0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}));
    EXPECT_EQ(pixels(four), (std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF, 0xFF111111}));
}

TEST_F(PngLoaderTest, SixteenBitSamplesKeepTheirHighByte) {
    openScreen(32);
    // The low byte 0xFF after 0x12 tells cutting from rounding: rounded, red would come out as
    // 0x13.
    ImagePtr rgb = load(encode(picture(1, 1, 16, 2, {0x12, 0xFF, 0x34, 0x00, 0xAB, 0x80})));
    ImagePtr rgba = load(encode(picture(1, 1, 16, 6, {0x12, 0xFF, 0x34, 0x00, 0xAB, 0x80, 0x7F, 0xFF})));
    ImagePtr ga = load(encode(picture(1, 1, 16, 4, {0xC0, 0x01, 0x40, 0xFE})));
    ASSERT_TRUE(rgb && rgba && ga);
    EXPECT_EQ(pixel(rgb, 0, 0), 0xFF1234ABu);
    EXPECT_EQ(pixel(rgba, 0, 0), 0x7F1234ABu);
    EXPECT_EQ(pixel(ga, 0, 0), 0x40C0C0C0u);
}

TEST_F(PngLoaderTest, EightBitAlphaChannels) {
    openScreen(32);
    ImagePtr ga = load(encode(picture(2, 1, 8, 4, {0x10, 0x00, 0xF0, 0xFF})));
    ImagePtr rgba = load(encode(picture(2, 1, 8, 6, {1, 2, 3, 4, 250, 251, 252, 253})));
    ASSERT_TRUE(ga && rgba);
    // A pixel with alpha 0 keeps its grey of 0x10: the colour is neither cleared nor multiplied by
    // alpha.
    EXPECT_EQ(pixels(ga), (std::vector<uint32_t>{0x00101010, 0xFFF0F0F0}));
    EXPECT_EQ(pixels(rgba), (std::vector<uint32_t>{0x04010203, 0xFDFAFBFC}));
}

TEST_F(PngLoaderTest, ColourKeysMatchRawSamples) {
    openScreen(32);
    Picture grey2 = picture(4, 1, 2, 0, {0b00011000});   // samples 0 1 2 0
    // tRNS stores a key sample as two bytes, high byte first, even at 2 bits. Key 0 makes the
    // first and last pixel transparent.
    grey2.transparency = {0, 0};
    // 0x0102 and 0x0103 both show as grey 1, so a key compared after the cut to 8 bits would hide
    // the second pixel as well.
    Picture grey16 = picture(2, 1, 16, 0, {0x01, 0x02, 0x01, 0x03});
    grey16.transparency = {0x01, 0x02};
    // The second pixel differs from the key in blue alone; a match needs the three channels
    // together.
    Picture rgb = picture(2, 1, 8, 2, {10, 20, 30, 10, 20, 31});
    rgb.transparency = {0, 10, 0, 20, 0, 30};
    Picture wideKey = picture(1, 1, 8, 0, {1});
    // The key's low byte equals the sample, so comparing that byte alone would make the pixel
    // transparent.
    wideKey.transparency = {0x01, 0x01};   // 257 never equals an 8-bit sample
    ImagePtr a = load(encode(grey2)), b = load(encode(grey16)), c = load(encode(rgb)), d = load(encode(wideKey));
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(pixels(a), (std::vector<uint32_t>{0x00000000, 0xFF555555, 0xFFAAAAAA, 0x00000000}));
    EXPECT_EQ(pixels(b), (std::vector<uint32_t>{0x00010101, 0xFF010101}));
    EXPECT_EQ(pixels(c), (std::vector<uint32_t>{0x000A141E, 0xFF0A141F}));
    EXPECT_EQ(pixel(d, 0, 0), 0xFF010101u);
}

TEST_F(PngLoaderTest, PaletteColoursAndAlpha) {
    openScreen(32);
    Picture p = picture(4, 1, 2, 3, {0b00011011});
    p.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};   // three entries; index 3 is left out
    // One alpha for three colours: index 0 gets 128, indices 1 and 2 have none and stay opaque.
    // Index 3 lies outside the palette and comes out as transparent black, without failing the
    // load.
    p.transparency = {128};
    ImagePtr image = load(encode(p));
    ASSERT_TRUE(image) << code();
    EXPECT_EQ(pixels(image), (std::vector<uint32_t>{0x80FF0000, 0xFF00FF00, 0xFF0000FF, 0x00000000}));
    EXPECT_TRUE(pngLastHeader().hasPalette && pngLastHeader().hasTransparency);
    EXPECT_EQ(pngLastPalette()[1].green, 255);
}

TEST_F(PngLoaderTest, GammaCorrection) {
    openScreen(32);
    // 0.5 gives the exponent 1 / (2.5 x 0.5) = 0.8: 128 becomes 146.
    ImagePtr grey = load(encode(picture(3, 1, 8, 0, {0, 128, 255}), false, 0, 6, {gammaChunk(50000)}));
    // Sixteen bits use their own table: 0x8000 is 0.5, 0.5^0.8 x 256 = 147.
    ImagePtr grey16 = load(encode(picture(1, 1, 16, 0, {0x80, 0x00}), false, 0, 6, {gammaChunk(50000)}));
    // Palette colours go through the table, their alpha does not.
    Picture p = picture(1, 1, 8, 3, {0});
    p.palette = {128, 0, 255};
    p.transparency = {128};
    ImagePtr pal = load(encode(p, false, 0, 6, {gammaChunk(50000)}));
    // A gamma of 0 leaves the samples as they are.
    ImagePtr flat = load(encode(picture(1, 1, 8, 0, {77}), false, 0, 6, {gammaChunk(0)}));
    ASSERT_TRUE(grey && grey16 && pal && flat);
    EXPECT_EQ(pixels(grey), (std::vector<uint32_t>{0xFF000000, 0xFF929292, 0xFFFFFFFF}));
    EXPECT_EQ(pixel(grey16, 0, 0), 0xFF939393u);
    // Red 128 becomes 0x92 while the alpha, also 128, stays 0x80.
    EXPECT_EQ(pixel(pal, 0, 0), 0x809200FFu);
    EXPECT_EQ(pixel(flat, 0, 0), 0xFF4D4D4Du);
    // The latest load is the one with gamma 0, so the flag tells that the chunk was there, not
    // that it changed a colour.
    EXPECT_TRUE(pngLastHeader().hasGamma);
}

// Every filter type at every filter distance, with and without Adam7, on
// widths that leave partial vector blocks and single-pixel rows.
TEST_F(PngLoaderTest, AllFiltersAtAllPixelSizes) {
    openScreen(32);
    struct Kind {
        uint8_t depth, colourType;
    };
    // The filter distance is the number of bytes per pixel: 1, 2, 3, 4, 6, 8, 4 and 2 in this
    // order.
    const Kind kinds[] = {{8, 0}, {8, 4}, {8, 2}, {8, 6}, {16, 2}, {16, 6}, {16, 4}, {16, 0}};
    const uint32_t widths[] = {1, 2, 5, 17, 70};
    unsigned seed = 1;
    for (const Kind& kind : kinds)
        for (uint32_t w : widths)
            for (int choice : {0, 1, 2, 3, 4, filterCycle, -3}) {
                // -3: Paeth on coarse levels
                Picture p = randomPicture(w, 9, kind.depth, kind.colourType, seed++, choice == -3);
                // The loop variable is a copy, so changing it leaves the list alone; the picture
                // has already been made coarse above.
                if (choice == -3) choice = 4;
                ImagePtr plain = load(encode(p, false, choice));
                ImagePtr adam7 = load(encode(p, true, choice));
                ASSERT_TRUE(plain && adam7) << int(kind.depth) << "/" << int(kind.colourType) << " w" << w;
                // Build the expected colours straight from the samples.
                const unsigned channels = channelsOf(kind.colourType), bytes = kind.depth / 8;
                std::vector<uint32_t> expected;
                for (size_t i = 0; i < p.samples.size(); i += channels * bytes) {
                    // Reads the first byte of a sample, which at 16 bits is the high one. At 8 and
                    // 16 bits rows have no padding, so the samples can be walked as one run.
                    auto ch = [&](unsigned c) { return uint32_t(p.samples[i + c * bytes]); };
                    uint32_t r = ch(0), g = channels >= 3 ? ch(1) : r, b = channels >= 3 ? ch(2) : r;
                    uint32_t a = channels == 2 ? ch(1) : channels == 4 ? ch(3) : 255;
                    expected.push_back(a << 24 | r << 16 | g << 8 | b);
                }
                SCOPED_TRACE(testing::Message() << int(kind.depth) << "/" << int(kind.colourType) << " w" << w
                                                << " filter " << choice);
                EXPECT_EQ(pixels(plain), expected);
                EXPECT_EQ(pixels(adam7), expected);
            }
}

TEST_F(PngLoaderTest, InterlacedEqualsPlainAtEveryDepth) {
    openScreen(32);
    struct Kind {
        uint8_t depth, colourType;
    };
    const Kind kinds[] = {{1, 0}, {2, 0}, {4, 0}, {8, 0}, {16, 0}, {1, 3}, {2, 3}, {4, 3}, {8, 3}};
    // 1 x 1 fills the first Adam7 pass and leaves the other six empty; 9 pixels at 1 bit need a
    // second byte with seven bits of padding.
    const uint32_t sizes[][2] = {{1, 1}, {3, 2}, {9, 1}, {1, 9}, {13, 11}, {33, 17}};
    unsigned seed = 100;
    for (const Kind& kind : kinds)
        for (const auto& size : sizes) {
            Picture p = randomPicture(size[0], size[1], kind.depth, kind.colourType, seed++);
            ImagePtr plain = load(encode(p, false));
            ImagePtr adam7 = load(encode(p, true));
            ASSERT_TRUE(plain && adam7) << code();
            EXPECT_EQ(pixels(plain), pixels(adam7))
                << int(kind.depth) << "/" << int(kind.colourType) << " " << size[0] << "x" << size[1];
        }
}

// Palette screens take grey and palette images as palette indices and set
// the screen palette; everything else cannot be shown on them.
TEST_F(PngLoaderTest, PaletteScreen) {
    openScreen(8);
    // Samples 0, 15 and 7 stay indices and the screen palette does the widening instead: entry 7
    // is 7 * 17 = 0x77 in each channel.
    ImagePtr grey = load(encode(picture(3, 1, 4, 0, {0x0F, 0x70})));
    ASSERT_TRUE(grey) << code();
    EXPECT_EQ(grey->bytesPerPixel, 1);
    EXPECT_EQ(pixels(grey), (std::vector<uint32_t>{0, 15, 7}));
    EXPECT_EQ(platform::paletteEntry(15), 0xFFFFFFu);
    EXPECT_EQ(platform::paletteEntry(7), 0x777777u);

    Picture p = picture(4, 1, 2, 3, {0b11100100});
    p.palette = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    ImagePtr pal = load(encode(p, true));
    ASSERT_TRUE(pal) << code();
    EXPECT_EQ(pixels(pal), (std::vector<uint32_t>{3, 2, 1, 0}));
    EXPECT_EQ(platform::paletteEntry(2), 0x46505Au);

    ImagePtr grey8 = load(encode(picture(2, 1, 8, 0, {200, 3})));
    ASSERT_TRUE(grey8);
    EXPECT_EQ(pixels(grey8), (std::vector<uint32_t>{200, 3}));
    EXPECT_EQ(platform::paletteEntry(200), 0xC8C8C8u);

    struct Refused {
        uint8_t depth, colourType;
    };
    // The code expected here is the one for rendering, so these files must pass the earlier checks
    // and be refused at the last step.
    for (Refused r : {Refused{16, 0}, Refused{8, 2}, Refused{8, 4}, Refused{8, 6}}) {
        Picture q = randomPicture(2, 2, r.depth, r.colourType, 5);
        EXPECT_FALSE(load(encode(q)));
        EXPECT_EQ(code(), pngNotRendered) << int(r.depth) << "/" << int(r.colourType);
    }
}

// 16- and 24-bit screens get the same colours, in their own pixel format.
TEST_F(PngLoaderTest, SameImageOnEveryTrueColourScreen) {
    Picture p = randomPicture(19, 7, 8, 6, 42);
    Bytes file = encode(p, true);
    openScreen(32);
    ImagePtr reference = load(file);
    ASSERT_TRUE(reference);
    for (int depth : {16, 24}) {
        openScreen(depth);
        ImagePtr image = load(file);
        ASSERT_TRUE(image) << depth;
        // Expected pixels go through setImagePixel, so the loader has to arrive at the same value
        // as the platform's own conversion. The image is made after openScreen because its pixel
        // format follows the open screen.
        ImagePtr expected(platform::createImage(19, 7));
        ASSERT_EQ(image->bytesPerPixel, depth / 8);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 19; ++x) platform::setImagePixel(expected.get(), x, y, pixel(reference, x, y));
        EXPECT_EQ(pixels(image), pixels(expected)) << depth;
    }
}

}  // namespace
