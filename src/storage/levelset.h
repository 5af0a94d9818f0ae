// Level sets on disk: the ".lev" files that hold a set's levels behind a
// header with a table of record positions, and the single-level layout
// (level number 0) of the export files and of the editor's test file.
//
// Every operation takes a file name inside "level/", opens that file, does its
// work and closes it again before it returns. None shows a message. A missing
// or damaged file never makes an operation read or write outside its buffers:
// bytes past the end of a file read as zero.
#pragma once

#include <cstdint>
#include <string>

// The number of levels of the set that was last read or changed here.
extern uint16_t levelCount;

// The game adds at most 254 levels to a set: the table's 255th entry shares
// its highest byte with the set flag. A set of 255 levels made elsewhere is
// still read, kept and reorganised whole.
// See docs/decisions.md, "At most 254 levels in a set".
constexpr uint16_t maxLevelsPerSet = 254;
// Largest level number a set file can address at all.
constexpr uint16_t tableEntries = 255;

// File layout (little-endian; table entries are one-based positions).
constexpr int64_t setHeaderSize = 1344;
constexpr int64_t levelRecordSize = 1282;   // time limit, then 640 cells
constexpr int64_t setFlagOffset = 1023;
constexpr int64_t commentOffset = 1024;
constexpr int64_t commentSize = 255;
constexpr int64_t authorOffset = 1279;
constexpr int64_t authorSize = 63;
constexpr int64_t releaseOffset = 1342;
constexpr int64_t singleLevelOffset = 2;     // level 0: record at offset 2
constexpr uint16_t packedFormatTag = 300;    // written by rewriteSet

// The one-based table value of level n's place in a packed set.
constexpr uint32_t recordSlot(uint16_t n) { return 1282u * n + 63u; }

// Reads the header: levelCount (into the global) and the four values.
// A missing file is created empty and reads as zeros.
void readSetHeader(const std::string& name, uint8_t& setFlag, std::string& comment, std::string& author,
                   uint16_t& release);
// Writes the header with the global levelCount; texts are cut to their
// fields. The table and the records stay as they are. Creates the file.
void writeSetHeader(const std::string& name, uint8_t setFlag, const std::string& comment, const std::string& author,
                    uint16_t release);
// Loads level n (0: the single-level layout) into timeLeft and the playfield
// of board, and walls the playfield in. Rows 0..3 stay as they are. Does
// nothing when the file or the level does not exist.
void loadLevel(const std::string& name, uint16_t levelNumber);
// Stores timeLeft and the playfield as level n: replaced in place for
// n <= levelCount, appended at a free place for n > levelCount (0: the
// single-level layout). Creates the file. Returns false, changing nothing,
// when the level cannot be stored (a 255th level, level 0 of a ".lev" set,
// a file that cannot be opened or written); a file it created for the level
// is removed again then.
bool storeLevel(const std::string& name, uint16_t levelNumber);
// Removes level n; later levels move down by one. The last level stays.
void deleteLevel(const std::string& name, uint16_t levelNumber);
// Gives level `from` the number `to`; the levels between shift towards `from`.
void moveLevel(const std::string& name, uint16_t from, uint16_t to);
// Writes the set anew, packed, keeping every level that can be read. The old
// file is replaced only once the packed copy is complete on disk. False when
// the set is missing or the packed file could not be written.
bool rewriteSet(const std::string& name);
