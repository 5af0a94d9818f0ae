/*
 * Puts a test on SDL's dummy driver with the journal on, and closes the sound layer before the
 * base fixture tears down.
 */
#include "sound_fixture.h"

#include <cstdlib>

#include "platform/fmod.h"

void SoundTest::SetUp() {
    HeadlessTest::SetUp();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    soundJournalEnable(true);
}

void SoundTest::TearDown() {
    FSOUND_Close();
    soundJournalEnable(false);
    // Undoes withoutAudioDevice, whose change to the environment would outlast the test.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    HeadlessTest::TearDown();
}

std::string SoundTest::soundFile(const std::string& name) { return runDirectory() + "/sound/" + name; }

void SoundTest::withoutAudioDevice() { setenv("SDL_AUDIODRIVER", "none", 1); }
