/*
 * Turns lines of text into a grid of tracker cells, tracks[channel][row], and cuts that grid into
 * patterns at the end. The writing methods split their text into tokens and put them on the grid
 * through placeTokens and cell; chord lines pass through readChords first, which gives each chord
 * its rows. Input that can't be read is noted in problems and the work goes on, so a caller checks
 * errors() afterwards. Chords must be defined before a line names them, echo must follow the notes
 * it copies, and fillModule comes last.
 */
#include "arrangement.h"

#include <algorithm>
#include <sstream>

namespace tune {

namespace {

// Words of a line; a bar line is a word of its own even without spaces.
std::vector<std::string> split(const std::string& text) {
    // Spaces are put around each bar line first, so "C5|D5" becomes the three words "C5", "|" and
    // "D5".
    std::string spaced;
    for (char c : text) spaced += c == '|' ? std::string(" | ") : std::string(1, c);
    std::istringstream in(spaced);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The tokens of a line without its bar lines, and whether each bar is full.
std::vector<std::string> eighths(const std::string& text, std::string& problem) {
    std::vector<std::string> tokens;
    int inBar = 0;
    // The added "|" closes the last bar, so that it is counted too. Text that already ends in a
    // bar line just gets an empty bar, which passes as zero eighths.
    for (const std::string& w : split(text + " |")) {
        if (w != "|") {
            tokens.push_back(w);
            ++inBar;
            continue;
        }
        // Only the first bad bar is described; the tokens of all bars are still returned.
        if (inBar != 0 && inBar != 8 && problem.empty())
            problem = "a bar of " + std::to_string(inBar) + " eighths in \"" + text + "\"";
        inBar = 0;
    }
    return tokens;
}

}  // namespace

Score::Score(int bars, int channels)
    : totalRows(bars * rowsPerBar), channelCount(channels),
      tracks(channels, std::vector<it::Cell>(static_cast<size_t>(bars) * rowsPerBar)) {}

// Gives write access to one cell. A place outside the grid is noted as a problem and answered with
// a scratch cell, so callers can write to the result without checking it.
it::Cell& Score::cell(int channel, int row) {
    static it::Cell outside;
    if (channel < 0 || channel >= channelCount || row < 0 || row >= totalRows) {
        problems.push_back("a note outside the score: channel " + std::to_string(channel) + ", row " +
                           std::to_string(row));
        // The scratch cell is shared by all calls, so it is emptied to keep an earlier stray write
        // from being read back.
        outside = it::Cell{};
        return outside;
    }
    return tracks[channel][row];
}

// Writes one token every rowsPerEighth rows from `row` on. `kind` says how a token is read: 'n' as
// a note name, 'b' as a step above the chord's bass, 'a' as an index into its arpeggio notes. With
// 'b' or 'a' and no chord, note stays -1 and each token other than "." and "-" is reported.
void Score::placeTokens(int channel, int instrument, int volume, int row, const std::vector<std::string>& tokens,
                        const Chord* chord, char kind) {
    for (const std::string& token : tokens) {
        if (token == ".") {
            cell(channel, row).note = it::noteOff;
        } else if (token != "-") {
            int note = -1;
            if (kind == 'n') {
                note = it::noteNumber(token);
            } else if (kind == 'b' && chord) {
                int root = it::noteNumber(chord->bass);
                // Steps are in semitones; -100 marks an unknown token. Over a bass of "Bb1", note
                // 34, "5" gives 41 and "8" gives 46.
                int step = token == "R" ? 0 : token == "5" ? 7 : token == "8" ? 12 : -100;
                note = root < 0 || step < 0 ? -1 : root + step;
            } else if (kind == 'a' && chord) {
                int index = token[0] - '0';
                bool up = token.size() == 2 && token[1] == '\'';
                // Only a single digit, or a digit and an apostrophe, gets through: with "C5" at
                // index 2, "2" gives 72 and "2'" gives 84.
                if (index >= 0 && index < static_cast<int>(chord->arp.size()) && (token.size() == 1 || up)) {
                    note = it::noteNumber(chord->arp[index]);
                    if (note >= 0 && up) note += 12;
                }
            }
            if (note < 0 || note >= 120) {
                problems.push_back("cannot read \"" + token + "\"");
            } else {
                it::Cell& c = cell(channel, row);
                c.note = static_cast<uint8_t>(note);
                c.instrument = static_cast<uint8_t>(instrument);
                c.volume = static_cast<uint8_t>(std::clamp(volume, 0, 64));
            }
        }
        // The row moves on after an unreadable token too, so the tokens behind it keep their time.
        row += rowsPerEighth;
    }
}

void Score::line(int channel, int instrument, int volume, int bar, const std::string& text) {
    std::string problem;
    std::vector<std::string> tokens = eighths(text, problem);
    if (!problem.empty()) problems.push_back(problem);
    // The tokens are placed even after a problem. They follow one another without regard to bar
    // lines, so a bar of seven eighths makes all later notes two rows early.
    placeTokens(channel, instrument, volume, bar * rowsPerBar, tokens, nullptr, 'n');
}

// Gives each chord its first row and length: "Csus C" in bar 3 becomes rows 48 and 56, 8 rows
// each. An unknown chord keeps its span with a null pointer, so callers must allow for that.
std::vector<Score::Span> Score::readChords(int bar, const std::string& text) {
    std::vector<Span> spans;
    std::vector<std::string> names;
    auto flushBar = [&]() {
        if (names.size() == 1 || names.size() == 2) {
            int rows = rowsPerBar / static_cast<int>(names.size());
            for (size_t i = 0; i < names.size(); ++i) {
                auto found = chords.find(names[i]);
                if (found == chords.end()) problems.push_back("unknown chord \"" + names[i] + "\"");
                spans.push_back({found == chords.end() ? nullptr : &found->second, names[i],
                                 bar * rowsPerBar + static_cast<int>(i) * rows, rows});
            }
        } else if (!names.empty()) {
            problems.push_back("a bar of " + std::to_string(names.size()) + " chords in \"" + text + "\"");
        }
        // A bar with too many chords still counts, which keeps later chords in place; an empty
        // one, as after a closing bar line, does not.
        if (!names.empty()) ++bar;
        names.clear();
    };
    for (const std::string& w : split(text + " |")) {
        if (w == "|") flushBar();
        else names.push_back(w);
    }
    return spans;
}

void Score::pads(int firstChannel, int instrument, int volume, int bar, const std::string& chordLine) {
    std::string previous;
    for (const Span& span : readChords(bar, chordLine)) {
        // Names are compared, not notes, so two chords with the same voicing are both struck. An
        // unknown chord leaves `previous` alone: the same chord on either side of it is struck
        // once.
        if (!span.chord || span.name == previous) continue;
        previous = span.name;
        for (size_t voice = 0; voice < span.chord->pad.size(); ++voice)
            placeTokens(firstChannel + static_cast<int>(voice), instrument, volume, span.row, {span.chord->pad[voice]},
                        nullptr, 'n');
    }
}

void Score::bass(int channel, int instrument, int volume, int bar, const std::string& chordLine,
                 const std::string& wholeBar, const std::string& halfBar) {
    std::string problem;
    // The half figure goes through split because eighths would report its four tokens as a bad
    // bar.
    std::vector<std::string> whole = eighths(wholeBar, problem), half = split(halfBar);
    if (!problem.empty() || half.size() != 4) problems.push_back("bass figures must be 8 and 4 eighths");
    for (const Span& span : readChords(bar, chordLine))
        placeTokens(channel, instrument, volume, span.row, span.rows == rowsPerBar ? whole : half, span.chord, 'b');
}

void Score::arpeggio(int channel, int instrument, int volume, int bar, const std::string& chordLine,
                     const std::string& wholeBar, const std::string& halfBar) {
    std::string problem;
    std::vector<std::string> whole = eighths(wholeBar, problem), half = split(halfBar);
    if (!problem.empty() || half.size() != 4) problems.push_back("arpeggio figures must be 8 and 4 eighths");
    for (const Span& span : readChords(bar, chordLine))
        placeTokens(channel, instrument, volume, span.row, span.rows == rowsPerBar ? whole : half, span.chord, 'a');
}

void Score::drums(int channel, int instrument, int bar, int bars, const std::string& figure) {
    if (figure.size() != rowsPerBar) {
        problems.push_back("a drum figure of " + std::to_string(figure.size()) + " rows: \"" + figure + "\"");
        return;
    }
    for (int b = bar; b < bar + bars; ++b)
        for (int r = 0; r < rowsPerBar; ++r) {
            char c = figure[r];
            // A dot leaves the cell as it is, so it does not erase a hit written there before.
            if (c == '.') continue;
            if (c < '1' || c > '9') {
                problems.push_back("a drum figure holds \"" + std::string(1, c) + "\"");
                return;
            }
            it::Cell& hit = cell(channel, b * rowsPerBar + r);
            // Note 60 is C4 as noteNumber counts: (4 + 1) * 12.
            hit.note = 60;
            hit.instrument = static_cast<uint8_t>(instrument);
            hit.volume = static_cast<uint8_t>(7 * (c - '0'));
        }
}

void Score::echo(int from, int to, int delay, int percent, int bar, int bars) {
    int first = bar * rowsPerBar, end = std::min(totalRows, (bar + bars) * rowsPerBar);
    for (int row = first; row < end; ++row) {
        const it::Cell source = cell(from, row);
        // Rows without a note are skipped and leave the target as it was. Echoes that would fall
        // past the last row are dropped, not wrapped to the start.
        if (source.note == it::noNote || row + delay >= totalRows) continue;
        it::Cell& copy = cell(to, row + delay);
        copy = source;
        // noVolume is a marker and not a level, so it must not be scaled. The division rounds
        // down: 16 at 55 percent becomes 8.
        if (source.volume != it::noVolume) copy.volume = static_cast<uint8_t>(source.volume * percent / 100);
    }
}

void Score::effect(int channel, int row, uint8_t command, uint8_t parameter) {
    it::Cell& c = cell(channel, row);
    c.effect = command;
    c.parameter = parameter;
}

// Starts from empty pattern and order lists, so a second call gives the same result. 32 bars are
// 512 rows and make 8 patterns.
void Score::fillModule(it::Module& module) const {
    module.channels = channelCount;
    module.patterns.clear();
    module.orders.clear();
    for (int start = 0; start < totalRows; start += rowsPerPattern) {
        // The last pattern takes what is left, so 6 bars give 64 and 32 rows. One bar left over
        // would make 16 rows, which validate refuses.
        it::Pattern pattern(std::min(rowsPerPattern, totalRows - start));
        for (int channel = 0; channel < channelCount; ++channel)
            for (int row = 0; row < pattern.rows; ++row) pattern.at(row, channel) = tracks[channel][start + row];
        // The order is taken before the pattern is added, while the size is still the new
        // pattern's index.
        module.orders.push_back(static_cast<uint8_t>(module.patterns.size()));
        module.patterns.push_back(std::move(pattern));
    }
}

}  // namespace tune
