// The game's sound: started in game mode only, the music through a game from
// the menu, the effects, the shutdown order, and silence without a device.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "frontend/sound.h"
#include "frontend/sprites.h"
#include "frontend/startup.h"
#include "model/board.h"
#include "model/globals.h"
#include "platform/fmod.h"
#include "platform/platform.h"
#include "play/run_loop.h"
#include "sound_fixture.h"
#include "storage/levelset.h"

namespace fs = std::filesystem;

namespace {

class GameSound : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // The game finds "sound/" beside itself: here, in the scratch folder.
        fs::create_directory_symlink(runDirectory() + "/sound", "sound");
        soundReady = 0;
        musicSong = nullptr;
        laserSample = turnSample = breakSample = nullptr;
        menuImage = nullptr;
    }
    void TearDown() override {
        frameObserver = nullptr;
        platform::headless::releaseAllKeys();
        SoundTest::TearDown();
    }
    // The calls after the start: the journal from its first "FMUSIC_PlaySong"
    // or from where `from` says.
    static std::vector<std::string> journalFrom(size_t from) {
        const auto& all = soundJournal();
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
    }
};

const std::vector<std::string> startCalls = {
    "FSOUND_Init ok",
    "FMUSIC_LoadSong sound/glanz.it ok",
    "FSOUND_Sample_Load 1 sound/laser.mp3 ok",
    "FSOUND_Sample_Load 2 sound/dreh.mp3 ok",
    "FSOUND_Sample_Load 3 sound/bruch.mp3 ok",
};

const std::vector<std::string> shutdownCalls = {
    "FMUSIC_FreeSong sound/glanz.it",     "FSOUND_Sample_Free sound/laser.mp3",
    "FSOUND_Sample_Free sound/dreh.mp3",  "FSOUND_Sample_Free sound/bruch.mp3",
    "FSOUND_Close",
};

TEST_F(GameSound, TheStartLoadsTheMusicAndTheThreeEffects) {
    startSound();
    EXPECT_EQ(soundReady, 1);
    EXPECT_NE(musicSong, nullptr);
    EXPECT_NE(laserSample, nullptr);
    EXPECT_NE(turnSample, nullptr);
    EXPECT_NE(breakSample, nullptr);
    EXPECT_EQ(soundJournal(), startCalls);
    EXPECT_EQ(FMUSIC_IsPlaying(musicSong), 0);   // the music waits for a game
}

TEST_F(GameSound, TheShutdownStopsFreesAndClosesInOrder) {
    startSound();
    menuImage = platform::createImage(8, 8, 0);
    startMusic();
    ASSERT_EQ(FMUSIC_IsPlaying(musicSong), 1);
    EXPECT_GE(FSOUND_PlaySound(FSOUND_FREE, breakSample), 0);
    size_t before = soundJournal().size();
    shutdownSound();
    std::vector<std::string> expected = {"FMUSIC_StopSong sound/glanz.it"};
    expected.insert(expected.end(), shutdownCalls.begin(), shutdownCalls.end());
    EXPECT_EQ(journalFrom(before), expected);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 0);
    EXPECT_EQ(soundReady, 0);
    EXPECT_EQ(musicSong, nullptr);
    EXPECT_EQ(breakSample, nullptr);
    EXPECT_EQ(menuImage, nullptr);
}

TEST_F(GameSound, MusicThatIsNotPlayingIsNotStoppedAtShutdown) {
    startSound();
    startMusic();
    stopMusic();
    size_t before = soundJournal().size();
    shutdownSound();
    EXPECT_EQ(journalFrom(before), shutdownCalls);
}

TEST_F(GameSound, MissingSoundFilesLeaveTheirHandlesNull) {
    fs::remove("sound");
    fs::create_directory("sound");
    fs::copy_file(runDirectory() + "/sound/dreh.mp3", "sound/dreh.mp3");
    startSound();
    EXPECT_EQ(soundReady, 1);
    EXPECT_EQ(musicSong, nullptr);
    EXPECT_EQ(laserSample, nullptr);
    EXPECT_NE(turnSample, nullptr);
    EXPECT_EQ(breakSample, nullptr);
    startMusic();   // plays nothing, harms nothing
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, laserSample), -1);
    shutdownSound();
    EXPECT_EQ(soundJournal().back(), "FSOUND_Close");
}

