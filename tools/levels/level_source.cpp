/*
 * Reads the text form of a level set line by line into a SetSource and stops at the first fault.
 * parseSetSource owns the loop: while a grid is open, lines go untouched to parseGridRow,
 * otherwise they are trimmed and handed to parseKeywordLine, which passes the longer ones to their
 * own parsers. These share one Parser, which carries the legend, the line number and the grid
 * position from line to line. Rules that concern a whole level wait until the input has ended.
 */
#include "level_source.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

#include "model/catalogue.h"

namespace {

struct Parser {
    SetSource& set;
    std::string& error;
    // Filled by legend lines and never reset, so a character keeps its kind for all later levels
    // of the set.
    std::map<char, uint16_t> legend{{'.', kind::empty}};
    int line = 0;
    // Otherwise the number of rows read so far, which is also the index of the next row.
    int gridRowsRead = -1;   // -1: not inside a grid

    bool fail(const std::string& message) {
        error = "line " + std::to_string(line) + ": " + message;
        return false;
    }
    // The level opened last, or null before the first one. Ask again after adding a level, since
    // the vector may move its elements.
    LevelSource* level() { return set.levels.empty() ? nullptr : &set.levels.back(); }
};

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The whole word must be a number, so "12x" fails. strtol clamps a number too large for long, and
// the range test then rejects it. value is overwritten even on failure.
bool readInt(const std::string& word, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(word.c_str(), &end, 10);
    return !word.empty() && *end == '\0' && value >= low && value <= high;
}

// Kind 0 counts only in the first slot; a zero in another slot does not make it an offered kind.
bool inEditorPalette(int k) {
    for (int row = 1; row < 32; ++row)
        for (int column = 1; column <= 2; ++column)
            if (editorPalette[row][column] == k && (k != 0 || (row == 1 && column == 1))) return true;
    return false;
}

// A kind by its catalogue name or number; among kinds of the same name the
// one a designer can place in the editor.
int kindNamed(const std::string& name) {
    long number = 0;
    // A number in range is settled here, even when the palette lacks it; other words go on to the
    // name search.
    if (readInt(name, 0, lastRegularKind, number)) return inEditorPalette(static_cast<int>(number)) ? number : -1;
    for (int k = 0; k <= lastRegularKind; ++k)
        if (elementKinds[k].name == name && inEditorPalette(k)) return k;
    return -1;
}

bool parseLegend(Parser& p, const std::string& rest) {
    std::istringstream words(rest);
    std::string symbol, name;
    if (!(words >> symbol >> name) || symbol.size() != 1) return p.fail("legend wants a character and a kind");
    int k = kindNamed(name);
    if (k < 0) return p.fail("\"" + name + "\" is no kind the editor offers");
    auto known = p.legend.find(symbol[0]);
    // Repeating an entry with the same kind is harmless, but '.' cannot be given to anything but
    // the empty kind.
    if (known != p.legend.end() && known->second != k) return p.fail("'" + symbol + "' already stands for another kind");
    p.legend[symbol[0]] = static_cast<uint16_t>(k);
    return true;
}

bool parseGridRow(Parser& p, const std::string& text) {
    // The size counts bytes, so a character outside ASCII in a UTF-8 source takes more than one
    // column.
    if (text.size() != gridColumns) return p.fail("a grid row has 32 characters, this one " + std::to_string(text.size()));
    for (int column = 0; column < gridColumns; ++column) {
        auto entry = p.legend.find(text[column]);
        if (entry == p.legend.end()) return p.fail(std::string("'") + text[column] + "' is not in the legend");
        p.level()->cells[column][p.gridRowsRead] = entry->second;
    }
    p.level()->gridText[p.gridRowsRead] = text;
    // After the twentieth row the parser returns to keyword lines.
    if (++p.gridRowsRead == gridRows) p.gridRowsRead = -1;
    return true;
}

bool parseAuto(Parser& p, const std::string& rest) {
    std::istringstream words(rest);
    std::string c, r, s;
    long column, row, speed;
    if (!(words >> c >> r >> s) || !readInt(c, 1, gridColumns, column) || !readInt(r, 1, gridRows, row) ||
        !readInt(s, 1, 127, speed))
        return p.fail("auto wants a column 1..32, a row 1..20 and a speed 1..127");
    uint16_t& cell = p.level()->cells[column - 1][row - 1];
    // The mask finds the kind even if an earlier auto line has already set a speed.
    const ElementKind& k = elementKinds[cell & 127];
    if (k.successor == (cell & 127)) return p.fail("a cell of kind " + k.name + " never changes by itself");
    if (cell >= 38 && cell <= 41) return p.fail("impulse stones run by themselves; with a speed they would not launch");
    // Replaces any earlier speed: kind 12 with speed 3 becomes 12 + 768 = 780, and a second line
    // with speed 5 makes it 12 + 1280 = 1292.
    cell = static_cast<uint16_t>((cell & 255) | speed << 8);
    return true;
}

// Appends to the solution, so it may be spread over several lines. "r3" gives three separate
// steps, "R" one, and "W30" a single pause of 30 frames.
bool parseSolution(Parser& p, const std::string& rest) {
    std::istringstream words(rest);
    std::string word;
    while (words >> word) {
        char first = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        long count = 1;
        if (word.size() > 1 && !readInt(word.substr(1), 1, 10000, count))
            return p.fail("a solution step is U, D, L or R with a count, or W with frames: \"" + word + "\"");
        if (first == 'W') {
            if (word.size() == 1) return p.fail("W needs its number of frames");
            p.level()->solution.push_back({0, static_cast<int>(count)});
        } else if (first == 'U' || first == 'D' || first == 'L' || first == 'R') {
            for (long i = 0; i < count; ++i) p.level()->solution.push_back({first, 0});
        } else {
            return p.fail("unknown solution step \"" + word + "\"");
        }
    }
    return true;
}

bool parseRelease(Parser& p, const std::string& rest) {
    size_t dot = rest.find('.');
    long major, minor;
    if (dot == std::string::npos || !readInt(rest.substr(0, dot), 0, 63, major) ||
        !readInt(rest.substr(dot + 1), 0, 999, minor))
        return p.fail("release is major.minor, 0..63 and 0..999");
    // 1.5 becomes 1005 and 2.10 becomes 2010. The largest release, 63.999, gives 63999 and still
    // fits 16 bits.
    p.set.release = static_cast<uint16_t>(major * 1000 + minor);
    return true;
}

bool parseKeywordLine(Parser& p, const std::string& text) {
    size_t space = text.find_first_of(" \t");
    std::string keyword = text.substr(0, space);
    std::string rest = space == std::string::npos ? "" : trimmed(text.substr(space));
    bool inLevel = p.level() != nullptr;
    long number = 0;
    if (keyword == "comment") {
        if (rest.size() > 255) return p.fail("a comment holds 255 characters");
        p.set.comment = rest;
    } else if (keyword == "author") {
        if (rest.size() > 63) return p.fail("an author holds 63 characters");
        p.set.author = rest;
    } else if (keyword == "release") {
        return parseRelease(p, rest);
    } else if (keyword == "legend") {
        return parseLegend(p, rest);
    } else if (keyword == "level") {
        if (p.set.levels.size() == 254) return p.fail("a set holds 254 levels");
        p.set.levels.push_back(LevelSource{});
        p.level()->title = rest;
        p.level()->line = p.line;
    } else if (!inLevel) {
        return p.fail("\"" + keyword + "\" belongs to a level; start one with \"level\"");
    } else if (keyword == "time") {
        if (!readInt(rest, 1, 999, number)) return p.fail("time is 1..999");
        p.level()->time = static_cast<int>(number);
    } else if (keyword == "grid") {
        if (p.level()->hasGrid) return p.fail("the level has its grid already");
        p.level()->hasGrid = true;
        p.gridRowsRead = 0;
    } else if (keyword == "auto") {
        // Grid rows overwrite whole cells, so a speed set before them would be lost.
        if (!p.level()->hasGrid) return p.fail("auto comes after the level's grid");
        return parseAuto(p, rest);
    } else if (keyword == "solution") {
        return parseSolution(p, rest);
    } else if (keyword == "par") {
        if (!readInt(rest, 1, 10000, number)) return p.fail("par is the number of moves, 1..10000");
        p.level()->par = static_cast<int>(number);
    } else {
        return p.fail("unknown keyword \"" + keyword + "\"");
    }
    return true;
}

}  // namespace

