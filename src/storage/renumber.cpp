// Deleting and renumbering levels: only table entries change, no record moves.
#include <algorithm>

#include "storage/open_set.h"
#include "storage/setfile.h"

// The changed entries and the count go out in one write, so that a write cut
// short (a full disk, a crash) leaves no level listed twice or under no number.
// See docs/decisions.md, "Deleting and moving levels in one write".

namespace {

// Entry 255 holds three bytes only. A level whose record would lie beyond
// 16 MiB can go there only when that record is past the end of the file and
// so reads as an empty level, which an entry of 0 names just as well.
bool fitsLastEntry(int file, uint32_t& entry) {
    if (entry <= entryLimit(tableEntries)) return true;
    if (placeOf(entry) < platform::fileLength(file)) return false;
    entry = 0;
    return true;
}

}  // namespace

void deleteLevel(const std::string& name, uint16_t levelNumber) {
    OpenSet file(setFileExists(name) ? openForWriting(name) : 0);
    if (!file) return;
    uint16_t count = readLevelCount(file.handle);
    levelCount = count;
    if (levelNumber == 0 || levelNumber > count || count == 1) return;
    RecordTable table = readRecordTable(file.handle);
    RecordTable shifted = table;
    for (int n = levelNumber; n < count; ++n) shifted[n] = table[n + 1];
    // The old last entry keeps its value: it lies beyond the new count.
    if (writeCountAndEntries(file.handle, static_cast<uint16_t>(count - 1), shifted, count - 1))
        levelCount = static_cast<uint16_t>(count - 1);
}

void moveLevel(const std::string& name, uint16_t from, uint16_t to) {
    OpenSet file(setFileExists(name) ? openForWriting(name) : 0);
    if (!file) return;
    uint16_t count = readLevelCount(file.handle);
    levelCount = count;
    if (from == 0 || to == 0 || from > count || to > count || from == to) return;
    RecordTable table = readRecordTable(file.handle);
    RecordTable moved = table;
    int d = to > from ? 1 : -1;
    for (int n = from; n != to; n += d) moved[n] = table[n + d];
    moved[to] = table[from];
    if (count == tableEntries && !fitsLastEntry(file.handle, moved[tableEntries])) return;
    writeCountAndEntries(file.handle, count, moved, std::max(from, to));
}
