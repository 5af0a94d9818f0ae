#include "voices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "../synth/noise.h"

namespace voices {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double middleC = 261.6255653005986;   // note 60
constexpr double drumRate = 44100.0;

std::vector<int16_t> toPcm(const std::vector<double>& wave) {
    double peak = 0;
    for (double v : wave) peak = std::max(peak, std::fabs(v));
    std::vector<int16_t> pcm(wave.size());
    double scale = peak > 0 ? voicePeak * 32767.0 / peak : 0;
    for (size_t i = 0; i < wave.size(); ++i) pcm[i] = static_cast<int16_t>(std::lround(wave[i] * scale));
    return pcm;
}

// `cycles` whole periods in `length` samples of a wave made of harmonics
// (partials[0] is the fundamental), with fixed phases so the wave is smooth.
std::vector<double> harmonicWave(int length, double cycles, const std::vector<double>& partials,
                                 double phaseSpread = 0) {
    std::vector<double> wave(length, 0.0);
    for (size_t k = 0; k < partials.size(); ++k) {
        double phase = phaseSpread * static_cast<double>(k * k);
        for (int i = 0; i < length; ++i)
            wave[i] += partials[k] * std::sin(2 * pi * cycles * (k + 1) * i / length + phase);
    }
    return wave;
}

// A sample that loops over its whole length, tuned so that note 60 plays
// `cycles` periods per loop at middle C.
it::Sample loopedSample(const char* name, const std::vector<double>& wave, double cycles) {
    it::Sample s;
    s.name = name;
    s.pcm = toPcm(wave);
    s.loop = true;
    s.loopBegin = 0;
    s.loopEnd = static_cast<uint32_t>(s.pcm.size());
    s.c5Speed = static_cast<uint32_t>(std::lround(middleC * s.pcm.size() / cycles));
    return s;
}

// Volume envelope from (tick, level) pairs; a tick is 1/38.4 s at our tempo.
it::Envelope envelope(std::vector<it::EnvelopeNode> nodes, int sustainNode) {
    it::Envelope e;
    e.enabled = true;
    e.nodes = std::move(nodes);
    e.sustainNode = sustainNode;
    return e;
}

// Short raised-cosine fades keep one-shot samples free of clicks.
void fadeEdges(std::vector<double>& wave, int fadeIn, int fadeOut) {
    int n = static_cast<int>(wave.size());
    for (int i = 0; i < fadeIn && i < n; ++i) wave[i] *= 0.5 - 0.5 * std::cos(pi * i / fadeIn);
    for (int i = 0; i < fadeOut && i < n; ++i) wave[n - 1 - i] *= 0.5 - 0.5 * std::cos(pi * i / fadeOut);
}

it::Sample oneShot(const char* name, std::vector<double> wave, double rate, double pitchOfNote60) {
    fadeEdges(wave, 16, 64);
    it::Sample s;
    s.name = name;
    s.pcm = toPcm(wave);
    s.c5Speed = static_cast<uint32_t>(std::lround(rate * middleC / pitchOfNote60));
    return s;
}

}  // namespace

Voice softSquare() {
    // Odd harmonics as a square has them, rolled off like a gentle low-pass,
    // and a touch of the second for warmth.
    std::vector<double> partials(11, 0.0);
    for (int k = 1; k <= 11; k += 2) partials[k - 1] = (1.0 / k) * std::exp(-(k - 1) / 6.0);
    partials[1] = 0.06;
    Voice v;
    v.sample = loopedSample("soft square", harmonicWave(256, 1, partials), 1);
    v.sample.vibratoSpeed = 10;
    v.sample.vibratoDepth = 5;
    v.sample.vibratoSweep = 12;   // fades in, so short notes stay straight
    v.instrument.name = "Leitton";
    v.instrument.newNote = it::NewNoteAction::release;
    v.instrument.fadeOut = 48;
    v.instrument.volume = envelope({{0, 0}, {1, 64}, {8, 50}, {14, 0}}, 2);
    return v;
}

Voice flute() {
    Voice v;
    v.sample = loopedSample("flute", harmonicWave(256, 1, {1.0, 0.16, 0.05, 0.02}), 1);
    v.sample.vibratoSpeed = 12;
    v.sample.vibratoDepth = 6;
    v.sample.vibratoSweep = 8;
    v.instrument.name = "Floete";
    v.instrument.newNote = it::NewNoteAction::release;
    v.instrument.fadeOut = 40;
    v.instrument.volume = envelope({{0, 0}, {4, 60}, {10, 52}, {20, 0}}, 2);
    return v;
}

