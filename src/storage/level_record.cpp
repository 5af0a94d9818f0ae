/*
 * Converts the board and its time limit to and from the fixed-size level record, and strings to
 * and from fixed-width text fields, all in memory.
 */
#include <algorithm>
#include <cstring>

#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "storage/setfile.h"

namespace {

// Cells are stored column by column, each column from row 5 down to row 24.
constexpr int64_t cellOffset(int x, int y) { return 2 + 2 * (20 * (x - 1) + (y - firstPlayRow)); }
// The last cell starts at 2 + 2 * (20 * 31 + 19) = 1280, so its two bytes end the record at 1282.
static_assert(cellOffset(lastPlayColumn, lastPlayRow) + 2 == levelRecordSize);

// This ring lies just outside the stored cells, so a record cannot supply it.
void wallInPlayfield() {
    for (int y = firstPlayRow - 1; y <= lastPlayRow + 1; ++y) {
        board[0][y] = kind::fixedStone;
        board[lastPlayColumn + 1][y] = kind::fixedStone;
    }
    for (int x = 1; x <= lastPlayColumn; ++x) {
        board[x][firstPlayRow - 1] = kind::fixedStone;
        board[x][lastPlayRow + 1] = kind::fixedStone;
    }
}

}  // namespace

RecordBytes recordFromBoard() {
    RecordBytes record{};
    putU16(record.data(), static_cast<uint16_t>(timeLeft));
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstPlayRow; y <= lastPlayRow; ++y) putU16(record.data() + cellOffset(x, y), board[x][y]);
    return record;
}

void boardFromRecord(const RecordBytes& record) {
    // The cast keeps the sign: a stored 0xFFFF becomes -1.
    timeLeft = static_cast<int16_t>(getU16(record.data()));
    wallInPlayfield();
    for (int x = 1; x <= lastPlayColumn; ++x)
        for (int y = firstPlayRow; y <= lastPlayRow; ++y) board[x][y] = getU16(record.data() + cellOffset(x, y));
}

std::string textFromField(const uint8_t* field, size_t size) {
    // Without a zero byte, find returns the field's end and the whole field is text.
    const uint8_t* end = std::find(field, field + size, 0);
    return std::string(reinterpret_cast<const char*>(field), static_cast<size_t>(end - field));
}

void textToField(const std::string& text, uint8_t* field, size_t size) {
    // Zeroing first ends shorter texts; one that fills the field has no terminator.
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size));
}
