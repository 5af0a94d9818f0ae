/*
 * Moves the level count, the record table and single records between memory and an open set file,
 * and picks a place where a record can go without damaging another. The search for a place works
 * on a table and count read earlier and writes nothing; the place it returns becomes a table entry
 * by adding one. Nothing is cached here, so a table in memory is out of date once the file's
 * entries change.
 */
#include "storage/setfile.h"

#include <algorithm>

#include "platform/platform.h"

std::string levelPath(const std::string& name) { return "level/" + name; }

bool setFileExists(const std::string& name) {
    // A directory search, as the sets are listed: ordinary files only.
    for (const std::string& found : platform::listFiles(levelPath(name)))
        if (found == name) return true;
    return false;
}

uint16_t readLevelCount(int file) {
    uint8_t bytes[2] = {};
    platform::readAt(file, 2, bytes, sizeof bytes);
    return std::min<uint16_t>(getU16(bytes), tableEntries);
}

bool writeLevelCount(int file, uint16_t count) {
    uint8_t bytes[2];
    putU16(bytes, std::min<uint16_t>(count, tableEntries));
    return platform::writeAt(file, 2, bytes, sizeof bytes);
}

RecordTable readRecordTable(int file) {
    uint8_t bytes[4 * tableEntries] = {};
    platform::readAt(file, 4, bytes, sizeof bytes);
    RecordTable table{};
    for (int n = 1; n <= tableEntries; ++n) table[n] = getU32(bytes + 4 * (n - 1));
    // Clears the top byte, which belongs to the set flag; otherwise a flag of 1 would add 16777216
    // to the place of level 255.
    table[tableEntries] &= lastEntryLimit - 1;
    return table;
}

bool writeTableEntry(int file, int n, uint32_t value) {
    uint8_t bytes[4];
    putU32(bytes, value);
    // Entry 255's top byte is the set flag's byte and is never written here.
    size_t size = n == tableEntries ? 3 : 4;
    return platform::writeAt(file, 4 * static_cast<int64_t>(n), bytes, size);
}

bool writeCountAndEntries(int file, uint16_t count, const RecordTable& table, int lastEntry) {
    lastEntry = std::clamp(lastEntry, 0, static_cast<int>(tableEntries));
    uint8_t bytes[2 + 4 * tableEntries];
    putU16(bytes, std::min<uint16_t>(count, tableEntries));
    // The buffer starts at file offset 2 and entry n lies at 4 * n, hence the 2 less: entry 1 goes
    // to bytes[2], file offset 4.
    for (int n = 1; n <= lastEntry; ++n) putU32(bytes + 4 * n - 2, table[n]);
    // With lastEntry 255 this is 2 + 1020 - 1 = 1021 bytes, offsets 2..1022, ending just before
    // the set flag. With 0 only the count is written.
    const size_t size = 2 + 4 * static_cast<size_t>(lastEntry) - (lastEntry == tableEntries ? 1 : 0);
    return platform::writeAt(file, 2, bytes, size);
}

namespace {

// Records that merely touch don't overlap, so one may start exactly where another ends.
bool overlaps(int64_t a, int64_t b) { return a < b + levelRecordSize && b < a + levelRecordSize; }

// The level in use (other than `except`) whose record overlaps `place`, or 0.
int levelInTheWay(const RecordTable& table, uint16_t count, int except, int64_t place) {
    // The count must not exceed 255, as readLevelCount ensures, or the loop would run past the
    // table.
    for (int i = 1; i <= count; ++i)
        if (i != except && entryHasPlace(table[i]) && overlaps(place, placeOf(table[i]))) return i;
    return 0;
}

}  // namespace

bool placeIsFree(const RecordTable& table, uint16_t count, int except, int64_t place) {
    return place >= setHeaderSize && levelInTheWay(table, count, except, place) == 0;
}

int64_t choosePlace(const RecordTable& table, uint16_t count, int n, int64_t fileLength) {
    int64_t slot = placeOf(recordSlot(static_cast<uint16_t>(n)));
    if (placeIsFree(table, count, n, slot)) return slot;
    // Every step moves past one record for good, so this ends within 255 steps.
    int64_t place = std::max(fileLength, setHeaderSize);
    while (int other = levelInTheWay(table, count, n, place)) place = placeOf(table[other]) + levelRecordSize;
    // The entry will hold place + 1, so that sum has to fit: for level 255 the highest usable
    // place is 16777214.
    if (place + 1 > static_cast<int64_t>(entryLimit(n))) return -1;
    return place;
}

bool readRecord(int file, int64_t place, RecordBytes& record) {
    return platform::readAt(file, place, record.data(), record.size());
}

bool readLevelRecord(int file, const RecordTable& table, int n, RecordBytes& record) {
    if (!entryHasPlace(table[n])) {
        record.fill(0);
        return true;
    }
    return readRecord(file, placeOf(table[n]), record);
}
