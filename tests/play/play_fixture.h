// Small levels for the level-play tests, written into the scratch "level/"
// folder through the level-set operations, and a harness that plays them
// through the real run loop with a script of held keys.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "model/board.h"
#include "play/run_loop.h"

// One cell of a level given by its full stored value (autoSpeed included).
struct StoredCell {
    int x;
    int y;
    uint16_t value;
};

// A level drawn as text: row i of `picture` is board row 5 + i, character j
// is column 1 + j; missing cells are empty. Legend:
//   .  empty            #  fixed stone      P  player 1's start
//   ^ v < >  cannons firing up, down, left, right
//   /  pushable mirror, bottom-left to top-right   \  the other one
//   T  turnable triangle, tip up                   O  hole
//   S  pushable stone   D  dark diamond            B  breakable stone
struct TestLevel {
    std::vector<std::string> picture;
    int16_t time = 30;
    std::vector<StoredCell> cells;   // written over the picture
};

// What a frame left behind, recorded after its time-out check.
struct FrameRecord {
    int frame = 0;
    RunResult result;
    double clock = 0;
    Player player1;
    int16_t timeLeft = 0;
    uint16_t score = 0;
    uint8_t cannonCount = 0;
};

struct PlayedRun {
    RunResult result;
    std::vector<FrameRecord> frames;
    double returnClock = 0;   // the clock when playLevel returned
    int keyWaits = 0;         // blocking key waits during the run
};

class PlayTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the level as level 1 of "level/" + setName.
    void writeLevel(const std::string& setName, const TestLevel& level);
    // Plays level 1 of the set. `script` is in the replay tool's format
    // ("FRAME KEY..." lines). `hook`, when given, runs after each frame (after
    // its record is taken); the run is stopped after `maxFrames` frames.
    PlayedRun play(const std::string& setName, const std::string& script,
                   std::function<void(int frame)> hook = {}, int maxFrames = 3000);

    // True when text row `row`, column `column` shows `text` in white. Leaves
    // the screen as it was.
    bool screenShowsText(int row, int column, const std::string& text);
};

// A copy of the screen rectangle for comparisons.
std::vector<uint32_t> screenArea(int x, int y, int width, int height);
void putScreenArea(int x, int y, int width, int height, const std::vector<uint32_t>& pixels);
