#include "title_picture.h"

#include "palette.h"
#include "shapes.h"

namespace {
constexpr int left = 220, top = 59;

// Where a tile of board cell (x, y) lies in the picture.
int tileX(int column) { return 20 * column - 20 - left; }
int tileY(int row) { return 20 * row - 20 - top; }

void putTile(Picture& out, const PictureSet& tiles, const std::string& name, int column, int row) {
    Picture t = tiles.at("leer");
    blendOnto(t, tiles.at(name));
    blendOnto(out, t, tileX(column), tileY(row));
}

bool lit(const TextGrid& g, int x, int y) {
    return y >= 0 && y < static_cast<int>(g.size()) && x >= 0 && x < static_cast<int>(g[y].size()) && g[y][x] == '#';
}

// Gold letters with a lit top-left edge, a shaded bottom-right edge and a
// shadow cast down-right onto the plate.
void letter(Picture& out, const TextGrid& g, int ox, int oy) {
    for (int y = 0; y < static_cast<int>(g.size()); ++y)
        for (int x = 0; x < static_cast<int>(g[y].size()); ++x)
            if (lit(g, x, y) && !lit(g, x + 1, y + 1)) out.set(ox + x + 1, oy + y + 1, colour("title.shadow"));
    for (int y = 0; y < static_cast<int>(g.size()); ++y)
        for (int x = 0; x < static_cast<int>(g[y].size()); ++x) {
            if (!lit(g, x, y)) continue;
            uint32_t c = colour("title.face");
            if (!lit(g, x - 1, y) || !lit(g, x, y - 1)) c = colour("title.hi");
            if (!lit(g, x + 1, y) || !lit(g, x, y + 1)) c = colour("title.edge");
            out.set(ox + x, oy + y, c);
        }
}
}  // namespace

bool drawTitlePicture(const TextGrid& lettering, const PictureSet& tiles, Picture& out, std::string& error) {
    if (!tiles.count("leer") || !tiles.count("stein_fest")) {
        error = "the title picture needs the floor and the fixed stone";
        return false;
    }
    out = Picture(titleWidth, titleHeight);
    // The name plate over the whole width, above the first entry.
    Picture plate(titleWidth, 21);
    shadeShape(plate, rect(0, 0, titleWidth, 21), material("grey"), 2.0);
    for (int x = 6; x < titleWidth - 6; x += 7) {
        plate.set(x, 18, colour("grey.dark"));
        plate.set(x + 3, 2, colour("grey.light"));
    }
    blendOnto(out, plate, 0, 0);
    int w = static_cast<int>(lettering[0].size()), h = static_cast<int>(lettering.size());
    letter(out, lettering, (titleWidth - w) / 2, (21 - h) / 2);
    // Stone pillars at the cursor columns 12 and 21, rows 5 to 22; the menu
    // puts its arrows and stones into the entry rows of these columns.
    for (int row = 5; row <= 22; ++row) {
        putTile(out, tiles, "stein_fest", 12, row);
        putTile(out, tiles, "stein_fest", 21, row);
    }
    // The preview window, rows 17 to 21 of columns 13 to 20, framed by a row
    // of stones above and below.
    for (int column = 13; column <= 20; ++column) {
        putTile(out, tiles, "stein_fest", column, 16);
        putTile(out, tiles, "stein_fest", column, 22);
    }
    normaliseTransparency(out);
    return true;
}
