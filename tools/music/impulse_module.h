// A small writer of Impulse Tracker modules (".it", format 2.14): instrument
// mode, 16-bit signed uncompressed samples, packed patterns.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace it {

constexpr int maxChannels = 64;
constexpr uint8_t noteOff = 255;    // "===": releases the note (envelope goes on from its sustain)
constexpr uint8_t noteCut = 254;    // "^^^": silences it at once
constexpr uint8_t noNote = 253;     // nothing in the note column
constexpr uint8_t noVolume = 255;   // nothing in the volume column

// Effect letters as the format numbers them (A = 1).
constexpr uint8_t effectSpeed = 1;       // Axx: ticks per row
constexpr uint8_t effectJump = 2;        // Bxx: jump to order xx
constexpr uint8_t effectBreak = 3;       // Cxx: next pattern, row xx
constexpr uint8_t effectTempo = 20;      // Txx: tempo

// Note number from a name such as "C4", "F#3" or "Bb5" in scientific pitch
// (A4 = 440 Hz). The format's "C-5" (number 60) is middle C, C4. Returns -1 for
// an unreadable name.
int noteNumber(const std::string& name);
// Frequency in Hz of a note number, with number 60 at middle C (261.63 Hz).
double noteFrequency(int note);

struct Cell {
    uint8_t note = noNote;
    uint8_t instrument = 0;   // 1-based; 0 = none
    uint8_t volume = noVolume;
    uint8_t effect = 0;
    uint8_t parameter = 0;
    bool empty() const { return note == noNote && instrument == 0 && volume == noVolume && effect == 0; }
};

struct Pattern {
    int rows;
    std::vector<Cell> cells;   // cells[row * maxChannels + channel]
    explicit Pattern(int rowCount = 64) : rows(rowCount), cells(static_cast<size_t>(rowCount) * maxChannels) {}
    Cell& at(int row, int channel) { return cells[static_cast<size_t>(row) * maxChannels + channel]; }
    const Cell& at(int row, int channel) const { return cells[static_cast<size_t>(row) * maxChannels + channel]; }
};

struct Sample {
    std::string name;
    std::vector<int16_t> pcm;
    uint32_t c5Speed = 44100;   // the rate at which note 60 plays the data unchanged
    uint8_t globalVolume = 64;  // 0..64
    uint8_t defaultVolume = 64; // 0..64
    bool loop = false;          // [loopBegin, loopEnd) repeats for ever
    uint32_t loopBegin = 0, loopEnd = 0;
    bool sustainLoop = false;   // [sustainBegin, sustainEnd) repeats while the key is held
    uint32_t sustainBegin = 0, sustainEnd = 0;
    // Automatic vibrato: speed, depth and the sweep that fades it in.
    uint8_t vibratoSpeed = 0, vibratoDepth = 0, vibratoSweep = 0;
};

struct EnvelopeNode {
    uint16_t tick;
    int8_t value;   // 0..64 for volume
};

struct Envelope {
    bool enabled = false;
    std::vector<EnvelopeNode> nodes;   // at most 25, ticks rising
    int sustainNode = -1;              // held there while the key is down; -1 none
};

// New note action: what happens to a sounding note when the next one starts.
enum class NewNoteAction : uint8_t { cut = 0, carryOn = 1, release = 2, fade = 3 };

struct Instrument {
    std::string name;
    int sample = 1;   // 1-based sample number used for every note
    NewNoteAction newNote = NewNoteAction::cut;
    uint16_t fadeOut = 0;          // 0..128 per tick after the release
    uint8_t globalVolume = 128;    // 0..128
    Envelope volume;
};

struct Module {
    std::string name;
    uint8_t initialSpeed = 6;
    uint8_t initialTempo = 125;
    uint8_t globalVolume = 128;   // 0..128
    uint8_t mixVolume = 48;       // 0..128
    uint8_t rowsPerBeat = 4, rowsPerMeasure = 16;
    int channels = 8;                                  // channels in use, from 0
    std::array<uint8_t, maxChannels> channelPan{};     // 0..64, 32 centre
    std::array<uint8_t, maxChannels> channelVolume{};  // 0..64
    std::vector<uint8_t> orders;                       // pattern numbers
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
    std::vector<Sample> samples;
    Module() {
        channelPan.fill(32);
        channelVolume.fill(64);
    }
};

// The file's bytes. Checks nothing beyond clamping values into their fields;
// see validate() for the checks.
std::vector<uint8_t> write(const Module& module);
// Empty when the module can be written as it is, else what is wrong.
std::string validate(const Module& module);

}  // namespace it
