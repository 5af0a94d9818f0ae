// The standard PngSuite: every valid file decodes to what libpng reads from
// it (raw samples, palette, tRNS and gAMA), with our rendering rules for
// widening, colour keys and gamma on top; every broken file ("x...") fails
// with the code its fault calls for. Skipped when the suite is not there.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <map>

#include "png_test_support.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> suiteFiles(bool broken) {
    std::vector<fs::path> files;
    // With an error code passed in, a missing folder gives an empty range instead of an exception,
    // and the empty list then makes the callers skip.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(QUARZ_PNGSUITE_DIR, ec)) {
        std::string name = entry.path().filename().string();
        // An x at the start marks the broken files, so the comparison picks either them or the
        // others.
        if (entry.path().extension() == ".png" && (name[0] == 'x') == broken) files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps reports in the same order from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// GTEST_SKIP returns from the function it stands in, so this has to be a macro: in a helper
// function it would leave just the helper and the test would go on.
#define REQUIRE_SUITE(files)                                                                           \
    if ((files).empty()) GTEST_SKIP() << "PngSuite not found in " << QUARZ_PNGSUITE_DIR                \
                                      << " (set QUARZ_PNGSUITE_DIR when configuring)"

// What libpng reads from a file, without any of its transformations.
struct Reference {
    // Stays false when the file cannot be opened or libpng jumps out with an error; the other
    // fields may then be partly filled.
    bool ok = false;
    uint32_t width = 0, height = 0;
    int depth = 0, colourType = 0;
    std::vector<std::vector<uint8_t>> rows;
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha;
    // Set when tRNS holds a colour key; for palette images its values go to paletteAlpha instead.
    bool hasKey = false;
    png_color_16 key{};
    bool hasGamma = false;
    png_fixed_point gamma = 0;
};

// libpng reports errors by longjmp; nothing with a destructor lives between
// setjmp and the jump.
bool readRaw(std::FILE* file, Reference& ref, png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_read_info(png, info);
    ref.width = png_get_image_width(png, info);
    ref.height = png_get_image_height(png, info);
    ref.depth = png_get_bit_depth(png, info);
    ref.colourType = png_get_color_type(png, info);
    // Makes png_read_image run the seven passes itself, so the rows hold the finished picture for
    // interlaced files as well. It has to come before png_read_update_info, which settles the row
    // layout.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    ref.rows.assign(ref.height, std::vector<uint8_t>(rowBytes));
    std::vector<png_bytep> pointers;
    for (auto& row : ref.rows) pointers.push_back(row.data());
    png_read_image(png, pointers.data());
    png_read_end(png, nullptr);
    png_colorp palette;
    int count;
    // libpng owns this array and frees it with its structs, so the entries are copied.
    if (png_get_PLTE(png, info, &palette, &count)) ref.palette.assign(palette, palette + count);
    png_bytep alpha;
    png_color_16p key;
    if (png_get_tRNS(png, info, &alpha, &count, &key)) {
        if (ref.colourType == PNG_COLOR_TYPE_PALETTE) ref.paletteAlpha.assign(alpha, alpha + count);
        else ref.key = *key;
        ref.hasKey = ref.colourType != PNG_COLOR_TYPE_PALETTE;
    }
    ref.hasGamma = png_get_gAMA_fixed(png, info, &ref.gamma) != 0;
    return true;
}

