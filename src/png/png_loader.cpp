// The loader's entry points: one load from a file or from memory, its steps
// in their fixed order, and the status lines it prints.
#include <cstdlib>

#include "png/png_state.h"

namespace {

// Runs the checks in their order; the first failure decides the code.
platform::Image* decode(const uint8_t* bytes, size_t size) {
    using namespace png;
    if (!checkSignature(bytes, size)) {
        pngError = pngNotPng;
        return nullptr;
    }
    if (!readHeader(bytes, size)) {
        pngError = pngBadHeader;
        return nullptr;
    }
    if (!walkChunks(bytes, size)) {
        pngError = pngBrokenChunks;
        return nullptr;
    }
    if (!checkChunkOrder()) {
        pngError = pngBadChunkOrder;
        return nullptr;
    }
    if (header.hasGamma) buildGammaTable();
    if (decodeImageData() != 0) {
        pngError = pngBadImageData;
        return nullptr;
    }
    platform::Image* image = renderImage();
    if (!image) {
        pngError = pngNotRendered;
        platform::printLine("Rendering failed");
        return nullptr;
    }
    platform::printLine("geladen");
    return image;
}

}  // namespace

platform::Image* loadPngMemory(const uint8_t* bytes, size_t size) {
    png::resetState();
    if (!bytes) size = 0;
    platform::Image* image = decode(bytes, size);
    png::idatData.release();
    png::imageRows.release();
    return image;
}

platform::Image* loadPngFile(const std::string& fileName) {
    png::pngError = pngLoaded;
    int file = platform::openFileReadOnly(fileName);
    if (file == 0) {
        png::pngError = pngCannotOpen;
        platform::printLine("NICHT GELADEN: " + fileName);
        return nullptr;
    }
    int64_t length = platform::fileLength(file);
    uint8_t* bytes = nullptr;
    // The file counts against the load's memory bound like everything else.
    if (length > 0 && uint64_t(length) <= png::memoryLimit) bytes = static_cast<uint8_t*>(std::malloc(size_t(length)));
    bool read = bytes && platform::readAt(file, 0, bytes, size_t(length));
    platform::closeFile(file);
    if (!read) {
        std::free(bytes);
        png::pngError = pngCannotRead;
        return nullptr;
    }
    png::heldFileBytes = size_t(length);
    platform::Image* image = loadPngMemory(bytes, size_t(length));
    png::heldFileBytes = 0;
    std::free(bytes);
    return image;
}
