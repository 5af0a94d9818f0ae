// The editor's questions, through the whole editor: a level that would not
// play is saved only after "Trotzdem speichern?", and unsaved changes are
// let go only after "Aenderungen verwerfen?".
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/editor.h"
#include "editor/editor_screen.h"
#include "editor_fixture.h"
#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "storage/levelset.h"

namespace {

constexpr int left = 1;
constexpr int fixedStoneColumn = 20;   // palette row 2: kind 30
constexpr uint16_t fixedStone = 30;

class QuestionsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        writeSet("abc.lev", 2);   // level 1: time 101, player at (31, 24), cannon at (32, 24)
    }
    // Runs the editor on "abc" with the user's script; gives the set name it
    // hands back: "abc.lev" when it was left from inside the set, "abc" from
    // the set prompt.
    std::string edit(const std::function<void(User&)>& act) {
        User user;
        user.key(enterKey);
        act(user);
        std::string setName = "abc";
        uint16_t level = 1;
        editLevelSet(setName, level);
        EXPECT_EQ(runMode, runGame);
        return setName;
    }
    // Level 1 of the set with a change made to it.
    void storeLevel1(const std::function<void()>& change) {
        loadLevel("abc.lev", 1);
        change();
        ASSERT_TRUE(storeLevel("abc.lev", 1));
    }
    static void paintStone(User& u) { u.click(fixedStoneColumn, 2, left).click(10, 10, left); }
};

struct Fault {
    const char* reason;
    std::function<void()> make;
};

TEST_F(QuestionsTest, EachFaultIsNamedAndTheLevelSavedOnlyAfterYes) {
    const Fault faults[] = {
        {"Spieler 1 fehlt", [] { board[31][24] = 0; }},
        {"2x Spieler 1", [] { board[20][20] = 5; }},
        {"Keine Kanone", [] { board[32][24] = 0; }},
        {"Keine Zeit", [] { timeLeft = 0; }},
        {"Start im Strahl", [] { board[32][10] = 5, board[31][24] = 0; }},   // in the cannon's column
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.reason);
        storeLevel1(fault.make);
        const LevelPicture faulty = storedLevel("abc.lev", 1);
        LevelPicture painted = faulty;
        cell(painted, 10, 10) = fixedStone;

        // The close button at the question leaves the reason on the screen.
        edit([](User& u) { u.key("s").key(platform::windowCloseKey); });
        EXPECT_TRUE(statusShows(fault.reason));
        EXPECT_EQ(storedLevel("abc.lev", 1), faulty);
        EXPECT_FALSE(platform::fileExists("level/pruefstand"));   // the rules' copy of the level

        // "n": nothing is saved, and the change is still there to lose.
        edit([](User& u) {
            paintStone(u);
            u.key("s").type("n").key(enterKey).key(platform::windowCloseKey).type("j").key(enterKey);
        });
        EXPECT_EQ(storedLevel("abc.lev", 1), faulty);

        // "j": the save goes on to ask for the number, as always.
        edit([](User& u) {
            paintStone(u);
            u.key("s").type("j").key(enterKey).key(enterKey).key(platform::windowCloseKey);
        });
        EXPECT_EQ(storedLevel("abc.lev", 1), painted);
        EXPECT_EQ(storedLevelCount("abc.lev"), 2);
        platform::headless::clearKeyQueue();
        storeLevel1([] {
            board[31][24] = 5;
            board[32][24] = 1;
            board[20][20] = 0;
            board[32][10] = 0;
            board[10][10] = 0;
            timeLeft = 101;
        });
    }
}

TEST_F(QuestionsTest, APlayableLevelIsSavedWithoutAQuestion) {
    edit([](User& u) {
        paintStone(u);
        u.key("s").key(enterKey).key(platform::windowCloseKey);
    });
    EXPECT_EQ(board[10][10], fixedStone);
    EXPECT_EQ(storedLevel("abc.lev", 1), boardPicture());
}

