// The game's sound calls over SDL2_mixer: effects are Mix_Chunks on the
// mixer's channels; the music module is rendered by libopenmpt into the
// mixer's music hook, so that it loops by its own jumps without a seam (the
// mixer's own module decoder, libmodplug, ends the module and starts it
// again, tens of milliseconds off the beat). See docs/decisions.md, "The
// music loops by its own jumps".
#include "platform/fmod.h"

#include "platform/platform.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <map>
#include <utility>

struct FSOUND_SAMPLE {
    Mix_Chunk* chunk;
    bool loops;
    int slot;   // -1 when the sample sits outside the slot table
    std::string path;
    Uint64 lastStartMs = 0;
};

struct FMUSIC_MODULE {
    openmpt_module* module;
    std::string path;
    std::atomic<int> volume{256};   // read by the audio thread

    FMUSIC_MODULE(openmpt_module* m, std::string p) : module(m), path(std::move(p)) {}
};

namespace {

constexpr int slotCount = 1024;
constexpr int mixBufferFrames = 1024;   // about 21 ms at 48 kHz

constexpr int outputChannels = 2;
// The music sits 3 dB under the effects, so that an effect over a loud
// moment of the music still has headroom (see docs/decisions.md, "The music
// sits 3 dB under the effects").
constexpr int musicGainMillibel = -300;

bool audioOpen = false;
int outputRate = 0;
int channelCount = 0;
// Every record ever made stays here, a released one as an empty husk, so
// that no address is ever handed out twice: a stale handle can never come to
// mean a newer sample.
std::deque<FSOUND_SAMPLE> sampleRecords;
std::deque<FMUSIC_MODULE> moduleRecords;
// The handles given out and not yet released: a handle that is not listed
// here is ignored, so a double free or a call after FSOUND_Close does no harm.
std::vector<FSOUND_SAMPLE*> liveSamples;
std::vector<FMUSIC_MODULE*> liveModules;
std::map<int, FSOUND_SAMPLE*> slots;
// The module the music hook renders. Changed only while the hook is off:
// setting the hook takes the mixer's lock, so the audio thread is not inside
// it then.
FMUSIC_MODULE* currentModule = nullptr;
std::atomic<int> currentModuleMs{0};   // its position, published by the audio thread

int effectsVolume = 255;   // 0..255, kept while the audio is closed

void applyEffectsVolume() {
    if (audioOpen) Mix_Volume(-1, (effectsVolume * MIX_MAX_VOLUME + 127) / 255);
}

bool journalOn = false;
std::vector<std::string> journal;

void note(const std::string& entry) {
    if (journalOn) journal.push_back(entry);
}

bool isLive(const FSOUND_SAMPLE* sample) {
    return sample && std::find(liveSamples.begin(), liveSamples.end(), sample) != liveSamples.end();
}

bool isLive(const FMUSIC_MODULE* module) {
    return module && std::find(liveModules.begin(), liveModules.end(), module) != liveModules.end();
}

std::string nameOf(const FSOUND_SAMPLE* sample) { return isLive(sample) ? sample->path : "null"; }
std::string nameOf(const FMUSIC_MODULE* module) { return isLive(module) ? module->path : "null"; }

void releaseSample(FSOUND_SAMPLE* sample) {
    Mix_FreeChunk(sample->chunk);   // halts the channels that play it
    if (sample->slot >= 0) slots.erase(sample->slot);
    liveSamples.erase(std::find(liveSamples.begin(), liveSamples.end(), sample));
    sample->chunk = nullptr;
}

// A module's volume, 0..256, on `frames` rendered stereo frames.
void scaleByVolume(int16_t* samples, size_t frames, int volume) {
    if (volume >= 256) return;
    for (size_t i = 0; i < frames * outputChannels; ++i) samples[i] = static_cast<int16_t>(samples[i] * volume / 256);
}

// Runs on the audio thread, before the effects are mixed on top.
void SDLCALL renderCurrentModule(void*, Uint8* stream, int bytes) {
    FMUSIC_MODULE* module = currentModule;
    if (!module) return;
    size_t frames = static_cast<size_t>(bytes) / (outputChannels * sizeof(int16_t));
    size_t made = openmpt_module_read_interleaved_stereo(module->module, outputRate, frames,
                                                         reinterpret_cast<int16_t*>(stream));
    if (made < frames)
        std::memset(stream + made * outputChannels * sizeof(int16_t), 0,
                    (frames - made) * outputChannels * sizeof(int16_t));
    scaleByVolume(reinterpret_cast<int16_t*>(stream), made, module->volume);
    currentModuleMs = static_cast<int>(openmpt_module_get_position_seconds(module->module) * 1000);
}

void stopCurrentModule() {
    Mix_HookMusic(nullptr, nullptr);   // waits for the audio thread to leave the hook
    currentModule = nullptr;
    currentModuleMs = 0;
}

void releaseModule(FMUSIC_MODULE* module) {
    if (currentModule == module) stopCurrentModule();
    openmpt_module_destroy(module->module);
    liveModules.erase(std::find(liveModules.begin(), liveModules.end(), module));
    module->module = nullptr;
}

int firstFreeSlot() {
    for (int slot = 0; slot < slotCount; ++slot)
        if (!slots.count(slot)) return slot;
    return -1;
}

// The whole file, or `length` bytes (0: up to the end) from byte `offset`.
// Read through the platform's files, which open ordinary files only.
Mix_Chunk* loadChunk(const char* path, int offset, int length) {
    std::vector<uint8_t> bytes;
    if (!platform::readWholeFile(path, bytes)) return nullptr;
    const Sint64 size = static_cast<Sint64>(bytes.size());
    const Sint64 start = std::max(offset, 0);
    const Sint64 count = length > 0 ? std::min<Sint64>(length, size - start) : size - start;
    if (count <= 0 || count > INT32_MAX) return nullptr;
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data() + start, static_cast<int>(count)), 1);
}

}  // namespace

