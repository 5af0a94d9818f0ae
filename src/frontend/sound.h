// The game's sound: the music module and three effects.
#pragma once

#include <cstdint>

// The result of the last play, stop or free call; kept for the debugger's eye.
extern uint8_t soundResult;

// Starts the sound library and loads the music and the effects; leaves
// soundReady at 0 when no audio device can be opened.
void startSound();
// The first thing the shutdown does: stops and frees the music and the
// effects, closes the library (also when it never started), releases the
// title picture.
void shutdownSound();
// The music of a game started from the menu.
void startMusic();
void stopMusic();

// The player's volumes, 0 (off) .. 10 (full): they act at once, also on the
// music that plays, and hold for everything loaded later.
void setMusicVolume(int level);
void setEffectsVolume(int level);
// The library volume for a level 0..10 of a library scale 0..full: the
// square of the level, so that each step sounds about as large as the last.
int volumeOnScale(int level, int full);
