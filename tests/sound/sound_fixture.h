// Tests of the sound on SDL's dummy audio driver, which mixes in real time
// without a device.
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "headless_fixture.h"

class SoundTest : public HeadlessTest {
protected:
    void SetUp() override;      // the dummy driver, the layer's journal on
    void TearDown() override;   // closes the sound layer whatever a test left open
    // A file of the build's sound folder, such as "glanz.it".
    static std::string soundFile(const std::string& name);
    // Makes audio unavailable, as on a machine without a sound device.
    static void withoutAudioDevice();
};

// Waits at most `seconds` of real time until `done()` holds; returns done().
template <typename Done>
bool waitUntil(Done done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}
