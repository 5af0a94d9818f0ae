// Loading and storing single levels of a set or of a single-level file.
#include "storage/open_set.h"
#include "storage/setfile.h"

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Where level n is read from; false when the set has no such level.
bool readStoredLevel(int file, uint16_t n, RecordBytes& record) {
    if (n == 0) return readRecord(file, singleLevelOffset, record);
    if (n > readLevelCount(file)) return false;
    return readLevelRecord(file, readRecordTable(file), n, record);
}

// Level n's own record can be rewritten in place: it lies behind the header,
// starts within the file and shares no byte with another level's record.
bool canReplaceInPlace(const RecordTable& table, uint16_t count, int n, int64_t fileLength) {
    return entryHasPlace(table[n]) && placeOf(table[n]) <= fileLength && placeIsFree(table, count, n, placeOf(table[n]));
}

// Writes the record at a place of its own, then points entry n at it: a
// failed write leaves the set as it was.
bool storeAtNewPlace(int file, const RecordTable& table, uint16_t count, int n, const RecordBytes& record) {
    int64_t place = choosePlace(table, count, n, platform::fileLength(file));
    if (place < 0) return false;
    if (!platform::writeAt(file, place, record.data(), record.size())) return false;
    return writeTableEntry(file, n, static_cast<uint32_t>(place + 1));
}

bool appendLevel(int file, const RecordTable& table, uint16_t count, uint16_t n, const RecordBytes& record) {
    if (n > maxLevelsPerSet) return false;
    if (!storeAtNewPlace(file, table, count, n, record)) return false;
    // Numbers skipped over become empty levels rather than stale references
    // (docs/decisions.md, "Appending where no level lives").
    for (int skipped = count + 1; skipped < n; ++skipped)
        if (!writeTableEntry(file, skipped, 0)) return false;
    if (!writeLevelCount(file, n)) return false;
    levelCount = n;
    return true;
}

bool replaceLevel(int file, const RecordTable& table, uint16_t count, uint16_t n, const RecordBytes& record) {
    levelCount = count;
    if (canReplaceInPlace(table, count, n, platform::fileLength(file)))
        return platform::writeAt(file, placeOf(table[n]), record.data(), record.size());
    return storeAtNewPlace(file, table, count, n, record);
}

}  // namespace

void loadLevel(const std::string& name, uint16_t levelNumber) {
    if (levelNumber > tableEntries) return;
    OpenSet file(openExisting(name));
    if (!file) return;
    RecordBytes record{};
    if (readStoredLevel(file.handle, levelNumber, record)) boardFromRecord(record);
}

namespace {

bool storeInto(int file, uint16_t levelNumber) {
    RecordBytes record = recordFromBoard();
    if (levelNumber == 0) return platform::writeAt(file, singleLevelOffset, record.data(), record.size());
    uint16_t count = readLevelCount(file);
    RecordTable table = readRecordTable(file);
    if (levelNumber > count) return appendLevel(file, table, count, levelNumber, record);
    return replaceLevel(file, table, count, levelNumber, record);
}

}  // namespace

bool storeLevel(const std::string& name, uint16_t levelNumber) {
    if (levelNumber > tableEntries) return false;
    // Level 0 would overwrite a set's level count and table (docs/decisions.md,
    // "Level 0 is never written into a set").
    if (levelNumber == 0 && endsWith(name, ".lev")) return false;
    const bool existed = platform::fileExists(levelPath(name));
    bool stored = false;
    {
        OpenSet file(openForWriting(name));
        if (!file) return false;
        stored = storeInto(file.handle, levelNumber);
    }
    // A file made for nothing (a full disk) is not left behind, empty.
    // See docs/decisions.md, "A failed store leaves no empty file".
    if (!stored && !existed) platform::deleteFile(levelPath(name));
    return stored;
}
