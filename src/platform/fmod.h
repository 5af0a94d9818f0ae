// Our own stand-in for the sound library's calls that the game makes, over
// SDL2_mixer (effects) and libopenmpt (the music module). Handles are opaque; a null handle is harmless in every call, and
// so is a handle that was freed already or released by FSOUND_Close.
//
// All calls come from the game's one thread; SDL_mixer mixes on its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FSOUND_SAMPLE;
struct FMUSIC_MODULE;

constexpr int FSOUND_FREE = -1;        // any free channel / any free sample slot
constexpr int FSOUND_UNMANAGED = -2;   // a sample outside the slot table

// Sample modes, with the library's own bit values: the game loads its effects
// with 0x131, that is FSOUND_LOOP_OFF together with FSOUND_NORMAL.
constexpr unsigned FSOUND_LOOP_OFF = 0x01, FSOUND_LOOP_NORMAL = 0x02, FSOUND_LOOP_BIDI = 0x04;
constexpr unsigned FSOUND_8BITS = 0x08, FSOUND_16BITS = 0x10, FSOUND_MONO = 0x20, FSOUND_STEREO = 0x40;
constexpr unsigned FSOUND_UNSIGNED = 0x80, FSOUND_SIGNED = 0x100;
constexpr unsigned FSOUND_NORMAL = FSOUND_16BITS | FSOUND_SIGNED | FSOUND_MONO;   // 0x130

// Starts audio at `mixRate` Hz with `maxChannels` channels; nonzero on success,
// zero when no audio device can be opened.
signed char FSOUND_Init(int mixRate, int maxChannels, unsigned flags);
// Closes audio; safe also when the start failed. Stops everything and
// releases every sample and module that is still loaded.
void FSOUND_Close();
// Loads an effect into `slot` (0..1023, FSOUND_FREE for any free slot,
// FSOUND_UNMANAGED for none); a sample already in the slot is freed first.
// Mode 0x131 plays once, no loop; FSOUND_LOOP_NORMAL or _BIDI loop forever.
// `offset` and `length` (bytes, 0 = whole file) load a part of the file.
// WAV, MP3 and the other formats SDL_mixer decodes. Null on failure or before
// FSOUND_Init.
FSOUND_SAMPLE* FSOUND_Sample_Load(int slot, const char* path, unsigned mode, int offset, int length);
void FSOUND_Sample_Free(FSOUND_SAMPLE* sample);
// Plays a sample on `channel` (FSOUND_FREE: any free channel); returns
// the channel used or -1. A sample asked for on any free channel while it
// started less than 10 ms ago is not doubled: the call returns the channel
// it sounds on.
int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample);
// A music module (Impulse Tracker, and the other tracker formats libopenmpt
// reads); null on failure or before FSOUND_Init.
FMUSIC_MODULE* FMUSIC_LoadSong(const char* path);
// Starts the module from its beginning; it plays on through its own jumps
// (a module that ends starts again) until stopped.
signed char FMUSIC_PlaySong(FMUSIC_MODULE* module);
signed char FMUSIC_StopSong(FMUSIC_MODULE* module);
signed char FMUSIC_IsPlaying(FMUSIC_MODULE* module);
// Stops the module if it plays, then releases it.
signed char FMUSIC_FreeSong(FMUSIC_MODULE* module);
// The master volume of the effects, 0 (silent) .. 255 (full, the start
// value). It holds for every effect, playing or not, and is kept across
// FSOUND_Init and FSOUND_Close.
void FSOUND_SetSFXMasterVolume(int volume);
int FSOUND_GetSFXMasterVolume();
// A module's volume, 0 (silent) .. 256 (full, the value it is loaded with);
// it acts at once, also while the module plays.
signed char FMUSIC_SetMasterVolume(FMUSIC_MODULE* module, int volume);
int FMUSIC_GetMasterVolume(FMUSIC_MODULE* module);   // 0 for null
// The playing module's position in milliseconds (0 when it is not playing).
int FMUSIC_GetTime(FMUSIC_MODULE* module);
// Renders the next `count` stereo frames of a module that is not playing, at
// the mix rate, as the mixer would hear them; returns the frames made. For
// tools and tests: the module goes on from there, and FMUSIC_PlaySong starts
// it from the beginning again.
int FMUSIC_Render(FMUSIC_MODULE* module, int16_t* frames, int count);

// Queries, for the debug views and the tests.
int FSOUND_GetOutputRate();          // the mix rate, 0 while closed
int FSOUND_GetMaxChannels();         // 0 while closed
int FSOUND_GetChannelsPlaying();     // effects sounding now
signed char FSOUND_IsPlaying(int channel);
int FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample);   // in frames at the mix rate; 0 for null

// A journal of the layer's calls with their outcome, such as
// "FSOUND_Sample_Load 1 sound/laser.mp3 ok" or "FMUSIC_StopSong sound/glanz.it",
// to check the order in which the game makes them. Off until switched on;
// switching it on empties it.
void soundJournalEnable(bool on);
const std::vector<std::string>& soundJournal();
