// The player file's text form: one record per line, fields separated by a
// tab, names escaped so that they never hold a tab, a blank or a line break,
// and a last line with a checksum of everything before it, so that a file cut
// short or changed by accident is noticed. The format is described in
// docs/player-file.md.
#include "frontend/progress.h"

#include <cstdio>
#include <cstdlib>

// The recording and look-up functions work on this record directly, while printPlayerFile and
// parsePlayerFile use the one they are handed.
PlayerProgress progress;

namespace {

const char* const fileTag = "quarz-player";

// Passing an earlier result as `h` continues that hash over further bytes; without it a new hash
// starts.
uint64_t fnv1a(const std::string& bytes, uint64_t h = 14695981039346656037ull) {
    for (char c : bytes) {
        // Without the cast, a char above 0x7F could be sign-extended and alter the upper bits,
        // giving different sums on different platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Always 16 digits with leading zeros, because readHex64 accepts no other length. The buffer's
// 17th byte is for the terminator.
std::string hex64(uint64_t v) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
    return buffer;
}

// Bytes outside the printable ASCII range, blanks and '%' become %XX.
std::string escapeName(const std::string& name) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // The unsigned value makes bytes from 0x80 up count as large, not negative. "a b" becomes
        // "a%20b" and "%" becomes "%25", so a '%' from a real name is followed by two digits and
        // can't be mistaken for the empty name.
        if (u <= 0x20 || u >= 0x7F || c == '%') {
            out += '%';
            out += digits[u >> 4];
            out += digits[u & 15];
        } else {
            out += c;
        }
    }
    return out.empty() ? "%" : out;   // a lone '%' is the empty name
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The reverse of escapeName. On failure `name` may hold the part decoded so far, so callers must
// not use it.
bool unescapeName(const std::string& field, std::string& name) {
    name.clear();
    if (field == "%") return true;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            name += field[i];
            continue;
        }
        // Both digits must be present: in "%4" the index 0 + 2 reaches the size 2 and the field is
        // refused.
        if (i + 2 >= field.size()) return false;
        const int hi = hexDigit(field[i + 1]), lo = hexDigit(field[i + 2]);
        if (hi < 0 || lo < 0) return false;
        name += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    // Only an empty field ends up here with an empty name; a truly empty name is written as "%".
    return !name.empty();
}

// The six-character difficulty texts have their own short words in the file.
const char* const difficultyTexts[4] = {" frei ", "leicht", "mittel", "schwer"};
// Paired by index with difficultyTexts, so both tables must keep the same order. The words have no
// blanks, and a changed word would make existing files unreadable.
const char* const difficultyWords[4] = {"frei", "leicht", "mittel", "schwer"};

// A text outside the table is written as "leicht", so the printed line can be read back. The way
// in is stricter: difficultyFromWord refuses an unknown word, and with it the whole file.
std::string difficultyWord(const std::string& text) {
    for (int i = 0; i < 4; ++i)
        if (text == difficultyTexts[i]) return difficultyWords[i];
    return "leicht";
}

bool difficultyFromWord(const std::string& word, std::string& text) {
    for (int i = 0; i < 4; ++i) {
        if (word == difficultyWords[i]) {
            text = difficultyTexts[i];
            return true;
        }
    }
    return false;
}

// A decimal number without sign, within 0..max.
bool readNumber(const std::string& field, uint64_t max, uint64_t& value) {
    // The largest 64-bit number has 20 digits.
    if (field.empty() || field.size() > 20) return false;
    value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, so that the value can't overflow first. With max 65535 and
        // value 6553, digit 5 passes (65530 / 10 = 6553) but digit 6 fails (65529 / 10 = 6552).
        if (value > (max - digit) / 10) return false;
        value = value * 10 + digit;
    }
    return true;
}

// `out` is written only on success. `max` has to fit into T, or the cast would cut the number.
template <typename T>
bool readNumberAs(const std::string& field, uint64_t max, T& out) {
    uint64_t v = 0;
    if (!readNumber(field, max, v)) return false;
    out = static_cast<T>(v);
    return true;
}

