// The chunk order rules of PNG, checked over the chunk list.
#include <cstring>

#include "png/png_state.h"

namespace png {

namespace {

bool is(const PngChunkRecord& chunk, const char* name) { return std::memcmp(chunk.type, name, 4) == 0; }

bool isAnyOf(const PngChunkRecord& chunk, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (is(chunk, name)) return true;
    return false;
}

// Chunks that describe the colours and so must come before PLTE.
bool beforePalette(const PngChunkRecord& c) { return isAnyOf(c, {"PLTE", "cHRM", "gAMA", "sBIT"}); }
// Chunks that refer to the palette and so must come after it.
bool afterPalette(const PngChunkRecord& c) { return isAnyOf(c, {"bKGD", "hIST", "tRNS"}); }
// Chunks that must come before the image data.
bool beforeImageData(const PngChunkRecord& c) {
    return isAnyOf(c, {"PLTE", "cHRM", "gAMA", "sBIT", "bKGD", "hIST", "tRNS", "pHYs"});
}
// PLTE is absent here because checkChunkOrder rejects a second one through beforePalette; IHDR and
// IEND are covered by endsRight.
bool singleton(const PngChunkRecord& c) {
    return isAnyOf(c, {"cHRM", "gAMA", "sBIT", "bKGD", "hIST", "tRNS", "pHYs", "tIME"});
}

bool endsRight() {
    // The size test comes first because front() and back() are undefined on an empty list.
    if (chunkList.size() < 2 || !is(chunkList.front(), "IHDR") || !is(chunkList.back(), "IEND")) return false;
    for (size_t i = 1; i + 1 < chunkList.size(); ++i)
        if (is(chunkList[i], "IHDR") || is(chunkList[i], "IEND")) return false;
    return true;
}

bool singletonsOnce() {
    for (size_t i = 0; i < chunkList.size(); ++i) {
        if (!singleton(chunkList[i])) continue;
        // Looking only at later entries compares each pair once and never a chunk with itself.
        for (size_t j = i + 1; j < chunkList.size(); ++j)
            if (std::memcmp(chunkList[i].type, chunkList[j].type, 4) == 0) return false;
    }
    return true;
}

}  // namespace

bool checkChunkOrder() {
    if (!endsRight() || !singletonsOnce()) return false;
    bool seenPalette = false, seenPaletteUser = false, seenImageData = false, imageDataEnded = false;
    for (const PngChunkRecord& chunk : chunkList) {
        bool imageData = is(chunk, "IDAT");
        // The flags still describe only earlier chunks here, since they are updated further down.
        // The first PLTE therefore passes and a second one fails.
        if (seenPalette && beforePalette(chunk)) return false;
        // A tRNS followed by PLTE fails here, but a tRNS with no PLTE at all passes, as grey and
        // RGB images need.
        if (seenPaletteUser && is(chunk, "PLTE")) return false;
        if (seenImageData && beforeImageData(chunk)) return false;
        if (imageData && imageDataEnded) return false;
        // The IDAT chunks must be consecutive: in IDAT, tIME, IDAT the tIME sets this flag and the
        // second IDAT is refused.
        if (seenImageData && !imageData) imageDataEnded = true;
        seenPalette = seenPalette || is(chunk, "PLTE");
        seenPaletteUser = seenPaletteUser || afterPalette(chunk);
        seenImageData = seenImageData || imageData;
        // These flags are filled in during the same pass; decode reads hasGamma afterwards to
        // decide whether to build the gamma table.
        header.hasPalette = header.hasPalette || is(chunk, "PLTE");
        header.hasGamma = header.hasGamma || is(chunk, "gAMA");
        header.hasTransparency = header.hasTransparency || is(chunk, "tRNS");
    }
    if (!seenImageData) return false;
    // This can only be judged after the loop, once the whole list has been searched for PLTE.
    if (header.colourType == colourPalette && !header.hasPalette) return false;
    return true;
}

}  // namespace png
