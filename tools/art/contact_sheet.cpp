/*
 * Lays out four sections of labelled pictures, one below the other, on a sheet of fixed width. The
 * names of each section are gathered first and measured into a cell size and a column count; these
 * give the sheet's height before anything is drawn. Drawing then uses the same layouts and the
 * same height sums, so measuring and drawing must be changed together. A name without a picture
 * keeps its cell and is marked as missing.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <vector>

#include "label_font.h"
#include "model/catalogue.h"
#include "palette.h"
#include "required_names.h"

namespace {
constexpr int margin = 12;
constexpr uint32_t background = 0xFF2A2D34;
constexpr uint32_t labelColour = 0xFFE8E8E8;
constexpr uint32_t headingColour = 0xFFFFD05A;

struct Section {
    std::string heading;
    std::vector<std::string> names;
    int scale;
    bool onFloor;   // shown as the game draws a tile: over the empty floor
};

std::vector<std::string> tileNamesInLoadOrder() {
    std::vector<std::string> names;
    auto add = [&](const std::string& n) {
        // Keeps a name only where it first turns up; searching the vector preserves the table's
        // order, which a sorted set would lose.
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    };
    for (int k = 0; k < builtInLastRegularKind + 2; ++k) {
        std::string n = builtInKindTable[k].name;
        if (n.rfind("mensch", 0) == 0) continue;   // with the figures
        if (builtInKindTable[k].frameMode == 0) {
            add(n);
        } else {
            // A kind with a frame mode has five pictures, its name followed by 0 to 4.
            for (int f = 0; f <= 4; ++f) add(n + std::to_string(f));
        }
    }
    return names;
}

// Must spell the names as drawFigures does: "mensch1o0" to "mensch1o4", then "mensch1_sitzo", and
// so on for each facing, 24 names a player.
std::vector<std::string> figureNames() {
    std::vector<std::string> names;
    for (int p = 1; p <= 2; ++p) {
        std::string base = "mensch" + std::to_string(p);
        for (char facing : {'o', 'u', 'l', 'r'}) {
            for (int f = 0; f <= 4; ++f) names.push_back(base + facing + std::to_string(f));
            names.push_back(base + "_sitz" + facing);
        }
    }
    return names;
}

std::vector<std::string> miniatureNames() {
    std::vector<std::string> names;
    for (const std::string& n : requiredPictureNames())
        if (isMiniature(n)) names.push_back(n);
    return names;
}

struct Layout {
    int cellWidth, cellHeight, columns;
};

// All cells of a section share one size, taken from its largest enlarged picture and its longest
// label. Missing pictures add nothing to the size, but their names still count.
Layout layoutOf(const Section& s, const PictureSet& pictures, int sheetWidth) {
    int w = 0, h = 0;
    size_t longest = 0;
    for (const std::string& n : s.names) {
        auto it = pictures.find(n);
        if (it != pictures.end()) {
            w = std::max(w, it->second.width * s.scale);
            h = std::max(h, it->second.height * s.scale);
        }
        longest = std::max(longest, n.size());
    }
    int cellWidth = std::max(w, static_cast<int>(longest) * labelAdvance) + margin;
    // Picture, a gap of 4, a label of 7 and the margin: a 20-pixel tile at scale 4 gives 80 + 23 =
    // 103.
    int cellHeight = h + 7 + margin + 4;
    // Each cell includes its right margin, so only the left one is taken off the sheet. The
    // minimum of one column keeps the divisions by `columns` from dividing by zero when a cell is
    // wider than the sheet.
    return {cellWidth, cellHeight, std::max(1, (sheetWidth - margin) / cellWidth)};
}

int sectionHeight(const Section& s, const Layout& l) {
    // Rounds up, so a part-filled last row counts: 25 names in 12 columns give 36 / 12 = 3 rows.
    int rows = (static_cast<int>(s.names.size()) + l.columns - 1) / l.columns;
    return 7 + margin + rows * l.cellHeight;
}

void drawSection(Picture& sheet, const Section& s, const Layout& l, const PictureSet& pictures, int top) {
    drawLabel(sheet, margin, top, s.heading, headingColour);
    const Picture* floor = pictures.count("leer") ? &pictures.at("leer") : nullptr;
    for (size_t i = 0; i < s.names.size(); ++i) {
        int x = margin + static_cast<int>(i % l.columns) * l.cellWidth;
        int y = top + 7 + margin + static_cast<int>(i / l.columns) * l.cellHeight;
        auto it = pictures.find(s.names[i]);
        if (it == pictures.end()) {
            drawLabel(sheet, x, y, "missing", 0xFFFF4040);
        } else {
            // Works on a copy and flattens it at its own size before enlarging. Without the floor
            // or black beneath, transparent parts would show the sheet's background.
            Picture shown = it->second;
            if (s.onFloor && floor && shown.width == floor->width && shown.height == floor->height) {
                shown = *floor;
                blendOnto(shown, it->second);
            } else {
                Picture black(shown.width, shown.height, 0xFF000000);
                blendOnto(black, shown);
                shown = black;
            }
            blendOnto(sheet, enlarged(shown, s.scale), x, y);
        }
        drawLabel(sheet, x, y + l.cellHeight - margin - 7, s.names[i], labelColour);
    }
}
}  // namespace

Picture contactSheet(const PictureSet& pictures, int scale) {
    // Halving a scale of 1 gives 0, hence the lower limit for the title picture; a scale of 5
    // gives 2.
    std::vector<Section> sections = {
        {"tiles, in the order the game loads them, over the floor", tileNamesInLoadOrder(), scale, true},
        {"figures: players 1 and 2, facing up, down, left, right, frames 0-4 and seated", figureNames(), scale,
         true},
        {"miniatures, over black as in the menu preview", miniatureNames(), scale * 2, false},
        {"title picture menu", {"menu"}, std::max(1, scale / 2), false},
    };
    const int sheetWidth = 1400;
    std::vector<Layout> layouts;
    // One margin at the top, then each section with a margin below it; `top` repeats this sum
    // while drawing.
    int height = margin;
    for (const Section& s : sections) {
        layouts.push_back(layoutOf(s, pictures, sheetWidth));
        height += sectionHeight(s, layouts.back()) + margin;
    }
    Picture sheet(sheetWidth, height, background);
    int top = margin;
    for (size_t i = 0; i < sections.size(); ++i) {
        drawSection(sheet, sections[i], layouts[i], pictures, top);
        top += sectionHeight(sections[i], layouts[i]) + margin;
    }
    return sheet;
}
