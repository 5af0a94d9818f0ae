// libFuzzer target: any bytes through loadPngMemory, on a 32-bit and on an
// 8-bit screen, so that both rendering paths see hostile files. Half of the
// inputs get their chunk CRCs put right first, so that mutations reach the
// chunk rules, the image data and the rendering instead of stopping at the
// first CRC. The memory bound is lowered so that files claiming huge images
// are refused rather than slowly decoded.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <zlib.h>

#include "platform/platform.h"
#include "png/png_loader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::start(platform::Backend::headless);
    setPngMemoryLimit(size_t(48) << 20);
    return 0;
}

namespace {

uint32_t bigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

void fixCrcs(std::vector<uint8_t>& file) {
    size_t at = 8;
    while (at + 12 <= file.size()) {
        uint32_t length = bigEndian32(&file[at]);
        if (length > file.size() - at - 12) return;
        uint32_t crc = uint32_t(crc32_z(0, &file[at + 4], size_t(length) + 4));
        uint8_t* out = &file[at + 8 + length];
        for (int i = 0; i < 4; ++i) out[i] = uint8_t(crc >> (24 - 8 * i));
        at += size_t(length) + 12;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int depth = size % 2 ? 8 : 32;
    if (platform::screenDepth() != depth) platform::openScreen(depth);
    std::vector<uint8_t> file(data, data + size);
    if (size % 4 >= 2) fixCrcs(file);
    platform::Image* image = loadPngMemory(file.data(), file.size());
    if (image) {
        // Touch the corners: the image must be as large as it claims.
        volatile uint32_t sink = platform::imagePixel(image, 0, 0) ^
                                 platform::imagePixel(image, image->width - 1, image->height - 1);
        (void)sink;
        if (pngLastError() != 0) __builtin_trap();
    } else if (pngLastError() == 0) {
        __builtin_trap();   // a failure must never be reported as success
    }
    platform::freeImage(image);
    return 0;
}
