// Choosing a set at the editor's prompt, and creating one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "editor/editor.h"
#include "editor/editor_screen.h"
#include "editor/set_choice.h"
#include "editor_fixture.h"
#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "storage/levelset.h"

namespace {

namespace fs = std::filesystem;
using SetChoiceTest = EditorTest;

// Runs the editor on the keys queued so far, then Escape (leave the set) and
// Escape (leave the editor). Returns the set name the editor hands back: the
// name of the set it had open last, without ".lev" as the prompt offered it.
std::string editUntilLeft(std::string setName, uint16_t& level) {
    press(escapeKey);
    press(escapeKey);
    editLevelSet(setName, level);
    return setName;
}

std::string editUntilLeft(const std::string& setName) {
    uint16_t level = 1;
    return editUntilLeft(setName, level);
}

TEST_F(SetChoiceTest, TypedBeginningOpensTheFirstListedSetWithoutAsking) {
    writeSet("abc.lev", 1);
    writeSet("abcd.lev", 1);
    const std::string firstListed = platform::listFiles("level/ab*.lev").front();
    type("ab");
    press(enterKey);
    EXPECT_EQ(editUntilLeft("") + ".lev", firstListed);
    // An empty name opens the first set of the directory.
    press(enterKey);
    EXPECT_EQ(editUntilLeft("") + ".lev", platform::listFiles("level/*.lev").front());
    EXPECT_EQ(platform::listFiles("level/*.lev").size(), 2u);
}

TEST_F(SetChoiceTest, TheSetNamedExactlyIsOpenedEvenWhenALongerNameIsListedFirst) {
    for (char c = '0'; c <= '9'; ++c) writeSet(std::string("abc") + c + ".lev", 1);
    writeSet("abc.lev", 1);
    ASSERT_EQ(findSetFile("abc"), "abc.lev");
    type("abc");
    press(enterKey);
    EXPECT_EQ(editUntilLeft(""), "abc");
}

TEST_F(SetChoiceTest, AnUnknownNameIsCreatedOnYesWithOneEmptyLevel) {
    writeSet("abc.lev", 1);
    board[7][9] = 27;   // left over from before: the new level is empty all the same
    type("xyz");
    press(enterKey);
    type("J");
    press(enterKey);
    // Closing the window inside the set hands back its file name.
    press(platform::windowCloseKey);
    std::string name;
    uint16_t level = 1;
    editLevelSet(name, level);
    EXPECT_EQ(name, "xyz.lev");

    const std::vector<uint8_t> file = fileBytes("level/xyz.lev");
    ASSERT_EQ(file.size(), 1344u + 1282u);
    EXPECT_EQ(u16At(file, 0), 300);   // packed
    EXPECT_EQ(u16At(file, 2), 1);
    EXPECT_EQ(u32At(file, 4), 1345u);
    EXPECT_EQ(file[1023], 1);
    uint8_t flag = 0;
    std::string comment, author;
    uint16_t release = 7;
    readSetHeader("xyz.lev", flag, comment, author, release);
    EXPECT_EQ(comment, "neues Spiel");
    EXPECT_EQ(author, "unbekannt");
    EXPECT_EQ(release, 0);
    const LevelPicture level1 = storedLevel("xyz.lev", 1);
    EXPECT_EQ(level1.cells, std::vector<uint16_t>(640, 0));
    // No level was loaded before, so the time would be 0: lost at once.
    EXPECT_EQ(level1.time, 100);
}

TEST_F(SetChoiceTest, TheNewSetIsShownAsLevelOneOfOne) {
    type("neu");
    press(enterKey);
    type("y");
    press(enterKey);
    ASSERT_EQ(chooseSet(), EditorStep::keepEditing);
    openSet();
    EXPECT_EQ(editorSetName, "neu.lev");
    EXPECT_EQ(editorTitle(), "Quarz-Editor - neu.lev, Level 1 von 1");
    EXPECT_TRUE(statusShows("Zeit: 100"));
}

TEST_F(SetChoiceTest, NoOrEscapeAtTheQuestionAsksForTheNameAgain) {
    writeSet("abc.lev", 1);
    type("xyz");
    press(enterKey);
    type("n");
    press(enterKey);
    // The typed name is offered again: one more letter makes it "xyzw".
    type("w");
    press(enterKey);
    press(escapeKey);
    // And Escape at the prompt leaves the editor.
    press(escapeKey);
    std::string name;
    uint16_t level = 1;
    editLevelSet(name, level);
    EXPECT_EQ(name, "xyzw");
    EXPECT_EQ(platform::listFiles("level/*.lev"), std::vector<std::string>{"abc.lev"});
}

TEST_F(SetChoiceTest, ANameFromTheCommandLineNeverLeadsOutOfTheLevelFolder) {
    writeSet("inner.lev", 1);
    // A set beside the level folder, which "../outside" would name.
    fs::copy_file("level/inner.lev", "outside.lev");
    // What cannot be typed is not offered: Enter takes an empty name, which
    // opens the first set of the level folder.
    for (const std::string given : {"../outside.lev", "../outside", "/tmp/outside", ".."}) {
        press(enterKey);
        EXPECT_EQ(editUntilLeft(given), "inner") << given;
    }
    EXPECT_EQ(typeableSetName("01-Anfang"), "01-Anfang");
    EXPECT_EQ(typeableSetName("a/../../outside"), "a");
    EXPECT_EQ(typeableSetName("abcdefghijklmnopq"), "abcdefghijklmn");
    // Nothing was created anywhere.
    EXPECT_EQ(platform::listFiles("level/*"), std::vector<std::string>{"inner.lev"});
    EXPECT_EQ(platform::listFiles("*.lev"), std::vector<std::string>{"outside.lev"});
}

TEST_F(SetChoiceTest, TheOpenSetsNameIsOfferedAgainAfterEscape) {
    writeSet("alpha.lev", 1);
    writeSet("beta.lev", 1);
    // Open beta, leave it, then take the offered name "beta" with Enter.
    type("be");
    press(enterKey);
    press(escapeKey);
    press(enterKey);
    press(platform::windowCloseKey);
    std::string name;
    uint16_t level = 1;
    editLevelSet(name, level);
    EXPECT_EQ(name, "beta.lev");
}

TEST_F(SetChoiceTest, EscapeBackToThePromptKeepsTheOpenSetsTitle) {
    writeSet("abc.lev", 2);
    type("abc");
    press(enterKey);
    EXPECT_EQ(editUntilLeft(""), "abc");
    EXPECT_EQ(editorTitle(), "Quarz-Editor - abc.lev, Level 1 von 2");
    // Before a set is open, the title is the editor's own.
    press(escapeKey);
    std::string name;
    uint16_t level = 1;
    editLevelSet(name, level);
    EXPECT_EQ(editorTitle(), "Quarz-Editor");
}

// A name the set cannot take: the editor says so under the prompt and asks
// for a name again, and leaves what stood under the name as it was.
TEST_F(SetChoiceTest, ASetThatCannotBeMadeSaysSoAndAsksAgain) {
    struct Taken {
        const char* name;
        void (*prepare)();
    };
    const Taken cases[] = {
        {"ordner", [] { fs::create_directory("level/ordner.lev"); }},
        {"rohr", [] { ASSERT_EQ(::mkfifo("level/rohr.lev", 0644), 0); }},
        {"geraet", [] { fs::create_symlink("/dev/null", "level/geraet.lev"); }},
        {"voll", [] { platform::headless::failWritesAfter(0); }},
    };
    for (const Taken& c : cases) {
        c.prepare();
        const auto typeBefore = fs::symlink_status(std::string("level/") + c.name + ".lev").type();
        type(c.name);
        press(enterKey);
        type("j");
        press(enterKey);
        press(escapeKey);   // at the prompt that asks again
        std::string name;
        uint16_t level = 1;
        editLevelSet(name, level);
        platform::headless::failWritesAfter(-1);
        EXPECT_EQ(name, c.name);
        EXPECT_TRUE(platform::takeKey().empty()) << c.name << ": the prompt took the Escape";
        EXPECT_TRUE(screenShowsText(4, 2, "Speicherfehler")) << c.name;
        EXPECT_EQ(fs::symlink_status(std::string("level/") + c.name + ".lev").type(), typeBefore) << c.name;
        EXPECT_TRUE(platform::listFiles("level/*").empty()) << c.name;
    }
}

TEST_F(SetChoiceTest, CloseButtonAtThePromptOrTheQuestionLeavesTheEditor) {
    press(platform::windowCloseKey);
    std::string name = "abc";
    uint16_t level = 1;
    editLevelSet(name, level);
    EXPECT_EQ(runMode, runGame);
    EXPECT_TRUE(platform::takeKey().empty());

    type("xyz");
    press(enterKey);
    press(platform::windowCloseKey);
    press(escapeKey);   // would be taken by the prompt if the editor went on
    runMode = runEditor;
    editLevelSet(name, level);
    EXPECT_EQ(runMode, runGame);
    EXPECT_EQ(platform::takeKey(), escapeKey);
    EXPECT_TRUE(platform::listFiles("level/*").empty());
}

TEST_F(SetChoiceTest, LevelNumberIsKeptUnlessTheSetIsShorter) {
    writeSet("drei.lev", 3);
    writeSet("eins.lev", 1);
    openForEditing("drei.lev", 3);
    EXPECT_EQ(currentLevel, 3);
    EXPECT_EQ(boardPicture(), storedLevel("drei.lev", 3));
    EXPECT_EQ(editorTitle(), "Quarz-Editor - drei.lev, Level 3 von 3");
    openForEditing("eins.lev", 3);
    EXPECT_EQ(currentLevel, 1);
    EXPECT_EQ(boardPicture(), storedLevel("eins.lev", 1));
    EXPECT_EQ(editorTitle(), "Quarz-Editor - eins.lev, Level 1 von 1");
    // The level number goes back to the caller.
    type("drei");
    press(enterKey);
    uint16_t level = 2;
    editUntilLeft("", level);
    EXPECT_EQ(level, 2);
}

TEST_F(SetChoiceTest, OpeningASetShowsPaletteLevelCursorAndTime) {
    writeSet("abc.lev", 2);
    openForEditing("abc.lev", 2);
    for (int x = 1; x <= 32; ++x) {
        EXPECT_EQ(board[x][1], x <= 6 ? x - 1 : 0) << x;
        EXPECT_EQ(board[x][2], x <= 31 ? x + 10 : 0) << x;
        EXPECT_EQ(board[x][3], 0) << x;
        EXPECT_EQ(board[x][4], 30) << x;
    }
    EXPECT_EQ(cursorX, 1);
    EXPECT_EQ(cursorY, 1);
    EXPECT_TRUE(statusShows("Zeit: 102"));
    EXPECT_EQ(runMode, runEditor);
}

}  // namespace
