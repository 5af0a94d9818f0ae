// Our module writer and the score notation that the game's music is written in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "arrangement.h"
#include "glanz.h"
#include "impulse_module.h"
#include "platform/fmod.h"
#include "sound_fixture.h"
#include "voices.h"

namespace {

// Reads little-endian whatever the host's byte order. The top byte is widened before its shift,
// since a byte of 0x80 or more moved up by 24 would not fit a signed int. There is no bounds
// check, so the caller makes sure that at + 3 lies inside the file.
uint32_t u32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t u16At(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// One flute, one 32-row pattern holding `note` from row 0.
it::Module oneNote(int note) {
    it::Module m;
    m.name = "Probe";
    m.channels = 1;
    voices::Voice v = voices::flute();
    // Vibrato would make the pitch waver, and pitchOf counts on a steady note.
    v.sample.vibratoDepth = 0;
    m.samples.push_back(v.sample);
    m.instruments.push_back(v.instrument);
    m.patterns.emplace_back(32);
    // Instruments are counted from 1 in a cell, while patterns, rows and channels are counted from
    // 0.
    m.patterns[0].at(0, 0) = it::Cell{static_cast<uint8_t>(note), 1, 64, 0, 0};
    m.orders = {0};
    return m;
}

TEST(ModuleWriter, LaysOutAnImpulseTrackerFile) {
    it::Module m = oneNote(69);
    // An empty string means that validate found no fault.
    ASSERT_EQ(it::validate(m), "");
    std::vector<uint8_t> file = it::write(m);
    // The header takes 0xC0 bytes and the order list starts right behind it.
    ASSERT_GT(file.size(), 0xC0u);
    EXPECT_EQ(std::memcmp(file.data(), "IMPM", 4), 0);
    EXPECT_EQ(u16At(file, 0x20), 2);   // one order and the end mark
    EXPECT_EQ(u16At(file, 0x22), 1);
    EXPECT_EQ(u16At(file, 0x24), 1);
    EXPECT_EQ(u16At(file, 0x26), 1);
    EXPECT_EQ(file[0xC0], 0);
    EXPECT_EQ(file[0xC1], 255);
    // The offset tables follow the two order bytes: one 4-byte entry each for instrument, sample
    // and pattern, hence 0xC2, 0xC6 and 0xCA. Another order or instrument in oneNote would shift
    // these positions.
    const uint32_t instrument = u32At(file, 0xC2), sample = u32At(file, 0xC6), pattern = u32At(file, 0xCA);
    ASSERT_LT(pattern + 8, file.size());
    EXPECT_EQ(std::memcmp(&file[instrument], "IMPI", 4), 0);
    EXPECT_EQ(std::memcmp(&file[sample], "IMPS", 4), 0);
    // An instrument header is 554 bytes long, so the sample header must follow it without a gap.
    EXPECT_EQ(sample - instrument, 554u);
    EXPECT_EQ(u16At(file, pattern + 2), 32);   // rows
    // The sample header points at the data, 16-bit little-endian.
    const uint32_t data = u32At(file, sample + 0x48), length = u32At(file, sample + 0x30);
    // The length counts samples, not bytes, which is why the next check doubles it. That check
    // also shows that the sample data comes last in the file.
    ASSERT_EQ(length, m.samples[0].pcm.size());
    ASSERT_EQ(data + 2 * length, file.size());
    // The cast back to a signed type matters for negative samples, which u16At returns as large
    // positive numbers.
    EXPECT_EQ(static_cast<int16_t>(u16At(file, data + 2)), m.samples[0].pcm[1]);
    EXPECT_EQ(file[sample + 0x12] & 0x12, 0x12);   // 16-bit, looped
}

TEST(ModuleWriter, FindsWhatCannotBeWritten) {
    // A lambda without captures converts to a plain function pointer, so the spoilers must not
    // capture anything.
    struct Case { const char* fault; void (*spoil)(it::Module&); };
    // Each entry breaks one rule of the module from oneNote, which has one order, one pattern, one
    // instrument and one sample. Order 3 therefore has no pattern, a jump to order 1 has no target
    // because the only order is 0, and instrument 2 does not exist.
    const Case cases[] = {
        {"no orders", [](it::Module& m) { m.orders.clear(); }},
        {"an order without pattern", [](it::Module& m) { m.orders = {0, 3}; }},
        {"a jump past the orders", [](it::Module& m) { m.patterns[0].at(31, 0).effect = it::effectJump, m.patterns[0].at(31, 0).parameter = 1; }},
        {"a missing instrument", [](it::Module& m) { m.patterns[0].at(4, 0).instrument = 2; }},
        {"an instrument without sample", [](it::Module& m) { m.instruments[0].sample = 2; }},
        {"a loop past the end", [](it::Module& m) { m.samples[0].loopEnd = static_cast<uint32_t>(m.samples[0].pcm.size() + 1); }},
        {"a note out of range", [](it::Module& m) { m.patterns[0].at(2, 0).note = 130; }},
        {"too few rows", [](it::Module& m) { m.patterns[0] = it::Pattern(16); }},
    };
    for (const Case& c : cases) {
        // A fresh module for each case keeps one fault from hiding behind another.
        it::Module m = oneNote(60);
        c.spoil(m);
        EXPECT_NE(it::validate(m), "") << c.fault;
    }
}

TEST(ModuleWriter, ReadsNoteNames) {
    // An octave starts at C and C4 is 60, so a name gives 12 * (octave + 1) plus its semitone: F#3
    // is 48 + 6 = 54 and Bb1 is 24 + 10 = 34.
    EXPECT_EQ(it::noteNumber("C4"), 60);
    EXPECT_EQ(it::noteNumber("A4"), 69);
    EXPECT_EQ(it::noteNumber("F#3"), 54);
    EXPECT_EQ(it::noteNumber("Bb1"), 34);
    EXPECT_NEAR(it::noteFrequency(69), 440.0, 1e-9);
    // A name needs a letter from A to G, at most one accidental and an octave, with nothing after
    // it. Anything else gives -1, which cannot be mistaken for a note.
    for (const char* bad : {"", "H4", "C", "C#", "Cx4", "C44", "-"}) EXPECT_EQ(it::noteNumber(bad), -1) << bad;
}

using ModulePlayback = SoundTest;

// Upward zero crossings per second of the left channel, after the note's
// first 0.1 s (it rises from silence).
double pitchOf(const std::vector<int16_t>& frames) {
    // Left and right values alternate, so 4800 frames are 9600 values and the even indexes are the
    // left channel. The input must be longer than that, because the unsigned subtraction below
    // would wrap.
    const size_t from = 2 * 4800;
    int crossings = 0;
    // Starting one frame later keeps the look back at i - 2 within the part being measured.
    for (size_t i = from + 2; i < frames.size(); i += 2)
        if (frames[i - 2] < 0 && frames[i] >= 0) ++crossings;
    // For 24000 frames, 19200 remain, or 0.4 s. A 440 Hz note gives about 176 crossings there, and
    // one crossing more or less shifts the result by 2.5 Hz.
    return crossings / ((frames.size() - from) / 2 / 48000.0);
}

TEST_F(ModulePlayback, NotesSoundAtTheirPitch) {
    ASSERT_EQ(FSOUND_Init(48000, 32, 0), 1);
    for (int note : {57, 69, 76}) {
        std::vector<uint8_t> bytes = it::write(oneNote(note));
        // The stream is a temporary that is destroyed at the end of this statement, so the file is
        // flushed and closed before FMUSIC_LoadSong opens it. Each note overwrites the file of the
        // one before.
        std::ofstream("probe.it", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
        FMUSIC_MODULE* song = FMUSIC_LoadSong("probe.it");
        ASSERT_NE(song, nullptr);
        std::vector<int16_t> frames(2 * 24000);
        ASSERT_EQ(FMUSIC_Render(song, frames.data(), 24000), 24000);
        EXPECT_NEAR(pitchOf(frames), it::noteFrequency(note), it::noteFrequency(note) * 0.01) << note;
        FMUSIC_FreeSong(song);
    }
}

TEST(ScoreNotation, PlacesNotesRestsAndFigures) {
    // Two bars of 16 rows fill one 32-row pattern, with a channel each for melody, bass and
    // arpeggio.
    tune::Score s(2, 3);
    // The arpeggio takes its notes from the group of four, where number 0 is F4 (65), and the bass
    // takes its root from F2 (41).
    s.defineChord("F", {{"A3", "C4", "E4"}, {"F4", "A4", "C5", "E5"}, "F2"});
    // Eight marks make a bar, so each mark spans two rows. C4 falls on row 0, the dash holds it
    // through row 2, the dot ends it on row 4 and D4 follows on row 6. The second bar starts on
    // row 16.
    s.line(0, 1, 40, 0, "C4 - . D4 - - - - | Bb3 . . . . . . .");
    // With one chord to a bar the eight-mark figure applies: its marks 0, 3 and 6 land on rows 0,
    // 6 and 12.
    s.bass(1, 2, 50, 0, "F | F", "R - - 5 - - 8 -", "R - 5 -");
    // The start bar is 1, so the figure begins on row 16 and leaves the first bar of this channel
    // empty.
    s.arpeggio(2, 3, 20, 1, "F", "0 1 2 3 0' - . -", "0 1 2 3");
    // The message is evaluated only when the assertion fails, so errors()[0] is not touched while
    // the list is empty.
    ASSERT_TRUE(s.errors().empty()) << s.errors()[0];
    it::Module m;
    s.fillModule(m);
    ASSERT_EQ(m.patterns.size(), 1u);
    const it::Pattern& p = m.patterns[0];
    EXPECT_EQ(p.rows, 32);
    EXPECT_EQ(p.at(0, 0).note, 60);
    EXPECT_EQ(p.at(0, 0).volume, 40);
    EXPECT_EQ(p.at(2, 0).note, it::noNote);   // held
    EXPECT_EQ(p.at(4, 0).note, it::noteOff);
    EXPECT_EQ(p.at(6, 0).note, 62);
    EXPECT_EQ(p.at(16, 0).note, 58);
    for (int row : {0, 6, 12}) EXPECT_NE(p.at(row, 1).note, it::noNote) << row;
    EXPECT_EQ(p.at(0, 1).note, 41);    // F2
    EXPECT_EQ(p.at(6, 1).note, 48);    // its fifth
    EXPECT_EQ(p.at(12, 1).note, 53);   // its octave
    EXPECT_EQ(p.at(16 + 8, 2).note, 65 + 12);   // "0'": the first arp note an octave up
    EXPECT_EQ(p.at(16 + 12, 2).note, it::noteOff);
}

TEST(ScoreNotation, ReportsWhatItCannotRead) {
    struct Case { const char* fault; void (*write)(tune::Score&); };
    const Case cases[] = {
        {"a bar of seven eighths", [](tune::Score& s) { s.line(0, 1, 40, 0, "C4 - - - - - - | C4"); }},
        {"a wrong note name", [](tune::Score& s) { s.line(0, 1, 40, 0, "H4 - - - - - - -"); }},
        {"an unknown chord", [](tune::Score& s) { s.pads(0, 1, 20, 0, "Xm7"); }},
        {"three chords in a bar", [](tune::Score& s) { s.pads(0, 1, 20, 0, "F F F"); }},
        {"a bass step that is not R, 5 or 8", [](tune::Score& s) { s.bass(0, 1, 40, 0, "F", "R - 3 - - - - -", "R - - -"); }},
        {"an arp note beyond the four", [](tune::Score& s) { s.arpeggio(0, 1, 40, 0, "F", "4 - - - - - - -", "0 - - -"); }},
        {"a drum figure of the wrong length", [](tune::Score& s) { s.drums(0, 1, 0, 1, "1...1..."); }},
        {"notes past the end", [](tune::Score& s) { s.line(0, 1, 40, 1, "C4 - - - - - - - | C4 - - - - - - -"); }},
    };
    for (const Case& c : cases) {
        tune::Score s(2, 2);
        // The chord is defined for every case, so those that use F fail for their own fault and
        // not for an unknown chord.
        s.defineChord("F", {{"A3", "C4", "E4"}, {"F4", "A4", "C5", "E5"}, "F2"});
        c.write(s);
        EXPECT_FALSE(s.errors().empty()) << c.fault;
    }
}

TEST(Glanz, IsALoopingPieceOfMoreThanAMinute) {
    std::vector<std::string> problems;
    it::Module m = composeGlanz(problems);
    ASSERT_TRUE(problems.empty()) << problems[0];
    ASSERT_EQ(it::validate(m), "");
    int rows = 0;
    // Goes through the orders and not the patterns, so a pattern that is played twice counts
    // twice.
    for (uint8_t order : m.orders) rows += m.patterns[order].rows;
    // A tick lasts 2.5 / tempo seconds and a row lasts as many ticks as the speed says. At speed 6
    // and tempo 125 a row takes 0.12 s, so a minute needs 500 rows.
    const double seconds = rows * m.initialSpeed * 2.5 / m.initialTempo;
    EXPECT_GE(seconds, 60.0);
    // The last row jumps back to the first order, and nothing else jumps.
    int jumps = 0;
    // Looks at each stored pattern once, however often the orders play it.
    for (const it::Pattern& p : m.patterns)
        for (int row = 0; row < p.rows; ++row)
            for (int c = 0; c < m.channels; ++c)
                if (p.at(row, c).effect == it::effectJump) ++jumps;
    const it::Pattern& last = m.patterns[m.orders.back()];
    bool jumpsHome = false;
    // The jump may sit in any channel of the last row, and its parameter is the order to go to.
    // Together with the count of exactly one, this proves that no other jump cuts the piece short.
    for (int c = 0; c < m.channels; ++c)
        jumpsHome |= last.at(last.rows - 1, c).effect == it::effectJump && last.at(last.rows - 1, c).parameter == 0;
    EXPECT_TRUE(jumpsHome);
    EXPECT_EQ(jumps, 1);
    // Every instrument is synthesised and used.
    EXPECT_EQ(m.instruments.size(), 8u);
    for (const it::Sample& s : m.samples) EXPECT_FALSE(s.pcm.empty()) << s.name;
}

}  // namespace
