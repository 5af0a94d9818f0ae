// Reorganising a set: every level copied, in number order, into a packed file
// that replaces the old one only once it is complete on disk.
#include <algorithm>
#include <vector>

#include "storage/open_set.h"
#include "storage/setfile.h"

namespace {

// The whole packed file: header, table of recordSlot(n), records 1..count.
std::vector<uint8_t> packedCopy(int file, uint16_t& count) {
    count = readLevelCount(file);
    RecordTable table = readRecordTable(file);
    std::vector<uint8_t> packed(static_cast<size_t>(setHeaderSize + levelRecordSize * count), 0);
    uint8_t* header = packed.data();
    putU16(header, packedFormatTag);
    putU16(header + 2, count);
    for (int n = 1; n <= count; ++n) {
        uint8_t entry[4];
        putU32(entry, recordSlot(static_cast<uint16_t>(n)));
        // Entry 255's fourth byte is the set flag's, filled in below.
        std::copy(entry, entry + (n == tableEntries ? 3 : 4), header + 4 * n);
    }
    uint8_t tail[setHeaderSize - setFlagOffset] = {};
    platform::readAt(file, setFlagOffset, tail, sizeof tail);
    header[setFlagOffset] = tail[0];
    textToField(textFromField(tail + (commentOffset - setFlagOffset), commentSize), header + commentOffset, commentSize);
    textToField(textFromField(tail + (authorOffset - setFlagOffset), authorSize), header + authorOffset, authorSize);
    std::copy(tail + (releaseOffset - setFlagOffset), tail + sizeof tail, header + releaseOffset);
    for (int n = 1; n <= count; ++n) {
        RecordBytes record{};
        readLevelRecord(file, table, n, record);
        std::copy(record.begin(), record.end(), packed.begin() + placeOf(recordSlot(static_cast<uint16_t>(n))));
    }
    return packed;
}

// Writes a fresh file and makes sure its bytes have reached the disk.
bool writeDurably(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (platform::fileExists(path) && !platform::deleteFile(path)) return false;
    int handle = platform::openFile(path);
    if (!handle) return false;
    bool written = platform::writeAt(handle, 0, bytes.data(), bytes.size()) &&
                   platform::fileLength(handle) == static_cast<int64_t>(bytes.size()) && platform::flushFile(handle);
    platform::closeFile(handle);
    return written;
}

}  // namespace

bool rewriteSet(const std::string& name) {
    uint16_t count = 0;
    std::vector<uint8_t> packed;
    {
        OpenSet file(openExisting(name));
        if (!file) return false;
        packed = packedCopy(file.handle, count);
    }
    // See docs/decisions.md, "Packing a set through a complete copy".
    // A hidden name in the same directory: never listed as a set, and the
    // rename below replaces the old file in one step.
    std::string copy = levelPath("." + name + ".neu");
    if (writeDurably(copy, packed) && platform::renameFile(copy, levelPath(name))) {
        levelCount = count;
        return true;
    }
    platform::deleteFile(copy);
    return false;
}