int solutionMoves(const LevelSource& level) {
    int moves = 0;
    // The comparison adds 1 for a step and 0 for a pause: "U3 W30 L" makes 4 moves.
    for (const SolutionMove& move : level.solution) moves += move.direction != 0;
    return moves;
}

// Clears the set first. After a fault it still holds the levels read up to there, the last perhaps
// incomplete.
bool parseSetSource(std::istream& in, SetSource& set, std::string& error) {
    set = SetSource{};
    Parser p{set, error};
    std::string text;
    while (std::getline(in, text)) {
        ++p.line;
        // With Windows line ends a grid row would otherwise count 33 characters.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // Must come before trimming and the comment test: a row may start with '#', and an empty
        // line inside a grid is a fault, not a gap.
        if (p.gridRowsRead >= 0) {
            if (!parseGridRow(p, text)) return false;
            continue;
        }
        std::string content = trimmed(text);
        if (content.empty() || content[0] == '#') continue;
        if (!parseKeywordLine(p, content)) return false;
    }
    if (p.gridRowsRead >= 0) return p.fail("the grid ends after " + std::to_string(p.gridRowsRead) + " of 20 rows");
    if (set.levels.empty()) return p.fail("the set has no level");
    // Checked at the end because the keywords of a level may come in varying order, for example
    // par before its solution.
    for (const LevelSource& level : set.levels) {
        // Makes fail name the line where the level starts instead of the last line read.
        p.line = level.line;
        if (level.time == 0) return p.fail("the level has no time");
        if (!level.hasGrid) return p.fail("the level has no grid");
        if (level.par != 0 && level.par != solutionMoves(level))
            return p.fail("par " + std::to_string(level.par) + ", but the solution has " +
                          std::to_string(solutionMoves(level)) + " moves");
    }
    return true;
}
