#include "png/png_buffer.h"

#include <cstdlib>
#include <cstring>

namespace png {

bool ByteBuffer::append(const uint8_t* bytes, size_t count) {
    if (count == 0) return true;
    if (count > SIZE_MAX - size) return false;
    size_t needed = size + count;
    if (needed > capacity) {
        size_t grown = capacity < 4096 ? 4096 : capacity;
        while (grown < needed) grown = grown > SIZE_MAX / 2 ? needed : grown * 2;
        auto* bigger = static_cast<uint8_t*>(std::realloc(data, grown));
        if (!bigger) return false;
        data = bigger;
        capacity = grown;
    }
    std::memcpy(data + size, bytes, count);
    size = needed;
    return true;
}

bool ByteBuffer::allocateZeroed(size_t count) {
    release();
    // calloc hands out fresh zero pages without touching them.
    data = static_cast<uint8_t*>(std::calloc(count ? count : 1, 1));
    if (!data) return false;
    size = capacity = count;
    return true;
}

bool ByteBuffer::allocate(size_t count) {
    release();
    data = static_cast<uint8_t*>(std::malloc(count ? count : 1));
    if (!data) return false;
    size = capacity = count;
    return true;
}

void ByteBuffer::release() {
    std::free(data);
    data = nullptr;
    size = capacity = 0;
}

void ByteBuffer::moveTo(ByteBuffer& other) {
    other.release();
    other.data = data;
    other.size = size;
    other.capacity = capacity;
    data = nullptr;
    size = capacity = 0;
}

}  // namespace png