signed char FSOUND_Init(int mixRate, int maxChannels, unsigned /*flags*/) {
    if (audioOpen) {
        note("FSOUND_Init again");
        return 1;
    }
    if (mixRate <= 0 || maxChannels <= 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        note("FSOUND_Init failed");
        return 0;
    }
    // MP3 comes from a decoder that SDL_mixer loads on demand; a missing
    // decoder only makes its files fail to load. The device is opened with
    // exactly our format (SDL converts if the hardware differs), which the
    // music hook relies on.
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudioDevice(mixRate, AUDIO_S16SYS, outputChannels, mixBufferFrames, nullptr, 0) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        note("FSOUND_Init failed");
        return 0;
    }
    outputRate = mixRate;
    channelCount = Mix_AllocateChannels(maxChannels);
    audioOpen = true;
    applyEffectsVolume();
    note("FSOUND_Init ok");
    return 1;
}

void FSOUND_Close() {
    note(audioOpen ? "FSOUND_Close" : "FSOUND_Close (not started)");
    if (!audioOpen) return;
    stopCurrentModule();
    Mix_HaltChannel(-1);
    while (!liveModules.empty()) releaseModule(liveModules.back());
    while (!liveSamples.empty()) releaseSample(liveSamples.back());
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioOpen = false;
    outputRate = 0;
    channelCount = 0;
}

FSOUND_SAMPLE* FSOUND_Sample_Load(int slot, const char* path, unsigned mode, int offset, int length) {
    std::string name = path ? path : "null";
    bool slotValid = slot == FSOUND_FREE || slot == FSOUND_UNMANAGED || (slot >= 0 && slot < slotCount);
    if (slotValid && slot == FSOUND_FREE) slot = firstFreeSlot();   // -1 again when all are taken
    Mix_Chunk* chunk = audioOpen && path && slotValid && slot != FSOUND_FREE ? loadChunk(path, offset, length) : nullptr;
    if (!chunk) {
        note("FSOUND_Sample_Load " + std::to_string(slot) + " " + name + " failed");
        return nullptr;
    }
    if (slot >= 0 && slots.count(slot)) releaseSample(slots[slot]);
    FSOUND_SAMPLE* sample = &sampleRecords.emplace_back(
        FSOUND_SAMPLE{chunk, (mode & (FSOUND_LOOP_NORMAL | FSOUND_LOOP_BIDI)) != 0, slot >= 0 ? slot : -1, name});
    liveSamples.push_back(sample);
    if (sample->slot >= 0) slots[sample->slot] = sample;
    note("FSOUND_Sample_Load " + std::to_string(slot) + " " + name + " ok");
    return sample;
}

void FSOUND_Sample_Free(FSOUND_SAMPLE* sample) {
    note("FSOUND_Sample_Free " + nameOf(sample));
    if (audioOpen && isLive(sample)) releaseSample(sample);
}

// The channel on which `sample` started within the last few milliseconds,
// or -1. Two starts of one sample at the same moment (two cannons breaking in
// one frame) would add up to twice the level and clip, and sound like one.
// See docs/decisions.md, "One effect asked for twice at one moment sounds once".
int justStartedChannel(const FSOUND_SAMPLE* sample) {
    constexpr Uint64 sameMomentMs = 10;
    if (sample->lastStartMs == 0 || SDL_GetTicks64() - sample->lastStartMs >= sameMomentMs) return -1;
    for (int c = 0; c < channelCount; ++c)
        if (Mix_Playing(c) && Mix_GetChunk(c) == sample->chunk) return c;
    return -1;
}

