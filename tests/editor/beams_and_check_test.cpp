// The beam view ("b") and the solvability check ("v") through the whole
// editor: the lines on the screen are the beams of the level's start as the
// game sets it up, and the check finds a level's shortest solution, plays it
// as a test game, or says that there is none.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/editor_questions.h"
#include "editor_fixture.h"
#include "mechanics/beams.h"
#include "play/drawing.h"
#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/run_loop.h"
#include "play/simulation.h"
#include "storage/levelset.h"

namespace {

constexpr int leftButton = 1;
constexpr int mirrorColumn = 1;   // palette row 2: kind 11, a pushable mirror "\"

// A set "abc.lev" of one level drawn from rows (board rows 5..): '#' fixed
// stone, '@' player 1, '>' a cannon firing right, '/' and '\' pushable
// mirrors.
void writeLevelSet(const std::vector<std::string>& rows) {
    clearBoardState();
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const char ch = rows[r][c];
            board[c + 1][r + 5] = ch == '#' ? 30 : ch == '@' ? 5 : ch == '>' ? 4 : ch == '/' ? 12 : ch == '\\' ? 11 : 0;
        }
    timeLeft = 60;
    levelCount = 0;
    writeSetHeader("abc.lev", 1, "Testset", "editor", 0);
    ASSERT_TRUE(storeLevel("abc.lev", 1));
    clearBoardState();
}

// Three mirrors would turn the cannon's beam back into its side; the
// figure, two cells right of the third one's place, walks there and pushes
// it up: "L2 U".
const std::vector<std::string> loopLevel = {"", "", "../....\\", "", "", "..>", "......./", ".........@"};
// One mirror in a closed room: the beam can never come back.
const std::vector<std::string> roomLevel = {"##########", "#........#", "#>.......#", "#...\\....#",
                                            "#........#", "#...@....#", "##########"};

class BeamsAndCheckTest : public EditorTest {
protected:
    void edit(const std::function<void(User&)>& act) {
        User user;
        user.key(enterKey);
        act(user);
        std::string setName = "abc";
        uint16_t level = 1;
        editLevelSet(setName, level);
        EXPECT_EQ(runMode, runGame);
    }
    bool messageShows(const std::string& text) {
        return screenShowsText(1, 17, text + std::string(48 - text.size(), ' '));
    }
};

// The lines each playfield cell shows at the start of level 0 of `file`, as
// the game sets it up: 1 vertical, 2 horizontal.
std::vector<int> startLines(const std::string& file) {
    std::vector<int> lines;
    const uint16_t mode = runMode;
    runMode = runGame;
    startScreenlessLevel(file, 0, "schwer");
    runMode = mode;
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstPlayRow; y <= lastPlayRow; ++y) {
            const uint8_t flags = elementKinds[kindOf(board[x][y])].tileFlags;
            int shown = 0;
            if ((beamGrid[x][y] & (up | down)) && (flags & verticalBeamShown)) shown |= 1;
            if ((beamGrid[x][y] & (left | right)) && (flags & horizontalBeamShown)) shown |= 2;
            lines.push_back(shown);
        }
    return lines;
}

// True when the playfield on screen is every cell of `level` with exactly
// these lines over it: drawing them again changes no pixel.
bool playfieldShows(const LevelPicture& level, const std::vector<int>& lines) {
    const std::vector<uint32_t> before = screenPixels();
    const uint16_t mode = runMode;
    runMode = runEditor;
    size_t i = 0;
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstPlayRow; y <= lastPlayRow; ++y, ++i) {
            drawCell(x, y, level.cells[i], 255);
            if (lines[i] & 1) drawBeamSegment(x, y, true);
            if (lines[i] & 2) drawBeamSegment(x, y, false);
        }
    runMode = mode;
    // The cursor box stays on the palette in these tests; rows 5..24 only.
    const std::vector<uint32_t> after = screenPixels();
    return std::equal(before.begin() + 80 * 640, before.end(), after.begin() + 80 * 640);
}

int lineCount(const std::vector<int>& lines) {
    int n = 0;
    for (int l : lines) n += (l & 1) + (l >> 1);
    return n;
}

TEST_F(BeamsAndCheckTest, TheBeamViewShowsTheBeamsOfTheStartAndFollowsThePainting) {
    writeSet("abc.lev", 1);   // the cannon at (32, 24) fires up the last column
    // A mirror put into the column turns the beam left along row 12.
    edit([](User& u) {
        u.key("b");
        u.click(mirrorColumn, 2, leftButton).click(32, 12, leftButton);
        u.key("e").type("gemalt").key(enterKey);
        u.key(platform::windowCloseKey).type("j").key(enterKey);
    });
    const LevelPicture painted = storedLevel("gemalt.export", 0);
    const std::vector<int> lines = startLines("gemalt.export");
    EXPECT_GT(lineCount(lines), 40);   // up from row 23 to 12, then left to column 1
    EXPECT_TRUE(playfieldShows(painted, lines));
    EXPECT_FALSE(playfieldShows(painted, std::vector<int>(lines.size(), 0)));

    // Taken back, the beam runs up the column again; "b" once more hides it.
    edit([](User& u) {
        u.key("b").click(mirrorColumn, 2, leftButton).click(32, 12, leftButton).key("u");
        u.key(platform::windowCloseKey);
    });
    const LevelPicture level1 = storedLevel("abc.lev", 1);
    loadLevel("abc.lev", 1);
    ASSERT_TRUE(storeLevel("eins.export", 0));
    EXPECT_TRUE(playfieldShows(level1, startLines("eins.export")));
    edit([](User& u) { u.key("b").key("b").key(platform::windowCloseKey); });
    EXPECT_TRUE(playfieldShows(level1, std::vector<int>(level1.cells.size(), 0)));
}

TEST_F(BeamsAndCheckTest, TheCheckFindsTheShortestSolutionAndOnlyPlaysItOnYes) {
    writeLevelSet(loopLevel);
    const LevelPicture level = storedLevel("abc.lev", 1);
    edit([](User& u) { u.key("v").type("n").key(enterKey).key(platform::windowCloseKey); });
    EXPECT_TRUE(messageShows("Loesung in 3 Zuegen gefunden"));
    EXPECT_EQ(boardPicture(), level);

    // "j": the solution is played as a test game, and the game is won.
    static int endCode;
    endCode = 0;
    // The run ends with the frame that ends the level, without its key wait.
    frameObserver = [](int, const RunResult& r) {
        endCode = r.endCode;
        return r.endCode == 0;
    };
    // The test game waits for its start key, as every test game does.
    edit([](User& u) { u.key("v").type("j").key(enterKey).key(" ").pause(30).key(platform::windowCloseKey); });
    frameObserver = nullptr;
    EXPECT_EQ(endCode, endWon);
    EXPECT_EQ(boardPicture(), level);   // the test game leaves the board as it was
    EXPECT_EQ(runMode, runGame);
}

TEST_F(BeamsAndCheckTest, TheCheckSaysWhenALevelHasNoSolution) {
    writeLevelSet(roomLevel);
    edit([](User& u) { u.key("v").key(platform::windowCloseKey); });
    EXPECT_TRUE(messageShows("Keine Loesung in 100 Zuegen"));
    EXPECT_FALSE(platform::fileExists("level/pruefstand"));
}

}  // namespace
