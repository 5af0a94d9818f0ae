// The player's own keys during a level, beyond walking: pause (P, outside
// debug mode), restart (R) and undo (Backspace). Each acts once per press:
// a key must go down during the level to count, so a key still held from the
// screen before does nothing until it has been let go.
#pragma once

// Forgets earlier presses; keys held now count only once pressed again.
void resetPlayKeys();

// True once for each new press of the key, read once per frame.
bool pausePressed();
bool restartPressed();
bool undoPressed();

// The pause: "Pause - Taste druecken" until a fresh key press, then the
// frame's clock reading starts anew, so the pause is no frame work. Returns
// true when the window's close button ended it.
bool pauseUntilKeyPress(double& frameStart);
