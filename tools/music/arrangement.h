// Writing music down as readable lines and turning them into tracker rows.
//
// A line is a series of tokens, one per eighth note (two rows at our speed):
//   "C5"  a note in scientific pitch ("F#4", "Bb3"); it sounds until the next
//   "-"   holds the note before it
//   "."   releases the note before it (a rest)
//   "|"   a bar line: ignored, but every bar must hold eight eighths
// Chord lines name one chord per bar, or two ("Csus C") for a half bar each,
// with "|" between bars. Drum lines have one character per row (sixteen a
// bar): "." is silence and a digit 1..9 a hit at that strength.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "impulse_module.h"

namespace tune {

constexpr int rowsPerEighth = 2;
constexpr int rowsPerBar = 16;
constexpr int rowsPerPattern = 64;

struct Chord {
    std::vector<std::string> pad;   // the pad's voicing, one note per pad channel
    std::vector<std::string> arp;   // four notes that arpeggios pick from (0..3)
    std::string bass;               // the bass note
};

class Score {
public:
    Score(int bars, int channels);

    // A melody or counter-line from bar `bar` (0-based) on.
    void line(int channel, int instrument, int volume, int bar, const std::string& text);
    // Pads: one channel per voice of the chord, from `firstChannel` on; a
    // chord that repeats is held, not struck again.
    void pads(int firstChannel, int instrument, int volume, int bar, const std::string& chords);
    // A bass or arpeggio figure played over each chord of the chord line.
    // Figures are token lines like melodies for one whole bar (`wholeBar`)
    // and for a half bar (`halfBar`), with these tokens in place of notes:
    //   bass: "R" root, "5" fifth above it, "8" octave above it;
    //   arpeggio: "0".."3" the chord's arp notes, "0'".."3'" an octave up.
    void bass(int channel, int instrument, int volume, int bar, const std::string& chords,
              const std::string& wholeBar, const std::string& halfBar);
    void arpeggio(int channel, int instrument, int volume, int bar, const std::string& chords,
                  const std::string& wholeBar, const std::string& halfBar);
    // A drum figure of one bar, repeated for `bars` bars; a digit d plays at
    // volume 7 * d.
    void drums(int channel, int instrument, int bar, int bars, const std::string& figure);
    // Copies the notes of `from` in bars [bar, bar + bars) onto `to`, `delay`
    // rows later, at `percent` of their volume: a simple echo.
    void echo(int from, int to, int delay, int percent, int bar, int bars);
    // An effect in the control channel at an absolute row.
    void effect(int channel, int row, uint8_t command, uint8_t parameter);

    void defineChord(const std::string& name, Chord chord) { chords[name] = std::move(chord); }

    // The rows cut into patterns of 64 rows, played in order.
    void fillModule(it::Module& module) const;
    const std::vector<std::string>& errors() const { return problems; }
    int rows() const { return totalRows; }

private:
    struct Span {
        const Chord* chord;
        std::string name;
        int row;
        int rows;
    };
    std::vector<Span> readChords(int bar, const std::string& text);
    void placeTokens(int channel, int instrument, int volume, int row, const std::vector<std::string>& tokens,
                     const Chord* chord, char kind);
    it::Cell& cell(int channel, int row);

    int totalRows;
    int channelCount;
    std::vector<std::vector<it::Cell>> tracks;   // [channel][row]
    std::map<std::string, Chord> chords;
    std::vector<std::string> problems;
};

}  // namespace tune
