// Platform tests run headless with a 32-bit screen, in a fresh scratch
// folder that is the working directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/platform.h"

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string scratch;
};

// The screen pixel at (x, y), 0x00RRGGBB, of the 32-bit screen.
uint32_t screenAt(int x, int y);
void setScreenAt(int x, int y, uint32_t rgb);
// Fills the screen with a pattern that differs from pixel to pixel.
void fillScreenWithPattern();
// Writes bytes to a file, replacing it.
void writeBytes(const std::string& path, const std::string& bytes);
