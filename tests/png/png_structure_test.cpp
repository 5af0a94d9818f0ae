// The loader's checks in their order: signature, header, chunk walk, chunk
// order, image data, rendering, with one fault per fixture.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "named_pipe.h"
#include "png_test_support.h"

namespace {

using namespace pngtest;

// A 4 x 2 image of the given kind with every sample distinct enough.
Picture smallPicture(uint8_t depth, uint8_t colourType) {
    Picture p;
    p.width = 4;
    p.height = 2;
    p.depth = depth;
    p.colourType = colourType;
    p.samples.resize(p.rowBytes() * p.height);
    // Runs 11, 48, 85, 122 and so on; the second sample, 48 or 0x30, is the grey that
    // LoadingFromFiles looks for.
    for (size_t i = 0; i < p.samples.size(); ++i) p.samples[i] = uint8_t(37 * i + 11);
    if (colourType == 3) p.palette = Bytes(3 * (1 << depth), 200);
    return p;
}

// Header and data are built apart, so ihdr() and idat() have to be given the same depth and colour
// type; a mismatch would put a second fault into the file.
Chunk ihdr(uint8_t depth = 8, uint8_t colourType = 0) { return {"IHDR", headerData(4, 2, depth, colourType)}; }
Chunk idat(uint8_t depth = 8, uint8_t colourType = 0) {
    return {"IDAT", deflateBytes(imageData(smallPicture(depth, colourType), false, 0))};
}
Chunk iend() { return {"IEND", {}}; }
// Four entries are just what the 2-bit indices of paletteFile can reach.
Chunk plte(size_t entries = 4) { return {"PLTE", Bytes(3 * entries, 90)}; }
Chunk trns(size_t n) { return {"tRNS", Bytes(n, 7)}; }
Chunk gama() { return {"gAMA", {0, 0, 0xB1, 0x8F}}; }
Chunk other(const char* type, size_t n = 1) { return {type, Bytes(n, 1)}; }

// Grey and palette files with the chunks between IHDR and IEND given.
Bytes greyFile(std::vector<Chunk> middle) {
    // The vector was taken by value, so adding IHDR and IEND here does not touch the caller's
    // list.
    middle.insert(middle.begin(), ihdr());
    middle.push_back(iend());
    return assemble(middle);
}
Bytes paletteFile(std::vector<Chunk> middle) {
    middle.insert(middle.begin(), ihdr(2, 3));
    middle.push_back(iend());
    return assemble(middle);
}

struct Case {
    const char* name;
    Bytes file;
    // 0 means that an image must come back; any other value is the error code, and then the result
    // must be null.
    int expected;
};

void expectCodes(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // ImagePtr owns the result, so an image that comes back against expectation is freed too.
        ImagePtr image(loadPngMemory(c.file.data(), c.file.size()));
        EXPECT_EQ(pngLastError(), c.expected) << c.name;
        EXPECT_EQ(image != nullptr, c.expected == 0) << c.name;
    }
}

Bytes withHeader(uint32_t w, uint32_t h, uint8_t depth, uint8_t type, uint8_t interlace = 0) {
    // The data stays that of a 4 x 2 grey image at 8 bits. For other headers it does not fit,
    // which plays no part as long as the header or the claimed size is refused first.
    return assemble({{"IHDR", headerData(w, h, depth, type, interlace)}, idat(), iend()});
}

Bytes patched(Bytes file, size_t at, uint8_t value) {
    // Works on its own copy and leaves the stored checksum as it was, so a patch inside a chunk
    // also breaks its CRC.
    file[at] = value;
    return file;
}

