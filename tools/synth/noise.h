// White noise for the sound tools: a fixed-seed xorshift generator, so that
// every build makes the same music and effects.
#pragma once

#include <cstdint>

class Noise {
public:
    explicit Noise(uint32_t seed) : state(seed) {}
    double next() {   // -1..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
    double unit() { return 0.5 + 0.5 * next(); }   // 0..1

private:
    uint32_t state;
};
