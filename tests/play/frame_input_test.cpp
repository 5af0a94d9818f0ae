// A level's input as key changes: what a frame reads, and how a recording
// keeps only the changes and forgets what a frame recorded again replaces.
#include <gtest/gtest.h>

#include "play/frame_input.h"

namespace {

const FrameInput nothing{};
const FrameInput up{keyUp, {}};
const FrameInput stickLeft{0, {4, 0}};

TEST(KeyScript, AFrameReadsTheLastChangeAtOrBeforeIt) {
    KeyScript script;
    script.changes = {{3, up}, {10, nothing}, {12, stickLeft}};
    const struct {
        int frame;
        FrameInput expected;
    } cases[] = {{1, nothing}, {2, nothing}, {3, up}, {9, up}, {10, nothing}, {11, nothing}, {12, stickLeft},
                 {5000, stickLeft}};
    for (const auto& c : cases) EXPECT_EQ(script.at(c.frame), c.expected) << "frame " << c.frame;
}

TEST(KeyScript, ARecordingKeepsOnlyChangesAndRewritesWhatIsRecordedAgain) {
    KeyScript script;
    for (int frame = 1; frame <= 4; ++frame) script.record(frame, nothing);
    for (int frame = 5; frame <= 7; ++frame) script.record(frame, up);
    script.record(8, stickLeft);
    ASSERT_EQ(script.changes.size(), 2u);
    EXPECT_EQ(script.changes[0].frame, 5);
    EXPECT_EQ(script.changes[1].frame, 8);
    EXPECT_EQ(script.lastFrame, 8);

    // Frame 6 again (a run taken back to frame 5): frames 6 on are replaced.
    script.record(6, nothing);
    EXPECT_EQ(script.lastFrame, 6);
    EXPECT_EQ(script.at(5), up);
    EXPECT_EQ(script.at(6), nothing);
    EXPECT_EQ(script.at(8), nothing);
    script.clear();
    EXPECT_TRUE(script.changes.empty());
    EXPECT_EQ(script.lastFrame, 0);
}

}  // namespace
