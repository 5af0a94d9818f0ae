// Decoding from memory with our loader, libpng's simplified API and libspng,
// interleaved case by case, on photo-like and flat pictures. Prints
// megapixels per second, our speed relative to each, and the peak memory a
// load takes against the loader's budget (the file, its image data, the
// inflated data, the pixels and the image).
//
//   bench_png [--benchmark_filter=...] [--benchmark_min_time=...]
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <png.h>
#include <spng.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "platform/platform.h"
#include "png/png_loader.h"
#include "png_writer.h"

// ---------------------------------------------------------------- memory

// Every malloc of the process goes through here, so that the peak of one
// load can be read off (the benchmark runs on one thread).
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

namespace {
// Both count malloc_usable_size, which may exceed the size asked for, so that the amount taken off
// at free matches what was added.
size_t liveBytes = 0, peakBytes = 0;
void counted(void* p) {
    if (!p) return;
    liveBytes += malloc_usable_size(p);
    peakBytes = std::max(peakBytes, liveBytes);
}
void uncounted(void* p) {
    if (p) liveBytes -= malloc_usable_size(p);
}
}  // namespace

extern "C" void* malloc(size_t n) {
    void* p = __libc_malloc(n);
    counted(p);
    return p;
}
extern "C" void* calloc(size_t n, size_t m) {
    void* p = __libc_calloc(n, m);
    counted(p);
    return p;
}
// The old block is taken off before the call, since its size can't be read once realloc has
// released it. With n equal to 0 a null result means it was freed, so nothing is counted back.
extern "C" void* realloc(void* old, size_t n) {
    uncounted(old);
    void* p = __libc_realloc(old, n);
    counted(p ? p : n ? old : nullptr);   // a failed realloc keeps the old block
    return p;
}
extern "C" void free(void* p) {
    uncounted(p);
    __libc_free(p);
}

namespace {

using pngtest::Bytes;
using pngtest::Picture;

// ---------------------------------------------------------------- pictures

enum class Look { photo, flat };

// Smooth shading with grain, as a photo has; or large plain areas.
uint8_t channelValue(Look look, uint32_t x, uint32_t y, int c, std::mt19937& random) {
    // Plain rectangles of 97 by 61 pixels in six levels, 51 apart. x = 100, y = 70, c = 1 gives 53
    // + 29 + 71 = 153, then 153 % 6 = 3 and the value 3 * 51 = 153.
    if (look == Look::flat) return uint8_t(((x / 97) * 53 + (y / 61) * 29 + c * 71) % 6 * 51);
    double v = 128 + 60 * std::sin(x * 0.013 + c) + 50 * std::cos(y * 0.017 - c * 0.5) + 12 * std::sin((x + y) * 0.11);
    // The waves stay within 122 of 128 and the grain adds -4 to 4, so v runs from 2 to 254 and the
    // clamp is only a guard.
    return uint8_t(std::clamp(v + int(random() % 9) - 4, 0.0, 255.0));
}

struct Format {
    const char* name;
    uint8_t depth, colourType;
    bool adam7;
};

Picture makePicture(const Format& f, Look look, uint32_t w, uint32_t h) {
    Picture p;
    p.width = w;
    p.height = h;
    p.depth = f.depth;
    p.colourType = f.colourType;
    p.samples.resize(p.rowBytes() * h);
    std::mt19937 random(7);
    const unsigned channels = pngtest::channelsOf(f.colourType);
    uint8_t* out = p.samples.data();
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            for (unsigned c = 0; c < channels; ++c) {
                uint8_t v = channelValue(look, x, y, int(c), random);
                if (f.colourType == 6 && c == 3) v = look == Look::flat ? 255 : uint8_t(200 + v / 5);
                // For palette pictures v is an index. In photos it drifts by one every 8 pixels
                // and wraps: v = 200 at x = 800 gives 300 & 0xFF = 44.
                if (f.colourType == 3) v = uint8_t(look == Look::flat ? v : (v + x / 8) & 0xFF);
                if (f.depth == 16) {   // photos have noisy low bits, flat areas none
                    *out++ = v;
                    *out++ = look == Look::flat ? v : uint8_t(random());
                } else {
                    *out++ = v;
                }
            }
    // All 256 entries are filled, so each index byte written above has a colour.
    if (f.colourType == 3)
        for (int i = 0; i < 256; ++i) p.palette.insert(p.palette.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)});
    return p;
}

