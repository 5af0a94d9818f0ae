#include "effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "../synth/noise.h"

namespace sfx {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double rate = sampleRate;

Wave silence(double seconds) { return Wave(static_cast<size_t>(seconds * rate), 0.0); }

double smoothStep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// A struck resonance: a sine at `frequency` that dies away with time
// constant `decay`, starting at `start` with a 0.3 ms rise (no click).
void addPing(Wave& wave, double start, double frequency, double decay, double amplitude, double glide = 0) {
    size_t first = static_cast<size_t>(start * rate);
    size_t count = static_cast<size_t>(decay * 7 * rate);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < wave.size(); ++i) {
        double t = i / rate;
        phase += 2 * pi * frequency * (1 + glide * t) / rate;
        wave[first + i] += amplitude * std::min(1.0, t / 0.0003) * std::exp(-t / decay) * std::sin(phase);
    }
}

// A burst of noise, low-passed at `cutoff` Hz, dying away with `decay`.
void addNoiseBurst(Wave& wave, Noise& noise, double start, double decay, double cutoff, double amplitude) {
    size_t first = static_cast<size_t>(start * rate);
    size_t count = static_cast<size_t>(decay * 7 * rate);
    double smoothing = 1 - std::exp(-2 * pi * cutoff / rate), low = 0;
    for (size_t i = 0; i < count && first + i < wave.size(); ++i) {
        double t = i / rate;
        low += smoothing * (noise.next() - low);
        wave[first + i] += amplitude * std::min(1.0, t / 0.0005) * std::exp(-t / decay) * low;
    }
}

// A two-pole band-pass, run over a whole wave.
Wave bandPass(const Wave& input, double centre, double q) {
    double w = 2 * pi * centre / rate, alpha = std::sin(w) / (2 * q);
    double b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w), a2 = 1 - alpha;
    Wave out(input.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < input.size(); ++i) {
        double y = (b0 * input[i] + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1, x1 = input[i], y2 = y1, y1 = y;
        out[i] = y;
    }
    return out;
}

// Rounds off the highest peaks (a tanh curve of strength `drive`), so that a
// sharp attack does not set the level of the whole sound.
void saturate(Wave& wave, double drive) {
    double peak = 0;
    for (double v : wave) peak = std::max(peak, std::fabs(v));
    if (peak <= 0) return;
    for (double& v : wave) v = std::tanh(drive * v / peak) / std::tanh(drive) * peak;
}

// Removes any constant offset, so the speaker cone rests where it started.
void removeDc(Wave& wave) {
    double high = 0, previousIn = 0;
    const double pole = std::exp(-2 * pi * 20 / rate);   // 20 Hz high-pass
    for (double& v : wave) {
        high = pole * (high + v - previousIn);
        previousIn = v;
        v = high;
    }
}

}  // namespace

Wave laserPowerUp() {
    // Three slightly detuned saw-like voices sweep from 180 Hz up to 1.4 kHz,
    // growing brighter; a tremolo quickens with them, an octave shimmer joins
    // in, and the charged tone holds briefly before it fades.
    constexpr double sweep = 0.8, length = 1.05, low = 180, high = 1400;
    Wave wave = silence(length);
    double phases[3] = {0, 0.4, 1.1}, tremolo = 0;
    const double detune[3] = {-0.007, 0, 0.007};
    for (size_t i = 0; i < wave.size(); ++i) {
        double t = i / rate, progress = std::min(1.0, t / sweep);
        double frequency = low * std::pow(high / low, std::pow(progress, 1.3));
        if (t > sweep) frequency *= 1 + 0.01 * std::sin(2 * pi * 9 * (t - sweep));
        // Harmonics fade out smoothly between 7 and 10 kHz: one that dropped
        // out at once as the pitch rose would click.
        int harmonics = std::max(1, static_cast<int>(10000 / frequency));
        double brightness = 2 + 10 * progress, sum = 0;
        for (int v = 0; v < 3; ++v) {
            phases[v] += 2 * pi * frequency * (1 + detune[v]) / rate;
            for (int k = 1; k <= harmonics; ++k) {
                double taper = 1 - smoothStep((k * frequency - 7000) / 3000);
                sum += taper * std::exp(-k / brightness) / k * std::sin(k * phases[v]);
            }
        }
        sum += 0.35 * progress * std::sin(2 * phases[1]);   // the octave shimmer
        tremolo += 2 * pi * (7 + 19 * progress) / rate;
        double shimmer = 1 - 0.25 * (0.5 + 0.5 * std::sin(tremolo));
        double swell = smoothStep(t / 0.04) * (0.55 + 0.45 * progress);
        wave[i] = sum * shimmer * swell;
    }
    removeDc(wave);
    fadeEnds(wave, 0.005, 0.2);
    return wave;
}

Wave turnClick() {
    // The latch lets go (a bright click with a wooden body), a ratchet of
    // small ticks over a motor's hum, and the latch catching again.
    constexpr double length = 0.21, whirrStart = 0.02, whirrEnd = 0.16;
    Wave wave = silence(length);
    Noise noise(0x7E57D1E5u);
    addPing(wave, 0.002, 2300, 0.006, 0.8);
    addPing(wave, 0.002, 420, 0.015, 0.6);
    addNoiseBurst(wave, noise, 0.002, 0.002, 6000, 0.5);
    for (double t = whirrStart; t < whirrEnd; t += 0.013) {
        double strength = std::sin(pi * (t - whirrStart) / (whirrEnd - whirrStart));
        addPing(wave, t, 1500 + 300 * noise.next(), 0.0025, 0.35 * strength);
        addNoiseBurst(wave, noise, t, 0.001, 5000, 0.12 * strength);
    }
    double phase = 0;
    for (size_t i = 0; i < wave.size(); ++i) {
        double t = i / rate;
        if (t < whirrStart || t > whirrEnd) continue;
        double u = (t - whirrStart) / (whirrEnd - whirrStart);
        phase += 2 * pi * (95 + 45 * u) / rate;
        wave[i] += 0.15 * std::sin(pi * u) * (std::sin(phase) + 0.4 * std::sin(2 * phase));
    }
    addPing(wave, 0.175, 1700, 0.006, 0.6);
    addPing(wave, 0.175, 380, 0.012, 0.45);
    addNoiseBurst(wave, noise, 0.175, 0.002, 6000, 0.35);
    saturate(wave, 2.5);
    removeDc(wave);
    fadeEnds(wave, 0.001, 0.012);
    return wave;
}

