// Undoing the five row filters of PNG. Pixels of 3, 4, 6 and 8 bytes (RGB
// and RGBA at 8 and 16 bits) get SSE2 versions: their rows form one long
// serial chain per pixel, and doing a whole pixel per step is what keeps
// the decoder quick.
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__) && defined(__x86_64__)
#define QUARZ_PNG_SSE2 1
#include <emmintrin.h>
#endif

#include "png/png_state.h"

namespace png {

namespace {

enum FilterType : uint8_t { filterNone = 0, filterSub = 1, filterUp = 2, filterAverage = 3, filterPaeth = 4 };

uint8_t paethPredictor(int a, int b, int c) {
    int pa = std::abs(b - c);           // |P - a| with P = a + b - c
    int pb = std::abs(a - c);           // |P - b|
    int pc = std::abs(a + b - 2 * c);   // |P - c|
    if (pa <= pb && pa <= pc) return uint8_t(a);
    if (pb <= pc) return uint8_t(b);
    return uint8_t(c);
}

// ---------------------------------------------------------------- plain

void restoreSub(uint8_t* x, size_t n, unsigned d) {
    for (size_t i = d; i < n; ++i) x[i] = uint8_t(x[i] + x[i - d]);
}

void restoreUp(uint8_t* x, const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) x[i] = uint8_t(x[i] + p[i]);
}

void restoreAverage(uint8_t* x, const uint8_t* p, size_t n, unsigned d) {
    size_t first = d < n ? d : n;
    if (!p) {
        for (size_t i = first; i < n; ++i) x[i] = uint8_t(x[i] + (x[i - d] >> 1));
        return;
    }
    for (size_t i = 0; i < first; ++i) x[i] = uint8_t(x[i] + (p[i] >> 1));
    for (size_t i = first; i < n; ++i) x[i] = uint8_t(x[i] + ((x[i - d] + p[i]) >> 1));
}

void restorePaeth(uint8_t* x, const uint8_t* p, size_t n, unsigned d) {
    size_t first = d < n ? d : n;
    for (size_t i = 0; i < first; ++i) x[i] = uint8_t(x[i] + p[i]);   // a = c = 0 gives b
    for (size_t i = first; i < n; ++i) x[i] = uint8_t(x[i] + paethPredictor(x[i - d], p[i], p[i - d]));
}

// ---------------------------------------------------------------- SSE2

#if defined(QUARZ_PNG_SSE2)

// One pixel of D bytes in the low bytes of a register. Odd sizes are put
// together in general registers: going through memory would stall on every
// pixel, waiting for the partial stores to reach the load.
template <unsigned D>
__m128i loadPixel(const uint8_t* at) {
    if constexpr (D == 8) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
    uint32_t low;
    if constexpr (D == 4 || D == 6) {
        std::memcpy(&low, at, 4);
    } else {
        uint16_t two;
        std::memcpy(&two, at, 2);
        low = uint32_t(two) | uint32_t(at[2]) << 16;
    }
    if constexpr (D == 6) {
        uint16_t high;
        std::memcpy(&high, at + 4, 2);
        return _mm_cvtsi64_si128(int64_t(uint64_t(low) | uint64_t(high) << 32));
    }
    return _mm_cvtsi32_si128(int(low));
}

template <unsigned D>
void storePixel(uint8_t* at, __m128i pixel) {
    if constexpr (D == 8) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at), pixel);
        return;
    }
    uint64_t v = uint64_t(_mm_cvtsi128_si64(pixel));
    if constexpr (D == 4 || D == 6) {
        uint32_t low = uint32_t(v);
        std::memcpy(at, &low, 4);
    } else {
        uint16_t two = uint16_t(v);
        std::memcpy(at, &two, 2);
        at[2] = uint8_t(v >> 16);
    }
    if constexpr (D == 6) {
        uint16_t high = uint16_t(v >> 32);
        std::memcpy(at + 4, &high, 2);
    }
}

template <unsigned D>
void restoreSubWide(uint8_t* x, size_t n) {
    __m128i a = _mm_setzero_si128();
    for (size_t i = 0; i + D <= n; i += D) {
        a = _mm_add_epi8(a, loadPixel<D>(x + i));
        storePixel<D>(x + i, a);
    }
}