bool readHex64(const std::string& field, uint64_t& value) {
    // Exactly 16 digits fill 64 bits, so the loop can't overflow.
    if (field.size() != 16) return false;
    value = 0;
    for (char c : field) {
        const int d = hexDigit(c);
        if (d < 0) return false;
        value = value * 16 + static_cast<uint64_t>(d);
    }
    return true;
}

// Keeps empty fields and returns at least one field even for an empty line, which is why
// readRecord may look at f[0] unchecked. "a,,b" gives "a", "" and "b".
std::vector<std::string> splitFields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (;;) {
        const size_t at = line.find(separator, from);
        fields.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return fields;
        from = at + 1;
    }
}

// Puts tabs between the fields and ends the line. It escapes nothing, so names have to go through
// escapeName first.
std::string joinFields(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) line += '\t';
        line += fields[i];
    }
    return line + '\n';
}

// The fitted scale is stored as a word; readRecord refuses the number 0 for it.
std::string scaleWord(int scale) { return scale == scaleFit ? "fit" : std::to_string(scale); }

// "frame:held" pairs, comma-separated, frames rising; "-" for none.
std::string printChanges(const std::vector<InputChange>& changes) {
    if (changes.empty()) return "-";
    std::string out;
    char buffer[32];
    for (const InputChange& c : changes) {
        // The longest pair is a comma, 10 digits, a colon and 8 hex digits, 20 characters, so 32
        // bytes are enough. Frame 1 with held 4 and frame 30 with held 0 print as "1:4,30:0".
        std::snprintf(buffer, sizeof buffer, "%s%u:%x", out.empty() ? "" : ",", c.frame, c.held);
        out += buffer;
    }
    return out;
}

bool readChanges(const std::string& field, std::vector<InputChange>& changes) {
    changes.clear();
    if (field == "-") return true;
    for (const std::string& pair : splitFields(field, ',')) {
        const std::vector<std::string> parts = splitFields(pair, ':');
        InputChange c;
        // Eight hex digits are the most that fit the 32 bits of `held`, so longer values are
        // refused before they are added up.
        if (parts.size() != 2 || !readNumberAs(parts[0], UINT32_MAX, c.frame) || parts[1].empty() ||
            parts[1].size() > 8)
            return false;
        for (char ch : parts[1]) {
            const int d = hexDigit(ch);
            if (d < 0) return false;
            c.held = c.held * 16 + static_cast<uint32_t>(d);
        }
        // Frames start at 1 and must rise strictly; two changes on the same frame are refused.
        if (c.frame < 1 || (!changes.empty() && c.frame <= changes.back().frame)) return false;
        changes.push_back(c);
    }
    return true;
}

// Reads fields 1 to 3 without checking that they exist, so the caller must have compared the field
// count first.
bool readLevelKey(const std::vector<std::string>& f, LevelKey& key) {
    return unescapeName(f[1], key.set) && readNumberAs(f[2], 65535, key.level) && key.level >= 1 &&
           difficultyFromWord(f[3], key.difficulty);
}