TEST_F(PngLoaderTest, SignatureAndHeaderChecks) {
    openScreen(32);
    Bytes good = greyFile({idat()});
    Bytes header13 = good;
    // The signature takes bytes 0 to 7 and the big-endian length bytes 8 to 11, so this is its
    // lowest byte.
    header13[11] = 12;   // IHDR length
    // Header data starts at 16, after length and type: width at 16, height at 20, depth at 24,
    // colour type at 25, compression at 26, filter method at 27, interlace at 28.
    Bytes badHeaderAndCrc = patched(good, 25, 1);   // colour type 1; its CRC no longer fits either
    // Code 4 wins over the checksum's code 2: the headers patched at 25, 26 and 27 have a wrong
    // CRC as well. The file of 28 bytes ends just before the interlace field.
    expectCodes({
        {"valid", good, 0},
        {"empty", {}, 1},
        {"seven bytes of signature", Bytes(signature().begin(), signature().begin() + 7), 1},
        {"wrong signature byte", patched(good, 1, 'p'), 1},
        {"signature only", signature(), 4},
        {"28 bytes", Bytes(good.begin(), good.begin() + 28), 4},
        {"IHDR length 12", header13, 4},
        {"first chunk not IHDR", assemble({{"IHDx", headerData(4, 2, 8, 0)}, idat(), iend()}), 4},
        {"invalid IHDR with wrong CRC", badHeaderAndCrc, 4},
        {"width 0", withHeader(0, 2, 8, 0), 4},
        {"height 2^31", withHeader(4, 0x80000000u, 8, 0), 4},
        {"depth 3", withHeader(4, 2, 3, 0), 4},
        {"colour type 1", withHeader(4, 2, 8, 1), 4},
        {"colour type 7", withHeader(4, 2, 8, 7), 4},
        {"RGB at 4 bits", withHeader(4, 2, 4, 2), 4},
        {"grey alpha at 1 bit", withHeader(4, 2, 1, 4), 4},
        {"palette at 16 bits", withHeader(4, 2, 16, 3), 4},
        {"interlace 2", withHeader(4, 2, 8, 0, 2), 4},
        {"compression 1", patched(good, 26, 1), 4},
        {"filter method 1", patched(good, 27, 1), 4},
    });
}

TEST_F(PngLoaderTest, ChunkWalkFaults) {
    openScreen(32);
    Bytes good = greyFile({idat()});
    Bytes huge = good;   // IDAT length 0xFFFFFFFF: must not wrap around
    // IHDR is 4 + 4 + 13 + 4 = 25 bytes long, so the next chunk begins at 8 + 25 = 33 with its
    // length. Adding the 12 bytes of length, type and CRC to 0xFFFFFFFF in 32 bits would give 11
    // and seem to fit into the file.
    std::fill(huge.begin() + 33, huge.begin() + 37, 0xFF);
    Chunk badCrc = idat();
    badCrc.wrongCrc = true;
    Bytes rgbKey = assemble({ihdr(8, 2), trns(6), idat(8, 2), iend()});
    // IEND is 12 bytes, so cutting 12 removes it whole and cutting 9 leaves three bytes, too few
    // for a length. The limit of 256 does not depend on the image: 256 palette entries at 2 bits
    // and 256 alphas for four colours both load.
    expectCodes({
        {"chunk past the end", Bytes(good.begin(), good.end() - 1), 2},
        {"length 0xFFFFFFFF", huge, 2},
        {"no IEND", Bytes(good.begin(), good.end() - 12), 2},
        {"three bytes after the last chunk", Bytes(good.begin(), good.end() - 9), 2},
        {"IDAT CRC wrong", greyFile({badCrc}), 2},
        {"PLTE empty", paletteFile({plte(0), idat(2, 3)}), 2},
        {"PLTE of 4 bytes", paletteFile({{"PLTE", Bytes(4, 1)}, idat(2, 3)}), 2},
        {"PLTE of 257 entries", paletteFile({plte(257), idat(2, 3)}), 2},
        {"PLTE of 256 entries", paletteFile({plte(256), idat(2, 3)}), 0},
        {"grey tRNS of 3 bytes", greyFile({trns(3), idat()}), 2},
        {"grey tRNS of 2 bytes", greyFile({trns(2), idat()}), 0},
        {"RGB tRNS of 6 bytes", rgbKey, 0},
        {"RGB tRNS of 4 bytes", assemble({ihdr(8, 2), trns(4), idat(8, 2), iend()}), 2},
        {"tRNS in RGB with alpha", assemble({ihdr(8, 6), trns(8), idat(8, 6), iend()}), 2},
        {"tRNS in grey with alpha", assemble({ihdr(8, 4), trns(2), idat(8, 4), iend()}), 2},
        {"palette tRNS of 256", paletteFile({plte(), trns(256), idat(2, 3)}), 0},
        {"palette tRNS of 257", paletteFile({plte(), trns(257), idat(2, 3)}), 2},
        {"gAMA of 3 bytes", greyFile({{"gAMA", {0, 0, 1}}, idat()}), 2},
        {"unknown chunk", greyFile({other("abCd", 5), idat()}), 0},
    });
}

