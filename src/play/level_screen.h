// The screen of a running level. The rules only change the state and note
// what changed (mechanics/level_changes.h); once a frame, after the rules, the
// level screen draws each noted cell once from the state, then the gliding
// pieces and the figures over the board, then the head-up lines that changed,
// and starts the frame's sounds. The picture after every frame is the same as
// drawing the whole state afresh (drawLevelPicture).
//
// What a cell shows: its piece, or the animation frame of the job working on
// it (a turn, an opening hole, a pulsing impulse stone, a breaking stone),
// with the beam lines its kind shows; a cell that a piece is gliding out of
// shows the bare floor. Gliding pieces and the figures are laid over the
// board by exclusive-or, where the jobs and the players have them.
#pragma once

// The level's first picture, after its setup: every cell, the automatic ones
// marked, the figure, the spare lives and the head-up lines.
void showLevelStart();
// The frame's picture and sounds, after the rules have run the frame.
void showLevelFrame();
// Draws every cell, the gliding pieces and the figures afresh from the state
// (after a view that drew over the board, or a state put back). The marks of
// automatic cells that the first picture drew and no redraw has covered yet
// are kept.
void drawLevelPicture();
// The whole level on a cleared screen, as its state stands (after a state
// was put back): the board afresh, the spare lives, the score and the clock.
// The frames that follow go on from this picture.
void redrawWholeLevel();
// For the help pages' demonstrations, which run beams without jobs or
// figures: draws the noted cells as the board and the beams have them, and
// starts the noted sounds.
void showNotedCells();

// What the last frame drew: the tiles (each a cell drawn once), the cells
// noted by the rules, and the pictures laid over the board.
struct ScreenWork {
    int tileDraws = 0;
    int cellsNoted = 0;
    int overlays = 0;
};
const ScreenWork& lastScreenWork();
