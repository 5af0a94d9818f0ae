/*
 * Turns a Module into the bytes of an Impulse Tracker file, and holds the note arithmetic and the
 * checks that go with it. write lays out the header, the order list, three offset tables,
 * instruments, sample headers, patterns and sample data in that order, and fills the tables in as
 * each part's place becomes known. The helpers append to a shared Bytes buffer, so the order of
 * their calls is the file layout. write does not call validate; a caller runs that first and goes
 * on only when it returns an empty string.
 */
#include "impulse_module.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace it {

namespace {

// Must equal the number of bytes writeSampleHeader puts out, since write uses it to work out where
// the patterns and sample data begin.
constexpr size_t sampleHeaderSize = 80;
// Ends the order list. Pattern numbers stay below 200 in a module that passes validate, so none
// can be taken for it.
constexpr uint8_t endOfSong = 255;
constexpr uint16_t trackerVersion = 0x0214;

// A growing byte buffer that stores numbers with the low byte first: u16(0x0214) appends 14 and
// then 02.
class Bytes {
public:
    std::vector<uint8_t> data;
    void u8(unsigned v) { data.push_back(static_cast<uint8_t>(v)); }
    void u16(unsigned v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // A text field of fixed size, zero-padded, always ending in a zero.
    void text(const std::string& s, size_t size) {
        // The last byte is kept for the zero, so a field of 26 holds at most 25 characters and
        // cuts off the rest.
        for (size_t i = 0; i < size; ++i) u8(i + 1 < size && i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
    }
    void tag(const char* four) { data.insert(data.end(), four, four + 4); }
    void zeros(size_t n) { data.insert(data.end(), n, 0); }
    // Overwrites four bytes that must already be there; write reserves them with zeros().
    void putU32At(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) data[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
};

uint8_t clampTo(int v, int high) { return static_cast<uint8_t>(std::clamp(v, 0, high)); }

// Writes 82 bytes whatever the envelope holds: 6 of header, 25 slots of 3 and a closing zero.
// Nodes past the 25th are left out.
void writeEnvelope(Bytes& out, const Envelope& envelope) {
    size_t count = std::min<size_t>(envelope.nodes.size(), 25);
    // A sustain node outside the written nodes counts as no sustain.
    bool sustain = envelope.sustainNode >= 0 && envelope.sustainNode < static_cast<int>(count);
    out.u8((envelope.enabled && count > 0 ? 1 : 0) | (sustain ? 4 : 0));
    out.u8(static_cast<unsigned>(count));
    out.u8(0);   // loop begin
    out.u8(0);   // loop end
    // Begin and end of the sustain loop are the same node, so the envelope stands still there
    // until the note is released.
    out.u8(sustain ? envelope.sustainNode : 0);
    out.u8(sustain ? envelope.sustainNode : 0);
    for (size_t i = 0; i < 25; ++i) {
        if (i < count) {
            out.u8(static_cast<uint8_t>(envelope.nodes[i].value));
            out.u16(envelope.nodes[i].tick);
        } else {
            out.zeros(3);
        }
    }
    out.u8(0);
}

// Field order and widths are fixed by the format, so a field added or dropped here shifts
// everything a player reads after it.
void writeInstrument(Bytes& out, const Instrument& instrument) {
    out.tag("IMPI");
    out.text("", 12);      // DOS file name
    out.u8(0);
    out.u8(static_cast<uint8_t>(instrument.newNote));
    out.u8(0);   // duplicate check type: off
    out.u8(0);   // duplicate check action
    out.u16(std::min<unsigned>(instrument.fadeOut, 128));
    out.u8(0);     // pitch-pan separation
    out.u8(60);    // pitch-pan centre
    out.u8(clampTo(instrument.globalVolume, 128));
    out.u8(32 | 128);   // default pan not used: the channel's pan holds
    out.u8(0);          // random volume
    out.u8(0);          // random pan
    out.u16(trackerVersion);
    out.u8(1);   // number of samples
    out.u8(0);
    out.text(instrument.name, 26);
    out.u8(0);      // filter cut-off: off
    out.u8(0);      // filter resonance: off
    out.u8(0);      // MIDI channel: none
    out.u8(255);    // MIDI program: none
    out.u16(0xFFFF);   // MIDI bank: none
    // The keyboard table: each of the 120 notes maps to itself and to the one sample, so the
    // instrument plays at the written pitch over the whole range. Sample numbers start at 1.
    for (int note = 0; note < 120; ++note) {
        out.u8(note);
        out.u8(clampTo(instrument.sample, 99));
    }
    writeEnvelope(out, instrument.volume);
    writeEnvelope(out, Envelope{});   // panning
    writeEnvelope(out, Envelope{});   // pitch
    out.zeros(4);
}

// `dataOffset` is the place of the sample's data from the start of the file, worked out by write
// before the data is there. Lengths and loop points count samples, not bytes.
void writeSampleHeader(Bytes& out, const Sample& sample, uint32_t dataOffset) {
    uint32_t length = static_cast<uint32_t>(sample.pcm.size());
    // The end is exclusive and may equal the length. A loop that fails this is written as no loop,
    // with its flag and both points at zero.
    auto inRange = [&](uint32_t b, uint32_t e) { return b < e && e <= length; };
    bool loop = sample.loop && inRange(sample.loopBegin, sample.loopEnd);
    bool sustain = sample.sustainLoop && inRange(sample.sustainBegin, sample.sustainEnd);
    out.tag("IMPS");
    out.text("", 12);
    out.u8(0);
    out.u8(clampTo(sample.globalVolume, 64));
    // Bit 1 says there is data, 2 that it is 16-bit, 16 that it loops and 32 that it has a sustain
    // loop.
    out.u8((length > 0 ? 1 : 0) | 2 | (loop ? 16 : 0) | (sustain ? 32 : 0));   // 16-bit
    out.u8(clampTo(sample.defaultVolume, 64));
    out.text(sample.name, 26);
    out.u8(1);   // signed data
    out.u8(0);   // default pan not used
    out.u32(length);
    out.u32(loop ? sample.loopBegin : 0);
    out.u32(loop ? sample.loopEnd : 0);
    out.u32(sample.c5Speed);
    out.u32(sustain ? sample.sustainBegin : 0);
    out.u32(sustain ? sample.sustainEnd : 0);
    out.u32(dataOffset);
    out.u8(clampTo(sample.vibratoSpeed, 64));
    out.u8(clampTo(sample.vibratoDepth, 64));
    out.u8(clampTo(sample.vibratoSweep, 255));
    out.u8(0);   // sine
}

// One pattern, packed: each used cell as channel marker, mask and fields;
// each row ends with a zero.
void writePattern(Bytes& out, const Pattern& pattern, int channels) {
    // Packed into a buffer of its own because the byte count stands before the data.
    Bytes packed;
    for (int row = 0; row < pattern.rows; ++row) {
        for (int channel = 0; channel < channels; ++channel) {
            const Cell& cell = pattern.at(row, channel);
            if (cell.empty()) continue;
            uint8_t mask = (cell.note != noNote ? 1 : 0) | (cell.instrument ? 2 : 0) |
                           (cell.volume != noVolume ? 4 : 0) | (cell.effect ? 8 : 0);
            // Channels count from 1 here, so this byte can't be the zero that ends a row; the high
            // bit says that a mask follows. Note 72, instrument 1 and volume 46 on channel 0
            // become 129, 7, 72, 1, 46.
            packed.u8((channel + 1) | 0x80);
            packed.u8(mask);
            if (mask & 1) packed.u8(cell.note);
            if (mask & 2) packed.u8(cell.instrument);
            if (mask & 4) packed.u8(std::min<unsigned>(cell.volume, 64));
            if (mask & 8) {
                packed.u8(cell.effect);
                packed.u8(cell.parameter);
            }
        }
        packed.u8(0);
    }
    // The count covers the packed rows only, not these eight header bytes.
    out.u16(static_cast<unsigned>(packed.data.size()));
    out.u16(static_cast<unsigned>(pattern.rows));
    out.zeros(4);
    out.data.insert(out.data.end(), packed.data.begin(), packed.data.end());
}

}  // namespace

// Reads a letter in either case, an optional "#" or "b", and one octave digit; anything else gives
// -1. "Bb4" is 11 - 1 = 10 above C, so (4 + 1) * 12 + 10 = 70.
int noteNumber(const std::string& name) {
    static const int semitones[7] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G
    if (name.size() < 2) return -1;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int pitch = semitones[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') pitch += 1, ++i;
    else if (name[i] == 'b') pitch -= 1, ++i;
    // Exactly one character may be left and it must be a digit, which refuses "C#", "C10" and
    // "C-1".
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    int note = (name[i] - '0' + 1) * 12 + pitch;
    return note >= 0 && note < 120 ? note : -1;
}

// Equal temperament around note 69, A4, at 440 Hz; twelve notes down, 57 gives 220.
double noteFrequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Returns the first problem found, or an empty string. The counts are checked first because the
// loops below index by them.
std::string validate(const Module& module) {
    if (module.channels < 1 || module.channels > maxChannels) return "channel count out of range";
    if (module.orders.empty() || module.orders.size() > 255) return "needs 1 to 255 orders";
    if (module.patterns.empty() || module.patterns.size() > 200) return "needs 1 to 200 patterns";
    if (module.instruments.size() > 99 || module.samples.size() > 99) return "at most 99 instruments and samples";
    for (uint8_t order : module.orders)
        if (order >= module.patterns.size()) return "order names a missing pattern";
    for (const Pattern& pattern : module.patterns) {
        if (pattern.rows < 32 || pattern.rows > 200) return "pattern rows must be 32 to 200";
        for (int row = 0; row < pattern.rows; ++row)
            for (int channel = 0; channel < module.channels; ++channel) {
                const Cell& cell = pattern.at(row, channel);
                // Instruments count from 1 and 0 means none, so a number equal to the list's size
                // is still valid.
                if (cell.instrument > module.instruments.size()) return "cell names a missing instrument";
                if (cell.note != noNote && cell.note >= 120 && cell.note != noteOff && cell.note != noteCut)
                    return "note out of range";
                // The parameter is a position in the order list from 0, so with 8 orders the
                // highest is 7.
                if (cell.effect == effectJump && cell.parameter >= module.orders.size())
                    return "jump to a missing order";
            }
    }
    for (const Instrument& instrument : module.instruments)
        if (instrument.sample < 1 || instrument.sample > static_cast<int>(module.samples.size()))
            return "instrument names a missing sample: " + instrument.name;
    for (const Sample& sample : module.samples) {
        uint32_t length = static_cast<uint32_t>(sample.pcm.size());
        if (sample.loop && !(sample.loopBegin < sample.loopEnd && sample.loopEnd <= length))
            return "loop outside the sample: " + sample.name;
        if (sample.sustainLoop && !(sample.sustainBegin < sample.sustainEnd && sample.sustainEnd <= length))
            return "sustain loop outside the sample: " + sample.name;
    }
    return "";
}

std::vector<uint8_t> write(const Module& module) {
    Bytes out;
    std::vector<uint8_t> orders(module.orders.begin(), module.orders.end());
    // The end marker is part of the list, so the order count in the header is one more than the
    // module's own.
    orders.push_back(endOfSong);
    const size_t instruments = module.instruments.size(), samples = module.samples.size();
    const size_t patterns = module.patterns.size();

    out.tag("IMPM");
    out.text(module.name, 26);
    out.u8(module.rowsPerBeat);
    out.u8(module.rowsPerMeasure);
    out.u16(static_cast<unsigned>(orders.size()));
    out.u16(static_cast<unsigned>(instruments));
    out.u16(static_cast<unsigned>(samples));
    out.u16(static_cast<unsigned>(patterns));
    out.u16(trackerVersion);
    out.u16(trackerVersion);
    out.u16(1 | 4 | 8);   // stereo, instruments, linear slides
    out.u16(0);           // no message, no edit history
    out.u8(clampTo(module.globalVolume, 128));
    out.u8(clampTo(module.mixVolume, 128));
    out.u8(module.initialSpeed);
    out.u8(module.initialTempo);
    out.u8(128);   // stereo separation
    out.u8(0);     // pitch wheel depth
    out.u16(0);    // message length
    out.u32(0);    // message offset
    out.u32(0);
    // Both channel tables have a fixed size, so unused channels need an entry too.
    for (int channel = 0; channel < maxChannels; ++channel)
        out.u8(channel < module.channels ? clampTo(module.channelPan[channel], 64) : 32 | 128);   // 128: off
    for (int channel = 0; channel < maxChannels; ++channel) out.u8(clampTo(module.channelVolume[channel], 64));
    for (uint8_t order : orders) out.u8(order);

    // Offset tables, filled in as the parts are written.
    size_t instrumentTable = out.data.size();
    out.zeros(4 * instruments);
    size_t sampleTable = out.data.size();
    out.zeros(4 * samples);
    size_t patternTable = out.data.size();
    out.zeros(4 * patterns);

    for (size_t i = 0; i < instruments; ++i) {
        out.putU32At(instrumentTable + 4 * i, static_cast<uint32_t>(out.data.size()));
        writeInstrument(out, module.instruments[i]);
    }
    // Sample headers first with their data offsets worked out in advance.
    size_t headersEnd = out.data.size() + sampleHeaderSize * samples;
    // Sample data comes after the patterns, whose packed size varies, so each pattern is packed
    // once into a throwaway buffer just to measure it.
    size_t dataAt = headersEnd;
    for (const Pattern& p : module.patterns) {
        Bytes probe;
        writePattern(probe, p, module.channels);
        dataAt += probe.data.size();
    }
    for (size_t i = 0; i < samples; ++i) {
        out.putU32At(sampleTable + 4 * i, static_cast<uint32_t>(out.data.size()));
        writeSampleHeader(out, module.samples[i], static_cast<uint32_t>(dataAt));
        // Two bytes per 16-bit sample. This has to match the order and width of the data loop at
        // the end, or later samples would be read from the wrong place.
        dataAt += 2 * module.samples[i].pcm.size();
    }
    for (size_t i = 0; i < patterns; ++i) {
        out.putU32At(patternTable + 4 * i, static_cast<uint32_t>(out.data.size()));
        // Takes the same arguments as the measuring pass; a different size here would move the
        // sample data away from the offsets already written.
        writePattern(out, module.patterns[i], module.channels);
    }
    for (const Sample& sample : module.samples)
        for (int16_t v : sample.pcm) out.u16(static_cast<uint16_t>(v));
    return out.data;
}

}  // namespace it
