// Single levels in export files and in the test file: level number 0.
#include "headless_fixture.h"
#include "level_files.h"
#include "model/board.h"
#include "model/globals.h"
#include "storage/levelset.h"

namespace {

class ExportFile : public HeadlessTest {};

TEST_F(ExportFile, ExportThenImportGivesBackTheLevel) {
    Level level = patternLevel(5);
    putOnBoard(level);
    // No level here is number 17, so the last check shows that neither the export nor the import
    // wrote the count.
    levelCount = 17;
    EXPECT_TRUE(storeLevel("a1.export", 0));
    Bytes file = fileBytes("a1.export");
    // Two leading bytes, two for the time and 640 cells of two bytes each: 2 + 2 + 1280 = 1284.
    ASSERT_EQ(file.size(), 1284u);
    EXPECT_EQ(u16At(file, 0), 0);
    EXPECT_EQ(Bytes(file.begin() + 2, file.end()), recordBytes(level));

    EXPECT_EQ(loadedLevel("a1.export", 0), level);
    // loadedLevel first filled the whole board with 0xBEEF, column 0 included, so this 30 comes
    // from the load. The comparison above reads only columns 1 to 32 and would miss it.
    EXPECT_EQ(board[0][10], 30);
    EXPECT_EQ(levelCount, 17);   // an export belongs to no set
}

TEST_F(ExportFile, ExportIntoALongerFileKeepsItsOtherBytes) {
    Bytes old(2000);
    // 31 is odd, so any 256 bytes in a row all differ and a shifted or cleared tail would show.
    for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(i * 31 + 7);
    writeFileBytes("lang.export", old);
    putOnBoard(patternLevel(6));
    storeLevel("lang.export", 0);
    Bytes file = fileBytes("lang.export");
    ASSERT_EQ(file.size(), 2000u);
    EXPECT_EQ(file[0], old[0]);
    EXPECT_EQ(file[1], old[1]);
    EXPECT_EQ(Bytes(file.begin() + 2, file.begin() + 1284), recordBytes(patternLevel(6)));
    EXPECT_EQ(Bytes(file.begin() + 1284, file.end()), Bytes(old.begin() + 1284, old.end()));
}

TEST_F(ExportFile, ImportIgnoresTheFirstTwoBytes) {
    Bytes file = recordBytes(patternLevel(8));
    file.insert(file.begin(), {0xAB, 0xCD});
    writeFileBytes("kopf.export", file);
    EXPECT_EQ(loadedLevel("kopf.export", 0), patternLevel(8));
}

TEST_F(ExportFile, ImportOfAMissingFileChangesNothing) {
    loadedLevel("fehlt.export", 0);
    EXPECT_TRUE(boardHoldsSentinel());
    EXPECT_FALSE(levelFileExists("fehlt.export"));
}

TEST_F(ExportFile, AShortFileImportsWithZerosBeyondItsEnd) {
    Bytes full = recordBytes(patternLevel(2));
    full.insert(full.begin(), {0, 0});
    Bytes shortFile(full.begin(), full.begin() + 100);
    writeFileBytes("kurz.export", shortFile);
    Level expected = patternLevel(2);
    // Of the 100 bytes, 4 are the leading pair and the time; the other 96 hold cells 0 to 47, so
    // the zeros start at cell 48.
    for (size_t i = (100 - 4) / 2; i < expected.cells.size(); ++i) expected.cells[i] = 0;
    EXPECT_EQ(loadedLevel("kurz.export", 0), expected);

    writeFileBytes("leer.export", {});
    // Unlike a missing file, an empty one does replace the sentinel: time and cells become 0.
    EXPECT_EQ(loadedLevel("leer.export", 0), emptyLevel());
}

TEST_F(ExportFile, AnExportedLevelCanBeSavedIntoASet) {
    makeSet("ziel.lev", 2);
    putOnBoard(patternLevel(40));
    storeLevel("x.export", 0);
    // A different level on the board, so that level 3 can match pattern 40 only if the import
    // replaced it.
    putOnBoard(patternLevel(1));
    loadLevel("x.export", 0);
    storeLevel("ziel.lev", static_cast<uint16_t>(levelCount + 1));
    EXPECT_EQ(levelCount, 3);
    EXPECT_EQ(loadedLevel("ziel.lev", 3), patternLevel(40));
}

TEST_F(ExportFile, LevelZeroIsRefusedOnASet) {
    makeSet("set.lev", 2);
    Bytes before = fileBytes("set.lev");
    putOnBoard(patternLevel(3));
    EXPECT_FALSE(storeLevel("set.lev", 0));
    EXPECT_EQ(fileBytes("set.lev"), before);
}

}  // namespace