template <unsigned D>
void restoreAverageWide(uint8_t* x, const uint8_t* p, size_t n) {
    const __m128i one = _mm_set1_epi8(1);
    __m128i a = _mm_setzero_si128();
    for (size_t i = 0; i + D <= n; i += D) {
        __m128i b = loadPixel<D>(p + i);
        // avg_epu8 rounds up; taking off the lost low bit rounds down.
        __m128i mean = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
        a = _mm_add_epi8(loadPixel<D>(x + i), mean);
        storePixel<D>(x + i, a);
    }
}

__m128i absolute16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

__m128i choose(__m128i condition, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(condition, yes), _mm_andnot_si128(condition, no));
}

template <unsigned D>
void restorePaethWide(uint8_t* x, const uint8_t* p, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, c = zero;   // 16-bit lanes
    for (size_t i = 0; i + D <= n; i += D) {
        __m128i b = _mm_unpacklo_epi8(loadPixel<D>(p + i), zero);
        __m128i pa = absolute16(_mm_sub_epi16(b, c));
        __m128i pb = absolute16(_mm_sub_epi16(a, c));
        __m128i pc = absolute16(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
        __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        // Ties go to a, then b, then c.
        __m128i predicted = choose(_mm_cmpeq_epi16(smallest, pa), a, choose(_mm_cmpeq_epi16(smallest, pb), b, c));
        __m128i restored = _mm_add_epi8(loadPixel<D>(x + i), _mm_packus_epi16(predicted, zero));
        storePixel<D>(x + i, restored);
        a = _mm_unpacklo_epi8(restored, zero);
        c = b;
    }
}

void restoreUpWide(uint8_t* x, const uint8_t* p, size_t n) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i sum = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i)),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(x + i), sum);
    }
    restoreUp(x + i, p + i, n - i);
}

template <unsigned D>
void restoreWideAt(uint8_t type, uint8_t* x, const uint8_t* p, size_t n) {
    if (type == filterSub) restoreSubWide<D>(x, n);
    else if (type == filterAverage) restoreAverageWide<D>(x, p, n);
    else restorePaethWide<D>(x, p, n);
}

// Sub, Average or Paeth with a row above (none needed for Sub).
bool restoreWide(uint8_t type, uint8_t* x, const uint8_t* p, size_t n, unsigned d) {
    switch (d) {
    case 3: restoreWideAt<3>(type, x, p, n); return true;
    case 4: restoreWideAt<4>(type, x, p, n); return true;
    case 6: restoreWideAt<6>(type, x, p, n); return true;
    case 8: restoreWideAt<8>(type, x, p, n); return true;
    default: return false;
    }
}

#endif

}  // namespace

bool restoreRow(uint8_t* row, const uint8_t* previous, size_t length, unsigned distance) {
    uint8_t type = row[0];
    uint8_t* x = row + 1;
    size_t n = length - 1;
    const uint8_t* p = previous ? previous + 1 : nullptr;
    switch (type) {
    case filterNone: return true;
    case filterSub: break;
    case filterUp:
        if (!p) {   // nothing above: the bytes stay as they are
            row[0] = 0;
            return true;
        }
        break;
    case filterAverage: break;
    case filterPaeth:
        if (!p) type = filterSub;   // with zeros above Paeth predicts the left pixel
        break;
    default: return false;
    }
    row[0] = 0;
#if defined(QUARZ_PNG_SSE2)
    if (type == filterUp) {
        restoreUpWide(x, p, n);
        return true;
    }
    // Rows of pixels of whole bytes are always whole pixels long.
    if (n % distance == 0 && (type == filterSub || p) && restoreWide(type, x, p, n, distance)) return true;
#endif
    switch (type) {
    case filterSub: restoreSub(x, n, distance); break;
    case filterUp: restoreUp(x, p, n); break;
    case filterAverage: restoreAverage(x, p, n, distance); break;
    default: restorePaeth(x, p, n, distance); break;
    }
    return true;
}

bool restoreImage(uint8_t* rows, uint64_t rowCount, size_t length, unsigned distance) {
    if (rowCount < 1 || length < 2) return false;
    const uint8_t* previous = nullptr;
    for (uint64_t r = 0; r < rowCount; ++r) {
        uint8_t* row = rows + r * length;
        if (!restoreRow(row, previous, length, distance)) return false;
        previous = row;
    }
    return true;
}

bool filterTypesValid(const uint8_t* rows, uint64_t rowCount, size_t length) {
    for (uint64_t r = 0; r < rowCount; ++r)
        if (rows[r * length] > filterPaeth) return false;
    return true;
}

}  // namespace png
