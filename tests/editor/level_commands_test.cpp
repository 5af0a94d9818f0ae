// The level commands: load, save, delete, move, reorganise, export, import.
#include <gtest/gtest.h>

#include "editor/editor_actions.h"
#include "editor/editor_screen.h"
#include "editor_fixture.h"
#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "storage/levelset.h"

namespace {

// Drives the editor's level commands one keystroke at a time and checks them against the global
// board, the set file on disk, the title and the status place. Each test starts with level 1 of a
// three-level set open. A command reads its prompts from the key queue while handleKey runs, so
// the answers have to be queued before the call. Results are read back through storedLevel, which
// leaves the board alone, so the edited board and the stored level can be compared directly.
class LevelCommandsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        writeSet("abc.lev", 3);
        openForEditing("abc.lev", 1);
    }
    // Runs the command of `key` with `answer` typed and Enter.
    static EditorStep command(const std::string& key, const std::string& answer) {
        // Only the last Enter is added here. An answer that runs into a second question brings its
        // own: "2\rj" gives the number 2, Enter, then "j" for the question, which the Enter below
        // confirms.
        type(answer);
        press(enterKey);
        return handleKey(key);
    }
    // "s" offers the current level's number: it is rubbed out first.
    static EditorStep saveAs(const std::string& number) { return command("s", "\b\b\b" + number); }
};

TEST_F(LevelCommandsTest, SaveReplacesOrAppendsAndTheTitleFollows) {
    board[20][20] = 33;
    // With three levels, 4 is levelCount + 1, the one number past the end that a save accepts: it
    // appends.
    saveAs("4");
    EXPECT_EQ(levelCount, 4);
    EXPECT_EQ(currentLevel, 4);
    EXPECT_EQ(editorTitle(), "Quarz-Editor - abc.lev, Level 4 von 4");
    EXPECT_EQ(storedLevel("abc.lev", 4), boardPicture());
    const std::vector<uint8_t> before = fileBytes("level/abc.lev");
    saveAs("6");   // beyond levelCount + 1
    EXPECT_EQ(fileBytes("level/abc.lev"), before);
    EXPECT_EQ(currentLevel, 4);
    EXPECT_EQ(editorTitle(), "Quarz-Editor - abc.lev, Level 4 von 4");
    saveAs("0");
    EXPECT_EQ(fileBytes("level/abc.lev"), before);
}

TEST_F(LevelCommandsTest, SaveTakesTheCurrentLevelAsItsDefault) {
    openForEditing("abc.lev", 2);
    board[9][9] = 34;
    timeLeft = 250;
    // Enter alone takes the offered number, here 2, so level 2 is replaced and the count stays at
    // 3.
    press(enterKey);
    handleKey("s");
    EXPECT_EQ(storedLevel("abc.lev", 2), boardPicture());
    EXPECT_EQ(storedLevel("abc.lev", 1).time, 101);
    EXPECT_EQ(storedLevel("abc.lev", 3).time, 103);
    EXPECT_EQ(levelCount, 3);
}

TEST_F(LevelCommandsTest, LoadOutOfRangeOnlyRefreshesStatusAndTitle) {
    board[9][9] = 34;
    const LevelPicture edited = boardPicture();
    // With three levels, 4 is the first number too high. The board must survive each answer, since
    // the edit on it has not been saved.
    for (const char* answer : {"0", "", "4", "999"}) {
        command("l", answer);
        EXPECT_EQ(boardPicture(), edited) << answer;
    }
    type("2");
    press(escapeKey);
    handleKey("L");
    EXPECT_EQ(boardPicture(), edited);
    EXPECT_EQ(currentLevel, 1);
    EXPECT_TRUE(statusShows("Zeit: 101"));
    EXPECT_EQ(editorTitle(), "Quarz-Editor - abc.lev, Level 1 von 3");

    // Moves the cursor to (6, 6) first; otherwise the check for (1, 1) after the load would prove
    // nothing.
    handleMouse(6, 6, 2);
    command("l", "2\rj");   // "j": the edit may be lost
    EXPECT_EQ(boardPicture(), storedLevel("abc.lev", 2));
    EXPECT_EQ(currentLevel, 2);
    EXPECT_EQ(cursorX, 1);   // the cursor left the playfield
    EXPECT_EQ(cursorY, 1);
    EXPECT_TRUE(statusShows("Zeit: 102"));
    EXPECT_EQ(editorTitle(), "Quarz-Editor - abc.lev, Level 2 von 3");
}

