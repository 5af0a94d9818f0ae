// The sound layer on its own: start and close, effects, the music module.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "named_pipe.h"
#include "platform/fmod.h"
#include "sound_fixture.h"

namespace {

constexpr unsigned playOnce = 0x131;   // the game's effect mode

using SoundLayer = SoundTest;

TEST_F(SoundLayer, StartsAtTheGamesRateAndChannelsAndCloses) {
    ASSERT_EQ(FSOUND_Init(48000, 32, 0), 1);
    EXPECT_EQ(FSOUND_GetOutputRate(), 48000);
    EXPECT_EQ(FSOUND_GetMaxChannels(), 32);
    FSOUND_Close();
    EXPECT_EQ(FSOUND_GetOutputRate(), 0);
    // A second start after a close works like the first.
    EXPECT_EQ(FSOUND_Init(48000, 32, 0), 1);
}

TEST_F(SoundLayer, WithoutADeviceNothingStartsLoadsOrPlays) {
    withoutAudioDevice();
    EXPECT_EQ(FSOUND_Init(48000, 32, 0), 0);
    EXPECT_EQ(FSOUND_Sample_Load(1, soundFile("laser.mp3").c_str(), playOnce, 0, 0), nullptr);
    EXPECT_EQ(FMUSIC_LoadSong(soundFile("glanz.it").c_str()), nullptr);
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, nullptr), -1);
    FSOUND_Close();
    FSOUND_Close();
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 0);
}

TEST_F(SoundLayer, NullFreedAndClosedHandlesAreHarmless) {
    ASSERT_EQ(FSOUND_Init(48000, 32, 0), 1);
    FSOUND_SAMPLE* turn = FSOUND_Sample_Load(2, soundFile("dreh.mp3").c_str(), playOnce, 0, 0);
    FMUSIC_MODULE* song = FMUSIC_LoadSong(soundFile("glanz.it").c_str());
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, nullptr), -1);
    EXPECT_EQ(FMUSIC_PlaySong(nullptr), 0);
    EXPECT_EQ(FMUSIC_StopSong(nullptr), 0);
    EXPECT_EQ(FMUSIC_IsPlaying(nullptr), 0);
    EXPECT_EQ(FMUSIC_FreeSong(nullptr), 0);
    FSOUND_Sample_Free(nullptr);
    FSOUND_Sample_Free(turn);
    FSOUND_Sample_Free(turn);   // twice
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, turn), -1);
    EXPECT_EQ(FMUSIC_PlaySong(song), 1);
    FSOUND_Close();   // releases the module that is still loaded and playing
    EXPECT_EQ(FMUSIC_IsPlaying(song), 0);
    EXPECT_EQ(FMUSIC_FreeSong(song), 0);
    EXPECT_EQ(FMUSIC_PlaySong(song), 0);
}

TEST_F(SoundLayer, MissingOrUnreadableFilesGiveNullHandles) {
    ASSERT_EQ(FSOUND_Init(48000, 32, 0), 1);
    EXPECT_EQ(FSOUND_Sample_Load(1, "sound/fehlt.mp3", playOnce, 0, 0), nullptr);
    EXPECT_EQ(FSOUND_Sample_Load(1, nullptr, playOnce, 0, 0), nullptr);
    EXPECT_EQ(FMUSIC_LoadSong("sound/fehlt.it"), nullptr);
    EXPECT_EQ(FMUSIC_LoadSong(soundFile("laser.mp3").c_str()), nullptr);   // an effect is no module
    EXPECT_EQ(FSOUND_Sample_Load(1024, soundFile("laser.mp3").c_str(), playOnce, 0, 0), nullptr);   // no such slot
}

TEST_F(SoundLayer, APipeInPlaceOfASoundFileIsRefusedWithoutWaiting) {
    ASSERT_EQ(FSOUND_Init(48000, 32, 0), 1);
    FSOUND_SAMPLE* sample = nullptr;
    FSOUND_SAMPLE* part = nullptr;
    FMUSIC_MODULE* song = nullptr;
    EXPECT_TRUE(readsPipeWithoutWaiting("laser.mp3", [&] { sample = FSOUND_Sample_Load(1, "laser.mp3", playOnce, 0, 0); }));
    EXPECT_TRUE(readsPipeWithoutWaiting("dreh.mp3", [&] { part = FSOUND_Sample_Load(2, "dreh.mp3", playOnce, 10, 100); }));
    EXPECT_TRUE(readsPipeWithoutWaiting("glanz.it", [&] { song = FMUSIC_LoadSong("glanz.it"); }));
    EXPECT_EQ(sample, nullptr);
    EXPECT_EQ(part, nullptr);
    EXPECT_EQ(song, nullptr);
}

