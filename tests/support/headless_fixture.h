// A test fixture that runs the platform headless with a 32-bit screen and a
// filled element catalogue (pictures are not loaded unless a test asks).
#pragma once

#include <gtest/gtest.h>

#include <string>

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh scratch directory for this test, made the working directory;
    // holds an empty "level/" folder. XDG_DATA_HOME points at its "data/"
    // (not made yet) while the test runs.
    std::string scratch;

private:
    std::string savedDataHome;
    bool hadDataHome = false;
};

// The build's run directory (with grafik/, level/ and sound/), from the
// environment that CTest sets; empty when unknown.
std::string runDirectory();
// The source tree's root.
std::string sourceDirectory();
