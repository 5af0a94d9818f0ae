#include "play/frame_input.h"

#include <algorithm>

#include "platform/platform.h"

namespace scan = platform::scan;

namespace {
constexpr int scanKey5 = 0x06;
}

const int frameKeyScanCodes[16] = {
    scan::up,   scan::down, scan::left, scan::right, scan::key8,   scan::key2,       scanKey5, scan::key4,
    scan::key6, scan::w,    scan::s,    scan::a,     scan::d,      scan::escape,     scan::keypadPlus,   scan::minus,
};

FrameInput KeyScript::at(int frame) const {
    const auto after = std::upper_bound(changes.begin(), changes.end(), frame,
                                        [](int f, const KeyChange& c) { return f < c.frame; });
    return after == changes.begin() ? FrameInput{} : std::prev(after)->input;
}

void KeyScript::record(int frame, const FrameInput& input) {
    // A frame recorded again (a run taken back) replaces what followed it.
    while (!changes.empty() && changes.back().frame >= frame) changes.pop_back();
    lastFrame = frame;
    if (at(frame) == input) return;
    changes.push_back({frame, input});
}