TEST_F(SoundLayer, EffectsLastAsLongAsTheyWereMade) {
    struct Effect { const char* file; double seconds; };
    const Effect effects[] = {{"laser.mp3", 1.05}, {"dreh.mp3", 0.21}, {"bruch.mp3", 0.68}};
    ASSERT_EQ(FSOUND_Init(48000, 32, 0), 1);
    for (const Effect& e : effects) {
        FSOUND_SAMPLE* sample = FSOUND_Sample_Load(FSOUND_FREE, soundFile(e.file).c_str(), playOnce, 0, 0);
        ASSERT_NE(sample, nullptr) << e.file;
        // The MP3 frames may add a few milliseconds of padding, no more.
        double seconds = FSOUND_Sample_GetLength(sample) / 48000.0;
        EXPECT_GE(seconds, e.seconds - 0.001) << e.file;
        EXPECT_LE(seconds, e.seconds + 0.06) << e.file;
    }
}

TEST_F(SoundLayer, AnEffectPlaysOnceUnlessItWasLoadedToLoop) {
    ASSERT_EQ(FSOUND_Init(48000, 32, 0), 1);
    FSOUND_SAMPLE* once = FSOUND_Sample_Load(2, soundFile("dreh.mp3").c_str(), playOnce, 0, 0);
    FSOUND_SAMPLE* looping = FSOUND_Sample_Load(3, soundFile("dreh.mp3").c_str(), FSOUND_LOOP_NORMAL, 0, 0);
    ASSERT_NE(once, nullptr);
    ASSERT_NE(looping, nullptr);
    int first = FSOUND_PlaySound(FSOUND_FREE, once);
    int second = FSOUND_PlaySound(FSOUND_FREE, looping);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);   // any free channel: not the busy one
    EXPECT_EQ(FSOUND_IsPlaying(first), 1);
    // dreh lasts about 0.2 s: once it has ended, the looping copy plays on.
    EXPECT_TRUE(waitUntil([&] { return !FSOUND_IsPlaying(first); }, 3.0));
    EXPECT_EQ(FSOUND_IsPlaying(second), 1);
    FSOUND_Sample_Free(looping);   // stops its channel
    EXPECT_EQ(FSOUND_IsPlaying(second), 0);
}

TEST_F(SoundLayer, AnEffectAskedForTwiceAtOnceSoundsOnce) {
    ASSERT_EQ(FSOUND_Init(48000, 32, 0), 1);
    FSOUND_SAMPLE* shatter = FSOUND_Sample_Load(3, soundFile("bruch.mp3").c_str(), playOnce, 0, 0);
    ASSERT_NE(shatter, nullptr);
    // Two cannons broken in one frame: one sound, not one at twice the level.
    // (The two calls must come within the layer's 10 ms; on a machine so busy
    // that they did not, the pair is tried again.)
    int first = -1, second = -1;
    for (int attempt = 0; attempt < 5; ++attempt) {
        FSOUND_Close();
        ASSERT_EQ(FSOUND_Init(48000, 32, 0), 1);
        shatter = FSOUND_Sample_Load(3, soundFile("bruch.mp3").c_str(), playOnce, 0, 0);
        auto start = std::chrono::steady_clock::now();
        first = FSOUND_PlaySound(FSOUND_FREE, shatter);
        second = FSOUND_PlaySound(FSOUND_FREE, shatter);
        if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(5)) break;
    }
    ASSERT_GE(first, 0);
    EXPECT_EQ(second, first);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 1);
    // A moment later it is a second shatter of its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    int later = FSOUND_PlaySound(FSOUND_FREE, shatter);
    EXPECT_GE(later, 0);
    EXPECT_NE(later, first);
}

TEST_F(SoundLayer, ASlotHoldsOneSampleAtATime) {
    ASSERT_EQ(FSOUND_Init(48000, 32, 0), 1);
    FSOUND_SAMPLE* old = FSOUND_Sample_Load(5, soundFile("dreh.mp3").c_str(), playOnce, 0, 0);
    FSOUND_SAMPLE* replacement = FSOUND_Sample_Load(5, soundFile("bruch.mp3").c_str(), playOnce, 0, 0);
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, old), -1);   // released by the replacement
    EXPECT_GE(FSOUND_PlaySound(FSOUND_FREE, replacement), 0);
}

