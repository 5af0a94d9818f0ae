// The byte-level pieces shared by the level-set operations: little-endian
// numbers, the record table, the places of records inside a set file and the
// conversion between a stored record and the board.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "storage/levelset.h"

using RecordBytes = std::array<uint8_t, levelRecordSize>;
// Entries 1..255 of a set's record table (index 0 unused).
using RecordTable = std::array<uint32_t, tableEntries + 1>;

inline uint16_t getU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t getU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
inline void putU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void putU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// "level/" + name.
std::string levelPath(const std::string& name);
// Whether the level directory holds an ordinary file of that name.
bool setFileExists(const std::string& name);

// Entry 255 keeps only its three low bytes: its top byte is the set flag.
constexpr uint32_t lastEntryLimit = 1u << 24;
// The largest value an entry can hold.
inline uint32_t entryLimit(int n) { return n == tableEntries ? lastEntryLimit - 1 : UINT32_MAX; }

// The level count at offset 2, limited to the 255 entries the table has.
// Every operation reads it from its own file (docs/decisions.md, "The level
// count comes from the file" and "Reading damaged set files").
uint16_t readLevelCount(int file);
bool writeLevelCount(int file, uint16_t count);
// The whole table; entry 255 without the set flag.
RecordTable readRecordTable(int file);
bool writeTableEntry(int file, int n, uint32_t value);
// The level count and entries 1..lastEntry, which lie side by side from
// offset 2 on, in a single write: an interrupted write leaves the set as it
// was, a finished one as it is to be, never a mix (entry 255's top byte, the
// set flag, is left alone).
bool writeCountAndEntries(int file, uint16_t count, const RecordTable& table, int lastEntry);

// Places: byte offsets of records. An entry value p is the place p - 1. An
// entry of 0, or one pointing into the header, names no record: that level
// reads as an empty one.
inline int64_t placeOf(uint32_t entry) { return static_cast<int64_t>(entry) - 1; }
inline bool entryHasPlace(uint32_t entry) { return placeOf(entry) >= setHeaderSize; }

// Whether a record written at `place` would leave every record that entries
// 1..count (other than `except`) point to, and the header, untouched.
bool placeIsFree(const RecordTable& table, uint16_t count, int except, int64_t place);
// A place for level n's record that no other level in use reads from:
// recordSlot(n) when that is free, else the first free place from the end
// of the file on. -1 when none can be named in the table.
int64_t choosePlace(const RecordTable& table, uint16_t count, int n, int64_t fileLength);

// Reads the record at `place` (zeros past the end of the file).
bool readRecord(int file, int64_t place, RecordBytes& record);
// Level n's record as its entry gives it; an empty level when the entry names
// no place.
bool readLevelRecord(int file, const RecordTable& table, int n, RecordBytes& record);

// timeLeft and the playfield of board, in record order (column-major).
RecordBytes recordFromBoard();
// Puts a record into timeLeft and the playfield, and walls the playfield in.
void boardFromRecord(const RecordBytes& record);

// A text field: the bytes up to the first zero byte, or the whole field.
std::string textFromField(const uint8_t* field, size_t size);
// The text's first `size` bytes, padded with zero bytes.
void textToField(const std::string& text, uint8_t* field, size_t size);
