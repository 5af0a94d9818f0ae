// The text grid, the formatted number and the line input.
#include <cstdio>

#include "platform_fixture.h"

using namespace platform;

namespace {

// The number of lit pixels in text cell (row, column).
int litPixelsInCell(int row, int column) {
    int lit = 0;
    for (int y = 16 * row - 16; y < 16 * row; ++y)
        for (int x = 8 * column - 8; x < 8 * column; ++x) lit += screenAt(x, y) != 0;
    return lit;
}

}  // namespace

using TextTest = PlatformTest;

TEST_F(TextTest, PrintsLandInTheirCellsOpaquelyInTheCurrentColour) {
    fillScreenWithPattern();
    setColour(0x00FF00);
    locateText(2, 30);
    printText("|");
    EXPECT_EQ(textRow(), 2);
    EXPECT_EQ(textColumn(), 31);
    // The cell at (232, 16) holds a green bar on black; its neighbours are untouched.
    int green = 0, black = 0;
    for (int y = 16; y < 32; ++y)
        for (int x = 232; x < 240; ++x) {
            uint32_t p = screenAt(x, y);
            green += p == 0x00FF00;
            black += p == 0;
            EXPECT_TRUE(p == 0x00FF00 || p == 0) << x << "," << y;
        }
    EXPECT_GT(green, 8);
    EXPECT_GT(black, 8);
    EXPECT_NE(screenAt(231, 16), 0u);
    EXPECT_NE(screenAt(240, 16), 0u);
    EXPECT_EQ(currentColour(), 0x00FF00u);
}

TEST_F(TextTest, PrintLineGoesToTheStartOfTheNextRow) {
    clearScreen();
    locateText(5, 10);
    printLine("ab");
    EXPECT_EQ(textRow(), 6);
    EXPECT_EQ(textColumn(), 1);
    EXPECT_GT(litPixelsInCell(5, 10), 0);
    EXPECT_GT(litPixelsInCell(5, 11), 0);
    EXPECT_EQ(litPixelsInCell(5, 12), 0);
    clearScreen();
    EXPECT_EQ(textRow(), 1);
    EXPECT_EQ(textColumn(), 1);
}

TEST_F(TextTest, AFullRowWrapsOnceAndALongPrintWrapsOnward) {
    clearScreen();
    printLine(std::string(80, 'x'));
    EXPECT_EQ(textRow(), 2);   // exactly 80 characters take one row, not two
    EXPECT_GT(litPixelsInCell(1, 80), 0);
    printText(std::string(83, 'x'));
    EXPECT_EQ(textRow(), 3);
    EXPECT_EQ(textColumn(), 4);
    EXPECT_GT(litPixelsInCell(3, 3), 0);
}

TEST_F(TextTest, PrintingPastTheLastRowScrollsTheTextUp) {
    clearScreen();
    setColour(0xFFFFFF);
    locateText(29, 1);
    printLine("A");   // row 29
    printLine("B");   // row 30, then the text scrolls
    EXPECT_EQ(textRow(), 30);
    EXPECT_GT(litPixelsInCell(28, 1), 0);   // "A" moved up one row
    EXPECT_GT(litPixelsInCell(29, 1), 0);   // "B" moved up one row
    EXPECT_EQ(litPixelsInCell(30, 1), 0);   // the bottom row is blank
    locateText(30, 80);
    printText("CD");   // wraps from the last cell: scrolls, "D" on row 30
    EXPECT_EQ(textRow(), 30);
    EXPECT_GT(litPixelsInCell(29, 80), 0);
    EXPECT_GT(litPixelsInCell(30, 1), 0);
    EXPECT_GT(litPixelsInCell(27, 1), 0);   // "A" again one row higher
}

TEST_F(TextTest, LocateClampsToTheGrid) {
    locateText(0, 200);
    EXPECT_EQ(textRow(), 1);
    EXPECT_EQ(textColumn(), 80);
    locateText(31, -3);
    EXPECT_EQ(textRow(), 30);
    EXPECT_EQ(textColumn(), 1);
}

TEST_F(TextTest, WithoutAScreenTextGoesToStandardOutput) {
    closeScreen();
    ::testing::internal::CaptureStdout();
    printLine("Hallo");
    printText("Welt");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Hallo\nWelt");
}

TEST_F(TextTest, FormattedNumbersFollowTheConsolePattern) {
    struct Case {
        const char* pattern;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"AUSLASTUNG:####.##%", 12.345, "AUSLASTUNG:  12.35%"},
        {"AUSLASTUNG:####.##%", 0, "AUSLASTUNG:   0.00%"},
        {"AUSLASTUNG:####.##%", 100, "AUSLASTUNG: 100.00%"},
        {"AUSLASTUNG:####.##%", 9999.994, "AUSLASTUNG:9999.99%"},
        {"AUSLASTUNG:####.##%", 9999.995, "AUSLASTUNG:%10000.00%"},
        {"AUSLASTUNG:####.##%", 123456.789, "AUSLASTUNG:%123456.79%"},
        {"####.##", -12.5, " -12.50"},
        {"####.##", -0.001, "   0.00"},
        {"#.##", -1.5, "%-1.50"},
        {"###", 2.5, "  3"},
        {"###.", 7, "  7."},
        {".##", 0.5, ".50"},
        {"Wert", 3, "Wert"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatNumber(c.pattern, c.value), c.expected) << c.pattern << " " << c.value;
}

TEST_F(TextTest, LineInputEchoesEditsAndEndsWithEnter) {
    clearScreen();
    for (const char* key : {"a", "b", "\b", "c", "\xffH", "\r", "left over"}) headless::queueKey(key);
    EXPECT_EQ(inputLine("? "), "ac");
    EXPECT_EQ(textRow(), 2);
    EXPECT_GT(litPixelsInCell(1, 3), 0);    // "a"
    EXPECT_GT(litPixelsInCell(1, 4), 0);    // "c" over the erased "b"
    EXPECT_EQ(litPixelsInCell(1, 5), 0);
    EXPECT_EQ(takeKey(), "left over");
}

TEST_F(TextTest, LineInputStopsAtTheCloseButtonAndLeavesItQueued) {
    headless::queueKey("x");
    headless::queueKey(windowCloseKey);
    EXPECT_EQ(inputLine(""), "x");
    EXPECT_EQ(takeKey(), windowCloseKey);
    // With no scripted keys left a headless input ends at once.
    EXPECT_EQ(inputLine(""), "");
}