TEST_F(SoundLayer, PartOfAFileLoadsByOffsetAndLength) {
    // A WAV file hidden 100 bytes into a bigger file.
    std::vector<uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                1, 0, 1, 0, 0x80, 0xBB, 0, 0, 0, 0x77, 1, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a'};
    const uint32_t frames = 4800, bytes = frames * 2;
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<uint8_t>(bytes >> (8 * i)));
    for (uint32_t i = 0; i < frames; ++i) {
        int16_t v = static_cast<int16_t>(8000 * std::sin(i * 0.06));
        wav.push_back(static_cast<uint8_t>(v & 0xFF));
        wav.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    uint32_t riff = static_cast<uint32_t>(wav.size() - 8);
    for (int i = 0; i < 4; ++i) wav[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    std::vector<uint8_t> before(100, 0x55), after(300, 0xAA);
    FILE* out = std::fopen("bundle.bin", "wb");
    ASSERT_NE(out, nullptr);
    for (const std::vector<uint8_t>* part : {&before, &wav, &after}) std::fwrite(part->data(), 1, part->size(), out);
    std::fclose(out);

    ASSERT_EQ(FSOUND_Init(48000, 32, 0), 1);
    FSOUND_SAMPLE* part = FSOUND_Sample_Load(1, "bundle.bin", playOnce, 100, static_cast<int>(wav.size()));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(FSOUND_Sample_GetLength(part), static_cast<int>(frames));
}

TEST_F(SoundLayer, TheMusicPlaysUntilItIsStopped) {
    ASSERT_EQ(FSOUND_Init(48000, 32, 0), 1);
    FMUSIC_MODULE* song = FMUSIC_LoadSong(soundFile("glanz.it").c_str());
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(FMUSIC_IsPlaying(song), 0);
    ASSERT_EQ(FMUSIC_PlaySong(song), 1);
    EXPECT_EQ(FMUSIC_IsPlaying(song), 1);
    // The mixer really pulls the module: its position moves on.
    EXPECT_TRUE(waitUntil([&] { return FMUSIC_GetTime(song) >= 800; }, 8.0));
    EXPECT_EQ(FMUSIC_StopSong(song), 1);
    EXPECT_EQ(FMUSIC_IsPlaying(song), 0);
    EXPECT_EQ(FMUSIC_GetTime(song), 0);
    // Played again, it starts from its beginning.
    ASSERT_EQ(FMUSIC_PlaySong(song), 1);
    EXPECT_LT(FMUSIC_GetTime(song), 600);
    EXPECT_EQ(FMUSIC_FreeSong(song), 1);
    EXPECT_EQ(FMUSIC_IsPlaying(song), 0);
}

// Loudness of stereo frames [from, to) in dBFS.
double rmsDb(const std::vector<int16_t>& frames, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = 2 * from; i < 2 * to; ++i) sum += static_cast<double>(frames[i]) * frames[i];
    double mean = sum / (2.0 * (to - from)) / (32768.0 * 32768.0);
    return mean > 0 ? 10 * std::log10(mean) : -200;
}

TEST_F(SoundLayer, TheMusicLoopsWithoutASeam) {
    ASSERT_EQ(FSOUND_Init(48000, 32, 0), 1);
    FMUSIC_MODULE* song = FMUSIC_LoadSong(soundFile("glanz.it").c_str());
    ASSERT_NE(song, nullptr);
    constexpr int rate = 48000, loopSeconds = 80;
    const int total = (loopSeconds + 4) * rate;
    std::vector<int16_t> frames(2 * static_cast<size_t>(total));
    int made = 0;
    while (made < total) {
        int got = FMUSIC_Render(song, frames.data() + 2 * static_cast<size_t>(made), std::min(rate, total - made));
        ASSERT_GT(got, 0) << "the module stopped after " << made / double(rate) << " s";
        made += got;
    }
    // Around the jump back to the start the sound never drops out, and
    // after it the piece goes on as it began.
    const size_t seam = static_cast<size_t>(loopSeconds) * rate, window = rate / 100;
    double quietest = 0;
    for (size_t at = seam - rate / 2; at < seam + rate / 2; at += window)
        quietest = std::min(quietest, rmsDb(frames, at, at + window));
    EXPECT_GT(quietest, -40.0);
    EXPECT_NEAR(rmsDb(frames, seam + 2 * rate, seam + 4 * rate), rmsDb(frames, 2 * rate, 4 * rate), 0.5);
    // Pleasantly loud under the effects (the layer plays it 3 dB below the
    // module's own level), never clipped.
    double level = rmsDb(frames, 0, seam);
    EXPECT_GT(level, -25.0);
    EXPECT_LT(level, -18.0);
    int peak = 0;
    for (size_t i = 0; i < 2 * seam; ++i) peak = std::max(peak, std::abs(static_cast<int>(frames[i])));
    EXPECT_LT(peak, 32767);
}

TEST_F(SoundLayer, TheJournalTellsTheCallsInOrder) {
    ASSERT_EQ(FSOUND_Init(48000, 32, 0), 1);
    FSOUND_SAMPLE* laser = FSOUND_Sample_Load(1, soundFile("laser.mp3").c_str(), playOnce, 0, 0);
    FSOUND_PlaySound(FSOUND_FREE, laser);
    FSOUND_Sample_Free(laser);
    FSOUND_Close();
    const std::string path = soundFile("laser.mp3");
    const std::vector<std::string> expected = {"FSOUND_Init ok", "FSOUND_Sample_Load 1 " + path + " ok",
                                               "FSOUND_PlaySound " + path + " ok", "FSOUND_Sample_Free " + path,
                                               "FSOUND_Close"};
    EXPECT_EQ(soundJournal(), expected);
}

}  // namespace
