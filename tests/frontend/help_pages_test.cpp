#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/help_pages.h"
#include "frontend/help_texts.h"
#include "headless_fixture.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"

namespace {

class HelpPages : public HeadlessTest {
protected:
    // The user presses these keys one after another, 50 ms apart.
    void pressLater(const std::vector<std::string>& keys) {
        double at = 0.05;
        for (const std::string& k : keys) {
            platform::headless::queueKeyAfter(at, k);
            at += 0.05;
        }
    }
    bool showsPage1() { return board[12][21] == 5 && board[25][24] == 1; }
    bool showsPage2() { return board[27][15] == 13 && board[27][22] == 12; }
    bool showsPage5() { return board[16][18] == 11 && board[23][18] == 7; }
};

TEST_F(HelpPages, CursorLeftOnTheFirstPageStaysThere) {
    pressLater({"\xffK", "\x1b"});
    showHelp();
    EXPECT_TRUE(showsPage1());
    EXPECT_EQ(runMode, runGame);
}

TEST_F(HelpPages, CursorUpAndLeftGoBackAnyOtherKeyForward) {
    pressLater({" ", "x", "\xffH", "\x1b"});   // 1 -> 2 -> 3 -> 2, leave
    showHelp();
    EXPECT_TRUE(showsPage2());
}

TEST_F(HelpPages, EscapeAndTheCloseButtonLeaveAtOnce) {
    pressLater({"a", "a", "a", "a", "\x1b", "a"});
    showHelp();
    EXPECT_TRUE(showsPage5());
    EXPECT_EQ(platform::takeKey(), "");   // the key after Escape was not taken
    platform::headless::advanceClock(1.0);
    EXPECT_EQ(platform::takeKey(), "a");

    pressLater({"a", platform::windowCloseKey});
    showHelp();
    EXPECT_TRUE(showsPage2());
}

TEST_F(HelpPages, AnyKeyOnTheLastPageReturnsToTheMenu) {
    pressLater(std::vector<std::string>(9, "q"));
    showHelp();
    EXPECT_EQ(runMode, runGame);
    // Pages 8 and 9 have no demonstration: the board is the one of page 7.
    EXPECT_EQ(board[9][19], kind::impulseRight);
}

TEST_F(HelpPages, TheActionPageTurnsItsPiecesByThemselves) {
    pressLater({"n", "n", "n", "n", "n"});   // on to page 6
    platform::headless::queueKeyAfter(0.3 + 1.3, "\x1b");   // about 13 steps of 0.1 s there
    showHelp();
    EXPECT_EQ(board[16][19], 14);   // turned once, at step 12
    EXPECT_EQ(board[16][22], 24);   // the triangle turns every 7 steps
    EXPECT_EQ(board[16][17], 31);   // the striped stone only at step 19
    EXPECT_EQ(board[6][22], 36);    // the hole only at step 15
    // The turned mirror sends the cannon's beam up instead of down.
    EXPECT_TRUE(beamGrid[16][18] & up);
    EXPECT_FALSE(beamGrid[16][20] & down);
}

TEST(HelpTexts, FitTheTextGridAndFollowThePageLayout) {
    const int linesPerBlock[10][2] = {{0, 0}, {5, 5}, {7, 0}, {7, 0}, {4, 5}, {13, 0}, {9, 0}, {10, 0}, {13, 0}, {11, 0}};
    for (int page = 1; page <= 9; ++page) {
        const HelpPageText t = helpPageText(page);
        EXPECT_EQ(t.prompt, page != 7) << page;
        ASSERT_EQ(t.blockCount, linesPerBlock[page][1] ? 2 : 1) << page;
        for (int b = 0; b < t.blockCount; ++b) {
            EXPECT_EQ(static_cast<int>(t.blocks[b].lines.size()), linesPerBlock[page][b]) << page;
            for (const char* line : t.blocks[b].lines) EXPECT_LE(std::string(line).size(), 79u) << line;
        }
    }
    EXPECT_STREQ(helpPageText(1).blocks[1].heading, "DIE SCHWIERIGKEITEN");
    EXPECT_STREQ(helpPageText(9).blocks[0].lines.back(), "Und nun viel Spass beim Spielen!");
    EXPECT_EQ(std::string(helpPageText(7).blocks[0].lines[0]).rfind("Mit der QUARZ-Version 3.0", 0), 0u);
}

// The page on playing names every key a level reads besides the walking keys,
// and says that Escape ends the whole game, not just the level.
TEST(HelpTexts, ThePlayingPageNamesTheLevelKeysAndWhatEscapeEnds) {
    std::string page8;
    for (const char* line : helpPageText(8).blocks[0].lines) page8 += std::string(line) + " ";
    for (const char* named : {"Mit p halten Sie das Spiel an", "mit r beginnen Sie den Level neu", "Ruecktaste",
                              "Plustaste", "Minustaste", "Mit Escape beenden Sie das ganze Spiel"})
        EXPECT_NE(page8.find(named), std::string::npos) << named;
    EXPECT_EQ(page8.find("Escape verlassen Sie einen Level"), std::string::npos);
}

}  // namespace
