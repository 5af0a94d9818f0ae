// The header of a set: level count, set flag, comment, author and release.
#include <algorithm>

#include "storage/open_set.h"
#include "storage/setfile.h"

// Carries the count between the two functions below: readSetHeader fills it and writeSetHeader
// stores it, so it must hold the right count before a header is written.
uint16_t levelCount = 0;

namespace {

// Offsets 1023..1343: set flag, comment, author, release.
constexpr int64_t tailSize = setHeaderSize - setFlagOffset;
// Turns a file offset into an index in the tail buffer: 1023 gives 0.
constexpr size_t at(int64_t offset) { return static_cast<size_t>(offset - setFlagOffset); }

}  // namespace

void readSetHeader(const std::string& name, uint8_t& setFlag, std::string& comment, std::string& author,
                   uint16_t& release) {
    uint8_t head[4] = {};
    uint8_t tail[tailSize] = {};
    OpenSet file(openForReading(name));
    if (file) {
        platform::readAt(file.handle, 0, head, sizeof head);
        platform::readAt(file.handle, setFlagOffset, tail, sizeof tail);
    }
    // Both buffers start as zeros, so a set that can't be opened gives no levels, flag 0 and
    // release 0 instead of values left from another set.
    levelCount = std::min<uint16_t>(getU16(head + 2), tableEntries);
    setFlag = tail[0];
    comment = textFromField(tail + at(commentOffset), commentSize);
    author = textFromField(tail + at(authorOffset), authorSize);
    release = getU16(tail + at(releaseOffset));
}

void writeSetHeader(const std::string& name, uint8_t setFlag, const std::string& comment, const std::string& author,
                    uint16_t release) {
    OpenSet file(openForWriting(name));
    if (!file) return;
    uint8_t head[4] = {};
    putU16(head + 2, std::min<uint16_t>(levelCount, tableEntries));
    uint8_t tail[tailSize] = {};
    tail[0] = setFlag;
    textToField(comment, tail + at(commentOffset), commentSize);
    textToField(author, tail + at(authorOffset), authorSize);
    putU16(tail + at(releaseOffset), release);
    // Two separate writes leave bytes 4..1022, the record table without entry 255's top byte, as
    // they are. One write across the whole header would wipe the entries.
    platform::writeAt(file.handle, 0, head, sizeof head);
    platform::writeAt(file.handle, setFlagOffset, tail, sizeof tail);
}