TEST_F(PngLoaderTest, ChunkOrderRules) {
    openScreen(32);
    Bytes twoHeaders = assemble({ihdr(), ihdr(), idat(), iend()});
    // An empty second IDAT directly behind the first counts as its continuation, while a tEXt
    // between them breaks the run. tIME and pHYs may come once, tEXt may repeat, and tIME and tEXt
    // may also follow the image data.
    expectCodes({
        {"two gAMA", greyFile({gama(), gama(), idat()}), 3},
        {"gAMA after PLTE", paletteFile({plte(), gama(), idat(2, 3)}), 3},
        {"gAMA before PLTE", paletteFile({gama(), plte(), idat(2, 3)}), 0},
        {"cHRM after PLTE", paletteFile({plte(), other("cHRM", 32), idat(2, 3)}), 3},
        {"sBIT after PLTE", paletteFile({plte(), other("sBIT", 3), idat(2, 3)}), 3},
        {"two PLTE", paletteFile({plte(), plte(), idat(2, 3)}), 3},
        {"tRNS before PLTE", paletteFile({trns(2), plte(), idat(2, 3)}), 3},
        {"bKGD before PLTE", paletteFile({other("bKGD"), plte(), idat(2, 3)}), 3},
        {"hIST before PLTE", paletteFile({other("hIST", 8), plte(), idat(2, 3)}), 3},
        {"IDAT, tEXt, IDAT", greyFile({idat(), other("tEXt", 4), idat()}), 3},
        {"IDAT split in two", greyFile({idat(), {"IDAT", {}}}), 0},
        {"gAMA after IDAT", greyFile({idat(), gama()}), 3},
        {"pHYs after IDAT", greyFile({idat(), other("pHYs", 9)}), 3},
        {"tRNS after IDAT", greyFile({idat(), trns(2)}), 3},
        {"PLTE after IDAT", paletteFile({plte(), idat(2, 3), plte()}), 3},
        {"tIME after IDAT", greyFile({idat(), other("tIME", 7)}), 0},
        {"two tIME", greyFile({other("tIME", 7), idat(), other("tIME", 7)}), 3},
        {"two pHYs", greyFile({other("pHYs", 9), other("pHYs", 9), idat()}), 3},
        {"two tEXt", greyFile({other("tEXt", 3), idat(), other("tEXt", 3)}), 0},
        {"IHDR twice", twoHeaders, 3},
        {"no IDAT", greyFile({}), 3},
        {"palette image without PLTE", paletteFile({idat(2, 3)}), 3},
    });
}