TEST_F(LevelCommandsTest, SavingAfterADeletionKeepsEveryOtherLevel) {
    openForEditing("abc.lev", 3);
    const LevelPicture old3 = storedLevel("abc.lev", 3);
    command("k", "2");
    EXPECT_EQ(levelCount, 2);
    // The deletion lowers the count but not currentLevel, so the number on show may be one past
    // the end until the next save or load.
    EXPECT_EQ(editorTitle(), "Quarz-Editor - abc.lev, Level 3 von 2");
    EXPECT_EQ(storedLevel("abc.lev", 2), old3);

    board[15][15] = 35;
    press(enterKey);   // the default 3 appends
    handleKey("s");
    EXPECT_EQ(levelCount, 3);
    EXPECT_EQ(storedLevel("abc.lev", 3), boardPicture());
    // A deletion does not shorten the file, so the third record's place may still hold this level.
    // An append that worked out its place from the level count alone would write over it.
    EXPECT_EQ(storedLevel("abc.lev", 2), old3);   // not overwritten by the new record
    EXPECT_EQ(editorTitle(), "Quarz-Editor - abc.lev, Level 3 von 3");
}

TEST_F(LevelCommandsTest, DeleteKeepsTheLastLevelAndIgnoresNumbersOutOfRange) {
    command("k", "4");
    command("k", "0");
    EXPECT_EQ(levelCount, 3);
    // Each deletion renumbers the rest, so level 1 is a different level each time. The first two
    // remove times 101 and 102; the third is refused because one level is left, the one with time
    // 103.
    command("k", "1");
    command("K", "1");
    command("k", "1");
    EXPECT_EQ(levelCount, 1);
    EXPECT_EQ(storedLevel("abc.lev", 1).time, 103);
}

TEST_F(LevelCommandsTest, MoveRenumbersWithinTheSet) {
    const LevelPicture l1 = storedLevel("abc.lev", 1), l2 = storedLevel("abc.lev", 2), l3 = storedLevel("abc.lev", 3);
    type("1");
    press(enterKey);
    type("3");
    press(enterKey);
    handleKey("m");
    // Moving 1 to 3 shifts the levels between down by one: the order 1, 2, 3 becomes 2, 3, 1.
    EXPECT_EQ(storedLevel("abc.lev", 1), l2);
    EXPECT_EQ(storedLevel("abc.lev", 2), l3);
    EXPECT_EQ(storedLevel("abc.lev", 3), l1);
    // The number is kept although another level now stands under it in the set.
    EXPECT_EQ(currentLevel, 1);

    // Out of range: the second number is asked only when the first is a level.
    const std::vector<uint8_t> before = fileBytes("level/abc.lev");
    const struct {
        const char* from;
        const char* to;   // nullptr: not asked
    } cases[] = {{"3", "4"}, {"2", "2"}, {"2", "0"}, {"4", nullptr}, {"", nullptr}, {"0", nullptr}};
    for (const auto& c : cases) {
        type(c.from);
        press(enterKey);
        if (c.to) {
            type(c.to);
            press(enterKey);
        }
        // Marks the end of the answers. If the command asked once too often, "x" would be
        // swallowed as input; if it asked too seldom, a leftover answer would come out of the
        // queue before it.
        press("x");   // the next key of the editing loop
        handleKey("M");
        EXPECT_EQ(platform::takeKey(), "x") << c.from;
        EXPECT_EQ(fileBytes("level/abc.lev"), before) << c.from << " nach " << (c.to ? c.to : "-");
    }
}

TEST_F(LevelCommandsTest, ReorganiseShrinksTheFileAndLeavesTheBoard) {
    command("k", "1");
    board[30][24] = 28;
    const LevelPicture edited = boardPicture();
    const std::vector<uint32_t> screen = screenPixels();
    // The deleted level still takes up its record: 1344 + 3 * 1282 = 5190 bytes for two levels.
    // Packing brings that down to 3908.
    ASSERT_EQ(fileBytes("level/abc.lev").size(), 1344u + 3 * 1282u);
    handleKey("R");
    EXPECT_EQ(fileBytes("level/abc.lev").size(), 1344u + 2 * 1282u);
    EXPECT_EQ(boardPicture(), edited);
    EXPECT_EQ(screenPixels(), screen);
    EXPECT_EQ(storedLevel("abc.lev", 1).time, 102);
}

TEST_F(LevelCommandsTest, ExportAndImportCarryALevelBetweenSets) {
    // Sets both bytes of the cell, 13 low and 5 high, so an export that kept only the low byte
    // would be noticed.
    board[4][7] = 13 + 5 * 256;
    timeLeft = 321;
    const LevelPicture edited = boardPicture();
    command("e", "a1");
    EXPECT_EQ(fileBytes("level/a1.export").size(), 1284u);
    EXPECT_TRUE(statusShows("Zeit: 321"));

    // Replaces the board by another level, so that the import below has something to change.
    command("l", "2\rj");
    ASSERT_NE(boardPicture(), edited);
    command("i", "a1");
    EXPECT_EQ(boardPicture(), edited);
    EXPECT_EQ(currentLevel, 2);
    // After an import the title gives the set's level count instead of a level number, though
    // currentLevel is still 2.
    EXPECT_EQ(editorTitle(), "Quarz-Editor - abc.lev, 3 Level");
    // Into the set only with "s".
    EXPECT_EQ(levelCount, 3);
    saveAs("4");
    EXPECT_EQ(storedLevel("abc.lev", 4), edited);
}

