/*
 * Parses the palette file into lookups by name and by character, and holds the one palette that
 * drawing code reads. usePalette() must run before colour(), which searches only the installed
 * copy. Unknown names add to a running count that is not reset here, so a caller checks it once
 * drawing is done.
 */
#include "palette.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace {
Palette current;
int missingColours = 0;
std::set<std::string> reportedMissing;

bool parseColour(const std::string& text, uint32_t& argb) {
    if (text.size() != 6 && text.size() != 8) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    uint32_t v = static_cast<uint32_t>(std::stoul(text, nullptr, 16));
    // Eight digits are read as RRGGBBAA and rotated into AARRGGBB: "11223380" becomes 0x80112233.
    // Six digits become opaque.
    argb = text.size() == 6 ? (0xFF000000u | v) : ((v & 0xFF) << 24 | v >> 8);
    if ((argb >> 24) == 0) argb = 0;   // transparent is always exactly 0
    return true;
}
}  // namespace

bool readPalette(const std::string& path, Palette& palette, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream fields(line);
        std::string name, hex, symbol;
        if (!(fields >> name) || name[0] == '#') continue;
        uint32_t argb = 0;
        if (!(fields >> hex) || !parseColour(hex, argb)) {
            error = path + ":" + std::to_string(number) + ": bad colour";
            return false;
        }
        palette.byName[name] = argb;
        if (fields >> symbol && symbol[0] != '#') {
            // A character may stand for one colour only, while a repeated name simply takes the
            // later value.
            if (symbol.size() != 1 || palette.byChar.count(symbol[0])) {
                error = path + ":" + std::to_string(number) + ": character '" + symbol + "' unusable or taken";
                return false;
            }
            palette.byChar[symbol[0]] = argb;
            palette.nameOfChar[symbol[0]] = name;
        }
    }
    return true;
}

const Palette& palette() { return current; }
void usePalette(const Palette& p) { current = p; }

uint32_t colour(const std::string& name) {
    auto it = current.byName.find(name);
    if (it != current.byName.end()) return it->second;
    // insert() succeeds once per name, so the message appears once although every failed lookup
    // counts.
    if (reportedMissing.insert(name).second) std::fprintf(stderr, "quarz-art: no colour named %s\n", name.c_str());
    ++missingColours;
    return 0xFFFF00FFu;
}

int missingColourCount() { return missingColours; }
