// The masked line input of the editor's prompts.
#include <gtest/gtest.h>

#include "editor/prompt_input.h"
#include "editor_fixture.h"
#include "platform/platform.h"

namespace {

using PromptTest = EditorTest;

struct MaskCase {
    int key;
    const char* allowedBy;   // the mask characters that admit it
};

TEST(MaskAllows, EachKindOfCharacterByEachMask) {
    const MaskCase cases[] = {
        {'0', "0Dd*"}, {'9', "0Dd*"},  {'J', "?AaDd*"}, {'n', "?AaDd*"}, {'y', "?AaDd*"}, {'a', "AaDd*"},
        {'Z', "AaDd*"}, {'-', "Dd*"},  {'_', "Dd*"},    {' ', "*"},      {'.', "*"},      {'/', "*"},
        {'~', "*"},     {0, ""},       {8, ""},         {13, ""},        {27, ""},        {127, ""},
        {200, ""},      {255, ""},
    };
    const std::string masks = "0?AaDd*x";
    for (const MaskCase& c : cases)
        for (char m : masks)
            EXPECT_EQ(maskAllows(c.key, m), std::string(c.allowedBy).find(m) != std::string::npos)
                << "key " << c.key << " mask " << m;
}

TEST_F(PromptTest, DigitMaskIgnoresLettersAndAFourthDigit) {
    type("1a2b345");
    press(enterKey);
    EXPECT_EQ(promptInput(1, 66, "Laden  ", "000", ""), "123");
}

TEST_F(PromptTest, DefaultIsOfferedForEditing) {
    type("\b\bx");
    press(enterKey);
    EXPECT_EQ(promptInput(2, 2, "Name: ", "dddddddd", "abcd"), "abx");

    // Backspace on an empty text does nothing; a default longer than the
    // mask is cut to it.
    type("\b\bq");
    press(enterKey);
    EXPECT_EQ(promptInput(2, 2, "Zahl: ", "0", ""), "");
    press(enterKey);
    EXPECT_EQ(promptInput(2, 2, "Name: ", "ddd", "abcdef"), "abc");
    type("\b\b\b\b1");
    press(enterKey);
    EXPECT_EQ(promptInput(2, 2, "Zahl: ", "000", "42"), "1");
}

TEST_F(PromptTest, EscapeAndTheCloseButtonReturnTheKeyItself) {
    type("12");
    press(escapeKey);
    const std::string escaped = promptInput(1, 66, "Laden  ", "000", "");
    EXPECT_TRUE(isEscapeKey(escaped));
    EXPECT_EQ(numberOf(escaped), 0);

    type("ab");
    press(platform::windowCloseKey);
    type("cd");
    EXPECT_TRUE(isWindowCloseKey(promptInput(1, 64, "Import ", "dddddddd", "")));
    // The keys after the one that ended the input stay for the caller.
    EXPECT_EQ(platform::takeKey(), "c");
}

TEST_F(PromptTest, BlanksExactlyItsPlaceWhenDone) {
    platform::locateText(3, 1);
    platform::printText(std::string(30, 'X'));
    type("7");
    press(enterKey);
    EXPECT_EQ(promptInput(3, 10, "Zahl: ", "000", "4"), "47");
    // Prompt and mask: 6 + 3 places from column 10.
    EXPECT_TRUE(screenShowsText(3, 1, std::string(9, 'X') + std::string(9, ' ') + std::string(12, 'X')));
}

}  // namespace
