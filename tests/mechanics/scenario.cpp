/*
 * Helpers that turn a picture of symbols into a running level and check its beams and screen. A
 * test paints a board, may set speeds on it, starts the level, then places a push or turn in job
 * slot 0 and runs frames. The checks come in two kinds: the beam bits the game keeps against a
 * separate trace of the same board, and the shown pixels against a fresh drawing. Board, jobs and
 * players are globals, so a helper acts on whatever the calls before it left there.
 */
#include "scenario.h"

#include <deque>

#include "mechanics/beams.h"
#include "mechanics/jobs.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/drawing.h"
#include "play/level_screen.h"
#include "play/setup.h"
#include "storage/levelset.h"

uint16_t kindForSymbol(char symbol) {
    switch (symbol) {
        case '.': return 0;
        case 'U': return 1;
        case 'D': return 2;
        case 'L': return 3;
        case 'R': return 4;
        case 'P': return 5;
        case '*': return 7;
        case '\\': return 11;
        case '/': return 12;
        case 'q': return 13;
        case 'p': return 14;
        case 'h': return 15;
        case 'H': return 16;
        case 'j': return 17;
        case 'J': return 18;
        case '1': return 19;
        case '2': return 20;
        case '3': return 21;
        case '4': return 22;
        case '5': return 23;
        case '6': return 24;
        case '7': return 25;
        case '8': return 26;
        case 'S': return 27;
        case '|': return 28;
        case '-': return 29;
        case '#': return 30;
        case ':': return 31;
        case '=': return 32;
        case '+': return 33;
        case 'B': return 34;
        case '~': return 35;
        case 'O': return 36;
        case 'o': return 37;
        case '^': return 38;
        case 'v': return 39;
        case '[': return 40;
        case ']': return 41;
        case 'X': return 42;
        // The failure is not fatal: the cell becomes free and painting goes on.
        default: ADD_FAILURE() << "unknown symbol " << symbol; return 0;
    }
}

uint32_t MechanicsTest::tileColour(int kind) {
    // Distinct dark colours, none with a red channel of 0xFF. The breakable
    // stone that is being destroyed shares the pictures of the breakable stone.
    if (kind == kind::breakingStone) kind = kind::breakableStone;
    // Kind 11, for example, gives 0x102030 + 0x21374D = 0x31577D.
    return 0x102030u + static_cast<uint32_t>(kind) * 0x030507u;
}

void MechanicsTest::SetUp() {
    HeadlessTest::SetUp();
    // Every kind gets an opaque plain tile, and its animation frames one too,
    // so that redrawing a cell visibly covers what was drawn there before.
    for (int k = 0; k < builtInKinds; ++k) {
        elementKinds[k].frames[0] = platform::createImage(20, 20, 0xFF000000u | tileColour(k));
        // Frames 1 to 4 differ from frame 0 in green only, so a pixel also tells which animation
        // frame was drawn.
        for (int f = 1; f <= 4; ++f)
            elementKinds[k].frames[f] = platform::createImage(20, 20, 0xFF000000u | (tileColour(k) + 0x000100u * f));
    }
    players[1] = Player{};
    players[2] = Player{};
    score = 0;
    lives = 1;
    soundReady = 0;
    levelCount = 0;
}

void MechanicsTest::TearDown() {
    for (int k = 0; k < builtInKinds; ++k)
        for (auto& image : elementKinds[k].frames) {
            // Freed before the base class tears down, and nulled so that no table entry keeps a
            // dead image.
            platform::freeImage(image);
            image = nullptr;
        }
    HeadlessTest::TearDown();
}

void MechanicsTest::paint(const std::vector<std::string>& picture) {
    clearBoardState();
    for (int x = 1; x <= 32; ++x)
        for (int y = 5; y <= 24; ++y) {
            // The first string is row 5 and its first symbol column 1; cells past the end of a
            // string or of the picture are free.
            const size_t row = static_cast<size_t>(y - 5), column = static_cast<size_t>(x - 1);
            const bool given = row < picture.size() && column < picture[row].size();
            board[x][y] = given ? kindForSymbol(picture[row][column]) : 0;
        }
}

void MechanicsTest::setSpeed(int x, int y, uint8_t speed) {
    // The speed goes into the high byte: speed 5 on a hole (36) stores 5 * 256 + 36 = 1316. Call
    // it after paint, which overwrites the cell, and before startLevel, which stores the board.
    board[x][y] = static_cast<uint16_t>(kindOf(board[x][y]) | speed << 8);
}

void MechanicsTest::startLevel(int16_t time) {
    timeLeft = time;
    levelCount = 0;
    storeLevel("test.lev", 1);
    setupLevel("test.lev", 1);
    showLevelStart();
}

void MechanicsTest::frame() {
    // The count is read once, so a job appended during this frame is first stepped in the next.
    // Slot 0 comes first, even when jobCount is 0.
    const int count = jobCount;
    for (int j = 0; j <= count; ++j) stepJob(j);
    showLevelFrame();
}

