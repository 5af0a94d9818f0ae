#include "mechanics/hits.h"

#include "mechanics/level_changes.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/difficulty.h"
#include "model/globals.h"

namespace {

bool isFreeSlot(const Job& j) { return j.x == 0 && j.piece == 0 && j.role != slide && j.dx == 0 && j.dy == 0; }

// A cannon or a breakable stone is hit: it breaks, and a wreck job removes it
// five frames later. Each hit counts, also on a cannon already hit.
void breakCell(int x, int y, uint16_t value) {
    noteSound(LevelSound::breaking);
    const int slot = appendedJobSlot();
    if (value == kind::breakableStone) {
        score = static_cast<uint16_t>(score + breakableStonePoints);
        board[x][y] = kind::breakingStone;
        noteCell(x, y);
    } else {
        const DifficultyRules& rules = difficultyRules(difficulty);
        score = static_cast<uint16_t>(score + rules.cannonPoints);
        timeLeft = static_cast<int16_t>(timeLeft + rules.cannonTime);
    }
    if (slot > 0) {
        jobs[slot] = makeJob(x, y, 0);
        jobs[slot].role = wreck;
    }
    noteScore();
}

void lightDiamond(int x, int y) {
    board[x][y] = kind::litDiamond;
    noteCell(x, y);
    // The help pages show the diamond lighting up without paying for it.
    if (runMode == runHelp) return;
    score = static_cast<uint16_t>(score + difficultyRules(difficulty).diamondPoints);
    noteScore();
}

}  // namespace

// See docs/decisions.md, "A wreck in a full job table".
int appendedJobSlot() {
    if (jobCount < jobSlots - 1) {
        jobCount = static_cast<uint16_t>(jobCount + 1);
        return jobCount;
    }
    // A full table: slots 0 and 1 belong to the players and slide slots to
    // their impulse stones, every other emptied slot is free for the taking.
    for (int i = 2; i < jobSlots; ++i)
        if (isFreeSlot(jobs[i])) return i;
    return 0;
}

void beamEntersCell(int x, int y) {
    // The whole value counts: a piece marked as moving is never hit.
    const uint16_t value = board[x][y];
    if ((value >= kind::laserUp && value <= kind::laserRight) || value == kind::breakableStone)
        breakCell(x, y, value);
    else if (value == kind::darkDiamond)
        lightDiamond(x, y);
}
