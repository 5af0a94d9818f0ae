// The two text fonts, 8 x 16 for the text grid and 8 x 8 for strings at pixel
// positions, both Latin-1. The tables are made from the console fonts at
// build time (see fonts/README.md).
#include "platform/internal.h"

namespace platform::detail {

namespace {
#include "console_fonts.inc"
}  // namespace

const uint8_t* glyph16(uint8_t character) { return glyphs16[character]; }
const uint8_t* glyph8(uint8_t character) { return glyphs8[character]; }

}  // namespace platform::detail
