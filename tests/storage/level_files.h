// Helpers for the level-file tests: raw bytes of files in "level/", levels
// as plain values, and small sets made through the storage operations.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

Bytes fileBytes(const std::string& name);   // empty when missing
void writeFileBytes(const std::string& name, const Bytes& bytes);
bool levelFileExists(const std::string& name);
uint16_t u16At(const Bytes& bytes, size_t offset);
uint32_t u32At(const Bytes& bytes, size_t offset);
void putU32At(Bytes& bytes, size_t offset, uint32_t value);

// One level as it stands on the board: time and the 640 playfield cells in
// stored order (column by column, rows 5..24).
struct Level {
    int16_t time = 0;
    std::array<uint16_t, 640> cells{};
    bool operator==(const Level&) const = default;
};

// A level whose cells all differ from those of other seeds, autoSpeed bytes
// included.
Level patternLevel(int seed);
Level emptyLevel();
void putOnBoard(const Level& level);
Level levelOnBoard();
// A board and time that no stored level has, to see whether a load changed
// anything.
void fillBoardWithSentinel();
bool boardHoldsSentinel();
// loadLevel onto a sentinel board; the sentinel comes back when nothing was
// loaded.
Level loadedLevel(const std::string& name, uint16_t n);

// The bytes a level record has in the file: time, then the cells.
Bytes recordBytes(const Level& level);

// A set made as the editor makes one: header, then levels 1..count from
// patternLevel(1..count).
void makeSet(const std::string& name, int count);
