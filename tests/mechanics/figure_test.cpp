// Player 1's figure stays whole while the tiles under it are redrawn.
#include "mechanics/drawing.h"
#include "platform/platform.h"
#include "scenario.h"

TEST_F(MechanicsTest, TheFigureStaysWholeWhileTilesUnderItAreRedrawn) {
    struct Case {
        const char* what;
        uint8_t x, y, step;
        int8_t dx;
    } cases[] = {{"walking past the turning mirror", 11, 9, 6, -1},
                 {"standing in the beam behind the mirror", 9, 9, 0, 0},
                 {"standing far away", 20, 20, 0, 0}};
    platform::Image* figure = platform::createImage(20, 20, 0xFF3C5A78u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        paint({"", "", "", "", "R........q", "", "", "", "", "", "", "", ".........\\\\"});
        startLevel();
        players[1].x = c.x;
        players[1].y = c.y;
        players[1].dx = c.dx;
        players[1].step = c.step;
        players[1].sprite = figure;
        togglePlayerSprite();
        // The mirror turns, and later the one below it is pushed away.
        turn(10, 9);
        frames(5);
        ASSERT_EQ(board[10][9], 14);
        push(10, 17, 1, 0);
        frames(10);
        ASSERT_EQ(board[11][17], 11);
        // Taking the figure away leaves exactly the board, drawn afresh.
        togglePlayerSprite();
        EXPECT_EQ(cellsDrawnDifferently(), "");
        players[1] = Player{};
    }
    platform::freeImage(figure);
}
