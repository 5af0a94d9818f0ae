/*
 * Gives the editor tests a known starting state, small sets on disk, simulated keys and mouse, and
 * ways to compare screen and levels. SetUp resets the globals the editor works on and loads the
 * real pictures; TearDown undoes what could leak into the next test. The helpers go through the
 * same global board, timeLeft and levelCount as the editor itself, so those that only look at a
 * stored set save these and put them back. Level pictures hold the playfield column by column, and
 * every helper that indexes them relies on that order.
 */
#include "editor_fixture.h"

#include <filesystem>

#include "editor/editor_state.h"
#include "editor/set_choice.h"
#include "frontend/sprites.h"
#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "play/run_loop.h"
#include "storage/levelset.h"

namespace {
// Tells TearDown whether there are pictures to release: a failed ASSERT leaves SetUp early, but
// TearDown still runs.
bool picturesLoaded = false;
}  // namespace

void EditorTest::SetUp() {
    HeadlessTest::SetUp();
    // The editor runs as start-up leaves it: debug mode on, hard difficulty.
    runMode = runEditor;
    debugMode = 255;
    difficulty = "schwer";
    timeLeft = 0;
    score = 0;
    soundReady = 0;
    inputOwner[arrowKeys] = 1;
    frameObserver = nullptr;
    editorSetName.clear();
    currentLevel = 1;
    cursorX = cursorY = 1;
    // The screen comparisons need the real tiles: redrawing a cell is what
    // takes the cursor box away.
    const std::string pictures = runDirectory() + "/grafik/bmp/";
    ASSERT_FALSE(runDirectory().empty()) << "QUARZ_RUN_DIR is not set";
    ASSERT_TRUE(std::filesystem::exists(pictures + "leer.bmp")) << "no pictures in " << pictures;
    graphicsDir = pictures;
    loadAllPictures();
    picturesLoaded = true;
}

// The base class goes last, the reverse of SetUp, so that the pictures are released before its own
// clean-up.
void EditorTest::TearDown() {
    frameObserver = nullptr;
    platform::headless::releaseAllKeys();
    platform::headless::failWritesAfter(-1);
    if (picturesLoaded) releasePictures();
    picturesLoaded = false;
    graphicsDir = "grafik/bmp/";
    HeadlessTest::TearDown();
}

// Level n differs from its neighbours in stones and time: level 2 has kind 27 at (2, 5) and (3, 8)
// and time 102, so a mix-up of levels shows. The board is used as scratch space and ends up
// cleared; only timeLeft is put back.
void EditorTest::writeSet(const std::string& name, int count) {
    const auto kept = boardPicture();
    levelCount = 0;
    writeSetHeader(name, 1, "Testset", "editor", 0);
    for (int n = 1; n <= count; ++n) {
        clearBoardState();
        board[n][5] = 27;
        board[n + 1][6 + n % 7] = 27;
        board[31][24] = 5;   // player 1
        board[32][24] = 1;   // a cannon firing up the last column
        timeLeft = static_cast<int16_t>(100 + n);
        ASSERT_TRUE(storeLevel(name, static_cast<uint16_t>(n)));
    }
    clearBoardState();
    timeLeft = kept.time;
}

// openSet takes no arguments, so the name and level have to be in the globals before the call.
void EditorTest::openForEditing(const std::string& name, uint16_t level) {
    editorSetName = name;
    currentLevel = level;
    openSet();
}

void type(const std::string& text) {
    for (char c : text) platform::headless::queueKey(std::string(1, c));
}

void press(const std::string& key) { platform::headless::queueKey(key); }

// The blanks up to 15 characters make the tail of a longer, older text count as a mismatch. A text
// of more than 15 characters would make the subtraction wrap around.
bool EditorTest::statusShows(const std::string& text) {
    return screenShowsText(1, 66, text + std::string(15 - text.size(), ' '));
}

// Row and column count from 1 in cells of 8 by 16 pixels: (1, 66) starts at x 520, y 0. The same
// words in another colour count as not shown.
bool EditorTest::screenShowsText(int row, int column, const std::string& text) {
    // Printing the same text again in white changes nothing if it is there.
    const int x = 8 * (column - 1), y = 16 * (row - 1), width = 8 * static_cast<int>(text.size());
    const std::vector<uint32_t> before = screenPixels();
    const uint32_t colour = platform::currentColour();
    const int textRow = platform::textRow(), textColumn = platform::textColumn();
    platform::setColour(0xFFFFFF);
    platform::locateText(row, column);
    platform::printText(text);
    const bool same = screenPixels() == before;
    // Put the screen back as it was.
    platform::Image* copy = platform::createImage(width, 16);
    // Only the strip under the text is rebuilt from the earlier pixels, since the rest was not
    // printed on.
    for (int py = 0; py < 16; ++py)
        for (int px = 0; px < width; ++px)
            platform::setImagePixel(copy, px, py, 0xFF000000u | before[static_cast<size_t>(y + py) * 640 + x + px]);
    platform::drawImageOpaque(copy, x, y);
    platform::freeImage(copy);
    platform::setColour(colour);
    platform::locateText(textRow, textColumn);
    return same;
}

