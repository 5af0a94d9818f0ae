#include "mechanics/beams.h"

#include "mechanics/hits.h"
#include "mechanics/level_changes.h"
#include "model/board.h"
#include "model/catalogue.h"

namespace {

constexpr uint8_t directionOrder[4] = {up, down, left, right};

struct Arrival {
    int8_t x;
    int8_t y;
    uint8_t direction;
};

// Beams that still have to enter their next cell. Every arrival that sets a
// new direction bit hands on at most four more, and each of the 32 x 24 x 4
// cell directions is set at most once per trace, so this bounds the list.
constexpr int maxArrivals = lastPlayColumn * 24 * 4 * 4 + 8;
Arrival arrivals[maxArrivals];

const ElementKind& kindAt(int x, int y) { return elementKinds[kindOf(board[x][y])]; }

int stepX(uint8_t direction) { return direction == left ? -1 : direction == right ? 1 : 0; }
int stepY(uint8_t direction) { return direction == up ? -1 : direction == down ? 1 : 0; }

// A beam travelling `direction` enters (x, y): it hits what stands there, and
// unless the cell swallows it or has carried such a beam on before, it is
// marked there (and the cell noted for the screen). Returns the directions in
// which it leaves the cell.
uint8_t enterCell(int x, int y, uint8_t direction) {
    if (!insideBeamArea(x, y)) return 0;
    beamEntersCell(x, y);
    // The kind after the hit: a broken stone and a lit diamond swallow beams.
    const ElementKind& k = kindAt(x, y);
    const uint8_t exits = exitsFor(k, direction);
    if (exits == 0) return 0;
    uint16_t& bits = beamGrid[x][y];
    if (bits & direction) return 0;   // traced before: everything beyond is in place
    bits = static_cast<uint16_t>(bits | direction);
    noteCell(x, y);
    return exits;
}

// Carries one beam on, depth first. The beams leaving a cell are followed in
// the order up, down, left, right, each to its end before the next one; they
// are put on the list in the reverse order so that the last one put on, `up`,
// is taken first. This makes the order in which cells are hit and marked the
// same as following each beam to its end by recursion, without the depth.
void carryBeam(int x, int y, uint8_t direction) {
    int pending = 0;
    arrivals[pending++] = {static_cast<int8_t>(x), static_cast<int8_t>(y), direction};
    while (pending > 0) {
        const Arrival a = arrivals[--pending];
        const uint8_t exits = enterCell(a.x, a.y, a.direction);
        for (int i = 3; i >= 0; --i) {
            const uint8_t d = directionOrder[i];
            if (exits & d)
                arrivals[pending++] = {static_cast<int8_t>(a.x + stepX(d)), static_cast<int8_t>(a.y + stepY(d)), d};
        }
    }
}

// Pulls into (x, y) every beam that its neighbours send into it.
void pullIn(int x, int y) {
    if (!insideBeamArea(x, y)) return;
    if (beamExits(x, y + 1, up)) carryBeam(x, y, up);
    if (beamExits(x, y - 1, down)) carryBeam(x, y, down);
    if (beamExits(x + 1, y, left)) carryBeam(x, y, left);
    if (beamExits(x - 1, y, right)) carryBeam(x, y, right);
}

}  // namespace

bool countedCannon[boardColumns][boardRows];

bool insideBeamArea(int x, int y) { return x >= 1 && x <= lastPlayColumn && y >= 1 && y <= 24; }

uint8_t beamExits(int x, int y, uint8_t mask) {
    const uint16_t bits = beamsAt(x, y);
    if (bits == 0) return 0;
    const ElementKind& k = kindAt(x, y);
    unsigned exits = 0;
    if (bits & up) exits |= k.exitsUp;
    if (bits & down) exits |= k.exitsDown;
    if (bits & left) exits |= k.exitsLeft;
    if (bits & right) exits |= k.exitsRight;
    return static_cast<uint8_t>(exits & mask);
}

void traceBeam(int x, int y, uint8_t direction) {
    if (direction == 0)
        pullIn(x, y);
    else
        carryBeam(x, y, direction);
}

void startCannonBeams(const CannonPosition* cannons, int count) {
    for (auto& column : countedCannon)
        for (bool& counted : column) counted = false;
    for (int i = 0; i < count; ++i) {
        const int x = cannons[i].x, y = cannons[i].y;
        countedCannon[x][y] = true;
        const uint8_t k = lowByte(board[x][y]);
        if (k >= kind::laserUp && k <= kind::laserRight) {
            // The beam is traced before the cannon's own bit is set, so a beam
            // that comes back into its own cannon hits it like any other.
            const uint8_t d = static_cast<uint8_t>(1u << (k - 1));
            traceBeam(x + stepX(d), y + stepY(d), d);
            beamGrid[x][y] = static_cast<uint16_t>(beamGrid[x][y] | d);
        }
        board[x][y] = k;
    }
}

bool cannonFires(int x, int y) {
    if (x < 0 || x >= boardColumns || y < 0 || y >= boardRows) return false;
    const uint16_t value = board[x][y];
    return countedCannon[x][y] && value >= kind::laserUp && value <= kind::laserRight;
}

bool takeCountedCannon(int x, int y) {
    if (x < 0 || x >= boardColumns || y < 0 || y >= boardRows || !countedCannon[x][y]) return false;
    countedCannon[x][y] = false;
    return true;
}
