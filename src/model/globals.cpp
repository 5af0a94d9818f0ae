/*
 * Defines the shared game state with its starting values: three lives, the game mode, no sound
 * loaded and no input source assigned.
 */
#include "model/globals.h"

std::string difficulty = "leicht";
int8_t lives = 3;
uint16_t score = 0;
int16_t timeLeft = 0;
uint8_t cannonCount = 0;
uint16_t runMode = runGame;
uint8_t debugMode = 0;

uint8_t soundReady = 0;
FMUSIC_MODULE* musicSong = nullptr;
FSOUND_SAMPLE* laserSample = nullptr;
FSOUND_SAMPLE* turnSample = nullptr;
FSOUND_SAMPLE* breakSample = nullptr;

uint8_t inputOwner[5] = {};

std::string graphicsDir = "grafik/bmp/";
std::string bitmapExt = ".bmp";