struct Case {
    std::string name;
    Bytes file;
    uint64_t pixels;
    uint64_t budget;   // file + image data + inflated + pixels + image
};

// Filled by makeCases and then left alone: the registered benchmarks hold pointers to its
// elements, which growth would invalidate.
std::vector<Case>& cases() {
    static std::vector<Case> all;
    return all;
}

uint64_t imageDataBytes(const Bytes& file) {
    uint64_t total = 0;
    // Walks the chunks behind the 8-byte signature. Each has a 4-byte length, a 4-byte type, its
    // data and a 4-byte CRC, so the next one starts n + 12 bytes on. Lengths are taken as they
    // stand, which suits files from our own encoder.
    for (size_t at = 8; at + 12 <= file.size();) {
        uint32_t n = uint32_t(file[at]) << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
        if (std::equal(file.begin() + long(at) + 4, file.begin() + long(at) + 8, "IDAT")) total += n;
        at += n + 12;
    }
    return total;
}

void makeCases() {
    const Format formats[] = {{"RGB8", 8, 2, false},    {"RGBA8", 8, 6, false}, {"grey8", 8, 0, false},
                              {"palette8", 8, 3, false}, {"RGB16", 16, 2, false}, {"RGBA8-Adam7", 8, 6, true}};
    const uint32_t sizes[][2] = {{640, 480}, {2048, 2048}};
    for (const auto& size : sizes)
        for (Look look : {Look::photo, Look::flat})
            for (const Format& f : formats) {
                Picture p = makePicture(f, look, size[0], size[1]);
                Case c;
                c.name = std::string(f.name) + (look == Look::photo ? "/photo/" : "/flat/") + std::to_string(size[0]) +
                         "x" + std::to_string(size[1]);
                c.file = pngtest::encode(p, f.adam7, pngtest::filterAdaptive, 6, {}, 1 << 16);
                c.pixels = uint64_t(p.width) * p.height;
                // Adds one filter byte to each row: RGB8 at 640x480 gives (1920 + 1) * 480 =
                // 922080 bytes.
                uint64_t inflated = uint64_t(p.rowBytes() + 1) * p.height;
                // 32-bit pixels, with rows rounded up to a multiple of 16 bytes: a width of 3
                // would take 16 bytes, while 640 takes exactly 2560.
                uint64_t pitch = (uint64_t(p.width) * 4 + 15) / 16 * 16;
                c.budget = c.file.size() + imageDataBytes(c.file) + inflated + p.samples.size() + pitch * p.height + 32;
                cases().push_back(std::move(c));
            }
}

// ---------------------------------------------------------------- decoders

bool decodeOurs(const Bytes& file) {
    platform::Image* image = loadPngMemory(file.data(), file.size());
    benchmark::DoNotOptimize(image);
    bool ok = image != nullptr;
    platform::freeImage(image);
    return ok;
}

bool decodeLibpng(const Bytes& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
    image.format = PNG_FORMAT_BGRA;   // the byte order of our 0xAARRGGBB
    // PNG_IMAGE_SIZE depends on the format, so it is used only after the format is set. In the
    // read below, stride 0 means rows without padding, and the null arguments leave out background
    // and colour map.
    void* pixels = malloc(PNG_IMAGE_SIZE(image));
    bool ok = pixels && png_image_finish_read(&image, nullptr, pixels, 0, nullptr);
    benchmark::DoNotOptimize(pixels);
    free(pixels);
    png_image_free(&image);
    return ok;
}

