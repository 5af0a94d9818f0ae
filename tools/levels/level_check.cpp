/*
 * Simulates the beams of a level's cannons on a private copy of the board and reports what would
 * be wrong before the first move. Both public functions fill the copy with placeLevel and then run
 * startBeams, which sends a beam out of each cannon through the recursive trace. The marks and
 * counters left on the board are then turned into problem texts or into a drawing. trace alters
 * cells as it goes, so a board serves for one run only.
 */
#include "level_check.h"

#include <cstdint>

#include "model/catalogue.h"

namespace {

// The level as it stands after loading: border stones around the playfield,
// rows 1..3 empty; [x][y] in board coordinates.
struct StartBoard {
    uint16_t cell[34][26] = {};
    // Direction bits of the beams that passed each cell; trace also reads them to see where it has
    // been.
    uint8_t beams[34][26] = {};
    int cannonsHit = 0;
    int stonesHit = 0;
};

void placeLevel(const LevelSource& level, StartBoard& b) {
    for (int y = 4; y <= 25; ++y) b.cell[0][y] = b.cell[33][y] = kind::fixedStone;
    for (int x = 1; x <= 32; ++x) b.cell[x][4] = b.cell[x][25] = kind::fixedStone;
    // The mask drops the speed in the high byte: speed 3 on kind 12 is stored as 780, and 780 &
    // 127 gives 12.
    for (int c = 1; c <= gridColumns; ++c)
        for (int r = 1; r <= gridRows; ++r) b.cell[boardColumn(c)][boardRow(r)] = level.cells[c - 1][r - 1] & 127;
}

void step(int& x, int& y, uint8_t direction) {
    if (direction == up) --y;
    if (direction == down) ++y;
    if (direction == left) --x;
    if (direction == right) ++x;
}

// As the game carries a beam on: hits where it enters, marks and splits.
void trace(StartBoard& b, int x, int y, uint8_t direction) {
    if (x < 1 || x > 32 || y < 1 || y > 24) return;
    // A reference, so the exits below are those of the changed kind, and a later beam meets the
    // changed cell.
    uint16_t& v = b.cell[x][y];
    if (v >= kind::laserUp && v <= kind::laserRight) ++b.cannonsHit;
    if (v == kind::breakableStone) {
        ++b.stonesHit;
        v = kind::breakingStone;
    }
    if (v == kind::darkDiamond) v = kind::litDiamond;
    uint8_t exits = exitsFor(elementKinds[v], direction);
    // Each cell is followed at most once per direction, which ends the recursion when mirrors form
    // a loop. A cell without exits gets no mark.
    if (exits == 0 || (b.beams[x][y] & direction)) return;
    b.beams[x][y] |= direction;
    for (uint8_t out : {up, down, left, right}) {
        if (!(exits & out)) continue;
        int nx = x, ny = y;
        step(nx, ny, out);
        trace(b, nx, ny, out);
    }
}

void startBeams(StartBoard& b) {
    for (int x = 1; x <= 32; ++x)
        for (int y = 1; y <= 24; ++y) {
            uint16_t k = b.cell[x][y];
            if (k < kind::laserUp || k > kind::laserRight) continue;
            // Indexed by kind number, so the cannon kinds must be 1 to 4 in the order up, down,
            // left, right; slot 0 is filler.
            const uint8_t fires[] = {0, up, down, left, right};
            int nx = x, ny = y;
            step(nx, ny, fires[k]);
            trace(b, nx, ny, fires[k]);
            b.beams[x][y] |= fires[k];
        }
}

}  // namespace

std::vector<std::string> levelProblems(const LevelSource& level) {
    std::vector<std::string> problems;
    StartBoard b;
    placeLevel(level, b);
    int starts = 0, cannons = 0, startX = 0, startY = 0;
    for (int x = 1; x <= 32; ++x)
        for (int y = 5; y <= 24; ++y) {
            if (b.cell[x][y] == kind::player1Start) {
                ++starts;
                startX = x;
                startY = y;
            }
            if (b.cell[x][y] >= kind::laserUp && b.cell[x][y] <= kind::laserRight) ++cannons;
        }
    if (starts != 1) problems.push_back("a level needs exactly one start of player 1, this one has " + std::to_string(starts));
    if (cannons == 0) problems.push_back("a level needs a cannon to destroy");
    if (cannons > 100) problems.push_back("the game counts 100 cannons at most");
    startBeams(b);
    if (starts == 1 && b.beams[startX][startY])
        problems.push_back("the figure starts in a beam at column " + std::to_string(startX) + ", row " +
                           std::to_string(startY - 4));
    if (b.cannonsHit) problems.push_back("a cannon is hit before the player moves");
    if (b.stonesHit) problems.push_back("a breakable stone is hit before the player moves");
    return problems;
}

std::string beamPicture(const LevelSource& level) {
    StartBoard b;
    placeLevel(level, b);
    startBeams(b);
    std::string picture;
    for (int r = 1; r <= gridRows; ++r) {
        for (int c = 1; c <= gridColumns; ++c) {
            uint8_t beams = b.beams[boardColumn(c)][boardRow(r)];
            bool vertical = beams & (up | down), horizontal = beams & (left | right);
            // A grid cut short by a fault in its source has rows never read.
            const std::string& text = level.gridText[r - 1];
            char shown = static_cast<size_t>(c) <= text.size() ? text[c - 1] : ' ';
            uint16_t k = b.cell[boardColumn(c)][boardRow(r)];
            // Only empty cells are overdrawn: marks right and up together give '+', left and right
            // together still '-'.
            if (k == kind::empty && beams) shown = vertical && horizontal ? '+' : vertical ? '|' : '-';
            if (k == kind::player1Start && beams) shown = '!';
            picture += shown;
        }
        picture += '\n';
    }
    return picture;
}
