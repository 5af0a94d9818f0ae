// Build step: turns Linux console fonts (PSF 1 or 2, gzip-compressed, with
// a Unicode table) into C++ tables of 256 Latin-1 glyphs, 8 pixels wide.
//
//   psf_to_glyphs OUTPUT NAME HEIGHT FONT.psf.gz [NAME HEIGHT FONT.psf.gz ...]
//
// Writes `const uint8_t NAME[256][HEIGHT]` for each font, one byte per glyph
// row, the leftmost pixel in the most significant bit. Latin-1 characters
// the font lacks, and the control characters, stay blank.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Describes where things lie in the unpacked font file. The two starts are byte offsets into that
// file, so a Font is of use only together with the bytes it was parsed from.
struct Font {
    uint32_t glyphCount = 0, glyphBytes = 0, height = 0, width = 0;
    size_t glyphsStart = 0;
    bool hasTable = false;
    size_t tableStart = 0;
    bool psf2 = false;
};

// Appends the unpacked file to `bytes`. gzread gives 0 at the end of the data and a negative
// number on an error, so the last value of `got` tells a complete read from a broken one.
bool readGzip(const char* path, std::vector<uint8_t>& bytes) {
    gzFile file = gzopen(path, "rb");
    if (!file) return false;
    uint8_t buffer[65536];
    int got;
    while ((got = gzread(file, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    bool ok = got == 0;
    gzclose(file);
    return ok;
}

// Does no bounds check: the caller must know that four bytes exist at `at`.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) | (uint32_t{b[at + 3]} << 24);
}

bool parseHeader(const std::vector<uint8_t>& b, Font& f) {
    if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
        f.glyphCount = (b[2] & 1) ? 512 : 256;
        f.hasTable = (b[2] & 6) != 0;
        f.height = f.glyphBytes = b[3];
        f.width = 8;
        f.glyphsStart = 4;
    } else if (b.size() >= 32 && b[0] == 0x72 && b[1] == 0xB5 && b[2] == 0x4A && b[3] == 0x86) {
        f.psf2 = true;
        // PSF 2 states its own header size, so the glyphs start where the file says and not at a
        // fixed 32.
        f.glyphsStart = le32(b, 8);
        f.hasTable = le32(b, 12) & 1;
        f.glyphCount = le32(b, 16);
        f.glyphBytes = le32(b, 20);
        f.height = le32(b, 24);
        f.width = le32(b, 28);
    } else {
        return false;
    }
    // The Unicode table follows the last glyph: a PSF 1 font of 256 glyphs, 16 bytes each, has it
    // at 4 + 4096 = 4100.
    f.tableStart = f.glyphsStart + static_cast<size_t>(f.glyphCount) * f.glyphBytes;
    // At 8 pixels width a row is one byte, hence glyphBytes must equal the height. The last test
    // keeps every glyph inside the file, which writeTable relies on when it indexes the bytes.
    return f.width == 8 && f.height > 0 && f.glyphBytes == f.height && f.tableStart <= b.size();
}

// glyphOf[c] = the glyph index for Latin-1 character c, or -1.
std::vector<int> latin1Glyphs(const std::vector<uint8_t>& b, const Font& f) {
    std::vector<int> glyphOf(256, -1);
    if (!f.hasTable) {
        for (int c = 0; c < 256 && c < static_cast<int>(f.glyphCount); ++c) glyphOf[c] = c;
        return glyphOf;
    }
    // The table holds one list per glyph, in glyph order. When several glyphs claim a character,
    // the first one keeps it.
    size_t at = f.tableStart;
    for (uint32_t glyph = 0; glyph < f.glyphCount && at < b.size(); ++glyph) {
        bool inSequence = false;   // combining sequences do not name single characters
        if (!f.psf2) {
            // PSF 1 entries are 16-bit little-endian: 0xFFFF ends the glyph's list, 0xFFFE opens a
            // combining sequence.
            while (at + 1 < b.size()) {
                uint32_t u = b[at] | (uint32_t{b[at + 1]} << 8);
                at += 2;
                if (u == 0xFFFF) break;
                if (u == 0xFFFE) inSequence = true;
                else if (!inSequence && u < 256 && glyphOf[u] < 0) glyphOf[u] = static_cast<int>(glyph);
            }
        } else {
            // PSF 2 entries are UTF-8. The markers 0xFF and 0xFE never occur in UTF-8, so they can
            // be tested before decoding.
            while (at < b.size()) {
                uint8_t lead = b[at];
                if (lead == 0xFF) {
                    ++at;
                    break;
                }
                if (lead == 0xFE) {
                    inSequence = true;
                    ++at;
                    continue;
                }
                uint32_t u = lead;
                // For 0xC3 0xA9, extra is 1 and the mask 0x1F, which leaves 3; the next byte makes
                // it (3 << 6) | 0x29 = 0xE9.
                int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
                if (extra) u = lead & (0x3F >> extra);
                ++at;
                for (int i = 0; i < extra && at < b.size(); ++i, ++at) u = (u << 6) | (b[at] & 0x3F);
                if (!inSequence && u < 256 && glyphOf[u] < 0) glyphOf[u] = static_cast<int>(glyph);
            }
        }
    }
    return glyphOf;
}

// Checks the font before it writes anything, so a rejected font adds no text to `out`.
bool writeTable(FILE* out, const char* name, uint32_t height, const char* path) {
    std::vector<uint8_t> bytes;
    Font f;
    if (!readGzip(path, bytes) || !parseHeader(bytes, f)) {
        std::fprintf(stderr, "psf_to_glyphs: %s is no console font of 8 pixels width\n", path);
        return false;
    }
    if (f.height != height) {
        std::fprintf(stderr, "psf_to_glyphs: %s is %u pixels high, not %u\n", path, f.height, height);
        return false;
    }
    std::vector<int> glyphOf = latin1Glyphs(bytes, f);
    std::fprintf(out, "// From %s.\nconst uint8_t %s[256][%u] = {\n", path, name, height);
    for (int c = 0; c < 256; ++c) {
        bool printable = (c >= 32 && c < 127) || c >= 160;
        std::fprintf(out, "    {");
        for (uint32_t row = 0; row < height; ++row) {
            uint8_t bits = 0;
            if (printable && glyphOf[c] >= 0) bits = bytes[f.glyphsStart + static_cast<size_t>(glyphOf[c]) * f.glyphBytes + row];
            std::fprintf(out, "%s0x%02X", row ? ", " : "", bits);
        }
        std::fprintf(out, "},\n");
    }
    std::fprintf(out, "};\n\n");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The count must be 2 plus whole triples: 5, 8, 11 and so on.
    if (argc < 5 || (argc - 2) % 3 != 0) {
        std::fprintf(stderr, "usage: psf_to_glyphs OUTPUT NAME HEIGHT FONT.psf.gz [NAME HEIGHT FONT.psf.gz ...]\n");
        return 2;
    }
    // Written under a temporary name and renamed at the end, so a failed run leaves no
    // half-written table under the output name.
    std::string temporary = std::string(argv[1]) + ".part";
    FILE* out = std::fopen(temporary.c_str(), "w");
    if (!out) return 1;
    std::fprintf(out, "// Generated at build time from the Linux console fonts named below.\n\n");
    bool ok = true;
    // A height that is no number becomes 0 through atoi and is rejected in writeTable, as
    // parseHeader accepts no font of height 0.
    for (int i = 2; ok && i + 2 < argc; i += 3)
        ok = writeTable(out, argv[i], static_cast<uint32_t>(std::atoi(argv[i + 1])), argv[i + 2]);
    // fclose stands first so that it runs even after a failure; it also flushes the buffered text,
    // and an error there fails the run.
    ok = std::fclose(out) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), argv[1]) != 0) {
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
