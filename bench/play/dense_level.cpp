#include "dense_level.h"

#include <cstdint>

#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "storage/levelset.h"

namespace {

// A small fixed-seed generator, so that every run measures the same level.
struct Lcg {
    uint32_t state = 12345;
    uint32_t next(uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    }
};

uint16_t automatic(uint16_t kindNumber, uint32_t speed) { return static_cast<uint16_t>(speed * 256 + kindNumber); }

void fillDenseField() {
    Lcg random;
    for (int x = 1; x <= lastPlayColumn; ++x) {
        for (int y = firstPlayRow; y <= lastPlayRow; ++y) {
            const uint32_t roll = random.next(100);
            const uint32_t speed = 1 + random.next(3);
            uint16_t value = 0;
            if (roll < 40) value = automatic(static_cast<uint16_t>(17 + random.next(2)), speed);      // half mirrors
            else if (roll < 65) value = automatic(static_cast<uint16_t>(13 + random.next(2)), speed); // mirrors
            else if (roll < 75) value = automatic(static_cast<uint16_t>(23 + random.next(4)), speed); // triangles
            else if (roll < 97) value = automatic(0, speed);                                          // holes
            board[x][y] = value;
        }
    }
    // Sixteen cannons down both edges, firing into the field; they soon fall
    // to each other's beams.
    for (int i = 0; i < 8; ++i) {
        board[1][7 + 2 * i] = kind::laserRight;
        board[32][6 + 2 * i] = kind::laserLeft;
    }
    // A cannon walled in at the top left corner, firing into the border: no
    // beam reaches it, so the level is never won.
    board[1][5] = kind::laserUp;
    board[2][5] = kind::fixedStone;
    board[1][6] = kind::fixedStone;
    // Player 1 walled in at the bottom right corner, out of every beam.
    board[32][24] = kind::player1Start;
    board[31][24] = kind::fixedStone;
    board[32][23] = kind::fixedStone;
}

void fillCalmField() {
    board[3][10] = kind::laserRight;
    board[8][12] = kind::player1Start;
}

void storeAs(const std::string& setName, uint16_t number, void (*fill)()) {
    clearBoardState();
    fill();
    timeLeft = 999;
    storeLevel(setName, number);
}

}  // namespace

void writeBenchLevels(const std::string& setName) {
    levelCount = 0;
    writeSetHeader(setName, 1, "Messlevel", "play", 0);
    storeAs(setName, 1, fillDenseField);
    storeAs(setName, 2, fillCalmField);
    clearBoardState();
}
