/*
 * Gives each test a freshly started headless platform and an empty working folder of its own, and
 * helps tests read and write pixels and files. The pixel helpers rely on the 32-bit screen opened
 * in SetUp and do not check their coordinates.
 */
#include "platform_fixture.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

void PlatformTest::SetUp() {
    platform::start(platform::Backend::headless);
    ASSERT_TRUE(platform::openScreen(32));
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // A slash in a test name would add a folder level to the path.
    for (char& c : name)
        if (c == '/') c = '_';
    // The process id keeps test runs going on at the same time apart.
    scratch = (fs::temp_directory_path() / ("quarz-platform-" + std::to_string(getpid())) / name).string();
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::current_path(scratch);
}

void PlatformTest::TearDown() {
    platform::shutdown();
    std::error_code ec;
    // Steps out of the scratch folder before deleting it; the error code keeps a failure from
    // throwing.
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(scratch, ec);
}

uint32_t screenAt(int x, int y) {
    uint32_t v;
    std::memcpy(&v, platform::screenPixels() + y * platform::screenPitch() + 4 * x, 4);
    return v;
}

void setScreenAt(int x, int y, uint32_t rgb) {
    std::memcpy(platform::screenPixels() + y * platform::screenPitch() + 4 * x, &rgb, 4);
}

void fillScreenWithPattern() {
    for (int y = 0; y < platform::screenHeight; ++y)
        for (int x = 0; x < platform::screenWidth; ++x)
            setScreenAt(x, y, static_cast<uint32_t>((x * 7 + y * 13) * 2654435761u) & 0xFFFFFF);
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
