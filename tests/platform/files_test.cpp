// Files: positioned reads and writes, the full-disk hook and the wildcard
// listing of the level folder.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "named_pipe.h"
#include "platform_fixture.h"

using namespace platform;

namespace {
// The order in which a folder lists its files is not fixed, so results are sorted before they are
// compared.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

using FilesTest = PlatformTest;

TEST_F(FilesTest, OpenCreatesAMissingFileWithOrdinaryPermissions) {
    ::umask(022);
    int handle = openFile("new.lev");
    // Handles start at 1; 0 means that the file could not be opened.
    ASSERT_GT(handle, 0);
    EXPECT_TRUE(fileExists("new.lev"));
    EXPECT_EQ(fileLength(handle), 0);
    struct stat info;
    ASSERT_EQ(::stat("new.lev", &info), 0);
    // The umask of 022 set above takes away write permission for group and others, which turns
    // 0666 into 0644. Without setting it, the result would depend on who runs the test.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    closeFile(handle);
    // Opening for reading must not create the file, unlike openFile above.
    EXPECT_EQ(openFileReadOnly("missing.lev"), 0);
    EXPECT_FALSE(fileExists("missing.lev"));
    EXPECT_EQ(openFile("no/such/folder/x.lev"), 0);
}

TEST_F(FilesTest, ReadsPastTheEndGiveZerosAndWritesExtend) {
    int handle = openFile("set.lev");
    ASSERT_TRUE(writeAt(handle, 0, "ABCD", 4));
    ASSERT_TRUE(writeAt(handle, 10, "XY", 2));   // leaves a gap of zeros
    EXPECT_EQ(fileLength(handle), 12);
    char buffer[16];
    // The question marks show whether the read really writes zeros or leaves bytes as they were.
    std::memset(buffer, '?', sizeof buffer);
    ASSERT_TRUE(readAt(handle, 2, buffer, 16));
    // From offset 2 the file holds "CD", the six zeros of the gap and "XY", ten bytes in all. The
    // remaining six lie past the end, are filled with zeros, and the read still succeeds.
    EXPECT_EQ(std::string(buffer, 16), std::string("CD\0\0\0\0\0\0XY\0\0\0\0\0\0", 16));
    std::memset(buffer, '?', sizeof buffer);
    ASSERT_TRUE(readAt(handle, 1000, buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), std::string(4, '\0'));
    closeFile(handle);

    std::vector<uint8_t> whole;
    ASSERT_TRUE(readWholeFile("set.lev", whole));
    EXPECT_EQ(whole.size(), 12u);
    EXPECT_FALSE(readWholeFile("missing.lev", whole));
}

TEST_F(FilesTest, BadHandlesFailWithoutTouchingAnything) {
    char buffer[4] = {1, 2, 3, 4};
    // No file is open in this test, so even a small number such as 3 is no valid handle. Closing
    // one of these must do nothing.
    for (int handle : {0, -1, 9999, 3}) {
        EXPECT_FALSE(readAt(handle, 0, buffer, 4));
        EXPECT_FALSE(writeAt(handle, 0, buffer, 4));
        EXPECT_FALSE(flushFile(handle));
        EXPECT_EQ(fileLength(handle), -1);
        closeFile(handle);
    }
    int handle = openFile("a");
    closeFile(handle);
    EXPECT_FALSE(readAt(handle, 0, buffer, 4));   // closed
    // The failed reads must leave the caller's buffer alone.
    EXPECT_EQ(buffer[0], 1);
}

TEST_F(FilesTest, HandlesAreSmallAndReused) {
    int first = openFile("a");
    int second = openFile("b");
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_NE(first, second);
    // Two open files use the numbers 1 and 2, and the one closed first is handed out again below.
    EXPECT_LE(std::max(first, second), 2);
    closeFile(first);
    EXPECT_EQ(openFile("c"), first);
}

TEST_F(FilesTest, WritesFailOnceTheDiskIsFull) {
    int handle = openFile("full.lev");
    // Six bytes may still be written. The first write uses four; the second stores the two that
    // fit and reports failure, so a failed write can still have lengthened the file to 6.
    headless::failWritesAfter(6);
    EXPECT_TRUE(writeAt(handle, 0, "1234", 4));
    EXPECT_FALSE(writeAt(handle, 4, "5678", 4));   // only "56" fits
    EXPECT_FALSE(writeAt(handle, 8, "9", 1));
    EXPECT_EQ(fileLength(handle), 6);
    // A negative count lifts the limit, so the same write now succeeds.
    headless::failWritesAfter(-1);
    EXPECT_TRUE(writeAt(handle, 8, "9", 1));
    closeFile(handle);
}

TEST_F(FilesTest, AReadOnlyFileOpensForReadingAndRefusesWrites) {
    // Permission bits do not stop root, so the refused write below could not be seen.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write to read-only files";
    writeBytes("locked.lev", "data");
    ::chmod("locked.lev", 0444);
    // openFile normally allows writing too, but must still give a usable handle when the file
    // permits reading alone; the refusal comes later, at writeAt.
    int handle = openFile("locked.lev");
    ASSERT_GT(handle, 0);
    char buffer[4];
    ASSERT_TRUE(readAt(handle, 0, buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "data");
    EXPECT_FALSE(writeAt(handle, 0, "x", 1));
    closeFile(handle);
}

TEST_F(FilesTest, DeleteAndRename) {
    writeBytes("one", "1");
    writeBytes("two", "22");
    EXPECT_TRUE(renameFile("one", "two"));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(readWholeFile("two", bytes));
    // The file "two" had two bytes, so a length of 1 proves that the rename replaced it with the
    // contents of "one".
    EXPECT_EQ(bytes.size(), 1u);
    EXPECT_TRUE(deleteFile("two"));
    EXPECT_FALSE(fileExists("two"));
    EXPECT_FALSE(deleteFile("two"));
}

TEST_F(FilesTest, WildcardListsOrdinaryVisibleMatchingFilesOnly) {
    std::filesystem::create_directories("level/ab.lev.d");   // a folder that matches
    std::filesystem::create_directories("level/abdir.lev");
    for (const char* name : {"level/ab.lev", "level/abc.lev", "level/Abc.lev", "level/.ab.lev", "level/ab.lev.bak",
                             "level/xab.lev", "level/ab1.lev"})
        writeBytes(name, "x");
    ::chmod("level/ab1.lev", 0444);   // read-only sets are listed too
    ::symlink("abc.lev", "level/ablink.lev");

    // The star may stand for nothing, as in ab.lev, and a link to a file counts as a file. Abc.lev
    // is left out because case matters, ab.lev.bak because the pattern must match to the end, and
    // abdir.lev because it is a folder.
    EXPECT_EQ(sorted(listFiles("level/ab*.lev")),
              (std::vector<std::string>{"ab.lev", "ab1.lev", "abc.lev", "ablink.lev"}));
    // A question mark stands for exactly one character, so neither ab.lev nor ablink.lev fits.
    EXPECT_EQ(sorted(listFiles("level/ab?.lev")), (std::vector<std::string>{"ab1.lev", "abc.lev"}));
    // Six of the seven files written above are visible, and the link makes seven.
    EXPECT_EQ(sorted(listFiles("level/*")).size(), 7u);   // all but the hidden file and the folders
    EXPECT_EQ(listFiles("level/ab.lev"), (std::vector<std::string>{"ab.lev"}));
    EXPECT_TRUE(listFiles("level/zz*.lev").empty());
    EXPECT_TRUE(listFiles("nowhere/*.lev").empty());
    EXPECT_TRUE(listFiles("level/").empty());
    std::filesystem::current_path("level");
    // A pattern without a folder looks in the current one. Capitals sort before small letters,
    // hence the order.
    EXPECT_EQ(sorted(listFiles("*c.lev")), (std::vector<std::string>{"Abc.lev", "abc.lev"}));
}

TEST_F(FilesTest, ChangesToTheProgramsFolder) {
    ASSERT_TRUE(changeToProgramDirectory(nullptr));
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    // /proc/self/exe links to the running program; canonical resolves the link so that its folder
    // can be compared with the current one.
    EXPECT_EQ(std::filesystem::path(here), std::filesystem::canonical("/proc/self/exe").parent_path());
}

// A named pipe where a level set or a picture should be is no file to read:
// every way of reading gives up at once instead of waiting for a writer.
TEST_F(FilesTest, APipeInPlaceOfAFileIsRefusedWithoutWaiting) {
    // Pairs a way of reading with a name for its messages and its pipe. Lambdas that capture
    // nothing convert to the plain function pointer.
    struct Reader {
        const char* what;
        bool (*read)(const std::string& path);
    };
    const Reader readers[] = {
        {"openFile", [](const std::string& p) { return openFile(p) != 0; }},
        {"openFileReadOnly", [](const std::string& p) { return openFileReadOnly(p) != 0; }},
        {"readWholeFile", [](const std::string& p) {
             std::vector<uint8_t> bytes;
             return readWholeFile(p, bytes);
         }},
        {"readBmpSize", [](const std::string& p) {
             int width = 0, height = 0;
             return readBmpSize(p, width, height);
         }},
        {"loadBmpInto", [](const std::string& p) {
             Image* image = createImage(4, 4);
             const bool loaded = loadBmpInto(image, p);
             freeImage(image);
             return loaded;
         }},
    };
    for (const Reader& r : readers) {
        const std::string path = std::string(r.what) + ".pipe";
        // Starts as true so that the check below also fails if the reader never comes to store its
        // result.
        bool opened = true;
        EXPECT_TRUE(readsPipeWithoutWaiting(path, [&] { opened = r.read(path); })) << r.what;
        EXPECT_FALSE(opened) << r.what;
    }
}
