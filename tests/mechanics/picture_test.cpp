// The picture of a running level: after every frame the screen shows the
// state drawn afresh, also where pieces glide over cells whose beams change,
// the figure walks through changing cells and a slide runs under a turning
// mirror's beam.
#include "mechanics/jobs.h"
#include "platform/platform.h"
#include "play/drawing.h"
#include "play/level_screen.h"
#include "scenario.h"

namespace {

class LevelPicture : public MechanicsTest {
protected:
    void SetUp() override {
        MechanicsTest::SetUp();
        // A figure with a picture per facing and walking frame, half
        // transparent so that the exclusive-or shows on every tile.
        for (int facing = 0; facing < 5; ++facing)
            for (int f = 0; f < 5; ++f)
                players[1].sprites[facing][f] = platform::createImage(20, 20, 0xFF404040u + 0x00100000u * facing + f);
    }
    void TearDown() override {
        for (auto& row : players[1].sprites)
            for (auto*& image : row) {
                platform::freeImage(image);
                image = nullptr;
            }
        players[1] = Player{};
        MechanicsTest::TearDown();
    }

    // The screen against the state drawn afresh; "" when they agree.
    std::string differenceFromAFreshPicture() {
        const std::vector<uint32_t> shown = playfield();
        drawLevelPicture();
        const std::vector<uint32_t> fresh = playfield();
        std::string cells;
        for (int x = 1; x <= 32; ++x)
            for (int y = 5; y <= 24; ++y)
                for (int py = 20 * y - 20; py < 20 * y; ++py) {
                    bool same = true;
                    for (int px = 20 * x - 20; px < 20 * x; ++px) same = same && shown[(py - 80) * 640 + px] == fresh[(py - 80) * 640 + px];
                    if (!same) {
                        cells += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
                        break;
                    }
                }
        return cells;
    }
    std::vector<uint32_t> playfield() const {
        std::vector<uint32_t> p;
        for (int py = 80; py < 480; ++py)
            for (int px = 0; px < 640; ++px) p.push_back(pixel(px, py));
        return p;
    }
    // The figure starts walking one cell in direction (dx, dy), as the player
    // control does it.
    void walk(int dx, int dy) {
        players[1].dx = static_cast<int8_t>(dx);
        players[1].dy = static_cast<int8_t>(dy);
        players[1].step = 1;
    }
    // One frame with the figure's walk stepped as the player control steps it.
    void frameWithFigure() {
        Player& p = players[1];
        if (p.step != 0) {
            const int facing = p.dy == -1 ? 1 : p.dy == 1 ? 2 : p.dx == -1 ? 3 : 4;
            p.sprite = p.sprites[facing][(p.step - 1) % 5];
            if (++p.step > 10) {
                p.x = static_cast<uint8_t>(p.x + p.dx);
                p.y = static_cast<uint8_t>(p.y + p.dy);
                p.step = 0;
                p.dx = p.dy = 0;
            }
        }
        frame();
    }
};

TEST_F(LevelPicture, AfterEveryFrameTheScreenShowsTheStateDrawnAfresh) {
    // A cannon's beam runs right along row 9 into a turning mirror; a slide
    // from the impulse stone crosses row 9's beam column, and an automatic
    // cell opens and closes beside the figure's way.
    paint({"", "", "", "", "R...q.......", "", "..]\\....S.O", "", "....5"});
    setSpeed(9, 9, 1);
    startLevel();
    players[1].x = 6;
    players[1].y = 10;
    players[1].sprite = players[1].sprites[1][0];
    drawLevelPicture();
    int frameNumber = 0;
    auto run = [&](int count) {
        for (int i = 0; i < count; ++i) {
            frameWithFigure();
            ++frameNumber;
            ASSERT_EQ(differenceFromAFreshPicture(), "") << "frame " << frameNumber;
        }
    };
    walk(0, -1);   // up into the beam's row, under the gliding piece
    run(3);
    turn(5, 9);    // the mirror in the beam turns while the figure walks
    run(8);
    walk(1, 0);
    run(4);
    push(9, 11, 1, 0);   // the stone into the hole two cells on
    run(12);
    walk(0, 1);
    turn(5, 13);
    run(40);
    ASSERT_FALSE(HasFatalFailure());
}

}  // namespace
