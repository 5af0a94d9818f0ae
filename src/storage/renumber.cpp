// Deleting and renumbering levels: only table entries change, no record moves.
#include "storage/open_set.h"
#include "storage/setfile.h"

namespace {

// Writes the entries that differ between the old and the new table.
bool writeChangedEntries(int file, const RecordTable& before, const RecordTable& after, uint16_t count) {
    for (int n = 1; n <= count; ++n)
        if (after[n] != before[n] && !writeTableEntry(file, n, after[n])) return false;
    return true;
}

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
    if (!writeChangedEntries(file.handle, table, shifted, count - 1)) return;
    if (writeLevelCount(file.handle, count - 1)) levelCount = count - 1;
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
    if (writeChangedEntries(file.handle, table, moved, count)) writeLevelCount(file.handle, count);
}
