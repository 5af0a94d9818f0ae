// The game's shared state beyond the board: difficulty, lives and score, the
// level clock, the run mode and the debug flag, and the sound handles.
#pragma once

#include <cstdint>
#include <string>

// " frei ", "leicht", "mittel" or "schwer" (always six characters).
extern std::string difficulty;
extern int8_t lives;
extern uint16_t score;
extern int16_t timeLeft;
extern uint8_t cannonCount;

// 0 game, 1 editor, 2 help pages, 10 test game; raised by 10 during a setup.
enum RunModeValue : uint16_t { runGame = 0, runEditor = 1, runHelp = 2, runTestGame = 10 };
extern uint16_t runMode;

// Nonzero means debug mode (255 after "-d" or an editor option).
extern uint8_t debugMode;

// Sound (filled by the front end's sound start; null when silent).
struct FSOUND_SAMPLE;
struct FMUSIC_MODULE;
extern uint8_t soundReady;
extern FMUSIC_MODULE* musicSong;
extern FSOUND_SAMPLE* laserSample;
extern FSOUND_SAMPLE* turnSample;
extern FSOUND_SAMPLE* breakSample;

// Input sources and the player each one steers (0 = none).
enum InputSource : uint8_t { arrowKeys = 0, digitKeys = 1, letterKeys = 2, joystick1 = 3, joystick2 = 4 };
extern uint8_t inputOwner[5];

// Fixed paths.
extern std::string graphicsDir;   // "grafik/bmp/"
extern std::string bitmapExt;     // ".bmp"
