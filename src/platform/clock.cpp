// Time: a monotonic clock for the window back end, so that frame pacing never
// jumps with the wall time; a virtual clock for headless runs, which moves
// only when the game sleeps.
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/internal.h"

namespace platform {

using detail::state;

namespace {
// The headless clock reads 1000.0 s at start. A slept millisecond advances it
// by 1 ms and 1 ns: seconds near 1000 carry a rounding error of about 1e-13,
// and without the extra nanosecond a loop that sleeps 1 ms at a time "until
// 20 ms have passed" would mostly see 19.9999999 ms after its 20th sleep and
// take a 21st. With it, such loops end after exactly as many sleeps as they
// ask for, which keeps headless runs frame-exact.
constexpr double virtualClockStart = 1000.0;
constexpr int64_t nanosecondsPerSleptMs = 1000001;

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

double clockSeconds() {
    if (detail::headlessRun()) return virtualClockStart + state().virtualNanoseconds * 1e-9;
    return steadySeconds();
}

void sleepMs(int milliseconds) {
    if (detail::headlessRun()) {
        if (milliseconds > 0) state().virtualNanoseconds += milliseconds * nanosecondsPerSleptMs;
        return;
    }
    detail::pumpEvents();
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    detail::pumpEvents();
}

std::string todayDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    char text[16] = "0000-00-00";
    if (::localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

namespace headless {
void advanceClock(double seconds) {
    if (seconds > 0) state().virtualNanoseconds += static_cast<int64_t>(seconds * 1e9 + 0.5);
}
}  // namespace headless

}  // namespace platform
