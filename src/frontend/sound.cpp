/*
 * Wraps the FMOD calls for one song and three effects. startSound sets soundReady, and the music
 * calls do nothing while it is 0, so a game without an audio device runs on silently. The music
 * level is remembered apart from the library, which lets it be set before the song exists.
 */
#include "frontend/sound.h"

#include "frontend/sprites.h"
#include "model/globals.h"
#include "platform/fmod.h"
#include "platform/platform.h"

uint8_t soundResult = 0;

namespace {
int musicLevel = 10;
constexpr int mixRate = 48000;
constexpr int softwareChannels = 32;
constexpr unsigned effectMode = FSOUND_LOOP_OFF | FSOUND_NORMAL;   // 0x131: each effect plays once
}  // namespace

void startSound() {
    soundReady = FSOUND_Init(mixRate, softwareChannels, 0);
    if (!soundReady) return;   // the game runs silently
    musicSong = FMUSIC_LoadSong("sound/glanz.it");
    laserSample = FSOUND_Sample_Load(1, "sound/laser.mp3", effectMode, 0, 0);
    turnSample = FSOUND_Sample_Load(2, "sound/dreh.mp3", effectMode, 0, 0);
    breakSample = FSOUND_Sample_Load(3, "sound/bruch.mp3", effectMode, 0, 0);
    // Applies a level chosen before the song was loaded. Level 10 is the song's full volume and
    // needs no call.
    if (musicLevel != 10) setMusicVolume(musicLevel);
}

int volumeOnScale(int level, int full) {
    const int l = level < 0 ? 0 : (level > 10 ? 10 : level);
    // Adding 50 rounds to the nearest whole number: level 5 of 256 gives 6450 / 100 = 64, level 10
    // gives 256.
    return (full * l * l + 50) / 100;
}

void setMusicVolume(int level) {
    musicLevel = level;
    if (soundReady) FMUSIC_SetMasterVolume(musicSong, volumeOnScale(level, 256));
}

void setEffectsVolume(int level) { FSOUND_SetSFXMasterVolume(volumeOnScale(level, 255)); }

void shutdownSound() {
    if (soundReady) {
        if (FMUSIC_IsPlaying(musicSong)) soundResult = FMUSIC_StopSong(musicSong);
        soundResult = FMUSIC_FreeSong(musicSong);
        FSOUND_Sample_Free(laserSample);
        FSOUND_Sample_Free(turnSample);
        FSOUND_Sample_Free(breakSample);
    }
    FSOUND_Close();
    // Nothing may reach the released handles any more.
    soundReady = 0;
    musicSong = nullptr;
    laserSample = turnSample = breakSample = nullptr;
    platform::freeImage(menuImage);
    menuImage = nullptr;
}

void startMusic() {
    if (soundReady) soundResult = FMUSIC_PlaySong(musicSong);
}

void stopMusic() {
    if (soundReady) soundResult = FMUSIC_StopSong(musicSong);
}