Voice warmPad() {
    // Three saw-like oscillators at 99, 100 and 101 periods per loop: a slow
    // chorus that repeats exactly at the loop point.
    constexpr int length = 128 * 100;
    std::vector<double> partials;
    for (int k = 1; k <= 10; ++k) partials.push_back(std::pow(k, -1.4));
    std::vector<double> wave(length, 0.0);
    for (double cycles : {99.0, 100.0, 101.0}) {
        std::vector<double> one = harmonicWave(length, cycles, partials, 0.7 + cycles * 0.01);
        for (int i = 0; i < length; ++i) wave[i] += one[i];
    }
    Voice v;
    v.sample = loopedSample("warm pad", wave, 100);
    v.instrument.name = "Flaeche";
    v.instrument.newNote = it::NewNoteAction::release;
    v.instrument.fadeOut = 16;
    v.instrument.volume = envelope({{0, 0}, {18, 56}, {40, 48}, {80, 0}}, 2);
    return v;
}

Voice glassBell() {
    // Two FM pairs on one carrier: a 1:1 pair for the warm body and a 1:4
    // pair for the glassy strike, both brightest at the start.
    constexpr double rate = 44100.0, pitch = 523.2511306011972;   // C5
    const int length = static_cast<int>(rate * 2.0);
    std::vector<double> wave(length);
    for (int i = 0; i < length; ++i) {
        double t = i / rate;
        double body = 2.2 * std::exp(-t / 0.35) + 0.25;
        double strike = 1.1 * std::exp(-t / 0.045);
        double phase = 2 * pi * pitch * t;
        double modulation = body * std::sin(phase) + strike * std::sin(4 * phase);
        double amplitude = std::exp(-t / 0.7) * std::min(1.0, t / 0.002);
        wave[i] = amplitude * std::sin(phase + modulation);
    }
    Voice v;
    v.sample = oneShot("glass bell", wave, rate, pitch);
    v.instrument.name = "Glasglocke";
    v.instrument.newNote = it::NewNoteAction::carryOn;   // each strike rings out
    v.instrument.fadeOut = 24;
    return v;
}

Voice triangleBass() {
    // A triangle's odd harmonics and a second harmonic, so that the bass
    // is heard on small speakers too.
    Voice v;
    v.sample = loopedSample("triangle bass", harmonicWave(256, 1, {1.0, 0.32, -1.0 / 9, 0.06, 1.0 / 25}), 1);
    v.instrument.name = "Bass";
    v.instrument.newNote = it::NewNoteAction::cut;
    v.instrument.fadeOut = 64;
    v.instrument.volume = envelope({{0, 64}, {12, 42}, {16, 0}}, 1);
    return v;
}

Voice softKick() {
    const int length = static_cast<int>(drumRate * 0.32);
    std::vector<double> wave(length);
    double phase = 0;
    for (int i = 0; i < length; ++i) {
        double t = i / drumRate;
        double frequency = 48 + 70 * std::exp(-t / 0.035);
        phase += 2 * pi * frequency / drumRate;
        wave[i] = std::exp(-t / 0.11) * std::sin(phase);
    }
    Voice v;
    v.sample = oneShot("soft kick", wave, drumRate, middleC);
    v.instrument.name = "Pauke";
    return v;
}

Voice hiHat() {
    const int length = static_cast<int>(drumRate * 0.09);
    std::vector<double> wave(length);
    Noise noise(0x5EED1234u);
    double previous = 0, low = 0;
    for (int i = 0; i < length; ++i) {
        double t = i / drumRate;
        double n = noise.next();
        double bright = n - previous;   // first difference: a high-pass
        previous = n;
        low += 0.5 * (bright - low);    // and a gentle low-pass against fizz
        wave[i] = std::exp(-t / 0.022) * low;
    }
    Voice v;
    v.sample = oneShot("hi-hat", wave, drumRate, middleC);
    v.instrument.name = "Becken";
    return v;
}

Voice shaker() {
    // Band-passed noise that swells in briefly, like grains in a shell.
    const int length = static_cast<int>(drumRate * 0.08);
    std::vector<double> wave(length);
    Noise noise(0xC0FFEE11u);
    // A state-variable band-pass around 4.2 kHz with a Q of about 2.
    const double tuning = 2 * std::sin(pi * 4200 / drumRate), damping = 0.5;
    double low = 0, band = 0;
    for (int i = 0; i < length; ++i) {
        double t = i / drumRate;
        low += tuning * band;
        double high = noise.next() - low - damping * band;
        band += tuning * high;
        double shape = std::min(1.0, t / 0.012) * std::exp(-std::max(0.0, t - 0.012) / 0.018);
        wave[i] = shape * band;
    }
    Voice v;
    v.sample = oneShot("shaker", wave, drumRate, middleC);
    v.instrument.name = "Schuettler";
    return v;
}

}  // namespace voices
