// The beam view ("b"): the beams as they run when the level starts, worked
// out by the game's own setup without a screen and drawn with the game's own
// beam lines over the editor's board, kept up to date while the designer
// paints.
#pragma once

// Switches the view on or off.
void toggleBeamView();
bool beamViewShown();
// The view off, without drawing: the editor starts without it.
void hideBeamView();
// Each pass of the editing loop: when the level changed since its beams
// were worked out, works them out again and draws every cell whose picture
// changed.
void keepBeamViewUpToDate();
// The playfield was drawn anew without beams: all its lines are drawn again
// with the next update.
void beamViewDrawnOver();
// Draws the view's lines over cell (x, y) after its tile was drawn.
void drawBeamViewLines(int x, int y);