int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample) {
    int used = -1;
    bool valid = audioOpen && isLive(sample) && channel >= FSOUND_FREE && channel < channelCount;
    int sounding = valid && channel == FSOUND_FREE ? justStartedChannel(sample) : -1;
    if (sounding >= 0) {
        note("FSOUND_PlaySound " + nameOf(sample) + " ok, sounding already");
        return sounding;
    }
    if (valid) used = Mix_PlayChannel(channel, sample->chunk, sample->loops ? -1 : 0);
    if (used >= 0) sample->lastStartMs = SDL_GetTicks64();
    note("FSOUND_PlaySound " + nameOf(sample) + (used >= 0 ? " ok" : " failed"));
    return used;
}

FMUSIC_MODULE* FMUSIC_LoadSong(const char* path) {
    std::string name = path ? path : "null";
    std::vector<uint8_t> bytes;
    if (!audioOpen || !path || !platform::readWholeFile(path, bytes)) bytes.clear();
    openmpt_module* loaded =
        bytes.empty() ? nullptr
                      : openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                                           openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
    if (!loaded) {
        note("FMUSIC_LoadSong " + name + " failed");
        return nullptr;
    }
    openmpt_module_set_repeat_count(loaded, -1);   // a module plays on by its own jumps
    openmpt_module_set_render_param(loaded, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL, musicGainMillibel);
    FMUSIC_MODULE* module = &moduleRecords.emplace_back(loaded, name);
    liveModules.push_back(module);
    note("FMUSIC_LoadSong " + name + " ok");
    return module;
}

signed char FMUSIC_PlaySong(FMUSIC_MODULE* module) {
    bool ok = audioOpen && isLive(module);
    if (ok) {
        stopCurrentModule();
        openmpt_module_set_position_seconds(module->module, 0);
        currentModule = module;
        Mix_HookMusic(renderCurrentModule, nullptr);
    }
    note("FMUSIC_PlaySong " + nameOf(module) + (ok ? " ok" : " failed"));
    return ok ? 1 : 0;
}

signed char FMUSIC_StopSong(FMUSIC_MODULE* module) {
    bool ok = audioOpen && isLive(module);
    if (ok && currentModule == module) stopCurrentModule();
    note("FMUSIC_StopSong " + nameOf(module));
    return ok ? 1 : 0;
}

signed char FMUSIC_IsPlaying(FMUSIC_MODULE* module) {
    return audioOpen && isLive(module) && currentModule == module ? 1 : 0;
}

signed char FMUSIC_FreeSong(FMUSIC_MODULE* module) {
    note("FMUSIC_FreeSong " + nameOf(module));
    if (!audioOpen || !isLive(module)) return 0;
    releaseModule(module);
    return 1;
}

void FSOUND_SetSFXMasterVolume(int volume) {
    effectsVolume = std::clamp(volume, 0, 255);
    applyEffectsVolume();
    note("FSOUND_SetSFXMasterVolume " + std::to_string(effectsVolume));
}

int FSOUND_GetSFXMasterVolume() { return effectsVolume; }

signed char FMUSIC_SetMasterVolume(FMUSIC_MODULE* module, int volume) {
    const bool ok = audioOpen && isLive(module);
    if (ok) module->volume = std::clamp(volume, 0, 256);
    note("FMUSIC_SetMasterVolume " + nameOf(module) + " " + std::to_string(std::clamp(volume, 0, 256)));
    return ok ? 1 : 0;
}

int FMUSIC_GetMasterVolume(FMUSIC_MODULE* module) { return audioOpen && isLive(module) ? module->volume.load() : 0; }

int FMUSIC_GetTime(FMUSIC_MODULE* module) {
    return audioOpen && isLive(module) && currentModule == module ? currentModuleMs.load() : 0;
}

int FMUSIC_Render(FMUSIC_MODULE* module, int16_t* frames, int count) {
    if (!audioOpen || !isLive(module) || currentModule == module || count <= 0) return 0;
    const size_t made =
        openmpt_module_read_interleaved_stereo(module->module, outputRate, static_cast<size_t>(count), frames);
    scaleByVolume(frames, made, module->volume);
    return static_cast<int>(made);
}

int FSOUND_GetOutputRate() { return audioOpen ? outputRate : 0; }
int FSOUND_GetMaxChannels() { return audioOpen ? channelCount : 0; }
int FSOUND_GetChannelsPlaying() { return audioOpen ? Mix_Playing(-1) : 0; }

signed char FSOUND_IsPlaying(int channel) {
    return audioOpen && channel >= 0 && channel < channelCount && Mix_Playing(channel) ? 1 : 0;
}

int FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample) {
    if (!audioOpen || !isLive(sample)) return 0;
    return static_cast<int>(sample->chunk->alen / (outputChannels * sizeof(int16_t)));
}

void soundJournalEnable(bool on) {
    journalOn = on;
    journal.clear();
}

const std::vector<std::string>& soundJournal() { return journal; }
