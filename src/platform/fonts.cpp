// Placeholder glyph tables until the console fonts are converted.
#include "platform/internal.h"

namespace platform::detail {
namespace {
const uint8_t blank[16] = {};
}
const uint8_t* glyph16(uint8_t) { return blank; }
const uint8_t* glyph8(uint8_t) { return blank; }
}  // namespace platform::detail