TEST_F(PngLoaderTest, ImageDataFaults) {
    openScreen(32);
    Picture p = smallPicture(8, 0);
    Bytes filtered = imageData(p, false, 0);
    Bytes badFilter = filtered;
    // Each row is one filter byte and four samples, so index 4 + 1 = 5 starts the second row.
    // Filter types run from 0 to 4, which makes 5 the first bad one.
    badFilter[p.rowBytes() + 1] = 5;   // second row's filter type
    // The last four bytes of the stream are its Adler-32 sum; the cut of five bytes below also
    // takes one of the compressed data.
    Bytes stream = deflateBytes(filtered);
    Bytes longer = filtered;
    longer.push_back(0);
    expectCodes({
        {"filter type 5", greyFile({{"IDAT", deflateBytes(badFilter)}}), 5},
        {"stream cut short", greyFile({{"IDAT", Bytes(stream.begin(), stream.end() - 5)}}), 5},
        {"one byte too much", greyFile({{"IDAT", deflateBytes(longer)}}), 5},
        {"only an empty IDAT", greyFile({{"IDAT", {}}}), 5},
        {"not zlib at all", greyFile({{"IDAT", Bytes(20, 0x55)}}), 5},
    });
}

TEST_F(PngLoaderTest, FirstFaultInCheckOrderDecides) {
    openScreen(32);
    Chunk badCrc = gama();
    badCrc.wrongCrc = true;
    Bytes badFilter = imageData(smallPicture(8, 0), false, 0);
    badFilter[0] = 9;
    // Two faults per file, with the later check's fault placed first where position could decide:
    // the code follows the order of the checks, not the order of the bytes.
    expectCodes({
        // walk before order: a CRC fault after an order fault still gives 2
        {"order fault, then CRC fault", greyFile({gama(), gama(), badCrc, idat()}), 2},
        // order before data: undecodable data in an ill-ordered file gives 3
        {"bad data, gAMA after IDAT", greyFile({{"IDAT", deflateBytes(badFilter)}, gama()}), 3},
        {"bad data, no PLTE", paletteFile({{"IDAT", Bytes(9, 1)}}), 3},
    });
    platform::closeScreen();
    // data before rendering: without a screen, bad data is still 5
    expectCodes({{"bad data, no screen", greyFile({{"IDAT", deflateBytes(badFilter)}}), 5},
                 {"good data, no screen", greyFile({idat()}), 6}});
}

TEST_F(PngLoaderTest, BytesAfterIendAreIgnored) {
    openScreen(32);
    Bytes file = greyFile({idat()});
    ImagePtr plain = load(file);
    // A walk that went on past IEND would take 1, 2, 3, 4 as a chunk length of 0x01020304 and fail
    // with code 2.
    file.insert(file.end(), {1, 2, 3, 4, 5, 'I', 'E', 'N', 'D'});
    ImagePtr trailing = load(file);
    ASSERT_TRUE(plain && trailing) << code();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(plain, x, y), pixel(trailing, x, y));
}

TEST_F(PngLoaderTest, DataThatInflatesShortLeavesZeros) {
    openScreen(32);
    Picture p;
    p.width = 3;
    p.height = 4;
    p.samples = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    Bytes rows = imageData(p, false, 0);
    // Four rows of 1 + 3 bytes make 16; ten are left: two full rows, then the filter byte and
    // first sample of the third.
    rows.resize(rows.size() - 6);   // the last row and a half never arrive
    // The shortened rows are compressed as a complete stream, which sets this case apart from a
    // stream cut short, refused with 5. Missing bytes count as 0, so the lost pixels are opaque
    // black.
    ImagePtr image = load(assemble({{"IHDR", headerData(3, 4, 8, 0)}, {"IDAT", deflateBytes(rows)}, iend()}));
    ASSERT_TRUE(image) << code();
    EXPECT_EQ(pixel(image, 2, 1), 0xFF3C3C3Cu);
    EXPECT_EQ(pixel(image, 0, 2), 0xFF464646u);
    EXPECT_EQ(pixel(image, 1, 2), 0xFF000000u);   // lost with the half row
    EXPECT_EQ(pixel(image, 0, 3), 0xFF000000u);
}

