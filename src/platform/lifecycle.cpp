// Start and end of the platform: which back end runs, and a clean slate for
// every start so that one test cannot leak into the next.
#include "platform/internal.h"

namespace platform {

namespace detail {
State& state() {
    static State s;
    return s;
}
}  // namespace detail

using detail::state;

void start(Backend chosen) {
    if (state().started) shutdown();
    state() = detail::State{};
    state().backend = chosen;
    state().started = true;
    detail::resetText();
}

void shutdown() {
    closeScreen();
    detail::closeAllFiles();
    if (state().backend == Backend::window) detail::stopWindowSubsystems();
    Backend was = state().backend;
    state() = detail::State{};
    state().backend = was;
}

Backend backend() { return state().backend; }

}  // namespace platform
