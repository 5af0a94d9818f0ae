// "Glanz", the game's music: a calm piece in F major at 96 beats a minute,
// in the form A B A' C (32 bars, 80 seconds), that loops without a seam.
//
//   A   the theme on the soft square lead, call (bars 1-2) and answer (3-4),
//       the flute adding pick-ups; the kick joins in the second half
//   B   the theme's relative: longer notes, higher, the bell's echo widening it
//   A'  the theme again, with a flute counter-line under it
//   C   a quiet bridge: the bell carries the tune, the drums rest, and the
//       last bar's G leads back into the theme's first C
//
// Each melody line has one token per eighth note (see arrangement.h).
#include "glanz.h"

#include "arrangement.h"
#include "voices.h"

namespace {

// Channels.
enum : int {
    leadChannel, fluteChannel, padChannel /* 2, 3, 4 */, arpChannel = 5, echoChannel, bassChannel, kickChannel,
    hatChannel, shakerChannel, bellChannel, controlChannel, channelCount
};
// Instruments, numbered from 1 as the module counts them.
enum : int { lead = 1, flute, pad, bell, bass, kick, hat, shaker };

constexpr int tempo = 96, ticksPerRow = 6;   // four rows a beat
constexpr int barA = 0, barB = 8, barA2 = 16, barC = 24, bars = 32;

void defineChords(tune::Score& score) {
    //                         pad voicing            arpeggio notes              bass
    score.defineChord("F",      {{"A3", "C4", "E4"},  {"F4", "A4", "C5", "E5"},   "F2"});
    score.defineChord("F/A",    {{"A3", "C4", "F4"},  {"F4", "A4", "C5", "F5"},   "A2"});
    score.defineChord("Dm7",    {{"A3", "C4", "F4"},  {"D4", "F4", "A4", "C5"},   "D2"});
    score.defineChord("Bbmaj7", {{"A3", "D4", "F4"},  {"D4", "F4", "A4", "Bb4"},  "Bb1"});
    score.defineChord("Gm7",    {{"Bb3", "D4", "F4"}, {"D4", "F4", "G4", "Bb4"},  "G2"});
    score.defineChord("Am7",    {{"G3", "C4", "E4"},  {"E4", "G4", "A4", "C5"},   "A2"});
    score.defineChord("C",      {{"G3", "C4", "E4"},  {"E4", "G4", "C5", "E5"},   "C2"});
    score.defineChord("Csus",   {{"G3", "C4", "F4"},  {"C4", "F4", "G4", "C5"},   "C2"});
    score.defineChord("C7",     {{"G3", "Bb3", "E4"}, {"E4", "G4", "Bb4", "C5"},  "C2"});
}

// ---------------------------------------------------------------- section A

const char* chordsA = "F | Dm7 | Bbmaj7 | Csus C | F | Dm7 | Gm7 | C7";

const char* themeA =
    "C5 -  A4 C5  F5 -  E5 -  | D5 -  C5 -  A4 -  -  .  |"    // call
    "D5 -  Bb4 D5 G5 -  F5 -  | F5 -  -  -  E5 -  -  .  |"    // answer: the sus resolving
    "C5 -  A4 C5  F5 -  G5 A5 | A5 -  G5 F5 D5 -  -  .  |"    // call, reaching higher
    "Bb4 - D5 -   G5 -  F5 E5 | E5 -  D5 -  C5 -  -  .  ";    // answer, home to the fifth

const char* pickUpsA =
    ".  .  .  .  .  .  .  .  | .  .  .  .  .  .  .  .  |"
    ".  .  .  .  .  .  .  .  | .  .  .  .  .  .  A4 Bb4 |"   // into the second call
    ".  .  .  .  .  .  .  .  | .  .  .  .  .  .  .  .  |"
    ".  .  .  .  .  .  .  .  | .  .  .  .  .  .  G4 A4 ";    // into B

// ---------------------------------------------------------------- section B

const char* chordsB = "Bbmaj7 | C | Am7 | Dm7 | Gm7 | C | Bbmaj7 | Csus C";

const char* themeB =
    "F5 -  -  G5  F5 -  D5 -  | E5 -  -  -  C5 -  -  .  |"
    "E5 -  -  F5  E5 -  C5 -  | D5 -  -  -  A4 -  -  .  |"
    "Bb4 - D5 -   G5 -  F5 G5 | A5 -  G5 -  E5 -  C5 -  |"
    "D5 -  F5 -   Bb5 - A5 G5 | F5 -  -  G5 E5 -  -  .  ";

const char* pickUpsB =
    ".  .  .  .  .  .  .  .  | .  .  .  .  .  .  .  .  |"
    ".  .  .  .  .  .  .  .  | .  .  .  .  .  .  A4 C5 |"
    ".  .  .  .  .  .  .  .  | .  .  .  .  .  .  .  .  |"
    ".  .  .  .  .  .  .  .  | .  .  .  .  .  .  A4 Bb4 ";

// ---------------------------------------------------------------- section A'

const char* themeA2 =
    "C5 -  A4 C5  F5 -  E5 -  | D5 -  C5 -  A4 -  -  .  |"
    "D5 -  Bb4 D5 G5 -  F5 -  | F5 -  -  -  E5 -  -  .  |"
    "C5 -  A4 C5  F5 -  G5 A5 | A5 -  G5 F5 D5 -  F5 -  |"
    "Bb4 - D5 -   G5 -  F5 E5 | E5 -  -  G5 C5 -  -  .  ";    // a new turn towards the bridge

const char* counterA2 =
    "F4 -  -  -  A4 -  -  -  | F4 -  -  -  E4 -  -  -  |"
    "D4 -  -  -  F4 -  -  -  | F4 -  -  -  E4 -  -  .  |"
    "A4 -  -  -  C5 -  -  -  | F4 -  -  -  D4 -  -  -  |"
    "D4 -  -  -  Bb4 - -  -  | Bb4 - -  -  -  -  -  .  ";    // the seventh, falling into the bridge

// ---------------------------------------------------------------- section C

const char* chordsC = "Dm7 | Am7 | Bbmaj7 | F/A | Gm7 | Am7 | Bbmaj7 | Csus C";

const char* bellTuneC =
    "A5 -  -  -  G5 -  F5 -  | E5 -  -  -  C5 -  -  -  |"
    "D5 -  -  -  F5 -  Bb5 - | A5 -  -  -  -  -  -  -  |"
    "G5 -  -  -  F5 -  D5 -  | E5 -  -  -  C5 -  E5 -  |"
    "F5 -  -  -  D5 -  F5 -  | G5 -  -  -  -  -  -  .  ";

// ---------------------------------------------------------------- accompaniment

// Bass: a lilting 3 + 3 + 2 over the whole bar, root and fifth on a half.
const char* bassWalk = "R - - 5 - - 8 -";
const char* bassWalkHalf = "R - - 5";
const char* bassCalm = "R - - - - - 5 -";
const char* bassCalmHalf = "R - - -";

// Arpeggios on the bell: rippling eighths, or quarters in the bridge.
const char* arpRipple = "0 1 2 3 1 2 3 2";
const char* arpRippleHalf = "0 1 2 3";
const char* arpHigh = "0 2 1 3 2 0' 3 1";
const char* arpQuarters = "0 - 2 - 1 - 3 -";
const char* arpQuartersHalf = "0 - 2 -";

// Drums, one character per row (16 a bar).
const char* hatEighths   = "2.4.2.4.2.4.2.4.";
const char* hatLilt      = "2.4.2.432.4.2.43";
const char* hatQuarters  = "2...2...2...2...";
const char* kickSoft     = "6.......5.3.....";
const char* shakerBack   = "....3.......3...";
const char* shakerBridge = "............2...";

void arrangeA(tune::Score& s, int bar, const char* theme, bool kickFromStart) {
    s.line(leadChannel, lead, 46, bar, theme);
    s.pads(padChannel, pad, 22, bar, chordsA);
    s.arpeggio(arpChannel, bell, 18, bar, chordsA, arpRipple, arpRippleHalf);
    s.bass(bassChannel, bass, 50, bar, chordsA, bassWalk, bassWalkHalf);
    s.drums(hatChannel, hat, bar, 8, hatEighths);
    s.drums(shakerChannel, shaker, bar, 8, shakerBack);
    s.drums(kickChannel, kick, kickFromStart ? bar : bar + 4, kickFromStart ? 8 : 4, kickSoft);
}

void arrangeB(tune::Score& s) {
    s.line(leadChannel, lead, 46, barB, themeB);
    s.line(fluteChannel, flute, 36, barB, pickUpsB);
    s.pads(padChannel, pad, 22, barB, chordsB);
    s.arpeggio(arpChannel, bell, 16, barB, chordsB, arpHigh, arpRippleHalf);
    s.echo(arpChannel, echoChannel, 3, 55, barB, 8);
    s.bass(bassChannel, bass, 50, barB, chordsB, bassWalk, bassWalkHalf);
    s.drums(kickChannel, kick, barB, 8, kickSoft);
    s.drums(hatChannel, hat, barB, 8, hatLilt);
    s.drums(shakerChannel, shaker, barB, 8, shakerBack);
}

void arrangeC(tune::Score& s) {
    s.line(bellChannel, bell, 40, barC, bellTuneC);
    s.pads(padChannel, pad, 24, barC, chordsC);
    s.arpeggio(arpChannel, bell, 14, barC, chordsC, arpQuarters, arpQuartersHalf);
    s.echo(arpChannel, echoChannel, 3, 50, barC, 8);
    s.bass(bassChannel, bass, 44, barC, chordsC, bassCalm, bassCalmHalf);
    s.drums(hatChannel, hat, barC, 7, hatQuarters);
    s.drums(hatChannel, hat, barC + 7, 1, hatEighths);   // the drums come back in the last bar
    s.drums(shakerChannel, shaker, barC, 8, shakerBridge);
}

}  // namespace

