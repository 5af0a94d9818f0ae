// Writes the game's sound effects as WAV files: quarz-sfx-synth FOLDER
// (laser.wav, dreh.wav and bruch.wav), and prints their levels.
#include <cstdio>
#include <string>

#include "effects.h"

namespace {

// Matched loudness: the loudest 50 ms of each effect at the same level,
// with the peaks kept clear of full scale.
constexpr double loudnessDb = -9.0;
constexpr double ceilingDb = -1.5;

// Silence before each sound: MP3's block transform smears a sharp attack a
// few milliseconds backwards, and without room it would start with a jump.
constexpr double leadInSeconds = 0.008;

bool make(const std::string& folder, const char* name, sfx::Wave wave) {
    sfx::level(wave, loudnessDb, ceilingDb);
    wave.insert(wave.begin(), static_cast<size_t>(leadInSeconds * sfx::sampleRate), 0.0);
    sfx::Levels l = sfx::measure(wave);
    std::printf("%-6s %5.3f s  peak %6.2f dBFS  rms %6.2f dBFS  loudest 50 ms %6.2f dBFS  dc %+.5f\n", name, l.seconds,
                l.peakDb, l.rmsDb, l.loudestDb, l.dcOffset);
    std::string path = folder + "/" + name + ".wav";
    if (sfx::writeWav(path, wave)) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    bool ok = make(argv[1], "laser", sfx::laserPowerUp());
    ok = make(argv[1], "dreh", sfx::turnClick()) && ok;
    ok = make(argv[1], "bruch", sfx::shatter()) && ok;
    return ok ? 0 : 1;
}
