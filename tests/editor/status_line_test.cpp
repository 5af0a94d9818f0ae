// The top text row while editing: the cell under the mouse and its kind left
// of the status line, and the key help page that names every key and button.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor.h"
#include "editor/editor_actions.h"
#include "editor_fixture.h"
#include "platform/platform.h"

namespace {

constexpr int left = 1;

class StatusLineTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        writeSet("abc.lev", 1);   // stones at (1, 5) and (2, 7)
    }
    // The text left of the status line: row 1 from column 17, 48 places.
    bool mouseLineShows(const std::string& text) {
        return screenShowsText(1, 17, text + std::string(48 - text.size(), ' '));
    }
    void edit(User& user) {
        user.key(platform::windowCloseKey).type("j").key(enterKey);
        std::string setName = "abc";
        uint16_t level = 1;
        editLevelSet(setName, level);
    }
};

TEST_F(StatusLineTest, TheCellUnderTheMouseIsNamedWithColumnRowAndKind) {
    struct Case {
        int x, y;
        const char* shown;
    } cases[] = {
        {2, 7, "Feld 2,3: stein_schieb"},     // rows count 1..20 down the playfield
        {32, 24, "Feld 32,20: laser_o"},
        {12, 13, "Feld 12,9: leer"},
        {20, 2, "Palette: stein_fest"},
        {1, 1, "Palette: leer"},
        {20, 1, ""},                          // an empty palette place
        {12, 4, ""},                          // the border row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        platform::headless::clearKeyQueue();
        User user;
        user.key(enterKey).mouseOn(c.x, c.y, 0);
        edit(user);
        EXPECT_TRUE(mouseLineShows(c.shown));
    }
}

TEST_F(StatusLineTest, PaintingUnderTheMouseRenamesTheCellAndTheStatusLineStays) {
    User user;
    user.key(enterKey).click(20, 2, left).click(9, 9, left);
    user.key("s").key(enterKey);   // so that leaving asks nothing over the row
    edit(user);
    EXPECT_TRUE(mouseLineShows("Feld 9,5: stein_fest"));
    EXPECT_TRUE(statusShows("Zeit: 101"));
}

TEST_F(StatusLineTest, TheKeyHelpAddsTheMouseButtonsAndTheNewKeysBelowTheOldOnes) {
    drawKeyHelpPage();
    const char* const rows[] = {
        " esc: Levelset verlassen",                    // row 20, the last of the old keys
        "",
        " Maus links: Palette waehlen, Felder malen",
        " Maus rechts: Cursor auf ein Feld setzen",
        " Maus Mitte (ziehen): Rechteck fuellen",
        " u, Strg+Z: letzte Aenderung zuruecknehmen",
        " U, Strg+Y: Aenderung wiederholen",
        " b: Strahlen ein-/ausblenden",
        " v: Loesbarkeit pruefen",
    };
    int row = 20;
    for (const char* text : rows) {
        const std::string line = std::string(text) + std::string(80 - std::string(text).size(), ' ');
        EXPECT_TRUE(screenShowsText(row, 1, line)) << "row " << row;
        ++row;
    }
    EXPECT_TRUE(screenShowsText(4, 1, " h: Hilfe aufrufen"));
}

}  // namespace