it::Module composeGlanz(std::vector<std::string>& problems) {
    tune::Score s(bars, channelCount);
    defineChords(s);
    arrangeA(s, barA, themeA, false);
    s.line(fluteChannel, flute, 36, barA, pickUpsA);
    arrangeB(s);
    arrangeA(s, barA2, themeA2, true);
    s.line(fluteChannel, flute, 30, barA2, counterA2);
    s.echo(arpChannel, echoChannel, 3, 45, barA2, 8);
    arrangeC(s);
    // The last row goes back to the first: the piece loops for ever.
    s.effect(controlChannel, s.rows() - 1, it::effectJump, 0);

    it::Module m;
    m.name = "Glanz";
    m.initialSpeed = ticksPerRow;
    m.initialTempo = tempo;
    m.mixVolume = 48;
    m.globalVolume = 128;
    const uint8_t pans[channelCount] = {32, 40, 20, 32, 44, 22, 44, 32, 32, 40, 26, 36, 32};
    for (int c = 0; c < channelCount; ++c) m.channelPan[c] = pans[c];
    for (auto make : {voices::softSquare, voices::flute, voices::warmPad, voices::glassBell, voices::triangleBass,
                      voices::softKick, voices::hiHat, voices::shaker}) {
        voices::Voice v = make();
        v.instrument.sample = static_cast<int>(m.samples.size()) + 1;
        m.samples.push_back(std::move(v.sample));
        m.instruments.push_back(std::move(v.instrument));
    }
    s.fillModule(m);
    problems = s.errors();
    return m;
}
