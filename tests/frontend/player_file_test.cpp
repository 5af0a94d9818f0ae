/*
 * Exercises the player file in a real folder: loading, saving, keeping an unusable file aside, and
 * running on when saving is impossible. The record itself lives in the global progress;
 * loadPlayerFile fills it and must come before savePlayerFile, which otherwise refuses. Messages
 * to the player go to stderr, where the helpers capture them so that tests can search for German
 * key phrases or demand silence.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frontend/player_file.h"
#include "frontend/progress.h"
#include "frontend/startup.h"
#include "headless_fixture.h"
#include "model/globals.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Each test has its own player folder inside its scratch directory.
class PlayerFile : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        dataHome = std::getenv("XDG_DATA_HOME");
        // The path must lie in the scratch directory before a test writes anything, or the tests
        // could change the real player file of whoever runs them.
        ASSERT_EQ(dataHome, scratch + "/data");
        folder = dataHome + "/quarz";
        file = folder + "/player.txt";
    }
    // Progress and the state of the player file are global and would leak into the next test of
    // the same run. Write permission comes back before the base class tears down, because files in
    // a folder without it cannot be deleted. The error code absorbs the case of a folder that was
    // never made.
    void TearDown() override {
        closePlayerFile();
        progress = PlayerProgress{};
        std::error_code ec;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
        HeadlessTest::TearDown();
    }
    // Loads the file and returns what the game said on stderr.
    std::string load() {
        ::testing::internal::CaptureStderr();
        loadPlayerFile();
        return ::testing::internal::GetCapturedStderr();
    }
    std::string saveAndTell() {
        ::testing::internal::CaptureStderr();
        // The outcome goes into saved, since the return value carries the message.
        saved = savePlayerFile();
        return ::testing::internal::GetCapturedStderr();
    }
    void saveSomeProgress() {
        // The save below is refused unless a load came first.
        loadPlayerFile();
        progress.lastSet = "01-Knobelei.lev";
        progress.lastLevel = 4;
        progress.settings.musicVolume = 2;
        recordLevelWon({"01-Knobelei.lev", 3, "schwer"}, {9, 120, 345, {{1, 8}, {20, 0}}});
        ASSERT_TRUE(savePlayerFile());
        // Closing and resetting imitates the end of a run, so what a later load puts into progress
        // can come only from the file.
        closePlayerFile();
        progress = PlayerProgress{};
    }
    // Comparing the printed texts covers whatever the file would store, without naming the fields
    // one by one.
    bool isDefault() { return printPlayerFile(progress) == printPlayerFile(PlayerProgress{}); }

    std::string dataHome, folder, file;
    bool saved = false;
};

TEST_F(PlayerFile, IsWrittenInTheMissingFolderAndReadBack) {
    EXPECT_EQ(load(), "");   // a first start says nothing
    EXPECT_TRUE(isDefault());
    saveSomeProgress();
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    EXPECT_EQ(load(), "");
    EXPECT_EQ(progress.lastSet, "01-Knobelei.lev");
    EXPECT_EQ(progress.lastLevel, 4);
    EXPECT_EQ(progress.settings.musicVolume, 2);
    // The 9 is the level hash the solution was recorded with; asking with another hash would give
    // a null pointer.
    ASSERT_NE(solutionFor({"01-Knobelei.lev", 3, "schwer"}, 9), nullptr);
    EXPECT_EQ(solutionFor({"01-Knobelei.lev", 3, "schwer"}, 9)->frames, 345u);
}

TEST_F(PlayerFile, ANewSaveReplacesTheOldFileWhole) {
    saveSomeProgress();
    const std::string longer = readText(file);
    loadPlayerFile();
    // With the defaults the new file is shorter than the old one and than the leftover, so bytes
    // not cut off would show in the comparison below.
    progress = PlayerProgress{};
    writeText(file + ".tmp", longer + longer);   // left over from a run cut off
    ASSERT_TRUE(savePlayerFile());
    EXPECT_EQ(readText(file), printPlayerFile(PlayerProgress{}));
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST_F(PlayerFile, AnUnusableFileIsKeptAsideAndTheGameStartsFromTheDefaults) {
    saveSomeProgress();
    const std::string good = readText(file);
    // Only the version line is replaced, so the checksum at the end no longer fits. The expected
    // message still speaks of a newer version, which means the version is judged before the
    // checksum.
    std::string future = "quarz-player 2\n" + good.substr(good.find('\n') + 1);
    struct Case { const char* what; std::string text; const char* said; };
    // The last text is given its length of 10 because it holds zero bytes, at which a plain C
    // string would end.
    const Case cases[] = {
        {"damaged", good.substr(0, 40) + "#" + good.substr(41), "nicht verwendbar"},
        {"truncated", good.substr(0, good.size() - 10), "unvollstaendig"},
        {"empty", "", "leer"},
        {"from a newer game", future, "neueren Version"},
        {"not text at all", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "Version"},
    };
    for (const Case& c : cases) {
        // Removing the whole folder also removes the .bak of the case before; otherwise this case
        // would be kept under another name and the checks on .bak would read the old text.
        fs::remove_all(folder);
        fs::create_directories(folder);
        writeText(file, c.text);
        // A value away from the default shows that a failed load resets progress and does not
        // merely leave it alone.
        progress.lastLevel = 99;
        const std::string said = load();
        EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
        EXPECT_NE(said.find(file + ".bak"), std::string::npos) << c.what << ": " << said;
        EXPECT_TRUE(isDefault()) << c.what;
        EXPECT_EQ(readText(file + ".bak"), c.text) << c.what;
        EXPECT_FALSE(fs::exists(file)) << c.what;
        EXPECT_TRUE(savePlayerFile()) << c.what;   // the game saves anew
        EXPECT_EQ(readText(file + ".bak"), c.text) << c.what;
    }
}

TEST_F(PlayerFile, AnOlderKeptCopyIsNeverOverwritten) {
    fs::create_directories(folder);
    writeText(file + ".bak", "first damage");
    writeText(file + ".bak1", "second damage");
    writeText(file, "third damage");
    const std::string said = load();
    // With .bak and .bak1 taken, the next free name is .bak2.
    EXPECT_NE(said.find(file + ".bak2"), std::string::npos) << said;
    EXPECT_EQ(readText(file + ".bak"), "first damage");
    EXPECT_EQ(readText(file + ".bak1"), "second damage");
    EXPECT_EQ(readText(file + ".bak2"), "third damage");
}

TEST_F(PlayerFile, AFolderInItsPlaceIsLeftAloneAndNothingIsSaved) {
    // This makes player.txt itself a folder, with content that must survive both the load and the
    // attempt to save.
    fs::create_directories(file + "/inside");
    writeText(file + "/inside/note", "mine");
    const std::string said = load();
    EXPECT_NE(said.find("Ordner"), std::string::npos) << said;
    EXPECT_TRUE(isDefault());
    EXPECT_EQ(saveAndTell(), "");   // said at the start already
    EXPECT_FALSE(saved);
    EXPECT_EQ(readText(file + "/inside/note"), "mine");
    EXPECT_FALSE(fs::exists(file + ".bak"));
}

TEST_F(PlayerFile, AFolderThatCannotBeMadeLetsTheGameRunWithoutSaving) {
    // The data home lies under a plain file: no user, root neither, can make it.
    writeText(scratch + "/file", "x");
    dataHome = scratch + "/file/data";
    // The variable is read at load time, so changing it after SetUp still takes effect.
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    const std::string said = load();
    EXPECT_NE(said.find("laesst sich nicht anlegen"), std::string::npos) << said;
    EXPECT_TRUE(isDefault());
    EXPECT_FALSE(savePlayerFile());
    EXPECT_EQ(readText(scratch + "/file"), "x");
}

TEST_F(PlayerFile, AFailedSaveIsReportedOnceAndKeepsTheOldFile) {
    saveSomeProgress();
    const std::string before = readText(file);
    // saveSomeProgress has closed the file and reset progress, so both are set up anew before the
    // save that is to fail.
    loadPlayerFile();
    progress.lastLevel = 2;
    platform::headless::failWritesAfter(10);   // the disk fills up mid-way
    EXPECT_NE(saveAndTell().find("ohne Speichern"), std::string::npos);
    EXPECT_FALSE(saved);
    EXPECT_EQ(saveAndTell(), "");   // said once
    // A save that wrote straight into player.txt would have lost the old text by now.
    EXPECT_EQ(readText(file), before);
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    platform::headless::failWritesAfter(-1);
    // A reported failure does not end saving for the rest of the run: once writes work again, the
    // next save succeeds.
    EXPECT_TRUE(savePlayerFile());
}

TEST_F(PlayerFile, AReadOnlyFolderIsReadButNotWritten) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
    saveSomeProgress();
    const std::string before = readText(file);
    // Without write permission on the folder its files can still be read, but none can be created,
    // renamed or removed there. That blocks the .tmp file as well as moving a file to .bak.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(load(), "");
    EXPECT_EQ(progress.lastLevel, 4);
    progress.lastLevel = 1;
    EXPECT_NE(saveAndTell().find("ohne Speichern"), std::string::npos);
    EXPECT_EQ(readText(file), before);
    // A damaged file there cannot be moved aside: it stays, and is not saved over.
    fs::permissions(folder, fs::perms::owner_all);
    writeText(file, "damaged");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_NE(load().find("unberuehrt"), std::string::npos);
    EXPECT_TRUE(isDefault());
    // The damaged file still holds the name, and saving would replace the only copy of it.
    EXPECT_FALSE(savePlayerFile());
    EXPECT_EQ(readText(file), "damaged");
}

TEST_F(PlayerFile, OnlyAGameModeStartReadsOrWritesIt) {
    std::ofstream("level/01-Test.lev").put('\0');
    fs::create_directories(folder);
    writeText(file, "damaged");   // reading it would move it aside and say so
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runProgram("--version"), 0);
    EXPECT_EQ(runProgram("--help"), 0);
    platform::headless::queueKey("\x1b");   // leaves the editor's set prompt
    EXPECT_EQ(runProgram("-e 01-Test.lev"), 0);
    ::testing::internal::GetCapturedStdout();
    // One capture spans the three runs, so a message from any of them fails here.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(readText(file), "damaged");
    EXPECT_FALSE(fs::exists(file + ".bak"));

    // A game start reads it, keeps it aside and saves the menu's place on leaving.
    debugMode = 0;
    // Escape after half a second leaves the menu, so that runProgram returns.
    platform::headless::queueKeyAfter(0.5, "\x1b");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runProgram(""), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("player.txt.bak"), std::string::npos);
    EXPECT_EQ(readText(file + ".bak"), "damaged");
    // The fields are separated by tabs. The defaults were in force after the damaged load, so the
    // set name and level 1 here come from the menu.
    EXPECT_NE(readText(file).find("last\t01-Test.lev\t1\t"), std::string::npos);
}

TEST_F(PlayerFile, NothingIsWrittenUnlessTheFileWasLoaded) {
    progress.lastLevel = 3;
    EXPECT_FALSE(savePlayerFile());   // editor starts and --version never load it
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
