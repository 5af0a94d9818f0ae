// Our own stand-in for the sound library's calls that the game makes, over
// SDL2_mixer. Handles are opaque; a null handle is harmless in every call.
#pragma once

struct FSOUND_SAMPLE;
struct FMUSIC_MODULE;

constexpr int FSOUND_FREE = -1;
constexpr unsigned FSOUND_LOOP_OFF = 0x01, FSOUND_8BITS = 0x10, FSOUND_16BITS = 0x20, FSOUND_MONO = 0x100;
constexpr int FSOUND_UNMANAGED = -2;

// Starts audio at `mixRate` Hz with `maxChannels` channels; nonzero on success,
// zero when no audio device can be opened.
signed char FSOUND_Init(int mixRate, int maxChannels, unsigned flags);
// Closes audio; safe also when the start failed.
void FSOUND_Close();
// Loads an effect into `slot` (mode 0x131 plays once, no loop).
FSOUND_SAMPLE* FSOUND_Sample_Load(int slot, const char* path, unsigned mode, int offset, int length);
void FSOUND_Sample_Free(FSOUND_SAMPLE* sample);
// Plays a sample once on `channel` (FSOUND_FREE: any free channel); returns
// the channel used or -1.
int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample);
FMUSIC_MODULE* FMUSIC_LoadSong(const char* path);
signed char FMUSIC_PlaySong(FMUSIC_MODULE* module);
signed char FMUSIC_StopSong(FMUSIC_MODULE* module);
signed char FMUSIC_IsPlaying(FMUSIC_MODULE* module);
signed char FMUSIC_FreeSong(FMUSIC_MODULE* module);