// One line of the body into `p`; false when it is not a well-formed record.
bool readRecord(const std::string& line, PlayerProgress& p) {
    // An unknown kind or a wrong number of fields makes the record invalid. A new kind or an extra
    // field therefore needs a higher playerFileVersion, or a game that doesn't know it reports the
    // file as damaged and not as newer. Records that are absent keep their defaults, and of two
    // with the same key the later one stands. `p` may be partly changed when false is returned.
    const std::vector<std::string> f = splitFields(line, '\t');
    const std::string& kind = f[0];
    if (kind == "last" && f.size() == 4) {
        std::string set;
        if (f[1] != "%" && !unescapeName(f[1], set)) return false;
        p.lastSet = set;
        return readNumberAs(f[2], 65535, p.lastLevel) && p.lastLevel >= 1 &&
               difficultyFromWord(f[3], p.lastDifficulty);
    }
    if (kind == "music" && f.size() == 2) return readNumberAs(f[1], maxVolume, p.settings.musicVolume);
    if (kind == "effects" && f.size() == 2) return readNumberAs(f[1], maxVolume, p.settings.effectsVolume);
    if (kind == "scale" && f.size() == 2) {
        if (f[1] == "fit") {
            p.settings.windowScale = scaleFit;
            return true;
        }
        return readNumberAs(f[1], 3, p.settings.windowScale) && p.settings.windowScale >= 1;
    }
    if (kind == "fullscreen" && f.size() == 2) {
        if (f[1] != "0" && f[1] != "1") return false;
        p.settings.fullscreen = f[1] == "1";
        return true;
    }
    if (kind == "level" && f.size() == 6) {
        LevelKey key;
        LevelBest best;
        if (!readLevelKey(f, key) || !readNumberAs(f[4], UINT32_MAX, best.score) ||
            !readNumberAs(f[5], UINT32_MAX, best.frames))
            return false;
        p.wonLevels[key] = best;
        return true;
    }
    if (kind == "game" && f.size() == 5) {
        GameKey key;
        GameBest best;
        // The date must be ten characters long, as in "YYYY-MM-DD".
        if (!unescapeName(f[1], key.set) || !difficultyFromWord(f[2], key.difficulty) ||
            !readNumberAs(f[3], UINT32_MAX, best.score) || f[4].size() != 10)
            return false;
        best.date = f[4];
        p.bestGames[key] = best;
        return true;
    }
    if (kind == "solution" && f.size() == 8) {
        LevelKey key;
        Solution s;
        if (!readLevelKey(f, key) || !readHex64(f[4], s.levelHash) || !readNumberAs(f[5], UINT32_MAX, s.score) ||
            !readNumberAs(f[6], UINT32_MAX, s.frames) || !readChanges(f[7], s.changes))
            return false;
        p.solutions[key] = s;
        return true;
    }
    return false;
}

}  // namespace

// The maps are walked in key order, so equal progress gives equal text.
std::string printPlayerFile(const PlayerProgress& p) {
    std::string body = std::string(fileTag) + " " + std::to_string(playerFileVersion) + "\n";
    body += joinFields({"last", p.lastSet.empty() ? "%" : escapeName(p.lastSet), std::to_string(p.lastLevel),
                        difficultyWord(p.lastDifficulty)});
    body += joinFields({"music", std::to_string(p.settings.musicVolume)});
    body += joinFields({"effects", std::to_string(p.settings.effectsVolume)});
    body += joinFields({"scale", scaleWord(p.settings.windowScale)});
    body += joinFields({"fullscreen", p.settings.fullscreen ? "1" : "0"});
    for (const auto& [key, best] : p.wonLevels)
        body += joinFields({"level", escapeName(key.set), std::to_string(key.level), difficultyWord(key.difficulty),
                            std::to_string(best.score), std::to_string(best.frames)});
    for (const auto& [key, best] : p.bestGames)
        body += joinFields({"game", escapeName(key.set), difficultyWord(key.difficulty), std::to_string(best.score),
                            best.date});
    for (const auto& [key, s] : p.solutions)
        body += joinFields({"solution", escapeName(key.set), std::to_string(key.level),
                            difficultyWord(key.difficulty), hex64(s.levelHash), std::to_string(s.score),
                            std::to_string(s.frames), printChanges(s.changes)});
    // The sum covers the body with its last line break but not the "end" line itself;
    // parsePlayerFile has to hash exactly the same bytes.
    return body + "end\t" + hex64(fnv1a(body)) + "\n";
}