Reference readReference(const fs::path& path) {
    Reference ref;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return ref;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Control comes back here whether the read succeeds or jumps out, so the structs and the file
    // are released either way.
    ref.ok = readRaw(file, ref, png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return ref;
}

// The colours our loader must give for the reference's samples.
struct Expectation {
    // Not a copy: the Reference must outlive the Expectation.
    const Reference& ref;
    uint8_t table[65536];

    explicit Expectation(const Reference& r) : ref(r) {
        double g = r.gamma / 100000.0;
        // A gamma of 0, which is also the value without a gAMA chunk, gives the exponent 1. For
        // 0.5 it is 1 / 1.25 = 0.8.
        double e = g > 0 ? 1 / (2.5 * g) : 1;
        // 16-bit files index the table with the whole sample and scale by 256, so at gamma 0.5
        // 0x8000 gives 147. Other depths use entries 0 to 255 and scale by 255, so 128 gives 146,
        // and the rest of the table is 0.
        for (int i = 0; i < 65536; ++i)
            table[i] = r.depth == 16 ? uint8_t(std::min(255.0, std::floor(std::pow(i / 65536.0, e) * 256)))
                                     : i < 256 ? uint8_t(std::floor(std::pow(i / 255.0, e) * 255)) : 0;
    }

    // Returns the value as stored, neither widened nor gamma corrected, which is what colour keys
    // and palette indices need.
    unsigned sample(uint32_t x, uint32_t y, unsigned channel) const {
        const std::vector<uint8_t>& row = ref.rows[y];
        unsigned channels = pngtest::channelsOf(uint8_t(ref.colourType));
        if (ref.depth == 16) {
            size_t at = (size_t(x) * channels + channel) * 2;
            return unsigned(row[at] << 8 | row[at + 1]);
        }
        if (ref.depth == 8) return row[size_t(x) * channels + channel];
        // Depths below 8 occur only with a single channel, so the channel plays no part in the bit
        // offset: x = 3 at 2 bits starts at bit 6.
        return pngtest::readBits(row.data(), uint64_t(x) * ref.depth, unsigned(ref.depth));
    }

    unsigned level(unsigned v) const {   // a colour or grey sample as shown
        // Widening comes first because below 16 bits the table is indexed by 0 to 255. At 2 bits
        // the factor is 85, so 2 becomes 170.
        if (ref.depth < 8) v *= 255 / ((1u << ref.depth) - 1);
        if (ref.hasGamma) return table[v];
        return ref.depth == 16 ? v >> 8 : v;
    }

    uint32_t colour(uint32_t x, uint32_t y) const {
        auto argb = [](unsigned a, unsigned r, unsigned g, unsigned b) { return a << 24 | r << 16 | g << 8 | b; };
        // Alpha does not go through level(): it is cut to its high byte at 16 bits and otherwise
        // taken as it is, without gamma.
        unsigned alphaShift = ref.depth == 16 ? 8 : 0;
        switch (ref.colourType) {
        case 0: {
            // The key is compared with the raw v and not the shown g, since two 16-bit greys can
            // share a high byte and still differ.
            unsigned v = sample(x, y, 0), g = level(v);
            return argb(ref.hasKey && v == ref.key.gray ? 0 : 255, g, g, g);
        }
        case 2: {
            unsigned r = sample(x, y, 0), g = sample(x, y, 1), b = sample(x, y, 2);
            bool keyed = ref.hasKey && r == ref.key.red && g == ref.key.green && b == ref.key.blue;
            return argb(keyed ? 0 : 255, level(r), level(g), level(b));
        }
        case 3: {
            unsigned i = sample(x, y, 0);
            // tRNS may be shorter than the palette; colours without an alpha are opaque. An index
            // past the palette is transparent black, as in PaletteColoursAndAlpha.
            unsigned a = i < ref.paletteAlpha.size() ? ref.paletteAlpha[i] : i < ref.palette.size() ? 255 : 0;
            png_color c = i < ref.palette.size() ? ref.palette[i] : png_color{0, 0, 0};
            // Palette entries have 8 bits per channel at any index depth, so they skip the
            // widening in level().
            auto gamma = [&](unsigned v) { return ref.hasGamma ? table[v] : v; };
            return argb(a, gamma(c.red), gamma(c.green), gamma(c.blue));
        }
        case 4: {
            unsigned g = level(sample(x, y, 0));
            return argb(sample(x, y, 1) >> alphaShift, g, g, g);
        }
        default:
            return argb(sample(x, y, 3) >> alphaShift, level(sample(x, y, 0)), level(sample(x, y, 1)),
                        level(sample(x, y, 2)));
        }
    }
};

pngtest::Bytes fileBytes(const fs::path& path) {
    pngtest::Bytes bytes;
    EXPECT_TRUE(platform::readWholeFile(path.string(), bytes)) << path;
    return bytes;
}

TEST_F(PngLoaderTest, SuiteValidFilesMatchTheReference) {
    auto files = suiteFiles(false);
    REQUIRE_SUITE(files);
    openScreen(32);
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        Reference ref = readReference(path);
        ASSERT_TRUE(ref.ok);
        ImagePtr image(loadPngFile(path.string()));
        ASSERT_TRUE(image) << "code " << pngLastError();
        // Sizes are asserted before the pixel loop, whose bounds come from the reference and could
        // otherwise reach outside a smaller image.
        ASSERT_EQ(uint32_t(image->width), ref.width);
        ASSERT_EQ(uint32_t(image->height), ref.height);
        EXPECT_EQ(pngLastHeader().bitDepth, ref.depth);
        EXPECT_EQ(pngLastHeader().colourType, ref.colourType);
        auto expectation = std::make_unique<Expectation>(ref);
        int wrong = 0;
        for (uint32_t y = 0; y < ref.height; ++y)
            for (uint32_t x = 0; x < ref.width; ++x) {
                uint32_t want = expectation->colour(x, y), got = pixel(image, int(x), int(y));
                // Counts each mismatch but describes just the first three, so one wrong rule does
                // not flood the report.
                if (want != got && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got << " instead of " << want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(PngLoaderTest, SuiteInterlacedFilesEqualTheirPlainTwins) {
    auto files = suiteFiles(false);
    REQUIRE_SUITE(files);
    openScreen(32);
    int pairs = 0;
    for (const fs::path& path : files) {
        std::string name = path.filename().string();
        // The basi files are the interlaced ones; basi0g01.png, for example, is paired with
        // basn0g01.png.
        if (name.compare(0, 4, "basi") != 0) continue;
        fs::path twin = path.parent_path() / ("basn" + name.substr(4));
        ImagePtr interlaced(loadPngFile(path.string()));
        ImagePtr plain(loadPngFile(twin.string()));
        ASSERT_TRUE(interlaced && plain) << name;
        bool same = true;
        for (int y = 0; y < plain->height; ++y)
            for (int x = 0; x < plain->width; ++x) same = same && pixel(interlaced, x, y) == pixel(plain, x, y);
        EXPECT_TRUE(same) << name;
        ++pairs;
    }
    // One pair for each combination PNG allows: 5 grey, 2 RGB, 4 palette, 2 grey with alpha and 2
    // RGBA. The count also catches a run in which the loop found nothing to compare.
    EXPECT_EQ(pairs, 15);
}

TEST_F(PngLoaderTest, SuiteBrokenFilesFailWithTheirCode) {
    auto files = suiteFiles(true);
    REQUIRE_SUITE(files);
    openScreen(32);
    // xhdn0g08 has valid header fields and a wrong checksum, hence the code for broken chunks and
    // not the one for a bad header.
    const std::map<std::string, int> expected = {
        {"xc1n0g08.png", pngBadHeader},      // colour type 1
        {"xc9n2c08.png", pngBadHeader},      // colour type 9
        {"xcrn0g04.png", pngNotPng},         // line ends turned into CR LF
        {"xcsn0g01.png", pngBrokenChunks},   // IDAT checksum wrong
        {"xd0n2c08.png", pngBadHeader},      // bit depth 0
        {"xd3n2c08.png", pngBadHeader},      // bit depth 3
        {"xd9n2c08.png", pngBadHeader},      // bit depth 99
        {"xdtn0g01.png", pngBadChunkOrder},  // no IDAT
        {"xhdn0g08.png", pngBrokenChunks},   // IHDR checksum wrong
        {"xlfn0g04.png", pngNotPng},         // line ends turned into LF
        {"xs1n0g01.png", pngNotPng},         // signature bytes changed
        {"xs2n0g01.png", pngNotPng},
        {"xs4n0g01.png", pngNotPng},
        {"xs7n0g01.png", pngNotPng},
    };
    for (const fs::path& path : files) {
        std::string name = path.filename().string();
        auto it = expected.find(name);
        if (it == expected.end()) {
            // A broken file without an entry counts as a failure, and the loop goes on with the
            // next one.
            ADD_FAILURE() << "no expected code for " << name;
            continue;
        }
        pngtest::Bytes bytes = fileBytes(path);
        EXPECT_EQ(loadPngMemory(bytes.data(), bytes.size()), nullptr) << name;
        EXPECT_EQ(pngLastError(), it->second) << name;
    }
}

// Without a screen nothing can be rendered: every valid file gets as far as
// rendering and fails there, saying so.
TEST_F(PngLoaderTest, SuiteWithoutScreenEveryValidFileGivesSix) {
    auto files = suiteFiles(false);
    REQUIRE_SUITE(files);
    for (const fs::path& path : files) {
        // Captured anew for each file, so the comparison below covers the output of this one load.
        testing::internal::CaptureStdout();
        platform::Image* image = loadPngFile(path.string());
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(image, nullptr);
        EXPECT_EQ(pngLastError(), pngNotRendered) << path.filename();
        EXPECT_EQ(printed, "Rendering failed\n") << path.filename();
    }
}

// On a palette screen, grey and palette files up to 8 bits come out as
// their raw samples with the screen palette set; the rest is refused.
TEST_F(PngLoaderTest, SuiteOnPaletteScreen) {
    auto files = suiteFiles(false);
    REQUIRE_SUITE(files);
    openScreen(8);
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        Reference ref = readReference(path);
        ImagePtr image(loadPngFile(path.string()));
        // These are the kinds whose raw sample fits into one 8-bit index.
        bool showable = ref.depth <= 8 && (ref.colourType == 0 || ref.colourType == 3);
        ASSERT_EQ(image != nullptr, showable) << "code " << pngLastError();
        if (!showable) {
            EXPECT_EQ(pngLastError(), pngNotRendered);
            continue;
        }
        // Used for sample() alone: on this screen a pixel is the stored index or grey value,
        // without widening, keys or gamma.
        Expectation expectation(ref);
        bool same = true;
        for (uint32_t y = 0; y < ref.height; ++y)
            for (uint32_t x = 0; x < ref.width; ++x) same = same && pixel(image, int(x), int(y)) == expectation.sample(x, y, 0);
        EXPECT_TRUE(same);
        // The highest value of the depth, such as 3 at 2 bits. For grey that entry is white; where
        // a palette is too short to reach it, the entry is black.
        unsigned last = (1u << ref.depth) - 1;
        uint32_t lastColour = ref.colourType == 3 && last < ref.palette.size()
                                  ? uint32_t(ref.palette[last].red << 16 | ref.palette[last].green << 8 | ref.palette[last].blue)
                                  : ref.colourType == 3 ? 0 : 0xFFFFFF;
        EXPECT_EQ(platform::paletteEntry(int(last)), lastColour);
    }
}

}  // namespace
