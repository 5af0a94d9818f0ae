#include "play/setup.h"

#include "mechanics/beams.h"
#include "mechanics/level_changes.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/difficulty.h"
#include "model/globals.h"
#include "storage/levelset.h"

namespace {

constexpr int maxCannons = 100;
constexpr uint16_t setupJobLimit = 600;

struct CannonList {
    CannonPosition cells[maxCannons];
    int count = 0;
};

void noteCannon(CannonList& cannons, int x, int y) {
    if (cannons.count >= maxCannons) return;   // the 101st cannon neither counts nor fires
    cannons.cells[cannons.count++] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    cannonCount = static_cast<uint8_t>(cannons.count);
}

void appendAutomaticJob(int x, int y, uint16_t value) {
    if (jobCount >= setupJobLimit) return;
    jobCount = static_cast<uint16_t>(jobCount + 1);
    jobs[jobCount] = makeJob(x, y, value / 256);
}

// An impulse stone takes two slots: its own job and, right above it, the slot
// in which it launches pieces.
void appendImpulseStone(int x, int y, uint16_t value) {
    if (jobCount >= setupJobLimit) return;
    jobCount = static_cast<uint16_t>(jobCount + 2);
    Job& stone = jobs[jobCount - 1];
    stone = makeJob(x, y, 5);
    stone.role = impulse;
    if (value == kind::impulseUp) stone.dy = -1;
    if (value == kind::impulseDown) stone.dy = 1;
    if (value == kind::impulseLeft) stone.dx = -1;
    if (value == kind::impulseRight) stone.dx = 1;
    jobs[jobCount].role = slide;
}

// Turns one stored cell into the running game: the value is read afresh
// before each test, since the start cell is emptied on the way.
void setUpCell(CannonList& cannons, int x, int y) {
    if (board[x][y] >= kind::laserUp && board[x][y] <= kind::laserRight) noteCannon(cannons, x, y);
    if (board[x][y] == kind::player1Start) {
        players[1].x = static_cast<uint8_t>(x);
        players[1].y = static_cast<uint8_t>(y);
        board[x][y] = 0;
    }
    if (board[x][y] > 255) appendAutomaticJob(x, y, board[x][y]);
    if (board[x][y] >= kind::impulseUp && board[x][y] <= kind::impulseRight) appendImpulseStone(x, y, board[x][y]);
    noteCell(x, y);
    if (board[x][y] >= firstMarkedValue) noteAutomaticAtStart(x, y);
    board[x][y] = kindOf(board[x][y]);
}

// Player 1 starts standing, facing up.
void placePlayer1() { players[1].sprite = players[1].sprites[1][0]; }

}  // namespace

void setupLevel(const std::string& setName, uint16_t levelNumber) {
    clearBoardState();
    noteNewLevel();
    if (!setName.empty()) loadLevel(setName, levelNumber);
    jobCount = 0;
    cannonCount = 0;
    runMode = static_cast<uint16_t>(runMode + 10);
    CannonList cannons;
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = 1; y <= 24; ++y) setUpCell(cannons, x, y);
    runMode = static_cast<uint16_t>(runMode - 10);
    placePlayer1();
    startCannonBeams(cannons.cells, cannons.count);
    // The stored time is the limit for "schwer"; easier settings get more.
    timeLeft = scaledTimeLimit(timeLeft, difficulty);
    noteScore();
    noteClock(timeLeft, false);
    players[1].step = 0;
    players[2].step = 0;
}