void MechanicsTest::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void MechanicsTest::push(int x, int y, int dx, int dy) {
    // Overwrites whatever slot 0 held, so a second push or turn before the first has ended
    // replaces it.
    jobs[0] = makeJob(x, y, 0);
    jobs[0].dx = static_cast<int8_t>(dx);
    jobs[0].dy = static_cast<int8_t>(dy);
}

void MechanicsTest::turn(int x, int y) { jobs[0] = makeJob(x, y, 0); }

uint32_t MechanicsTest::pixel(int px, int py) const {
    const uint8_t* row = platform::screenPixels() + static_cast<size_t>(platform::screenPitch()) * py;
    // The mask drops alpha, so the result compares directly with tileColour.
    return reinterpret_cast<const uint32_t*>(row)[px] & 0xFFFFFFu;
}

// The line runs through tile column / row 9; every pixel of it is red.
bool MechanicsTest::showsVerticalBeam(int x, int y) const {
    // Column 10 covers pixels 180 to 199, and its line is at 20 * 10 - 11 = 189.
    for (int py = 20 * y - 20; py <= 20 * y - 1; ++py)
        if (pixel(20 * x - 11, py) != 0xFF0000u) return false;
    return true;
}

bool MechanicsTest::showsHorizontalBeam(int x, int y) const {
    for (int px = 20 * x - 20; px <= 20 * x - 1; ++px)
        if (pixel(px, 20 * y - 11) != 0xFF0000u) return false;
    return true;
}

// Leaves the fresh drawing on the screen. A figure still showing would count as a difference, so
// take it off first.
std::string MechanicsTest::cellsDrawnDifferently() const {
    std::vector<uint32_t> shown;
    shown.reserve(400 * 640);
    for (int py = 80; py < 480; ++py)
        for (int px = 0; px < 640; ++px) shown.push_back(pixel(px, py));
    for (int x = 1; x <= 32; ++x)
        for (int y = 5; y <= 24; ++y) {
            drawCell(x, y, 255, 255);
            drawCellBeams(x, y);
        }
    std::string cells;
    for (int x = 1; x <= 32; ++x)
        for (int y = 5; y <= 24; ++y) {
            bool same = true;
            for (int py = 20 * y - 20; py < 20 * y && same; ++py)
                for (int px = 20 * x - 20; px < 20 * x && same; ++px)
                    same = shown[static_cast<size_t>((py - 80) * 640 + px)] == pixel(px, py);
            if (!same) cells += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    return cells;
}

namespace {
int index(int x, int y) { return x * beamRows + y; }
}  // namespace

std::vector<uint16_t> currentBeams() {
    std::vector<uint16_t> bits(beamColumns * beamRows);
    for (int x = 0; x < beamColumns; ++x)
        for (int y = 0; y < beamRows; ++y) bits[index(x, y)] = beamGrid[x][y];
    return bits;
}

// Follows the beams breadth first from the cannons, using only the board and exitsFor, never
// beamGrid. A bit stands for the direction in which a beam enters a cell, or in which a cannon
// there fires.
std::vector<uint16_t> beamsFromScratch() {
    std::vector<uint16_t> bits(beamColumns * beamRows);
    struct Arrival {
        int x, y;
        uint8_t d;
    };
    std::deque<Arrival> open;
    auto stepOf = [](uint8_t d, int& dx, int& dy) {
        dx = d == left ? -1 : d == right ? 1 : 0;
        dy = d == up ? -1 : d == down ? 1 : 0;
    };
    int cannons = 0;
    for (int x = 1; x <= 32; ++x)
        for (int y = 1; y <= 24; ++y) {
            const uint16_t v = board[x][y];
            // The whole value is compared, so a cannon with a speed in its high byte is skipped.
            // Column order decides which hundred count.
            if (v < 1 || v > 4 || cannons == 100) continue;
            ++cannons;
            // Relies on the direction bits following the order of the cannon kinds: kind 4, firing
            // right, gives 8.
            const uint8_t d = static_cast<uint8_t>(1 << (v - 1));
            int dx, dy;
            stepOf(d, dx, dy);
            open.push_back({x + dx, y + dy, d});
            bits[index(x, y)] |= d;
        }
    while (!open.empty()) {
        const Arrival a = open.front();
        open.pop_front();
        // Arrivals are queued unchecked, so this test has to come before the board is read.
        if (a.x < 1 || a.x > 32 || a.y < 1 || a.y > 24) continue;
        const uint8_t exits = exitsFor(elementKinds[kindOf(board[a.x][a.y])], a.d);
        // A cell without exits stops the beam and gets no bit. A bit already set means that this
        // direction has been followed from here, which also ends beams running round a ring of
        // mirrors.
        if (exits == 0 || (bits[index(a.x, a.y)] & a.d)) continue;
        bits[index(a.x, a.y)] |= a.d;
        for (uint8_t d : {up, down, left, right})
            if (exits & d) {
                int dx, dy;
                stepOf(d, dx, dy);
                open.push_back({a.x + dx, a.y + dy, d});
            }
    }
    return bits;
}