// Copies line by line because the pitch may be larger than 640 pixels' worth of bytes. The result
// has no gaps, so pixel (x, y) is at y * 640 + x, and later drawing doesn't alter it.
std::vector<uint32_t> screenPixels() {
    std::vector<uint32_t> pixels;
    pixels.reserve(640 * 480);
    const uint8_t* base = platform::screenPixels();
    for (int y = 0; y < 480; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(platform::screenPitch()) * y);
        pixels.insert(pixels.end(), line, line + 640);
    }
    return pixels;
}

// GoogleTest finds this function by its name and uses it when a comparison of levels fails. Empty
// cells are left out and the list stops after 40 cells to keep the message readable.
void PrintTo(const LevelPicture& level, std::ostream* os) {
    *os << "time " << level.time << ":";
    const size_t rows = lastPlayRow - firstPlayRow + 1;
    int shown = 0;
    for (size_t i = 0; i < level.cells.size(); ++i) {
        if (level.cells[i] == 0) continue;
        if (++shown > 40) {
            *os << " ...";
            return;
        }
        *os << " " << i / rows + 1 << "," << i % rows + firstPlayRow << "=" << level.cells[i];
    }
}

LevelPicture boardPicture() {
    LevelPicture p;
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstPlayRow; y <= lastPlayRow; ++y) p.cells.push_back(board[x][y]);
    p.time = timeLeft;
    return p;
}

// Loads through the real loadLevel. The 0xDEAD filling makes a cell that loading leaves out stand
// out, where it might otherwise pass with its old value. The whole board is kept, palette and
// border included, not just the playfield.
LevelPicture storedLevel(const std::string& setName, uint16_t n) {
    uint16_t kept[boardColumns][boardRows];
    std::copy(&board[0][0], &board[0][0] + boardColumns * boardRows, &kept[0][0]);
    const int16_t keptTime = timeLeft;
    const uint16_t keptCount = levelCount;
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstPlayRow; y <= lastPlayRow; ++y) board[x][y] = 0xDEAD;
    loadLevel(setName, n);
    LevelPicture p = boardPicture();
    std::copy(&kept[0][0], &kept[0][0] + boardColumns * boardRows, &board[0][0]);
    timeLeft = keptTime;
    levelCount = keptCount;
    return p;
}

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    platform::readWholeFile(path, bytes);
    return bytes;
}

// Little-endian; a number that doesn't fit before the end reads as 0. The top byte is widened
// first, because shifting it by 24 as an int could reach the sign bit.
uint32_t u32At(const std::vector<uint8_t>& b, size_t o) {
    return o + 4 <= b.size() ? b[o] | b[o + 1] << 8 | b[o + 2] << 16 | static_cast<uint32_t>(b[o + 3]) << 24 : 0;
}

uint16_t u16At(const std::vector<uint8_t>& b, size_t o) {
    return o + 2 <= b.size() ? static_cast<uint16_t>(b[o] | b[o + 1] << 8) : 0;
}

// The middle of a cell 20 pixels wide: cell 1 gives 10 and cell 32 gives 630.
int pixelOf(int cell) { return 20 * cell - 10; }

User& User::key(const std::string& k) {
    platform::headless::queueKeyAfter(at, k);
    return next();
}

// Each character becomes a key of its own, so a two-character code such as a cursor key has to go
// through key() whole.
User& User::type(const std::string& text) {
    for (char c : text) key(std::string(1, c));
    return *this;
}

User& User::mouseOn(int x, int y, int buttons) {
    platform::headless::setMouseAfter(at, pixelOf(x), pixelOf(y), buttons);
    return next();
}

User& User::mouseAt(int px, int py, int buttons) {
    platform::headless::setMouseAfter(at, px, py, buttons);
    return next();
}

// Must match the order in boardPicture: with 20 rows from row 5 on, (2, 8) is index 1 * 20 + 3 =
// 23. The reference lets a test change the expected level in place.
uint16_t& cell(LevelPicture& level, int x, int y) {
    return level.cells[static_cast<size_t>(x - 1) * (lastPlayRow - firstPlayRow + 1) + (y - firstPlayRow)];
}

LevelPicture emptyLevel(int16_t time) {
    LevelPicture level;
    level.cells.assign(static_cast<size_t>(lastPlayColumn) * (lastPlayRow - firstPlayRow + 1), 0);
    level.time = time;
    return level;
}

// readSetHeader hands the count over only through the global levelCount, so that is saved, read
// and put back.
uint16_t storedLevelCount(const std::string& setName) {
    uint8_t flag = 0;
    std::string comment, author;
    uint16_t release = 0;
    const uint16_t kept = levelCount;
    readSetHeader(setName, flag, comment, author, release);
    const uint16_t count = levelCount;
    levelCount = kept;
    return count;
}
