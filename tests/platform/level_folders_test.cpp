// The installed game's two level folders behind "level/": the shipped sets,
// never written, and the player's own sets, listed and opened first, which
// take every write.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform_fixture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string readThrough(int handle, int64_t at, size_t count) {
    std::string bytes(count, '\0');
    EXPECT_TRUE(readAt(handle, at, bytes.data(), count));
    return bytes;
}

class LevelFoldersTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        own = scratch + "/home/quarz/level";   // missing until something is written
        shipped = scratch + "/data/level";
        fs::create_directories(shipped);
        writeBytes(shipped + "/Knobelei.lev", "shipped knobelei");
        writeBytes(shipped + "/Tricks.lev", "shipped tricks");
        writeBytes(shipped + "/.versteckt.lev", "hidden");
        useLevelFolders(own, shipped);
    }
    std::string own, shipped;
};

TEST_F(LevelFoldersTest, ListingShowsThePlayersSetsFirstAndAShippedNameOnlyOnce) {
    EXPECT_EQ(listFiles("level/*.lev").size(), 2u);   // no player's folder yet
    fs::create_directories(own);
    writeBytes(own + "/Meins.lev", "mine");
    writeBytes(own + "/Tricks.lev", "my tricks");
    writeBytes(own + "/notiz.txt", "not a set");
    std::vector<std::string> listed = listFiles("level/*.lev");
    ASSERT_EQ(listed.size(), 3u);
    std::vector<std::string> mineFirst(listed.begin(), listed.begin() + 2);
    std::sort(mineFirst.begin(), mineFirst.end());
    EXPECT_EQ(mineFirst, (std::vector<std::string>{"Meins.lev", "Tricks.lev"}));
    EXPECT_EQ(listed[2], "Knobelei.lev");
    EXPECT_EQ(listFiles("level/Tricks.lev"), (std::vector<std::string>{"Tricks.lev"}));
    // The player's copy is the one every read reaches.
    int handle = openFileReadOnly("level/Tricks.lev");
    ASSERT_GT(handle, 0);
    EXPECT_EQ(readThrough(handle, 0, 9), "my tricks");
    closeFile(handle);
    EXPECT_TRUE(fileExists("level/Knobelei.lev"));
    EXPECT_TRUE(fileExists("level/Meins.lev"));
    EXPECT_FALSE(fileExists("level/Fehlt.lev"));
}

TEST_F(LevelFoldersTest, AShippedSetIsCopiedToThePlayersFolderBeforeItsFirstChange) {
    // Reading never copies, even through a handle opened for writing.
    int handle = openFile("level/Knobelei.lev");
    ASSERT_GT(handle, 0);
    EXPECT_EQ(readThrough(handle, 0, 7), "shipped");
    closeFile(handle);
    EXPECT_FALSE(fs::exists(own));

    handle = openFile("level/Knobelei.lev");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(writeAt(handle, 0, "changed", 7));
    EXPECT_EQ(readThrough(handle, 0, 16), "changed knobelei");   // the handle moved onto the copy
    EXPECT_TRUE(writeAt(handle, 16, "!", 1));
    closeFile(handle);
    // The player is told once where the changes went.
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(own + "/Knobelei.lev"), std::string::npos) << said;
    EXPECT_EQ(said.find("Quarz: ", 1), std::string::npos) << said;
    EXPECT_EQ(contentOf(own + "/Knobelei.lev"), "changed knobelei!");
    EXPECT_EQ(contentOf(shipped + "/Knobelei.lev"), "shipped knobelei");
    // No half-made copy is left behind, and the copy now shadows the shipped set.
    EXPECT_EQ(std::distance(fs::directory_iterator(own), fs::directory_iterator()), 1);
    EXPECT_EQ(listFiles("level/Knobelei.lev").size(), 1u);
    handle = openFileReadOnly("level/Knobelei.lev");
    EXPECT_EQ(readThrough(handle, 0, 7), "changed");
    closeFile(handle);
}

TEST_F(LevelFoldersTest, NewFilesDeletesAndRenamesReachOnlyThePlayersFolder) {
    int handle = openFile("level/Neu.lev");
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(writeAt(handle, 0, "new", 3));
    closeFile(handle);
    EXPECT_EQ(contentOf(own + "/Neu.lev"), "new");
    EXPECT_FALSE(fs::exists(shipped + "/Neu.lev"));

    EXPECT_TRUE(renameFile("level/Neu.lev", "level/Tricks.lev"));
    EXPECT_EQ(contentOf(own + "/Tricks.lev"), "new");
    EXPECT_EQ(contentOf(shipped + "/Tricks.lev"), "shipped tricks");
    // Deleting the player's copy brings the shipped set back; the shipped
    // one itself cannot be deleted.
    EXPECT_TRUE(deleteFile("level/Tricks.lev"));
    EXPECT_FALSE(deleteFile("level/Tricks.lev"));
    EXPECT_TRUE(fs::exists(shipped + "/Tricks.lev"));
    handle = openFileReadOnly("level/Tricks.lev");
    EXPECT_EQ(readThrough(handle, 0, 7), "shipped");
    closeFile(handle);
    // Paths outside "level/" are left alone.
    writeBytes("other.txt", "x");
    EXPECT_TRUE(fileExists("other.txt"));
    EXPECT_FALSE(fs::exists(own + "/other.txt"));
}

TEST_F(LevelFoldersTest, APlayersFolderThatCannotBeMadeRefusesWritesWithAMessage) {
    struct Case {
        const char* what;
        bool blocked;   // a file where the folder should be (root may write anywhere else)
    };
    for (const Case& c : {Case{"no player's folder known", false}, Case{"a file in the way", true}}) {
        SCOPED_TRACE(c.what);
        if (c.blocked) {
            fs::create_directories(scratch + "/home");
            writeBytes(scratch + "/home/quarz", "a file, not a folder");
            useLevelFolders(own, shipped);
        } else {
            useLevelFolders("", shipped);
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(openFile("level/Neu.lev"), 0);
        int handle = openFile("level/Knobelei.lev");
        ASSERT_GT(handle, 0);   // still playable
        EXPECT_EQ(readThrough(handle, 0, 7), "shipped");
        EXPECT_FALSE(writeAt(handle, 0, "changed", 7));
        EXPECT_FALSE(writeAt(handle, 0, "changed", 7));
        closeFile(handle);
        EXPECT_FALSE(renameFile("level/Knobelei.lev", "level/Anders.lev"));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("Quarz: "), std::string::npos) << said;
        EXPECT_NE(said.find(c.blocked ? own : "HOME"), std::string::npos) << said;
        // One message for the new set and one for the copy, not one per write.
        size_t messages = 0;
        for (size_t at = said.find("Quarz: "); at != std::string::npos; at = said.find("Quarz: ", at + 1)) ++messages;
        EXPECT_EQ(messages, 2u) << said;
        EXPECT_EQ(contentOf(shipped + "/Knobelei.lev"), "shipped knobelei");
        EXPECT_EQ(listFiles("level/*.lev").size(), 2u);
    }
}

TEST_F(LevelFoldersTest, BesideTheProgramLevelIsThePlainFolderAgain) {
    useLevelFolderBesideProgram();
    fs::create_directories("level");
    int handle = openFile("level/Hier.lev");
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(writeAt(handle, 0, "here", 4));
    closeFile(handle);
    EXPECT_EQ(contentOf(scratch + "/level/Hier.lev"), "here");
    EXPECT_EQ(listFiles("level/*.lev"), (std::vector<std::string>{"Hier.lev"}));
    EXPECT_FALSE(fs::exists(own));
}

}  // namespace
