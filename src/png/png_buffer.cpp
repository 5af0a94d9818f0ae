/*
 * Manages one malloc-family block through its pointer, used size and capacity. Both allocate calls
 * free the old block before requesting a new one, so a failure leaves the buffer empty, whereas a
 * failed append keeps the old bytes and size.
 */
#include "png/png_buffer.h"

#include <cstdlib>
#include <cstring>

namespace png {

bool ByteBuffer::append(const uint8_t* bytes, size_t count, size_t capacityLimit) {
    if (count == 0) return true;
    if (count > SIZE_MAX - size) return false;
    size_t needed = size + count;
    if (needed > capacity) {
        // Needing 9000 bytes from empty, doubling goes 4096, 8192, 16384; a limit of 10000 trims
        // that to 10000, while a limit of 8000 yields exactly 9000.
        size_t grown = capacity < 4096 ? 4096 : capacity;
        while (grown < needed) grown = grown > SIZE_MAX / 2 ? needed : grown * 2;
        if (grown > capacityLimit) grown = capacityLimit > needed ? capacityLimit : needed;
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
    // A zero count still requests one byte, because malloc(0) may return null, which would read as
    // failure.
    data = static_cast<uint8_t*>(std::malloc(count ? count : 1));
    if (!data) return false;
    size = capacity = count;
    return true;
}

void ByteBuffer::shrinkToFit() {
    if (size == capacity || size == 0) return;
    if (auto* smaller = static_cast<uint8_t*>(std::realloc(data, size))) {
        data = smaller;
        capacity = size;
    }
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
