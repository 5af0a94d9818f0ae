// The instruments of our music, synthesised: each voice is a sample and the
// instrument that plays it (envelope, new-note action, vibrato).
#pragma once

#include "impulse_module.h"

namespace voices {

struct Voice {
    it::Sample sample;
    it::Instrument instrument;
};

// A soft square lead with a gentle delayed vibrato.
Voice softSquare();
// A mellow flute-like tone for answers and counter-lines.
Voice flute();
// A warm pad of three slightly detuned oscillators, slow to rise and fall.
Voice warmPad();
// A glassy FM bell that rings out by itself.
Voice glassBell();
// A round triangle bass with a soft pluck.
Voice triangleBass();
// Light percussion: a soft kick, a noise hi-hat and a shaker.
Voice softKick();
Voice hiHat();
Voice shaker();

// Peak sample value of each voice's data: all voices are scaled to it, and
// the arrangement sets their balance with volumes.
constexpr double voicePeak = 0.9;

}  // namespace voices
