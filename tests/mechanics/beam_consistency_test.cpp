// However pieces move, turn, break and fall, the beams held incrementally are
// exactly those that tracing every cannon afresh would give.
#include <random>

#include "mechanics/jobs.h"
#include "model/globals.h"
#include "scenario.h"

namespace {

// Mostly empty ground, with pieces of every kind that beams meet.
std::vector<std::string> randomLevel(std::mt19937& random, const std::string& pieces) {
    std::vector<std::string> picture(20, std::string(32, '.'));
    for (auto& row : picture)
        for (char& c : row)
            if (random() % 3 == 0) c = pieces[random() % pieces.size()];
    const std::string cannons = "UDLR";
    for (int i = 0; i < 8; ++i) picture[random() % 20][random() % 32] = cannons[random() % 4];
    return picture;
}

bool pushable(uint16_t v) { return v < 128 && elementKinds[v].successor == 0 && !(elementKinds[v].tileFlags & walkable); }
bool turnable(uint16_t v) {
    return v < 128 && !(elementKinds[v].tileFlags & walkable) && elementKinds[v].successor != 0 &&
           elementKinds[v].successor != v;
}

std::string differences() {
    const auto now = currentBeams(), fresh = beamsFromScratch();
    std::string text;
    for (int x = 0; x < beamColumns; ++x)
        for (int y = 0; y < beamRows; ++y)
            if (now[x * beamRows + y] != fresh[x * beamRows + y])
                text += "(" + std::to_string(x) + "," + std::to_string(y) + ") kind " + std::to_string(board[x][y]) +
                        " held " + std::to_string(now[x * beamRows + y]) + " fresh " +
                        std::to_string(fresh[x * beamRows + y]) + "\n";
    return text;
}

}  // namespace

TEST_F(MechanicsTest, IncrementalBeamsMatchBeamsTracedAfreshOnRandomLevels) {
    std::mt19937 random(20240611);
    for (int level = 0; level < 600; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        paint(randomLevel(random, "\\/qphHjJ12345678S|-:=+~OBo#"));
        startLevel();
        ASSERT_EQ(currentBeams(), beamsFromScratch()) << differences();
        // Whenever player 1's slot is idle it may get a push or a turn of a
        // random piece, as the player control writes them.
        for (int f = 1; f <= 60; ++f) {
            if (jobs[0].x == 0 && random() % 3 == 0) {
                const int x = 1 + static_cast<int>(random() % 32), y = 5 + static_cast<int>(random() % 20);
                const int step = random() % 2 ? 1 : -1;
                const bool horizontal = random() % 2;
                const int tx = horizontal ? x + step : x, ty = horizontal ? y : y + step;
                if (turnable(board[x][y]))
                    turn(x, y);
                else if (pushable(board[x][y]) && (board[tx][ty] == 0 || board[tx][ty] == kind::hole))
                    push(x, y, tx - x, ty - y);
            }
            frame();
            ASSERT_EQ(currentBeams(), beamsFromScratch()) << "frame " << f << "\n" << differences();
        }
        // Once nothing moves or turns any more, every tile shows its piece and
        // its beams.
        auto busy = [] {
            for (int j = 0; j <= jobCount; ++j)
                if (jobs[j].x != 0) return true;
            return false;
        };
        for (int f = 0; f < 30 && busy(); ++f) frame();
        ASSERT_FALSE(busy());
        ASSERT_EQ(cellsDrawnDifferently(), "");
    }
}

// Automatic cells, holes that open and close and impulse stones that launch
// pieces across the board. While an opening swallows a piece its inflow stays
// erased until the cell changes, so the beams are compared at the other
// frames.
TEST_F(MechanicsTest, IncrementalBeamsMatchWithAutomaticCellsAndSlides) {
    std::mt19937 random(77);
    auto swallowing = [] {
        for (int j = 1; j <= jobCount; ++j)
            if (jobs[j].x > 0 && jobs[j].role == plain && jobs[j].phase < 4) return true;
        return false;
    };
    int compared = 0;
    for (int level = 0; level < 200; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        paint(randomLevel(random, "\\/\\/qphHjJ1234S|-O^v[]#"));
        for (int i = 0; i < 40; ++i) {
            const int x = 1 + static_cast<int>(random() % 32), y = 5 + static_cast<int>(random() % 20);
            if (board[x][y] == 0 || board[x][y] == 13 || board[x][y] == 17 || board[x][y] == kind::hole)
                setSpeed(x, y, static_cast<uint8_t>(1 + random() % 3));
        }
        startLevel();
        ASSERT_EQ(currentBeams(), beamsFromScratch()) << differences();
        for (int f = 1; f <= 120; ++f) {
            frame();
            if (swallowing()) continue;
            ++compared;
            ASSERT_EQ(currentBeams(), beamsFromScratch()) << "frame " << f << "\n" << differences();
        }
    }
    EXPECT_GT(compared, 200 * 120 / 2);
}
