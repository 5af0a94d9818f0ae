/*
 * Moves test levels between three forms: a Level value, the global board with timeLeft, and raw
 * bytes under "level/", a directory that must exist because the file streams do not create it.
 * Tests put a level on the board and store it, then load it over a sentinel and compare values or
 * bytes. The board and timeLeft are shared, so whatever a test needs from them must be read before
 * the next put or fill.
 */
#include "level_files.h"

#include <fstream>
#include <iterator>

#include "model/board.h"
#include "model/globals.h"
#include "platform/platform.h"
#include "storage/levelset.h"

Bytes fileBytes(const std::string& name) {
    std::ifstream in("level/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& name, const Bytes& bytes) {
    std::ofstream out("level/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool levelFileExists(const std::string& name) {
    std::ifstream in("level/" + name, std::ios::binary);
    return in.good();
}

uint16_t u16At(const Bytes& bytes, size_t offset) {
    return static_cast<uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

uint32_t u32At(const Bytes& bytes, size_t offset) {
    // Widened before the shift, since a uint16_t would become a signed int, where a high half of
    // 0x8000 or more does not fit.
    return u16At(bytes, offset) | static_cast<uint32_t>(u16At(bytes, offset + 2)) << 16;
}

void putU32At(Bytes& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

// The low byte runs through 0..42, bits 8 to 11 hold 0..8, and odd cells set bit 15. Seed 1 gives
// time 107 and cell 1 as 40 | 2 << 8 | 0x8000 = 0x8228. No cell can equal the sentinel 0xBEEF,
// whose low byte is 239.
Level patternLevel(int seed) {
    Level level;
    level.time = static_cast<int16_t>(100 + 7 * seed);
    for (int i = 0; i < 640; ++i)
        level.cells[i] = static_cast<uint16_t>((seed * 641 + i) % 43 | ((seed + i) % 9) << 8 | (i & 1) << 15);
    return level;
}

Level emptyLevel() { return Level{}; }

void putOnBoard(const Level& level) {
    timeLeft = level.time;
    // board[2][5] is cell 20 and board[32][24] is cell 639; board cells outside this range keep
    // their values.
    for (int x = 1; x <= 32; ++x)
        for (int y = 5; y <= 24; ++y) board[x][y] = level.cells[20 * (x - 1) + (y - 5)];
}

Level levelOnBoard() {
    Level level;
    level.time = timeLeft;
    for (int x = 1; x <= 32; ++x)
        for (int y = 5; y <= 24; ++y) level.cells[20 * (x - 1) + (y - 5)] = board[x][y];
    return level;
}

void fillBoardWithSentinel() {
    for (auto& column : board)
        for (uint16_t& cell : column) cell = 0xBEEF;
    timeLeft = -4321;
}

bool boardHoldsSentinel() {
    for (auto& column : board)
        for (uint16_t cell : column)
            if (cell != 0xBEEF) return false;
    return timeLeft == -4321;
}

Level loadedLevel(const std::string& name, uint16_t n) {
    fillBoardWithSentinel();
    loadLevel(name, n);
    return levelOnBoard();
}

Bytes recordBytes(const Level& level) {
    Bytes bytes;
    auto put = [&](uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    put(static_cast<uint16_t>(level.time));
    for (uint16_t cell : level.cells) put(cell);
    return bytes;
}

void makeSet(const std::string& name, int count) {
    // The count is global and may still belong to an earlier set. The levels then go in by rising
    // number, each one past the last.
    levelCount = 0;
    writeSetHeader(name, 1, "neues Spiel", "unbekannt", 1002);
    for (int n = 1; n <= count; ++n) {
        putOnBoard(patternLevel(n));
        storeLevel(name, static_cast<uint16_t>(n));
    }
}
