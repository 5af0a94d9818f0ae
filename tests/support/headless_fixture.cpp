#include "headless_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "model/board.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

void HeadlessTest::SetUp() {
    platform::start(platform::Backend::headless);
    ASSERT_TRUE(platform::openScreen(32));
    clearCatalogue();
    fillCatalogue();
    fillEditorPalette();
    clearBoardState();
    runMode = runGame;
    debugMode = 0;
    difficulty = "leicht";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    scratch = (fs::temp_directory_path() / ("quarz-test-" + std::to_string(getpid())) / name).string();
    fs::remove_all(scratch);
    fs::create_directories(scratch + "/level");
    fs::current_path(scratch);
}

void HeadlessTest::TearDown() {
    platform::shutdown();
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(scratch, ec);
}

std::string runDirectory() {
    const char* d = std::getenv("QUARZ_RUN_DIR");
    return d ? d : "";
}

std::string sourceDirectory() {
    const char* d = std::getenv("QUARZ_SOURCE_DIR");
    return d ? d : "";
}