// The version is checked before the checksum and the records, so a file from a newer game is named
// as such even if the rest of its layout differs. Records go into a local copy first, which keeps
// `out` unchanged on failure.
ParseOutcome parsePlayerFile(const std::string& text, PlayerProgress& out, std::string& problem) {
    const size_t firstBreak = text.find('\n');
    const std::string first = text.substr(0, firstBreak);
    const std::string tag = std::string(fileTag) + " ";
    uint64_t version = 0;
    // The tag comparison has to come before substr, which needs a line at least as long as the
    // tag.
    if (firstBreak == std::string::npos || first.compare(0, tag.size(), tag) != 0 ||
        !readNumber(first.substr(tag.size()), 1000000, version) || version < 1) {
        problem = text.empty() ? "sie ist leer" : "die erste Zeile nennt keine Version";
        return ParseOutcome::damaged;
    }
    if (version > static_cast<uint64_t>(playerFileVersion)) {
        problem = "sie stammt von einer neueren Version des Spiels (Format " + std::to_string(version) + ")";
        return ParseOutcome::futureVersion;
    }
    // The checksum line must be the last line and match all the bytes before it.
    const size_t endAt = text.rfind("\nend\t");
    uint64_t sum = 0;
    if (endAt == std::string::npos || text.back() != '\n' ||
        !readHex64(text.substr(endAt + 5, text.size() - endAt - 6), sum) || sum != fnv1a(text.substr(0, endAt + 1))) {
        problem = "sie ist unvollstaendig oder veraendert: die Pruefsumme fehlt oder stimmt nicht";
        return ParseOutcome::damaged;
    }
    PlayerProgress read;
    size_t from = firstBreak + 1;
    int lineNumber = 1;
    // Each record's line break lies at or before endAt, so find succeeds. With no records, `from`
    // is already past endAt and the defaults stand.
    while (from <= endAt) {
        const size_t lineEnd = text.find('\n', from);
        ++lineNumber;
        if (!readRecord(text.substr(from, lineEnd - from), read)) {
            problem = "Zeile " + std::to_string(lineNumber) + " ist nicht lesbar";
            return ParseOutcome::damaged;
        }
        from = lineEnd + 1;
    }
    out = read;
    return ParseOutcome::ok;
}

// Changes only the record in memory; savePlayerFile has to be called to keep it. Best results and
// solution are judged apart: with 500 points in 900 frames kept, a run of 400 points in 700 frames
// makes the best 500 and 700, while the solution stays the 500-point run.
void recordLevelWon(const LevelKey& key, const Solution& run) {
    auto [best, isNew] = progress.wonLevels.try_emplace(key, LevelBest{run.score, run.frames});
    if (!isNew) {
        if (run.score > best->second.score) best->second.score = run.score;
        if (run.frames < best->second.frames) best->second.frames = run.frames;
    }
    auto kept = progress.solutions.find(key);
    // A solution for other level data gives way even to a run with fewer points, since solutionFor
    // would no longer return it.
    const bool better = kept == progress.solutions.end() || kept->second.levelHash != run.levelHash ||
                        run.score > kept->second.score ||
                        (run.score == kept->second.score && run.frames < kept->second.frames);
    if (better) progress.solutions[key] = run;
}

void recordGameScore(const GameKey& key, uint32_t gameScore, const std::string& date) {
    auto kept = progress.bestGames.find(key);
    // An equal score doesn't replace the kept one, so the date stays that of the first game to
    // reach it. A first game is kept even with 0 points.
    if (kept == progress.bestGames.end() || gameScore > kept->second.score)
        progress.bestGames[key] = GameBest{gameScore, date};
}

// Goes through all won levels. `difficulty` must be the menu text, " frei " with its blanks, not
// the file's word.
int levelsWon(const std::string& set, const std::string& difficulty) {
    int count = 0;
    for (const auto& entry : progress.wonLevels)
        if (entry.first.set == set && entry.first.difficulty == difficulty) ++count;
    return count;
}

// The pointer leads into progress.solutions. It stays good while other levels are recorded, but a
// better run of the same level changes what it shows, and loading the player file ends its use.
const Solution* solutionFor(const LevelKey& key, uint64_t levelHash) {
    auto kept = progress.solutions.find(key);
    if (kept == progress.solutions.end() || kept->second.levelHash != levelHash) return nullptr;
    return &kept->second;
}

// `cells` must hold 640 values. Each number goes in low byte first whatever the machine's own
// order, so 300 gives the bytes 44 and 1. Changing the order or the amount of data would make
// solutionFor reject the solutions already saved.
uint64_t hashLevelData(int16_t timeLimit, const uint16_t* cells) {
    std::string bytes;
    const auto t = static_cast<uint16_t>(timeLimit);
    bytes += static_cast<char>(t & 255);
    bytes += static_cast<char>(t >> 8);
    for (int i = 0; i < 640; ++i) {
        bytes += static_cast<char>(cells[i] & 255);
        bytes += static_cast<char>(cells[i] >> 8);
    }
    return fnv1a(bytes);
}
