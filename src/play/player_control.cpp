#include "play/player_control.h"

#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"

uint8_t turnLatch[3] = {};

namespace {

struct Step {
    int dx;
    int dy;
};

Step stepOf(uint8_t direction) {
    switch (direction) {
        case up: return {0, -1};
        case down: return {0, 1};
        case left: return {-1, 0};
        case right: return {1, 0};
        default: return {0, 0};
    }
}

bool insideBoard(int x, int y) { return x >= 0 && x < boardColumns && y >= 0 && y < boardRows; }

// The keys of each keyboard source, indexed up, down, left, right; the digit
// block also walks down with digit 5.
bool keyboardReports(const FrameInput& in, InputSource source, uint8_t direction) {
    switch (source) {
        case arrowKeys:
            if (direction == up) return in.held(keyUp);
            if (direction == down) return in.held(keyDown);
            if (direction == left) return in.held(keyLeft);
            return in.held(keyRight);
        case digitKeys:
            if (direction == up) return in.held(keyDigit8);
            if (direction == down) return in.held(keyDigit2) || in.held(keyDigit5);
            if (direction == left) return in.held(keyDigit4);
            return in.held(keyDigit6);
        case letterKeys:
            if (direction == up) return in.held(keyW);
            if (direction == down) return in.held(keyS);
            if (direction == left) return in.held(keyA);
            return in.held(keyD);
        default: return false;
    }
}

bool sourceReports(const FrameInput& in, InputSource source, uint8_t direction) {
    if (source == joystick1) return (in.joysticks[0] & direction) != 0;
    if (source == joystick2) return (in.joysticks[1] & direction) != 0;
    return keyboardReports(in, source, direction);
}

int facingOf(const Player& p) {
    if (p.dy == -1) return 1;
    if (p.dy == 1) return 2;
    if (p.dx == -1) return 3;
    return 4;
}

// One frame of a walk in progress: the figure moves on two pixels with the
// next picture of its walk, and reaches the next cell after the tenth frame.
void walkOn(Player& p) {
    if (p.x != 0 || p.y != 0) p.sprite = p.sprites[facingOf(p)][walkFrame(p.step)];
    p.step += 1;
    if (p.step > 10) {
        p.x = static_cast<uint8_t>(p.x + p.dx);
        p.y = static_cast<uint8_t>(p.y + p.dy);
        p.step = 0;
        p.dx = 0;
        p.dy = 0;
    }
}

}  // namespace

bool directionPressed(int player, uint8_t direction, const FrameInput& in) {
    for (int source = arrowKeys; source <= joystick2; ++source)
        if (inputOwner[source] == player && sourceReports(in, static_cast<InputSource>(source), direction))
            return true;
    return false;
}

int walkFrame(int step) {
    static constexpr int frames[11] = {0, 1, 2, 2, 1, 0, 3, 4, 4, 3, 0};
    return step >= 1 && step <= 10 ? frames[step] : 0;
}

void updatePlayer(int player, const FrameInput& in) {
    uint8_t& latch = turnLatch[player];
    const bool latchIsDirection = latch == up || latch == down || latch == left || latch == right;
    if (latchIsDirection && directionPressed(player, latch, in)) return;
    latch = 0;

    Player& p = players[player];
    if (p.step != 0) {
        walkOn(p);
        return;
    }
    for (uint8_t direction : {up, down, left, right}) {
        if (directionPressed(player, direction, in)) {
            playerMove(player, direction);
            return;
        }
    }
}

void playerMove(int player, uint8_t direction) {
    Player& p = players[player];
    // A player without a figure has no cell to act from. This also keeps the
    // unplaced second player out of job slot 1, which the level's own jobs use.
    if (p.x == 0 && p.y == 0) return;
    const Step s = stepOf(direction);
    const int aheadX = p.x + s.dx, aheadY = p.y + s.dy;
    // Beyond the board's edge nothing can be entered (an emptied board has no
    // border of fixed stones).
    if (!insideBoard(aheadX, aheadY)) return;
    const uint8_t ahead = lowByte(board[aheadX][aheadY]);
    if (ahead > 127) return;   // a piece is moving into or out of that cell

    const ElementKind& k = elementKinds[ahead];
    const bool walkOnto = (k.tileFlags & walkable) != 0;
    bool push = false;
    if (!walkOnto && k.successor == 0) {
        const int beyondX = aheadX + s.dx, beyondY = aheadY + s.dy;
        push = insideBoard(beyondX, beyondY) &&
               (board[beyondX][beyondY] == kind::empty || board[beyondX][beyondY] == kind::hole);
    }

    Job& slot = jobs[player - 1];
    if (walkOnto || push) {
        p.step = 1;
        p.dx = static_cast<int8_t>(s.dx);
        p.dy = static_cast<int8_t>(s.dy);
        if (push) {
            slot = makeJob(aheadX, aheadY, 0);
            slot.dx = static_cast<int8_t>(s.dx);
            slot.dy = static_cast<int8_t>(s.dy);
        }
        return;
    }
    if (k.successor != 0 && k.successor != ahead) {
        slot = makeJob(aheadX, aheadY, 0);
        turnLatch[player] = direction;
    }
}
