// Shared pieces of the loader's tests: a fixture that runs the platform
// headless (with a screen of a chosen depth, or none), and small helpers.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/platform.h"
#include "png/png_loader.h"
#include "png_writer.h"

struct ImageFree {
    void operator()(platform::Image* image) const { platform::freeImage(image); }
};
using ImagePtr = std::unique_ptr<platform::Image, ImageFree>;

class PngLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { platform::start(platform::Backend::headless); }
    void TearDown() override {
        setPngMemoryLimit(pngDefaultMemoryLimit);
        platform::shutdown();
    }
    void openScreen(int depth) { ASSERT_TRUE(platform::openScreen(depth)); }

    // Loads and returns the image (null on failure); the code is in code().
    ImagePtr load(const pngtest::Bytes& file) { return ImagePtr(loadPngMemory(file.data(), file.size())); }
    int code() const { return pngLastError(); }
};

inline uint32_t pixel(const ImagePtr& image, int x, int y) { return platform::imagePixel(image.get(), x, y); }