bool decodeSpng(const Bytes& file) {
    spng_ctx* ctx = spng_ctx_new(0);
    size_t size = 0;
    // spng functions return 0 on success. The first failure ends the chain, no buffer is
    // allocated, and control still reaches spng_ctx_free.
    bool ok = spng_set_png_buffer(ctx, file.data(), file.size()) == 0 &&
              spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0;
    void* pixels = ok ? malloc(size) : nullptr;
    ok = ok && pixels && spng_decode_image(ctx, pixels, size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0;
    benchmark::DoNotOptimize(pixels);
    free(pixels);
    spng_ctx_free(ctx);
    return ok;
}

struct Decoder {
    const char* name;
    bool (*decode)(const Bytes&);
};
// The order is fixed: Finalize uses indices 0, 1 and 2 for its columns ours, libpng and libspng.
const Decoder decoders[] = {{"ours", decodeOurs}, {"libpng", decodeLibpng}, {"libspng", decodeSpng}};

std::map<std::string, uint64_t> peaks;   // "case/decoder" -> bytes

// The first decode runs outside the timed loop and yields the peak: peakBytes restarts at the
// bytes already live, which are then subtracted. A decoder that can't read the file is reported
// here, before any time is taken.
void runDecoder(benchmark::State& state, const Case* c, const Decoder* d) {
    size_t before = liveBytes;
    peakBytes = liveBytes;
    if (!d->decode(c->file)) {
        state.SkipWithError("decoding failed");
        return;
    }
    // The right side is evaluated first, so the strings built for the key don't raise the peak.
    peaks[c->name + "/" + d->name] = peakBytes - before;
    for (auto _ : state) d->decode(c->file);
    state.counters["MP/s"] = benchmark::Counter(double(c->pixels) * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
}

// ---------------------------------------------------------------- summary

// Collects the times of every run and prints one line per case at the end.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The time is per iteration and in the run's unit: 5 ms divided by 1000 is stored as 0.005
        // s. Failed runs are left out, so Finalize finds nothing for them.
        for (const Run& run : runs)
            if (!run.error_occurred)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        std::printf("\n%-28s %9s %9s %9s %8s %8s %9s %9s %9s\n", "case", "ours", "libpng", "libspng", "/libpng",
                    "/libspng", "peak MB", "budget MB", "file KB");
        for (const Case& c : cases()) {
            double mps[3];
            // 307200 pixels in 0.002 s give 153.6. A decoder that failed or was filtered out gets
            // 0, and the ratios below print 0 rather than divide by it.
            for (int i = 0; i < 3; ++i) {
                auto it = seconds.find(c.name + "/" + decoders[i].name);
                mps[i] = it == seconds.end() ? 0 : double(c.pixels) / it->second / 1e6;
            }
            std::printf("%-28s %9.1f %9.1f %9.1f %8.2f %8.2f %9.1f %9.1f %9.1f\n", c.name.c_str(), mps[0], mps[1],
                        mps[2], mps[1] > 0 ? mps[0] / mps[1] : 0, mps[2] > 0 ? mps[0] / mps[2] : 0,
                        peaks[c.name + "/ours"] / 1e6, c.budget / 1e6, c.file.size() / 1e3);
        }
        std::printf("(megapixels per second; ratios are ours over theirs; peak is our loader's)\n");
    }

private:
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    platform::start(platform::Backend::headless);
    platform::openScreen(32);
    // The cases must be complete before registration, which stores their addresses. 24 cases with
    // 3 decoders make 72 benchmarks.
    makeCases();
    for (const Case& c : cases())
        for (const Decoder& d : decoders)
            benchmark::RegisterBenchmark((c.name + "/" + d.name).c_str(), runDecoder, &c, &d)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    platform::shutdown();
    return 0;
}
