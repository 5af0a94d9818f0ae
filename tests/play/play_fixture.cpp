/*
 * Turns a level drawn as text into a stored set, plays it through the real playLevel() and reads
 * the screen back for comparison. A test calls writeLevel() first and then play(), which fills the
 * one `harness` and installs recordFrame() as frame observer. After a frame the observer takes a
 * record, runs the test's hook, sets the keys for the next frame and says whether to go on. As the
 * harness is shared by the whole file, only one run can be under way at a time.
 */
#include "play_fixture.h"

#include <algorithm>
#include <sstream>

#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/player_control.h"
#include "replay.h"
#include "storage/levelset.h"

namespace {

// Characters outside the legend become empty cells, so a mistyped one leaves a gap and raises no
// error.
uint16_t valueOf(char c) {
    switch (c) {
        case '#': return kind::fixedStone;
        case 'P': return kind::player1Start;
        case '^': return kind::laserUp;
        case 'v': return kind::laserDown;
        case '<': return kind::laserLeft;
        case '>': return kind::laserRight;
        case '/': return 12;    // normal_schieb_ro
        case '\\': return 11;   // normal_schieb_lo
        case 'T': return 23;    // dreieck_dreh_o
        case 'O': return kind::hole;
        case 'S': return kind::pushStone;
        case 'D': return kind::darkDiamond;
        case 'B': return kind::breakableStone;
        default: return kind::empty;
    }
}

// The run being played, reached from the frame observer.
struct Harness {
    std::vector<HeldKeys> script;
    size_t nextLine = 0;
    std::function<void(int)> hook;
    int maxFrames = 0;
    // Points at a local variable of play(), so it is valid only until play() returns.
    PlayedRun* run = nullptr;
};
Harness harness;

// A script line replaces the whole set of held keys, and one without keys lets go of all: "60 up"
// and "61" hold up during frame 60 alone. Between lines nothing is touched, so keys held by a hook
// stay down. `nextLine` never goes back, so lines are not repeated when frame numbers start again
// or an undo lowers them.
void holdScriptedKeys(int frame) {
    while (harness.nextLine < harness.script.size() && harness.script[harness.nextLine].frame <= frame) {
        platform::headless::releaseAllKeys();
        for (int code : harness.script[harness.nextLine].scanCodes) platform::headless::setKeyHeld(code, true);
        ++harness.nextLine;
    }
}

// The record is taken before the hook, so changes made by the hook show up in the next record at
// the earliest. Script keys come last: a line due for the next frame also releases what the hook
// has just pressed.
bool recordFrame(int frame, const RunResult& result) {
    FrameRecord r;
    r.frame = frame;
    r.result = result;
    r.clock = platform::clockSeconds();
    r.player1 = players[1];
    r.timeLeft = timeLeft;
    r.score = score;
    r.cannonCount = cannonCount;
    harness.run->frames.push_back(r);
    if (harness.hook) harness.hook(frame);
    holdScriptedKeys(frame + 1);
    return frame < harness.maxFrames;
}

}  // namespace

// The pitch is in bytes, hence the byte pointer for finding a row and 32-bit pixels within it.
// Nothing is clipped, so the rectangle must lie on the screen.
std::vector<uint32_t> screenArea(int x, int y, int width, int height) {
    std::vector<uint32_t> pixels;
    const uint8_t* base = platform::screenPixels();
    for (int row = y; row < y + height; ++row) {
        const auto* line = reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(platform::screenPitch()) * row);
        pixels.insert(pixels.end(), line + x, line + x + width);
    }
    return pixels;
}

void putScreenArea(int x, int y, int width, int height, const std::vector<uint32_t>& pixels) {
    uint8_t* base = platform::screenPixels();
    for (int row = 0; row < height; ++row) {
        auto* line = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(platform::screenPitch()) * (y + row));
        std::copy(pixels.begin() + static_cast<long>(row) * width, pixels.begin() + static_cast<long>(row + 1) * width,
                  line + x);
    }
}

// These are globals that a run changes, so each test gets them afresh. Player 1 owns the arrow
// keys and the other input sources have no owner.
void PlayTest::SetUp() {
    HeadlessTest::SetUp();
    lives = 3;
    score = 0;
    timeLeft = 0;
    soundReady = 0;
    for (uint8_t& owner : inputOwner) owner = 0;
    inputOwner[arrowKeys] = 1;
    for (uint8_t& latch : turnLatch) latch = 0;
    players[1] = Player{};
    players[2] = Player{};
    frameObserver = nullptr;
}

void PlayTest::TearDown() {
    frameObserver = nullptr;
    platform::headless::releaseAllKeys();
    HeadlessTest::TearDown();
}

void PlayTest::writeLevel(const std::string& setName, const TestLevel& level) {
    clearBoardState();
    for (size_t row = 0; row < level.picture.size(); ++row)
        for (size_t column = 0; column < level.picture[row].size() && column < 32; ++column)
            board[column + 1][firstPlayRow + row] = valueOf(level.picture[row][column]);
    // After the picture, so that a stored cell wins over a character in the same place.
    for (const StoredCell& c : level.cells) board[c.x][c.y] = c.value;
    timeLeft = level.time;
    levelCount = 0;
    writeSetHeader(setName, 1, "Testlevel", "play", 0);
    ASSERT_TRUE(storeLevel(setName, 1));
    // The board is emptied again so that a run can only get the level from the stored set.
    clearBoardState();
}

PlayedRun PlayTest::play(const std::string& setName, const std::string& script, std::function<void(int)> hook,
                         int maxFrames) {
    PlayedRun run;
    std::istringstream in(script);
    std::string error;
    harness = Harness{};
    EXPECT_TRUE(parseInputScript(in, harness.script, error)) << error;
    harness.hook = std::move(hook);
    harness.maxFrames = maxFrames;
    harness.run = &run;
    // The observer first runs after frame 1, so the keys for frame 1 must be down before the level
    // starts.
    holdScriptedKeys(1);
    const int waitsBefore = platform::headless::keyWaits();
    frameObserver = recordFrame;
    run.result = playLevel(setName, 1);
    frameObserver = nullptr;
    run.returnClock = platform::clockSeconds();
    run.keyWaits = platform::headless::keyWaits() - waitsBefore;
    platform::headless::releaseAllKeys();
    harness = Harness{};
    return run;
}

// Rows and columns count from 1 in characters of 8 x 16 pixels: row 1, column 60 begins at pixel
// (472, 0). Only the pixels are put back; the colour and text position stay as set here.
bool PlayTest::screenShowsText(int row, int column, const std::string& text) {
    // Printing the same text again in white changes nothing if it is there.
    const int x = 8 * (column - 1), y = 16 * (row - 1), width = 8 * static_cast<int>(text.size());
    const std::vector<uint32_t> before = screenArea(x, y, width, 16);
    platform::setColour(0xFFFFFF);
    platform::locateText(row, column);
    platform::printText(text);
    const bool same = screenArea(x, y, width, 16) == before;
    putScreenArea(x, y, width, 16, before);
    return same;
}