Wave shatter() {
    // A heavy thump and a bright burst; a crunch of band-passed noise broken
    // into grains; then pieces falling: ever fewer, ever lower chips and a
    // few heavier chunks landing.
    constexpr double length = 0.68;
    Wave wave = silence(length);
    Noise noise(0xB4EC4u);

    double phase = 0;
    for (size_t i = 0; i < wave.size(); ++i) {
        double t = i / rate;
        phase += 2 * pi * (48 + 47 * std::exp(-t / 0.04)) / rate;
        wave[i] += 0.9 * smoothStep(t / 0.001) * std::exp(-t / 0.07) * std::sin(phase);
    }
    addNoiseBurst(wave, noise, 0, 0.03, 5000, 0.9);

    Wave grit(wave.size());
    double gate = 0;
    for (size_t i = 0; i < grit.size(); ++i) {
        double t = i / rate;
        if (noise.unit() < 0.004 * std::exp(-t / 0.15)) gate = 1;   // a new grain of the crunch
        gate *= 0.992;
        grit[i] = noise.next() * gate * smoothStep(t / 0.002) * std::exp(-t / 0.12);
    }
    for (auto [centre, gain] : {std::pair{800.0, 1.0}, {1500.0, 0.9}, {2700.0, 0.8}, {4200.0, 0.6}}) {
        Wave band = bandPass(grit, centre, 4);
        for (size_t i = 0; i < wave.size(); ++i) wave[i] += 1.6 * gain * band[i];
    }

    for (int chip = 0; chip < 55; ++chip) {
        double t = 0.02 + 0.5 * std::pow(noise.unit(), 1.8);
        double falling = 1 - 0.45 * t / 0.55;
        addPing(wave, t, (1800 + 4000 * noise.unit()) * falling, 0.003 + 0.006 * noise.unit(),
                0.5 * std::exp(-t / 0.25) * (0.5 + 0.5 * noise.unit()), -0.8);
    }
    for (int chunk = 0; chunk < 6; ++chunk) {
        double t = 0.08 + 0.42 * noise.unit();
        addPing(wave, t, 250 + 250 * noise.unit(), 0.015, 0.35 * std::exp(-t / 0.3));
        addNoiseBurst(wave, noise, t, 0.004, 3000, 0.2 * std::exp(-t / 0.3));
    }
    saturate(wave, 1.5);   // the crunch
    removeDc(wave);
    fadeEnds(wave, 0.002, 0.06);
    return wave;
}

Levels measure(const Wave& wave) {
    Levels l{-200, -200, -200, 0, wave.size() / rate};
    if (wave.empty()) return l;
    double peak = 0, sum = 0, total = 0;
    for (double v : wave) {
        peak = std::max(peak, std::fabs(v));
        sum += v * v;
        total += v;
    }
    const size_t window = static_cast<size_t>(0.05 * rate);
    double windowSum = 0, loudest = 0;
    // Whole windows only (or the whole wave when it is shorter): a part
    // window at the start would overstate a sharp attack.
    const size_t span = std::min(window, wave.size());
    for (size_t i = 0; i < wave.size(); ++i) {
        windowSum += wave[i] * wave[i];
        if (i >= span) windowSum -= wave[i - span] * wave[i - span];
        if (i + 1 >= span) loudest = std::max(loudest, windowSum / static_cast<double>(span));
    }
    auto db = [](double power) { return power > 0 ? 10 * std::log10(power) : -200.0; };
    l.peakDb = db(peak * peak);
    l.rmsDb = db(sum / wave.size());
    l.loudestDb = db(loudest);
    l.dcOffset = total / wave.size();
    return l;
}

void level(Wave& wave, double loudnessDb, double ceilingDb) {
    Levels now = measure(wave);
    double gainDb = std::min(loudnessDb - now.loudestDb, ceilingDb - now.peakDb);
    double gain = std::pow(10.0, gainDb / 20);
    for (double& v : wave) v *= gain;
}

void fadeEnds(Wave& wave, double fadeInSeconds, double fadeOutSeconds) {
    size_t n = wave.size(), in = static_cast<size_t>(fadeInSeconds * rate), out = static_cast<size_t>(fadeOutSeconds * rate);
    for (size_t i = 0; i < in && i < n; ++i) wave[i] *= 0.5 - 0.5 * std::cos(pi * i / in);
    for (size_t i = 0; i < out && i < n; ++i) wave[n - 1 - i] *= 0.5 - 0.5 * std::cos(pi * i / out);
    if (n > 0) wave[n - 1] = 0;
}

bool writeWav(const std::string& path, const Wave& wave) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    uint32_t bytes = static_cast<uint32_t>(wave.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);   // PCM
    u16(1);   // mono
    u32(sampleRate);
    u32(sampleRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (double v : wave) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace sfx
