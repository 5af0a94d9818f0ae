/*
 * Keeps the built-in table of kinds and copies it into the live catalogue that the rest of the
 * game indexes by kind number. A kind's row position in the table is its number, so rows must not
 * be reordered, and successors refer to those same numbers. The exit masks copied here are what
 * exitsFor hands out, one mask for each direction of travel.
 */
#include "model/catalogue.h"

ElementKind elementKinds[kindSlots];
uint8_t lastRegularKind = 0;
uint16_t editorPalette[32][3];

// Has to fit the table length: fillCatalogue reads this number plus two rows, 41 + 2 = 43, which
// is builtInKinds.
const uint8_t builtInLastRegularKind = 41;

// exitsUp, exitsDown, exitsLeft, exitsRight, successor, frameMode, tileFlags, name
const BuiltInKind builtInKindTable[builtInKinds] = {
    {1, 2, 4, 8, 36, 0, 7, "leer"},
    {1, 0, 0, 0, 1, 0, 2, "laser_o"},
    {0, 2, 0, 0, 2, 0, 2, "laser_u"},
    {0, 0, 4, 0, 3, 0, 4, "laser_l"},
    {0, 0, 0, 8, 4, 0, 4, "laser_r"},
    {1, 2, 4, 8, 5, 0, 0, "mensch1u0"},
    {0, 0, 0, 0, 6, 2, 0, "bruchstein"},
    {0, 0, 0, 0, 7, 0, 0, "diamant_hell"},
    {1, 2, 4, 8, 8, 0, 6, "mensch1_sitzu"},
    {1, 2, 4, 8, 9, 0, 6, "mensch2_sitzu"},
    {0, 0, 0, 0, 10, 0, 0, "mensch2u0"},
    {4, 8, 1, 2, 0, 0, 0, "normal_schieb_lo"},
    {8, 4, 2, 1, 0, 0, 0, "normal_schieb_ro"},
    {4, 8, 1, 2, 14, 1, 0, "normal_dreh_lo"},
    {8, 4, 2, 1, 13, 1, 0, "normal_dreh_ro"},
    {5, 10, 5, 10, 0, 0, 0, "halb_schieb_lo"},
    {9, 6, 6, 9, 0, 0, 0, "halb_schieb_ro"},
    {5, 10, 5, 10, 18, 1, 0, "halb_dreh_lo"},
    {9, 6, 6, 9, 17, 1, 0, "halb_dreh_ro"},
    {0, 12, 1, 1, 0, 0, 0, "dreieck_schieb_o"},
    {8, 8, 3, 0, 0, 0, 0, "dreieck_schieb_r"},
    {12, 0, 2, 2, 0, 0, 0, "dreieck_schieb_u"},
    {4, 4, 0, 3, 0, 0, 0, "dreieck_schieb_l"},
    {0, 12, 1, 1, 24, 1, 0, "dreieck_dreh_o"},
    {8, 8, 3, 0, 25, 1, 0, "dreieck_dreh_r"},
    {12, 0, 2, 2, 26, 1, 0, "dreieck_dreh_u"},
    {4, 4, 0, 3, 23, 1, 0, "dreieck_dreh_l"},
    {0, 0, 0, 0, 0, 0, 0, "stein_schieb"},
    {1, 2, 0, 0, 0, 0, 4, "stein_schieb_ou"},
    {0, 0, 4, 8, 0, 0, 2, "stein_schieb_lr"},
    {0, 0, 0, 0, 30, 0, 0, "stein_fest"},
    {1, 2, 0, 0, 32, 1, 4, "stein_fest_ou"},
    {0, 0, 4, 8, 31, 1, 2, "stein_fest_lr"},
    {1, 2, 4, 8, 33, 0, 6, "durchsichtig"},
    {1, 2, 4, 8, 34, 2, 0, "bruchstein"},
    {1, 2, 4, 8, 35, 0, 7, "durchgang"},
    {1, 2, 4, 8, 0, 2, 7, "loch"},
    {0, 0, 0, 0, 37, 0, 0, "diamant_dunkel"},
    {0, 0, 0, 0, 38, 2, 0, "pfeil_o"},
    {0, 0, 0, 0, 39, 2, 0, "pfeil_u"},
    {0, 0, 0, 0, 40, 2, 0, "pfeil_l"},
    {0, 0, 0, 0, 41, 2, 0, "pfeil_r"},
    {0, 0, 0, 0, 42, 0, 0, "fehler"},
};

void clearCatalogue() {
    for (ElementKind& k : elementKinds) k = ElementKind{};
    lastRegularKind = 0;
}

void fillCatalogue(void (*onKindRead)(int kind)) {
    lastRegularKind = builtInLastRegularKind;
    // Two is added because the rows count from 0 and one more row, the error kind 42, follows the
    // last regular kind.
    for (int k = 0; k < lastRegularKind + 2; ++k) {
        const BuiltInKind& r = builtInKindTable[k];
        ElementKind& e = elementKinds[k];
        e.exitsUp = r.exitsUp;
        e.exitsDown = r.exitsDown;
        e.exitsLeft = r.exitsLeft;
        e.exitsRight = r.exitsRight;
        e.successor = r.successor;
        e.frameMode = r.frameMode;
        e.tileFlags = r.tileFlags;
        e.name = r.name;
        if (onKindRead) onKindRead(k);
    }
}

void fillEditorPalette() {
    for (auto& row : editorPalette) row[0] = row[1] = row[2] = 0;
    // Column 1 offers kinds 0 to 5 in rows 1 to 6 and stays 0 below them; column 2 offers kinds 11
    // to 41 in rows 1 to 31.
    for (int r = 1; r <= 6; ++r) editorPalette[r][1] = static_cast<uint16_t>(r - 1);
    for (int r = 1; r <= 31; ++r) editorPalette[r][2] = static_cast<uint16_t>(r + 10);
}

// The mask can hold several directions at once. Kind 11 answers up with 4, so the beam turns left;
// kind 15 answers up with 5, so it goes on up and also left. A direction that is not exactly one
// known bit gives 0, no exit.
uint8_t exitsFor(const ElementKind& k, uint8_t direction) {
    switch (direction) {
        case up: return k.exitsUp;
        case down: return k.exitsDown;
        case left: return k.exitsLeft;
        case right: return k.exitsRight;
        default: return 0;
    }
}
