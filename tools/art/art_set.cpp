/*
 * Builds the picture set in a fixed order. The palette is read and put in force first, because
 * figures and miniatures are painted from it; then tiles, figures, miniatures and the title go
 * into the same set by name. Reading and drawing stop at the first fault, while the closing check
 * gathers its findings into one message.
 */
#include "art_set.h"

#include "figures.h"
#include "palette.h"
#include "required_names.h"
#include "text_pictures.h"
#include "title_picture.h"

namespace {
bool drawMiniatures(const std::map<std::string, TextGrid>& grids, PictureSet& out, std::string& error) {
    for (const auto& [name, grid] : grids)
        if (!paintGrid(grid, palette(), {}, out[name], error)) {
            error = "miniature " + name + ": " + error;
            return false;
        }
    return true;
}

// Appends to `error` instead of stopping, and succeeds only if the text is still empty at the end,
// so `error` must come in empty.
bool checkSet(const PictureSet& set, std::string& error) {
    std::set<std::string> required = requiredPictureNames();
    for (const std::string& name : required) {
        auto it = set.find(name);
        if (it == set.end()) {
            error += "missing picture " + name + "\n";
            continue;
        }
        // Tiles and figures are 20 x 20; miniatures and the title picture replace that default.
        int w = 20, h = 20;
        if (isMiniature(name)) w = h = 5;
        if (name == "menu") w = titleWidth, h = titleHeight;
        if (it->second.width != w || it->second.height != h)
            error += "picture " + name + " is " + std::to_string(it->second.width) + " x " +
                     std::to_string(it->second.height) + "\n";
    }
    for (const auto& [name, pic] : set)
        if (!required.count(name)) error += "picture " + name + " is drawn but never loaded by the game\n";
    if (missingColourCount() > 0) error += "colours missing from the palette\n";
    return error.empty();
}
}  // namespace

bool drawPictureSet(const std::string& dir, PictureSet& out, std::string& error) {
    Palette p;
    if (!readPalette(dir + "/palette.txt", p, error)) return false;
    usePalette(p);
    drawTiles(out);
    std::map<std::string, TextGrid> figures, miniatures, lettering;
    if (!readTextGrids(dir + "/figures.txt", figures, error) || !drawFigures(figures, out, error)) return false;
    if (!readTextGrids(dir + "/miniatures.txt", miniatures, error) || !drawMiniatures(miniatures, out, error))
        return false;
    if (!readTextGrids(dir + "/title.txt", lettering, error)) return false;
    if (!lettering.count("QUARZ")) {
        error = "title.txt has no lettering QUARZ";
        return false;
    }
    // The title step is handed the set drawn so far. The reference to "menu" stays valid even if
    // entries are added, since std::map does not move its elements.
    if (!drawTitlePicture(lettering["QUARZ"], out, out["menu"], error)) return false;
    return checkSet(out, error);
}