TEST_F(PngLoaderTest, ManySmallImageDataChunks) {
    openScreen(32);
    Picture p;
    p.width = 300;
    p.height = 200;
    p.colourType = 2;
    p.samples.resize(p.rowBytes() * p.height);
    for (size_t i = 0; i < p.samples.size(); ++i) p.samples[i] = uint8_t(i * 7 / 5);
    // The last argument keeps the IDAT chunks tiny, so the compressed stream is cut at places that
    // have nothing to do with its own structure.
    ImagePtr image = load(encode(p, false, filterAdaptive, 1, {}, 3));
    ASSERT_TRUE(image) << code();
    EXPECT_GT(pngLastChunks().size(), 1000u);
    // The last pixel, at byte 59999 * 3 = 179997, needs the chunks to have been joined in order up
    // to the end.
    const uint8_t* s = &p.samples[(199 * 300 + 299) * 3];
    EXPECT_EQ(pixel(image, 299, 199), 0xFF000000u | s[0] << 16 | s[1] << 8 | s[2]);
}

// A tiny file may claim a vast image; it must fail at once, before any
// buffer of that size is asked for.
TEST_F(PngLoaderTest, HugeClaimsFailWithoutAllocating) {
    openScreen(32);
    // Sizes up to 2^31 - 1 are valid in a header, so these fail at the image data and not with
    // code 4. The largest claim needs about 2^31 * 8 * 2^31 = 2^65 bytes, more than 64 bits can
    // count, so a plain product would wrap.
    expectCodes({
        {"2^30 x 2^30 grey", withHeader(1u << 30, 1u << 30, 8, 0), 5},
        {"widest and tallest RGBA16", withHeader(0x7FFFFFFF, 0x7FFFFFFF, 16, 6), 5},
        {"widest RGBA16, Adam7", withHeader(0x7FFFFFFF, 3, 16, 6, 1), 5},
    });

    // Under a small bound: the data fits but the image does not.
    Picture p = smallPicture(8, 0);
    p.width = 64;
    p.height = 64;
    p.samples.assign(64 * 64, 9);
    Bytes file = encode(p);
    // Rows with their filter bytes take 64 * 65 = 4160 bytes and the 32-bit image 16384, together
    // 20544. One byte less fails at rendering with 6; one byte less than the rows alone fails at
    // the data with 5.
    setPngMemoryLimit(64 * 65 + 64 * 64 * 4 - 1);   // the data and not quite the image
    expectCodes({{"image over the bound", file, 6}});
    setPngMemoryLimit(64 * 65 - 1);
    expectCodes({{"data over the bound", file, 5}});
    setPngMemoryLimit(64 * 65 + 64 * 64 * 4);
    expectCodes({{"everything within the bound", file, 0}});
}

// The image data of all IDAT chunks is gathered into one copy, which counts
// against the bound like every other buffer of the load. Empty stored blocks
// make a stream far longer than the data it inflates to.
TEST_F(PngLoaderTest, TheCopyOfTheImageDataCountsAgainstTheBound) {
    openScreen(32);
    Picture p = smallPicture(8, 0);
    p.width = 64;
    p.height = 64;
    p.samples.assign(64 * 64, 9);
    const Bytes raw = imageData(p, false, 0);
    ASSERT_EQ(raw.size(), 64u * 65);
    // A zlib header, then stored blocks: 00 for not final, length 0 and its complement FFFF. Each
    // block adds five bytes of stream and no output, 100000 bytes together.
    Bytes stream = {0x78, 0x01};
    for (int i = 0; i < 20000; ++i) stream.insert(stream.end(), {0x00, 0x00, 0x00, 0xFF, 0xFF});
    // The final stored block carries the rows. Its length 4160 is 0x1040, written low byte first
    // as 40 10 and then inverted as BF EF; the field has 16 bits, so the rows must stay below
    // 65536 bytes.
    stream.insert(stream.end(), {0x01, uint8_t(raw.size()), uint8_t(raw.size() >> 8), uint8_t(~raw.size()),
                                 uint8_t(~raw.size() >> 8)});
    stream.insert(stream.end(), raw.begin(), raw.end());
    // zlib ends with the Adler-32 of the uncompressed data, high byte first.
    put32(stream, uint32_t(adler32(1, raw.data(), uInt(raw.size()))));
    const Bytes file = assemble({{"IHDR", headerData(64, 64, 8, 0)}, {"IDAT", stream}, iend()});

    const size_t rowsAndImage = 64 * 65 + 64 * 64 * 4;
    setPngMemoryLimit(rowsAndImage + 1000);   // room for everything but the long stream
    expectCodes({{"the copy of the stream over the bound", file, 5}});
    setPngMemoryLimit(stream.size() + rowsAndImage);   // the copy is let go before the image is made
    expectCodes({{"everything within the bound", file, 0}});
}

}  // namespace

