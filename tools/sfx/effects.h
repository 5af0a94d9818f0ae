// The game's three sound effects, synthesised: mono, 48 kHz, as floating
// point samples before they are levelled and written.
#pragma once

#include <string>
#include <vector>

namespace sfx {

constexpr int sampleRate = 48000;

using Wave = std::vector<double>;

// The lasers powering up at a level's start: a rising, shimmering sweep (~1 s).
Wave laserPowerUp();
// A piece turning: a click, a short ratchet whirr and a stop click (~0.2 s).
Wave turnClick();
// A stone or cannon shattering: an impact, a crunch and falling debris (~0.65 s).
Wave shatter();

struct Levels {
    double peakDb;        // highest sample, dBFS
    double rmsDb;         // over the whole sound
    double loudestDb;     // RMS of the loudest 50 ms window: the loudness we match
    double dcOffset;      // mean sample value
    double seconds;
};
Levels measure(const Wave& wave);

// Scales the wave so that its loudest 50 ms sit at `loudnessDb`, but never
// lets the peak rise above `ceilingDb`.
void level(Wave& wave, double loudnessDb, double ceilingDb);
// Raised-cosine fades at both ends, so that playing never clicks.
void fadeEnds(Wave& wave, double fadeInSeconds, double fadeOutSeconds);

// A 16-bit mono PCM WAV file. False when it cannot be written.
bool writeWav(const std::string& path, const Wave& wave);

}  // namespace sfx