TEST_F(LevelCommandsTest, ImportOfAMissingFileRedrawsTheBoardUnchanged) {
    board[4][7] = 23;
    const LevelPicture edited = boardPicture();
    handleMouse(4, 7, 2);
    command("i", "fehlt");
    EXPECT_EQ(boardPicture(), edited);
    // The cursor is back from (4, 7) to (1, 1), which shows that even a failed import goes through
    // the redraw.
    EXPECT_EQ(cursorX, 1);
    EXPECT_EQ(cursorY, 1);
    // Escape and an empty name do nothing at all.
    handleMouse(4, 7, 2);
    command("I", "");
    EXPECT_EQ(cursorY, 7);
    type("ab");
    press(escapeKey);
    handleKey("e");
    EXPECT_TRUE(platform::listFiles("level/*.export").empty());
    // Had either command redrawn the board, the time would stand here, as it does after a load.
    EXPECT_TRUE(statusShows("Drehung: 0"));
}

TEST_F(LevelCommandsTest, TheCloseButtonInAnyPromptLeavesTheEditor) {
    for (const char* key : {"l", "s", "k", "m", "i", "e"}) {
        press(platform::windowCloseKey);
        EXPECT_EQ(handleKey(key), EditorStep::leaveEditor) << key;
    }
    // Moving asks twice; here the window is closed at the second question, after a valid first
    // number, and the set must still be unchanged.
    type("2");
    press(enterKey);
    press(platform::windowCloseKey);
    EXPECT_EQ(handleKey("m"), EditorStep::leaveEditor);
    EXPECT_EQ(levelCount, 3);
    EXPECT_EQ(storedLevel("abc.lev", 2).time, 102);
}

TEST_F(LevelCommandsTest, AFailedSaveKeepsTheLevelNumberAndSaysSo) {
    // A 255th level does not fit the set's table.
    levelCount = 254;
    // Writes the count of 254 into the header while the file holds only three records. 255 then
    // passes as levelCount + 1, so it is the storing itself that fails and not the range check.
    writeSetHeader("abc.lev", 1, "Testset", "editor", 0);
    saveAs("255");
    EXPECT_EQ(currentLevel, 1);
    EXPECT_EQ(editorTitle(), "Quarz-Editor - abc.lev, Level 1 von 254");
    EXPECT_TRUE(statusShows("Speicherfehler"));

    // A full disk.
    levelCount = 3;
    writeSetHeader("abc.lev", 1, "Testset", "editor", 0);
    // With 0 every write from here on fails; -1 lets writes through again.
    platform::headless::failWritesAfter(0);
    saveAs("4");
    EXPECT_EQ(currentLevel, 1);
    EXPECT_EQ(levelCount, 3);
    EXPECT_TRUE(statusShows("Speicherfehler"));
    command("e", "voll");
    EXPECT_TRUE(statusShows("Speicherfehler"));
    platform::headless::failWritesAfter(-1);
    // The same save now succeeds: the number moves to 4 and the time replaces the error. It reads
    // 101 because the board is still the one loaded from level 1.
    saveAs("4");
    EXPECT_EQ(currentLevel, 4);
    EXPECT_TRUE(statusShows("Zeit: 101"));
}

TEST_F(LevelCommandsTest, AFailedPackOrExportSaysSoAndLeavesNoEmptyExportFile) {
    deleteLevel("abc.lev", 1);   // something for a pack to do
    const std::vector<uint8_t> before = fileBytes("level/abc.lev");
    platform::headless::failWritesAfter(0);
    handleKey("R");
    EXPECT_TRUE(statusShows("Speicherfehler"));
    EXPECT_EQ(fileBytes("level/abc.lev"), before);
    // Takes the error off the status place, so the next check cannot pass on the message left by
    // the failed pack.
    showTimeLine();
    command("e", "neu");
    EXPECT_TRUE(statusShows("Speicherfehler"));
    // A failed export to a new name must not leave a file behind that a later import would find.
    EXPECT_FALSE(platform::fileExists("level/neu.export"));
    platform::headless::failWritesAfter(-1);

    // An export that was there before stays, whatever became of the new one.
    command("e", "neu");
    ASSERT_TRUE(platform::fileExists("level/neu.export"));
    platform::headless::failWritesAfter(0);
    command("e", "neu");
    platform::headless::failWritesAfter(-1);
    // Only the file's presence is checked here, not its content.
    EXPECT_TRUE(platform::fileExists("level/neu.export"));
    showTimeLine();
    handleKey("R");
    EXPECT_FALSE(statusShows("Speicherfehler"));
    // The pack that failed above now goes through and drops the deleted level's record, leaving
    // two.
    EXPECT_EQ(fileBytes("level/abc.lev").size(), 1344u + 1282 * 2);
}

}  // namespace
