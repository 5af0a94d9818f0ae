// The element catalogue: every kind of piece that can stand on a cell, how
// beams pass it, whether a figure may walk on it, what it turns into, and its
// pictures. Filled once at start-up from the built-in table, read-only after.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
struct Image;
}

// Direction bits, shared by beams, exit masks and movement.
enum Direction : uint8_t { up = 1, down = 2, left = 4, right = 8 };

// tileFlags bits.
enum TileFlag : uint8_t { walkable = 1, horizontalBeamShown = 2, verticalBeamShown = 4 };

struct ElementKind {
    std::string name;
    uint8_t successor = 0;
    uint8_t frameMode = 0;
    uint8_t exitsLeft = 0;
    uint8_t exitsRight = 0;
    uint8_t exitsUp = 0;
    uint8_t exitsDown = 0;
    uint8_t tileFlags = 0;
    platform::Image* frames[5] = {};
    platform::Image* smallImage = nullptr;
};

constexpr int kindSlots = 128;
constexpr int builtInKinds = 43;   // kinds 0..42

extern ElementKind elementKinds[kindSlots];
extern uint8_t lastRegularKind;

// The editor's choice of kinds, rows 1..31 by columns 1..2 (index 0 unused).
extern uint16_t editorPalette[32][3];

// The built-in table as the program carries it: lastRegularKind first, then
// per kind its seven attributes and its name.
struct BuiltInKind {
    uint8_t exitsUp, exitsDown, exitsLeft, exitsRight, successor, frameMode, tileFlags;
    const char* name;
};
extern const uint8_t builtInLastRegularKind;
extern const BuiltInKind builtInKindTable[builtInKinds];

// Zeroes all 128 slots (names emptied, pictures forgotten, not released).
void clearCatalogue();
// Reads the built-in table into elementKinds and lastRegularKind. For each
// kind, after its record is stored, `onKindRead` (when given) is called with
// the kind number: start-up prints the debug line and loads its pictures there.
void fillCatalogue(void (*onKindRead)(int kind) = nullptr);
void fillEditorPalette();

// Beam exits of a kind for a beam travelling in direction d (one bit).
uint8_t exitsFor(const ElementKind& kind, uint8_t direction);

// Well-known kinds.
namespace kind {
constexpr uint8_t empty = 0, laserUp = 1, laserDown = 2, laserLeft = 3, laserRight = 4;
constexpr uint8_t player1Start = 5, breakingStone = 6, litDiamond = 7;
constexpr uint8_t pushStone = 27, pushStoneVertical = 28, pushStoneHorizontal = 29, fixedStone = 30;
constexpr uint8_t transparentBlock = 33, breakableStone = 34, passage = 35, hole = 36, darkDiamond = 37;
constexpr uint8_t impulseUp = 38, impulseDown = 39, impulseLeft = 40, impulseRight = 41, error = 42;
}  // namespace kind
