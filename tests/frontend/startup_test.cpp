/*
 * Follows the command line from its raw arguments to a finished program run. The plain tests
 * compare the parsed request and the fixed texts directly, without a fixture. The fixture tests
 * call runProgram whole, which returns only when the run is over, so level files and key presses
 * have to be prepared before the call. What the run did is then read from the globals and from the
 * count of key waits.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "frontend/startup.h"
#include "headless_fixture.h"
#include "model/catalogue.h"
#include "model/globals.h"
#include "platform/platform.h"

namespace {

TEST(ArgumentLine, IsReadAsAWhole) {
    struct Case { const char* line; StartAction action; const char* setName; };
    // The short and long forms of version, help and debug count only as the entire line, so "-v x"
    // and "-d -e" just start the game. The editor option is matched by its beginning instead, and
    // one character after it is skipped as the separator: "-eMeine.lev" loses its M, and
    // "--editorX" leaves an empty name.
    const Case cases[] = {
        {"", StartAction::play, ""},
        {"-v", StartAction::version, ""},
        {"--version", StartAction::version, ""},
        {"--version x", StartAction::play, ""},
        {"-v x", StartAction::play, ""},
        {"-h", StartAction::help, ""},
        {"--help", StartAction::help, ""},
        {"-d", StartAction::debug, ""},
        {"--debug", StartAction::debug, ""},
        {"-d -e", StartAction::play, ""},
        {"-e", StartAction::editor, ""},
        {"-e Meine.lev", StartAction::editor, "Meine.lev"},
        {"-eMeine.lev", StartAction::editor, "eine.lev"},
        {"--editor Meine.lev", StartAction::editor, "Meine.lev"},
        {"--editor", StartAction::editor, ""},
        {"--editorX", StartAction::editor, ""},
        {"x -v", StartAction::play, ""},
    };
    for (const Case& c : cases) {
        const StartRequest r = readArgumentLine(c.line);
        EXPECT_EQ(r.action, c.action) << '"' << c.line << '"';
        EXPECT_EQ(r.setName, c.setName) << '"' << c.line << '"';
    }
}

TEST(ArgumentLine, JoinsArgumentsWithSingleBlanks) {
    char prog[] = "quarz", a[] = "--version", b[] = "x";
    char* argv[] = {prog, a, b};
    // The first argument is the program's own name and is left out, so a count of 1 gives an empty
    // line.
    EXPECT_EQ(joinArguments(1, argv), "");
    EXPECT_EQ(joinArguments(3, argv), "--version x");
}

TEST(VersionText, NamesTheBuildDateInGerman) {
    // The date arrives as month-day-year and is turned round for the text. The 081229 in the
    // version stays the same for both dates, so it does not follow the argument.
    EXPECT_EQ(versionFirstLine("12-29-2008", "22:02:01"),
              "Quarz 3.02.081229, compiliert am 29. Dez 2008, 22:02:01 Uhr.");
    EXPECT_EQ(versionFirstLine("05-03-2026", "08:00:00"),
              "Quarz 3.02.081229, compiliert am 03. Mai 2026, 08:00:00 Uhr.");
    const char* const* lines = versionLines();
    int n = 0;
    while (lines[n]) ++n;
    EXPECT_EQ(n, 5);
    // The credit line names our own team and points to the credits.
    EXPECT_STREQ(lines[1], "Von den Quarz-Entwicklern; wer und was mitgewirkt hat, steht in der README.");
    EXPECT_STREQ(lines[2], "");
    EXPECT_STREQ(lines[4], "");
}

TEST(HelpText, ListsTheOptions) {
    const char* const* lines = helpLines();
    EXPECT_STREQ(lines[0], "Rufen Sie das Programm ohne Parameter auf, um das Spiel zu starten.");
    EXPECT_STREQ(lines[2], "-d, --debug   : Startet das Spiel im Debug-Modus.");
    EXPECT_STREQ(lines[4], "-v, --version : Zeigt die aktuelle Versionsnummer an.");
    EXPECT_STREQ(lines[5], "");
    // The list ends with a null pointer, after a blank last line.
    EXPECT_EQ(lines[6], nullptr);
}

class Startup : public HeadlessTest {
protected:
    // Cursor up from the first entry lands on "Spiel beenden", Enter confirms
    // it; both pressed just after the menu appeared (keys held before that
    // count only once let go).
    void leaveMenuAtOnce() {
        platform::headless::holdKeyDuring(platform::scan::up, 0.01, 1000);
        platform::headless::holdKeyDuring(platform::scan::enter, 0.01, 1000);
    }
};

TEST_F(Startup, WithoutLevelSetsSaysSoAndWaitsForAKey) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(runProgram(""), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(platform::headless::keyWaits(), 1);
    EXPECT_EQ(soundReady, 0);
}

TEST_F(Startup, DebugModeLoadsTheCatalogueAndStartsTheMenu) {
    // A single zero byte is enough for the file to count as a level set. The temporary stream
    // closes at the end of this statement, so the file is complete before the run looks for it.
    std::ofstream("level/01-Test.lev").put('\0');
    leaveMenuAtOnce();
    EXPECT_EQ(runProgram("-d"), 0);
    EXPECT_EQ(debugMode, 255);
    EXPECT_EQ(inputOwner[arrowKeys], 1);
    // No wait for a key shows that the run did not take the path without level sets, which waits
    // once.
    EXPECT_EQ(platform::headless::keyWaits(), 0);
}

TEST_F(Startup, EditorOptionSetsHardDifficultyAndDebugMode) {
    std::ofstream("level/a.lev").put('\0');
    // Starts from another difficulty so that "schwer" afterwards must come from the run.
    difficulty = "leicht";
    // The editor asks for a set first; Escape there leaves it at once.
    platform::headless::queueKey("\x1b");
    EXPECT_EQ(runProgram("-e a.lev"), 0);
    EXPECT_EQ(difficulty, "schwer");
    EXPECT_EQ(debugMode, 255);
    EXPECT_EQ(soundReady, 0);   // no sound in the editor
}

}  // namespace
