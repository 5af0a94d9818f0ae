#include "editor/level_check.h"

#include "editor/level_probe.h"

#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"

namespace {

// The level setup takes a cell as a start or a cannon only when it holds
// the bare kind, without an automatic speed; the check counts the same way.
int cellsHolding(uint16_t low, uint16_t high) {
    int count = 0;
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstPlayRow; y <= lastPlayRow; ++y)
            if (board[x][y] >= low && board[x][y] <= high) ++count;
    return count;
}

}  // namespace

std::vector<std::string> levelFaults() {
    std::vector<std::string> faults;
    const int starts = cellsHolding(kind::player1Start, kind::player1Start);
    if (starts == 0) faults.push_back("Spieler 1 fehlt");
    if (starts > 1) faults.push_back(std::to_string(starts) + "x Spieler 1");
    if (cellsHolding(kind::laserUp, kind::laserRight) == 0) faults.push_back("Keine Kanone");
    if (timeLeft <= 0) faults.push_back("Keine Zeit");
    // Lost in the first frame: the game's own setup shows where its beams run.
    StartBeams beams;
    if (starts == 1 && startBeams(beams) && beams.playerInBeam) faults.push_back("Start im Strahl");
    return faults;
}