// What each way of losing the board does after "j" and after "n".
struct Discard {
    const char* name;
    std::function<void(User&)> trigger;   // after a stone was painted on level 1
    const char* answer;
    std::function<void(User&)> after;     // the user goes on
    const char* setName;                  // "abc" when the set was left for the set prompt
    const char* title;                    // the title when the editor is left
    bool boardIsLevel2;                   // else the painted level 1
    bool savedPainted;                    // level 1 in the set holds the stone
};

TEST_F(QuestionsTest, LeavingLoadingAndClosingAskBeforeUnsavedChangesAreLost) {
    const auto close = [](User& u) { u.key(platform::windowCloseKey); };
    const auto closeAndLetGo = [](User& u) { u.key(platform::windowCloseKey).type("j").key(enterKey); };
    const auto saveAndClose = [](User& u) { u.key("s").key(enterKey).key(platform::windowCloseKey); };
    const auto escape = [](User& u) { u.key(escapeKey); };
    const auto load2 = [](User& u) { u.key("l").type("2").key(enterKey); };
    const auto import2 = [](User& u) { u.key("i").type("zwei").key(enterKey); };
    const Discard cases[] = {
        {"Escape, j", escape, "j", escape, "abc", "Quarz-Editor - abc.lev, Level 1 von 2", false, false},
        {"Escape, n", escape, "n", saveAndClose, "abc.lev", "Quarz-Editor - abc.lev, Level 1 von 2", false, true},
        {"l, j", load2, "j", close, "abc.lev", "Quarz-Editor - abc.lev, Level 2 von 2", true, false},
        {"l, n", load2, "n", closeAndLetGo, "abc.lev", "Quarz-Editor - abc.lev, Level 1 von 2", false, false},
        {"i, j", import2, "j", close, "abc.lev", "Quarz-Editor - abc.lev, 2 Level", true, false},
        {"i, n", import2, "n", saveAndClose, "abc.lev", "Quarz-Editor - abc.lev, Level 1 von 2", false, true},
        {"close, j", close, "j", [](User&) {}, "abc.lev", "Quarz-Editor - abc.lev, Level 1 von 2", false, false},
        {"close, n", close, "n", saveAndClose, "abc.lev", "Quarz-Editor - abc.lev, Level 1 von 2", false, true},
    };
    loadLevel("abc.lev", 2);
    ASSERT_TRUE(storeLevel("zwei.export", 0));
    const LevelPicture level1 = storedLevel("abc.lev", 1), level2 = storedLevel("abc.lev", 2);
    LevelPicture painted = level1;
    cell(painted, 10, 10) = fixedStone;
    for (const Discard& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string setName = edit([&](User& u) {
            paintStone(u);
            c.trigger(u);
            u.type(c.answer).key(enterKey);
            c.after(u);
        });
        EXPECT_EQ(setName, c.setName);
        EXPECT_EQ(editorTitle(), c.title);
        EXPECT_EQ(boardPicture(), c.boardIsLevel2 ? level2 : painted);
        EXPECT_EQ(storedLevel("abc.lev", 1), c.savedPainted ? painted : level1);
        // Level 1 as it was, for the next case.
        platform::headless::clearKeyQueue();
        loadLevel("abc.lev", 1);
        board[10][10] = 0;
        ASSERT_TRUE(storeLevel("abc.lev", 1));
    }
}

TEST_F(QuestionsTest, WithNothingChangedEscapeAndCloseAskNothing) {
    // A click that paints what is there already changes nothing.
    // Back at the set prompt at once, and out.
    EXPECT_EQ(edit([](User& u) { u.click(1, 1, left).click(10, 10, left).key(escapeKey).key(escapeKey); }), "abc");
    // The time up and down again is the level as it was.
    EXPECT_EQ(edit([](User& u) { u.key("+").key("-").key(platform::windowCloseKey); }), "abc.lev");
    EXPECT_TRUE(platform::takeKey().empty());
}

}  // namespace
