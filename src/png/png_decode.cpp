// The image data: inflating the IDAT stream, checking and undoing the
// filters, and de-interlacing Adam7 images.
#include <zlib.h>

#include <algorithm>

#include "png/png_state.h"

namespace png {

namespace {

// Inflates idatData into `out`, whose size is the expected data size. A
// stream that ends early leaves the rest zero, which is not an error.
int inflateInto(ByteBuffer& out) {
    static const Bytef noInput = 0;
    uLongf produced = out.size;
    const Bytef* source = idatData.size ? idatData.data : &noInput;
    int status = uncompress(out.data, &produced, source, idatData.size);
    return status == Z_OK ? 0 : status;
}

// Non-interlaced rows are restored later, one by one while rendering, so
// that each row is converted while it is still in the cache. Here only the
// filter types are checked, which is the one way restoring can fail.
int decodePlain(uint64_t size) {
    if (!imageRows.allocateZeroed(size)) return overMemoryLimit;
    int status = inflateInto(imageRows);
    idatData.release();
    if (status != 0) return status;
    return filterTypesValid(imageRows.data, header.height, rowLength()) ? 0 : filterFailed;
}

bool restorePasses(uint8_t* passes) {
    for (const Adam7Pass& pass : adam7Passes) {
        uint64_t columns, rows;
        passSize(pass, columns, rows);
        if (rows == 0) continue;
        size_t length = rowSampleBytes(columns) + 1;
        if (!restoreImage(passes, rows, length, header.bytesPerPixel)) return false;
        passes += rows * length;
    }
    return true;
}

// The passes are held with the gathered data while they are inflated, and
// with the de-interlaced rows after.
int decodeAdam7(uint64_t plainSize) {
    uint64_t passesSize = adam7DataSize(memoryLeft(std::max<uint64_t>(idatData.capacity, plainSize)));
    if (passesSize == 0) return overMemoryLimit;
    ByteBuffer passes;
    if (!passes.allocateZeroed(passesSize)) return overMemoryLimit;
    int status = inflateInto(passes);
    idatData.release();
    if (status != 0) return status;
    if (!restorePasses(passes.data)) return filterFailed;
    if (!imageRows.allocateZeroed(plainSize)) return overMemoryLimit;
    deinterlace(passes.data);
    return 0;
}

}  // namespace

int decodeImageData() {
    if (imageDataOverLimit) return overMemoryLimit;
    // The inflated rows are held with the gathered data while inflating.
    uint64_t plainSize = plainDataSize(memoryLeft(idatData.capacity));
    if (plainSize == 0) return overMemoryLimit;
    return header.interlace == 0 ? decodePlain(plainSize) : decodeAdam7(plainSize);
}

}  // namespace png
