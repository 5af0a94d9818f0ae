// The set settings dialog ("o"): author, release and comment of the open set.
#include <algorithm>

#include "editor/editor_actions.h"
#include "editor/editor_screen.h"
#include "editor/prompt_input.h"
#include "platform/platform.h"
#include "storage/levelset.h"

namespace {

constexpr int firstRefusedMajor = 64;   // majors 0..63 keep the release within 16 bits
constexpr size_t commentLength = 255;
// Room for a whole comment between two double quotes.
constexpr size_t longestCommentLine = commentLength + 2;

struct SetHeader {
    uint8_t setFlag = 0;
    std::string comment;
    std::string author;
    uint16_t release = 0;
};

// Text row and column of place i of a line input that starts at (row, 1).
void locateLinePlace(int row, size_t i) {
    platform::locateText(row + static_cast<int>(i) / platform::textColumns,
                         1 + static_cast<int>(i) % platform::textColumns);
}

// A line typed at text row `row`, echoed as typed, ended by Enter. Escape
// gives an empty line; false when the window's close button was used.
bool readCommentLine(int row, std::string& line) {
    line.clear();
    for (;;) {
        const std::string key = platform::takeKey();
        if (key == "\r") return true;
        if (isEscapeKey(key)) {
            line.clear();
            return true;
        }
        if (isWindowCloseKey(key)) return false;
        const int k = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
        if (key.size() == 1 && k >= 32 && line.size() < longestCommentLine) {
            locateLinePlace(row, line.size());
            platform::printText(key);
            line += key;
        } else if (k == 8 && !line.empty()) {
            line.pop_back();
            locateLinePlace(row, line.size());
            platform::printText(" ");
        }
        platform::sleepMs(1);
    }
}

// Asks for author, major and minor release; false on the close button.
bool askAuthorAndRelease(SetHeader& h) {
    const std::string major = std::to_string(h.release / 1000);
    const std::string minor = std::to_string(h.release % 1000);

    const std::string author = promptInput(3, 1, "Autor: ", std::string(63, '*'), h.author);
    if (isWindowCloseKey(author)) return false;
    if (!isEscapeKey(author)) h.author = author;

    const std::string typedMajor = promptInput(4, 1, "Majorrelease: ", "00", major);
    if (isWindowCloseKey(typedMajor)) return false;
    const bool keepMajor = isEscapeKey(typedMajor) || numberOf(typedMajor) >= firstRefusedMajor;
    int release = 1000 * numberOf(keepMajor ? major : typedMajor);

    const std::string typedMinor = promptInput(5, 1, "Minorrelease: ", "000", minor);
    if (isWindowCloseKey(typedMinor)) return false;
    release += numberOf(isEscapeKey(typedMinor) ? minor : typedMinor);
    h.release = static_cast<uint16_t>(release);
    return true;
}

// Shows the old comment and reads the new one; false on the close button.
bool askComment(SetHeader& h) {
    platform::locateText(6, 1);
    platform::printLine("bisheriger Kommentar:");
    platform::printLine(h.comment);
    platform::printLine("");
    platform::printLine("neuer Kommentar (max. 255 Zeichen; eine leere Eingabe uebernimmt den alten Kommentar):");
    std::string line;
    if (!readCommentLine(platform::textRow(), line)) return false;
    const std::string comment = commentFromLine(line);
    if (!comment.empty()) h.comment = comment.substr(0, commentLength);
    return true;
}

}  // namespace

std::string commentFromLine(const std::string& line) {
    const size_t start = std::min(line.find_first_not_of(' '), line.size());
    if (start < line.size() && line[start] == '"') {
        const size_t close = line.find('"', start + 1);
        return line.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
    }
    const size_t comma = line.find(',', start);
    return line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
}

void editSetSettings(const std::string& setName) {
    platform::Image* copy = keepScreenCopy();
    platform::clearScreen();
    SetHeader h;
    readSetHeader(setName, h.setFlag, h.comment, h.author, h.release);
    platform::setColour(editorTextColour);
    platform::locateText(1, 1);
    platform::printLine("Einstellungen fuer das Set " + setName);
    h.setFlag = 1;
    // The close button ends the dialog without writing anything.
    if (askAuthorAndRelease(h) && askComment(h)) writeSetHeader(setName, h.setFlag, h.comment, h.author, h.release);
    putScreenCopyBack(copy);
}
