// A plain byte buffer for the loader's big blocks of data. Allocation goes
// through malloc so that a failure is an answer (false), never an exception.
#pragma once

#include <cstddef>
#include <cstdint>

namespace png {

struct ByteBuffer {
    uint8_t* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;

    ByteBuffer() = default;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    ~ByteBuffer() { release(); }

    // Appends, doubling the capacity as needed so that many small chunks
    // cost amortised constant time per byte; the capacity grows past
    // `capacityLimit` only as far as the bytes themselves need.
    bool append(const uint8_t* bytes, size_t count, size_t capacityLimit = SIZE_MAX);
    // Makes the buffer exactly `count` zero bytes (old contents dropped).
    bool allocateZeroed(size_t count);
    // Makes the buffer `count` bytes of unspecified content.
    bool allocate(size_t count);
    // Gives back the capacity beyond the size.
    void shrinkToFit();
    void release();
    // Hands the contents over to `other`, leaving this buffer empty.
    void moveTo(ByteBuffer& other);
};

}  // namespace png
