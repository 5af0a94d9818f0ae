// The bytes of a level-set file after each operation.
#include <string>

#include "headless_fixture.h"
#include "level_files.h"
#include "model/board.h"
#include "model/globals.h"
#include "storage/levelset.h"

namespace {

// Pins down the set format by running a storage operation and comparing raw file bytes, table
// entries or reloaded levels with what they should be. Saving goes through globals: a test puts a
// level on `board` and in `timeLeft`, `storeLevel` writes it out, and `levelCount` follows the set
// last worked on. A table of 4-byte entries leads from level numbers to records, so deleting and
// moving change only the table, while `rewriteSet` lays the records out afresh in number order.
// Test levels come from numbered patterns, which shows which level ended up where.
constexpr size_t header = 1344;
// Two bytes of time, then 32 columns of 20 two-byte cells: 2 + 32 * 20 * 2 = 1282.
constexpr size_t record = 1282;

class SetLayout : public HeadlessTest {};

TEST_F(SetLayout, NewSetWithOneLevelIsHeaderThenRecord) {
    levelCount = 0;
    writeSetHeader("neu.lev", 1, "neues Spiel", "unbekannt", 2005);
    Level level = patternLevel(1);
    putOnBoard(level);
    EXPECT_TRUE(storeLevel("neu.lev", 1));

    Bytes file = fileBytes("neu.lev");
    ASSERT_EQ(file.size(), 2626u);
    EXPECT_EQ(u16At(file, 0), 0);   // formatTag of writeSetHeader
    EXPECT_EQ(u16At(file, 2), 1);
    // Entry n sits at byte 4 * n and holds the record's position counted from 1, so the record at
    // offset 1344 is entered as 1345. An entry of 0 can therefore mean that there is no record.
    EXPECT_EQ(u32At(file, 4), 1345u);
    // The set flag shares the table's last byte: entry 255 covers bytes 1020 to 1023.
    EXPECT_EQ(file[1023], 1);
    EXPECT_EQ(std::string(file.begin() + 1024, file.begin() + 1035), "neues Spiel");
    EXPECT_EQ(std::string(file.begin() + 1279, file.begin() + 1288), "unbekannt");
    EXPECT_EQ(u16At(file, 1342), 2005);
    EXPECT_EQ(Bytes(file.begin() + header, file.end()), recordBytes(level));
    EXPECT_EQ(levelCount, 1);
}

TEST_F(SetLayout, CellsAreStoredColumnByColumn) {
    makeSet("spalten.lev", 0);
    board[1][5] = 0x0301;
    board[1][6] = 0x0002;
    board[2][5] = 0x0003;
    // The playfield's rows are 5 to 24 of the board, so [1][5] is the first stored cell and
    // [32][24] the last.
    board[32][24] = 0x8024;
    timeLeft = -2;
    storeLevel("spalten.lev", 1);
    Bytes file = fileBytes("spalten.lev");
    EXPECT_EQ(u16At(file, header), 0xFFFE);
    EXPECT_EQ(u16At(file, header + 2), 0x0301);
    EXPECT_EQ(u16At(file, header + 4), 0x0002);
    // One column further is 20 cells of 2 bytes, hence 40 bytes on, after the 2 bytes of time.
    EXPECT_EQ(u16At(file, header + 2 + 40), 0x0003);
    EXPECT_EQ(u16At(file, header + record - 2), 0x8024);
}

TEST_F(SetLayout, StoringLevelThreeIntoSetOfOneLeavesEntryTwoEmpty) {
    makeSet("drei.lev", 1);
    putOnBoard(patternLevel(3));
    EXPECT_TRUE(storeLevel("drei.lev", 3));
    Bytes file = fileBytes("drei.lev");
    EXPECT_EQ(u16At(file, 2), 3);
    EXPECT_EQ(u32At(file, 8), 0u);
    // The record takes the third slot although the second was never written: 1344 + 2 * 1282 =
    // 3908, plus 1 for counting from 1.
    EXPECT_EQ(u32At(file, 12), 3909u);
    ASSERT_EQ(file.size(), 3908 + record);
    EXPECT_EQ(Bytes(file.begin() + 3908, file.end()), recordBytes(patternLevel(3)));
    EXPECT_EQ(levelCount, 3);
    EXPECT_EQ(loadedLevel("drei.lev", 2), emptyLevel());   // no record: an empty level
}

TEST_F(SetLayout, ReplacingALevelRewritesOnlyItsRecord) {
    makeSet("ersetzt.lev", 3);
    Bytes before = fileBytes("ersetzt.lev");
    putOnBoard(patternLevel(9));
    EXPECT_TRUE(storeLevel("ersetzt.lev", 2));
    Bytes after = fileBytes("ersetzt.lev");
    ASSERT_EQ(after.size(), before.size());
    Bytes expected = before;
    Bytes level = recordBytes(patternLevel(9));
    // Level 2's record starts at 1344 + 1282 = 2626; header, table and both neighbours must stay
    // byte for byte the same.
    std::copy(level.begin(), level.end(), expected.begin() + 2626);
    EXPECT_EQ(after, expected);
}

TEST_F(SetLayout, DeletingShiftsTheTableAndKeepsTheRecords) {
    makeSet("weg.lev", 3);
    Bytes before = fileBytes("weg.lev");
    deleteLevel("weg.lev", 1);
    Bytes after = fileBytes("weg.lev");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(u16At(after, 2), 2);
    // Entries 2 and 3 each move down one place; the records stay put, so the file keeps its length
    // and the deleted level's record is merely no longer referred to.
    EXPECT_EQ(u32At(after, 4), u32At(before, 8));
    EXPECT_EQ(u32At(after, 8), u32At(before, 12));
    EXPECT_EQ(u32At(after, 12), u32At(before, 12));   // stale, beyond the count
    EXPECT_EQ(Bytes(after.begin() + header, after.end()), Bytes(before.begin() + header, before.end()));
    EXPECT_EQ(levelCount, 2);
    EXPECT_EQ(loadedLevel("weg.lev", 1), patternLevel(2));
    EXPECT_EQ(loadedLevel("weg.lev", 2), patternLevel(3));
}

TEST_F(SetLayout, DeleteRefusesOutOfRangeNumbersAndTheLastLevel) {
    makeSet("zwei.lev", 2);
    Bytes before = fileBytes("zwei.lev");
    // 0 and 3 lie just outside the valid range 1 to 2, and 300 does not fit in a byte.
    for (uint16_t n : {0, 3, 255, 300}) {
        deleteLevel("zwei.lev", n);
        EXPECT_EQ(fileBytes("zwei.lev"), before) << "level " << n;
    }
    deleteLevel("zwei.lev", 2);
    Bytes one = fileBytes("zwei.lev");
    EXPECT_EQ(u16At(one, 2), 1);
    // Level 1 is a valid number here, but it is the only one left, and a set keeps at least one
    // level.
    deleteLevel("zwei.lev", 1);
    EXPECT_EQ(fileBytes("zwei.lev"), one);
    EXPECT_EQ(levelCount, 1);
}

TEST_F(SetLayout, MovingTwoToFourAndBackRestoresTheTable) {
    makeSet("fuenf.lev", 5);
    Bytes before = fileBytes("fuenf.lev");
    moveLevel("fuenf.lev", 2, 4);
    Bytes moved = fileBytes("fuenf.lev");
    // Entries 3 and 4 slide down to 2 and 3, and the old entry 2 lands in 4. Entries 1 and 5 lie
    // outside the moved range and stay.
    EXPECT_EQ(u32At(moved, 8), u32At(before, 12));
    EXPECT_EQ(u32At(moved, 12), u32At(before, 16));
    EXPECT_EQ(u32At(moved, 16), u32At(before, 8));
    EXPECT_EQ(u32At(moved, 4), u32At(before, 4));
    EXPECT_EQ(u32At(moved, 20), u32At(before, 20));
    EXPECT_EQ(Bytes(moved.begin() + 24, moved.end()), Bytes(before.begin() + 24, before.end()));
    EXPECT_EQ(loadedLevel("fuenf.lev", 4), patternLevel(2));
    moveLevel("fuenf.lev", 4, 2);
    EXPECT_EQ(fileBytes("fuenf.lev"), before);
}

TEST_F(SetLayout, MoveAcceptsTheLastNumberAndRefusesTheRest) {
    makeSet("drei.lev", 3);
    Bytes before = fileBytes("drei.lev");
    struct Case { uint16_t from, to; };
    // In turn: a target beyond the count, a move onto itself, a zero source, a zero target and a
    // source beyond the count.
    for (Case c : {Case{3, 4}, Case{2, 2}, Case{0, 1}, Case{1, 0}, Case{4, 1}}) {
        moveLevel("drei.lev", c.from, c.to);
        EXPECT_EQ(fileBytes("drei.lev"), before) << c.from << " nach " << c.to;
    }
    moveLevel("drei.lev", 1, 3);   // the old 1 becomes 3, the old 2 and 3 become 1 and 2
    EXPECT_EQ(loadedLevel("drei.lev", 1), patternLevel(2));
    EXPECT_EQ(loadedLevel("drei.lev", 2), patternLevel(3));
    EXPECT_EQ(loadedLevel("drei.lev", 3), patternLevel(1));
}

TEST_F(SetLayout, RewritePacksTheSetInNumberOrder) {
    makeSet("voll.lev", 5);
    deleteLevel("voll.lev", 2);
    moveLevel("voll.lev", 4, 1);   // now 5, 1, 3, 4
    // A pattern that is not in the set, so a rewrite that used the board as its buffer and left a
    // level there would show.
    Level editing = patternLevel(77);
    putOnBoard(editing);
    rewriteSet("voll.lev");

    Bytes file = fileBytes("voll.lev");
    ASSERT_EQ(file.size(), header + record * 4);
    EXPECT_EQ(u16At(file, 0), 300);
    EXPECT_EQ(u16At(file, 2), 4);
    // With the records packed, entry n is 1344 + 1282 * (n - 1) + 1, which is 1282 * n + 63; level
    // 1 gives 1345 again.
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(u32At(file, 4 * n), 1282u * n + 63) << n;
    EXPECT_EQ(u32At(file, 20), 0u);   // the stale entry of the deleted level is gone
    EXPECT_EQ(file[1023], 1);
    EXPECT_EQ(u16At(file, 1342), 1002);
    EXPECT_EQ(levelOnBoard(), editing);   // the level being edited stays on the board
    EXPECT_EQ(levelCount, 4);
    // The leading 0 is filler that lets the index be the level number.
    int expected[] = {0, 5, 1, 3, 4};
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(loadedLevel("voll.lev", n), patternLevel(expected[n])) << n;
}

TEST_F(SetLayout, TextFieldsAreCutAndReadToTheirFieldSize) {
    // 300 characters overrun the comment field of 255 bytes, while the 63 of the author fill
    // theirs exactly.
    std::string comment(300, 'c');
    std::string author(63, 'a');
    levelCount = 0;
    writeSetHeader("texte.lev", 1, comment, author, 63999);
    Bytes file = fileBytes("texte.lev");
    EXPECT_EQ(std::string(file.begin() + 1024, file.begin() + 1279), comment.substr(0, 255));
    EXPECT_EQ(std::string(file.begin() + 1279, file.begin() + 1342), author);

    uint8_t flag = 0;
    std::string readComment, readAuthor;
    uint16_t release = 0;
    readSetHeader("texte.lev", flag, readComment, readAuthor, release);
    EXPECT_EQ(readComment, comment.substr(0, 255));
    EXPECT_EQ(readAuthor, author);   // no zero byte follows it in the field
    EXPECT_EQ(release, 63999);
    EXPECT_EQ(flag, 1);

    writeSetHeader("texte.lev", 0, "kurz", "ich", 1);
    readSetHeader("texte.lev", flag, readComment, readAuthor, release);
    EXPECT_EQ(readComment, "kurz");   // the old, longer text is padded away
    EXPECT_EQ(readAuthor, "ich");
    file = fileBytes("texte.lev");
    for (size_t i = 1024 + 4; i < 1342; ++i) {
        // The three author bytes are compared with themselves and so pass; the rest, from behind
        // "kurz" up to the release field, must be zero.
        bool inAuthor = i >= 1279 && i < 1279 + 3;
        EXPECT_EQ(file[i], inAuthor ? file[i] : 0) << i;
    }
}

TEST_F(SetLayout, HeaderOfAMissingSetReadsAsZerosAndCreatesIt) {
    // Everything starts out different from zero or empty, so the values expected below must come
    // from the call.
    levelCount = 9;
    uint8_t flag = 7;
    std::string comment = "x", author = "y";
    uint16_t release = 5;
    readSetHeader("fehlt.lev", flag, comment, author, release);
    EXPECT_EQ(levelCount, 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(comment, "");
    EXPECT_EQ(author, "");
    EXPECT_EQ(release, 0);
    EXPECT_TRUE(levelFileExists("fehlt.lev"));
}

TEST_F(SetLayout, MissingSetsAreLeftAlone) {
    putOnBoard(patternLevel(4));
    // With a count of 3 the numbers used below would look valid, so it has to be the absent file
    // that stops each call. Unlike `readSetHeader`, none of the four creates it.
    levelCount = 3;
    loadLevel("fehlt.lev", 1);
    deleteLevel("fehlt.lev", 1);
    moveLevel("fehlt.lev", 1, 2);
    rewriteSet("fehlt.lev");
    EXPECT_EQ(levelOnBoard(), patternLevel(4));
    EXPECT_EQ(levelCount, 3);
    EXPECT_FALSE(levelFileExists("fehlt.lev"));
}

TEST_F(SetLayout, LoadingWallsThePlayfieldInAndKeepsThePalette) {
    makeSet("rand.lev", 1);
    // Must come before the load: cells that still hold the sentinel afterwards were not written by
    // it.
    fillBoardWithSentinel();
    loadLevel("rand.lev", 1);
    EXPECT_EQ(levelOnBoard(), patternLevel(1));
    // The wall of kind 30 is a ring just outside the 32 by 20 playfield: columns 0 and 33, rows 4
    // and 25, corners included.
    for (int y = 4; y <= 25; ++y) {
        EXPECT_EQ(board[0][y], 30);
        EXPECT_EQ(board[33][y], 30);
    }
    for (int x = 1; x <= 32; ++x) {
        EXPECT_EQ(board[x][4], 30);
        EXPECT_EQ(board[x][25], 30);
        for (int y = 0; y < 4; ++y) EXPECT_EQ(board[x][y], 0xBEEF);   // the editor's palette rows
    }
}

TEST_F(SetLayout, LevelNumbersBeyondTheSetLoadNothing) {
    makeSet("klein.lev", 2);
    // 3 is the first number past the end; 256 would turn into 0 if it were cut to a byte.
    for (uint16_t n : {3, 255, 256}) {
        // The returned level is ignored; what counts is that the sentinel is still on the board,
        // so the load changed nothing.
        loadedLevel("klein.lev", n);
        EXPECT_TRUE(boardHoldsSentinel()) << n;
    }
}

}  // namespace