namespace {

TEST_F(PngLoaderTest, LoadingFromFiles) {
    std::string folder = testing::TempDir() + "png-files-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    std::string missing = folder + "/fehlt.png", empty = folder + "/leer.png", good = folder + "/gut.png";
    std::FILE* f = std::fopen(empty.c_str(), "wb");
    std::fclose(f);
    pngtest::Bytes bytes = greyFile({idat()});
    f = std::fopen(good.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);

    testing::internal::CaptureStdout();
    EXPECT_EQ(loadPngFile(missing), nullptr);
    EXPECT_EQ(pngLastError(), pngCannotOpen);
    EXPECT_EQ(loadPngFile(folder), nullptr);   // a folder is no file
    EXPECT_EQ(pngLastError(), pngCannotOpen);
    // An empty file fails on reading, whereas empty memory gives code 1 in
    // SignatureAndHeaderChecks.
    EXPECT_EQ(loadPngFile(empty), nullptr);
    EXPECT_EQ(pngLastError(), pngCannotRead);
    EXPECT_EQ(loadPngFile(good), nullptr);     // no screen yet
    EXPECT_EQ(pngLastError(), pngNotRendered);
    setPngMemoryLimit(bytes.size() - 1);
    EXPECT_EQ(loadPngFile(good), nullptr);     // the file alone is over the bound
    EXPECT_EQ(pngLastError(), pngCannotRead);
    setPngMemoryLimit(pngDefaultMemoryLimit);
    // The missing file, the folder and the failed rendering print a line each; the empty file and
    // the one over the bound just set the code.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "NICHT GELADEN: " + missing + "\nNICHT GELADEN: " + folder + "\nRendering failed\n");

    openScreen(32);
    int row = platform::textRow();
    ImagePtr image(loadPngFile(good));
    ASSERT_TRUE(image);
    EXPECT_EQ(pngLastError(), pngLoaded);
    EXPECT_EQ(pixel(image, 1, 0), 0xFF303030u);
    EXPECT_EQ(platform::textRow(), row + 1);   // "geladen" went to the screen

    // The file is held while it is decoded: with it, the rows (2 x 5 bytes)
    // and the image (2 rows of 16 bytes) must fit.
    setPngMemoryLimit(bytes.size() + 10 + 32 - 1);
    EXPECT_EQ(ImagePtr(loadPngFile(good)), nullptr);
    EXPECT_EQ(pngLastError(), pngNotRendered);
    setPngMemoryLimit(bytes.size() + 10 + 32);
    EXPECT_NE(ImagePtr(loadPngFile(good)), nullptr);
    EXPECT_EQ(pngLastError(), pngLoaded);
    setPngMemoryLimit(pngDefaultMemoryLimit);
    std::filesystem::remove_all(folder);
}

TEST_F(PngLoaderTest, APipeInPlaceOfAFileIsNotWaitedFor) {
    const std::string pipe = testing::TempDir() + "png-pipe-" + std::to_string(getpid());
    testing::internal::CaptureStdout();
    platform::Image* image = nullptr;
    // Opening a named pipe for reading normally blocks until someone opens it for writing, so a
    // loader that did so would hang here instead of failing.
    EXPECT_TRUE(readsPipeWithoutWaiting(pipe, [&] { image = loadPngFile(pipe); }));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "NICHT GELADEN: " + pipe + "\n");
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(pngLastError(), pngCannotOpen);
    std::filesystem::remove(pipe);
}

}  // namespace
