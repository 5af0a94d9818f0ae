// The player's volumes on the sound layer: the music heard quieter, the
// effects' level kept across a restart of the library.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "frontend/sound.h"
#include "model/globals.h"
#include "platform/fmod.h"
#include "sound_fixture.h"

namespace {

namespace fs = std::filesystem;

// Root mean square over both channels, with 0 dB at full scale. Silence returns -200 because the
// logarithm of 0 is not finite.
double rmsDb(const std::vector<int16_t>& frames) {
    double sum = 0;
    for (int16_t v : frames) sum += static_cast<double>(v) * v;
    const double mean = sum / static_cast<double>(frames.size()) / (32768.0 * 32768.0);
    return mean > 0 ? 10 * std::log10(mean) : -200;
}

// The first two seconds of the music at a module volume.
std::vector<int16_t> renderAt(FMUSIC_MODULE* song, int volume) {
    // The fatal ASSERT macros need a void function, so this helper checks with EXPECT.
    EXPECT_EQ(FMUSIC_SetMasterVolume(song, volume), 1);
    std::vector<int16_t> frames(2 * 96000);
    int made = 0;
    while (made < 96000) {
        // A call may deliver fewer frames than asked for, so the loop goes on from what it has. A
        // result of 0 or less ends it, and the check below reports the shortfall.
        const int got = FMUSIC_Render(song, frames.data() + 2 * made, 96000 - made);
        if (got <= 0) break;
        made += got;
    }
    EXPECT_EQ(made, 96000);
    return frames;
}

class Volume : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // Lets relative names such as "sound/glanz.it" reach the build's sound folder.
        fs::create_directory_symlink(runDirectory() + "/sound", "sound");
    }
    void TearDown() override {
        // The levels outlive a test, so both return to 10 for the next one.
        setMusicVolume(10);
        setEffectsVolume(10);
        shutdownSound();
        SoundTest::TearDown();
    }
};

TEST_F(Volume, TheMusicIsHeardAsQuietAsItIsSet) {
    ASSERT_EQ(FSOUND_Init(48000, 32, 0), 1);
    // Each level gets its own handle, so every rendering begins at the start of the piece and the
    // three compare the same music.
    FMUSIC_MODULE* full = FMUSIC_LoadSong("sound/glanz.it");
    FMUSIC_MODULE* quarter = FMUSIC_LoadSong("sound/glanz.it");
    FMUSIC_MODULE* off = FMUSIC_LoadSong("sound/glanz.it");
    ASSERT_NE(full, nullptr);
    const double loud = rmsDb(renderAt(full, 256));
    // 64 of 256 is a quarter of the amplitude, and 20 * log10(0.25) is -12.04 dB.
    EXPECT_NEAR(rmsDb(renderAt(quarter, 64)), loud - 12.04, 0.2);
    EXPECT_EQ(rmsDb(renderAt(off, 0)), -200);
}

TEST_F(Volume, TheGamesLevelsActOnTheMusicAndTheEffectsBeforeAndAfterTheStart) {
    setMusicVolume(5);     // before the sound starts: kept for the music loaded then
    setEffectsVolume(0);
    startSound();
    ASSERT_TRUE(soundReady);
    EXPECT_EQ(FMUSIC_GetMasterVolume(musicSong), volumeOnScale(5, 256));
    // Half of the player's scale gives a quarter of the module's, so the scale is not linear.
    EXPECT_EQ(volumeOnScale(5, 256), 64);
    EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 0);
    setMusicVolume(10);
    EXPECT_EQ(FMUSIC_GetMasterVolume(musicSong), 256);
    setEffectsVolume(10);
    // Effects reach their full level at 255, the music at 256.
    EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 255);
    setMusicVolume(0);
    EXPECT_EQ(FMUSIC_GetMasterVolume(musicSong), 0);
}

}  // namespace
