// Small levels for the mechanics tests: a board painted from a character
// picture, set up through the real level setup, and stepped frame by frame
// the way the frame loop steps the jobs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "model/board.h"
#include "model/catalogue.h"

// Row i of a picture is board row 5 + i, character j is column 1 + j; missing
// cells are empty. Legend:
//   .  empty                 #  fixed stone         P  player 1's start
//   U D L R  cannons firing up, down, left, right
//   \ /  pushable mirrors ("_lo", "_ro")           q p  turnable mirrors (13, 14)
//   h H  pushable half mirrors (15, 16)            j J  turnable half mirrors (17, 18)
//   1 2 3 4  pushable triangles, tip up, right, down, left (19..22)
//   5 6 7 8  turnable triangles, tip up, right, down, left (23..26)
//   S | -  pushable stones: plain, vertical hole, horizontal hole (27..29)
//   : =  fixed stones with a vertical or horizontal hole (31, 32)
//   +  transparent block     ~  passage             O  hole
//   B  breakable stone       o  dark diamond        *  lit diamond
//   ^ v [ ]  impulse stones pointing up, down, left, right (38..41)
//   X  the error tile (42)
uint16_t kindForSymbol(char symbol);

class MechanicsTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Paints the playfield from a picture and walls it in, as a loaded level.
    void paint(const std::vector<std::string>& picture);
    // Gives a painted cell an automatic job of `speed` units of 12 frames.
    void setSpeed(int x, int y, uint8_t speed);
    // Stores the painted board as a level and sets it up for play, through
    // the level files and the level setup, and shows its first picture.
    void startLevel(int16_t time = 100);

    // One frame of the job loop: jobCount is read once, then every job from 0
    // up to it is stepped in order; then the level screen shows the frame.
    void frame();
    void frames(int count);
    // A player's push of the piece at (x, y) one cell on, or a turn of it, in
    // player 1's slot, as the player control writes them.
    void push(int x, int y, int dx, int dy);
    void turn(int x, int y);

    bool beam(int x, int y, uint8_t direction) const { return (beamGrid[x][y] & direction) != 0; }
    uint32_t pixel(int px, int py) const;
    // True when the tile of (x, y) shows the vertical / horizontal beam line.
    bool showsVerticalBeam(int x, int y) const;
    bool showsHorizontalBeam(int x, int y) const;
    // The cells whose tiles differ from the board drawn afresh (every cell's
    // picture, then the lines of its beams), as "(x,y)" texts.
    std::string cellsDrawnDifferently() const;
    // The colour each kind's test picture is filled with.
    static uint32_t tileColour(int kind);
};

// The beams that the cannons on the board send, worked out from scratch by
// following every beam through the exit masks (cannons past the hundredth,
// in column order, do not fire).
std::vector<uint16_t> beamsFromScratch();
std::vector<uint16_t> currentBeams();