TEST_F(GameSound, WithoutADeviceTheGameStaysSilent) {
    withoutAudioDevice();
    menuImage = platform::createImage(8, 8, 0);
    startSound();
    EXPECT_EQ(soundReady, 0);
    EXPECT_EQ(musicSong, nullptr);
    EXPECT_EQ(laserSample, nullptr);
    startMusic();
    stopMusic();
    shutdownSound();
    const std::vector<std::string> expected = {"FSOUND_Init failed", "FSOUND_Close (not started)"};
    EXPECT_EQ(soundJournal(), expected);
    EXPECT_EQ(menuImage, nullptr);
}

// ---------------------------------------------------------------- whole program

// A set of one level without cannons: the level is won in its first frame.
void writeEmptySet() {
    clearBoardState();
    timeLeft = 100;
    levelCount = 0;
    writeSetHeader("01-Klang.lev", 1, "Klangprobe", "sound", 0);
    ASSERT_TRUE(storeLevel("01-Klang.lev", 1));
    clearBoardState();
}

// What the first frame of the level saw, and the way out of the program:
// with cursor up held as well as Enter, the menu's next pass picks
// "Spiel beenden".
int framesSeen = 0;
bool musicDuringLevel = false;
bool leaveAfterTheGame(int, const RunResult&) {
    ++framesSeen;
    musicDuringLevel = FMUSIC_IsPlaying(musicSong) == 1;
    // Back in the menu: up to "Spiel beenden" and Enter, pressed anew.
    platform::headless::releaseAllKeys();
    platform::headless::holdKeyDuring(platform::scan::up, 0.05, 1000);
    platform::headless::holdKeyDuring(platform::scan::enter, 0.05, 1000);
    return false;
}

TEST_F(GameSound, TheMusicPlaysThroughAGameFromTheMenu) {
    writeEmptySet();
    framesSeen = 0;
    musicDuringLevel = false;
    frameObserver = leaveAfterTheGame;
    platform::headless::holdKeyDuring(platform::scan::enter, 0.01, 1000);   // "Spiel starten"
    EXPECT_EQ(runProgram(""), 0);
    EXPECT_EQ(framesSeen, 1);
    EXPECT_TRUE(musicDuringLevel);
    std::vector<std::string> expected = startCalls;
    expected.push_back("FMUSIC_PlaySong sound/glanz.it ok");
    expected.push_back("FSOUND_PlaySound sound/laser.mp3 ok");   // the level's start
    expected.push_back("FMUSIC_StopSong sound/glanz.it");        // back in the menu
    expected.insert(expected.end(), shutdownCalls.begin(), shutdownCalls.end());
    EXPECT_EQ(soundJournal(), expected);
}

TEST_F(GameSound, WithoutADeviceAGameFromTheMenuRunsSilently) {
    withoutAudioDevice();
    writeEmptySet();
    framesSeen = 0;
    frameObserver = leaveAfterTheGame;
    platform::headless::holdKeyDuring(platform::scan::enter, 0.01, 1000);
    EXPECT_EQ(runProgram(""), 0);
    EXPECT_EQ(framesSeen, 1);   // the level was played
    const std::vector<std::string> expected = {"FSOUND_Init failed", "FSOUND_Close (not started)"};
    EXPECT_EQ(soundJournal(), expected);
}

TEST_F(GameSound, TheEditorAndTheVersionTextStartNoSound) {
    writeEmptySet();
    testing::internal::CaptureStdout();
    EXPECT_EQ(runProgram("--version"), 0);
    EXPECT_EQ(runProgram("--help"), 0);
    testing::internal::GetCapturedStdout();
    platform::headless::queueKey(platform::windowCloseKey);   // leaves the editor
    EXPECT_EQ(runProgram("-e 01-Klang.lev"), 0);
    // Each of the three runs only closes the library at its end.
    const std::vector<std::string> expected(3, "FSOUND_Close (not started)");
    EXPECT_EQ(soundJournal(), expected);
    EXPECT_EQ(soundReady, 0);
}

}  // namespace
