/*
 * Gives each test a headless 32-bit screen, a newly filled catalogue, a cleared board and a
 * scratch directory of its own. SetUp changes state of the whole process: the game's globals, the
 * working directory and XDG_DATA_HOME. TearDown shuts the platform down, restores the variable and
 * deletes the scratch tree.
 */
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
    // Parameterised tests have slashes in their names, which would nest folders: "A/B.c/0" becomes
    // "A_B.c_0".
    for (char& c : name)
        if (c == '/') c = '_';
    scratch = (fs::temp_directory_path() / ("quarz-test-" + std::to_string(getpid())) / name).string();
    fs::remove_all(scratch);
    fs::create_directories(scratch + "/level");
    fs::current_path(scratch);
    // The player's folder is the test's own too: a game played in one test
    // never decides where the menu of another one opens.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    savedDataHome = dataHome ? dataHome : "";
    // An unset variable and an empty one are both saved as "", so this flag decides between setenv
    // and unsetenv in TearDown.
    hadDataHome = dataHome != nullptr;
    setenv("XDG_DATA_HOME", (scratch + "/data").c_str(), 1);
}

void HeadlessTest::TearDown() {
    platform::shutdown();
    if (hadDataHome) setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    // Step out of the scratch directory before deleting it; with an error code, a failure here
    // does not throw.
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
