// What the main menu and the settings page share: the keys they read, their
// pace, their centred lines and the two turning arrows beside the chosen
// entry.
#pragma once

#include <cstdint>
#include <string>

// Held keys, but only those pressed since the screen appeared: a key still
// held from a game or another page does nothing until let go. See
// docs/decisions.md, "A key held from one screen never acts on the next".
bool menuKeyHeld(int scanCode);
bool menuKeysHeld(int a, int b, int c);

// Waits by sleeping 1 ms at a time until the clock has passed `seconds`.
void waitSeconds(double seconds);

// An 8 x 8 line centred on the screen, its top at pixel row y.
void drawCentred(int y, const std::string& text);

// The arrows at columns 12 and 21 of board row `row`, in animation frame
// `frame`; erasing puts the frame's stones back.
void drawMenuArrows(int row, uint8_t frame);
void eraseMenuArrows(int row);
// Turns the arrows' frame on every tenth of a second; true when it turned
// (the arrows are then to be drawn anew).
bool turnMenuArrows(uint8_t& frame, double& timer);
