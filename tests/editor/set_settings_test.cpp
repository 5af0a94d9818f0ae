// The set settings dialog: author, release and comment of the open set.
#include <gtest/gtest.h>

#include "editor/editor_actions.h"
#include "editor_fixture.h"
#include "platform/platform.h"
#include "storage/levelset.h"

namespace {

struct Header {
    uint8_t flag = 0;
    std::string comment, author;
    uint16_t release = 0;
    uint16_t count = 0;
    bool operator==(const Header&) const = default;
};

Header headerOf(const std::string& name) {
    Header h;
    const uint16_t kept = levelCount;
    readSetHeader(name, h.flag, h.comment, h.author, h.release);
    h.count = levelCount;
    levelCount = kept;
    return h;
}

class SetSettingsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        writeSet("abc.lev", 2);
        levelCount = 2;
        writeSetHeader("abc.lev", 0, "Alter Kommentar", "Erika", 2005);
        openForEditing("abc.lev", 1);
    }
    // Answers the four questions: author, major, minor, comment line.
    static void answer(const std::string& author, const std::string& major, const std::string& minor,
                       const std::string& comment) {
        for (const std::string& a : {author, major, minor, comment}) {
            type(a);
            press(enterKey);
        }
    }
};

TEST_F(SetSettingsTest, EnterThroughoutWritesTheHeaderBackWithTheSetFlag) {
    const std::vector<uint8_t> levelsBefore = fileBytes("level/abc.lev");
    answer("", "", "", "");
    editSetSettings("abc.lev");
    EXPECT_EQ(headerOf("abc.lev"), (Header{1, "Alter Kommentar", "Erika", 2005, 2}));
    // Only the set flag changed in the file.
    std::vector<uint8_t> after = fileBytes("level/abc.lev");
    ASSERT_EQ(after.size(), levelsBefore.size());
    EXPECT_EQ(after[1023], 1);
    after[1023] = levelsBefore[1023];
    EXPECT_EQ(after, levelsBefore);
}

TEST_F(SetSettingsTest, ReleaseIsTypedAsMajorAndMinor) {
    // Keys for major and minor, each ended by Enter or Escape; the old
    // release 2005 offers "2" and "5".
    const struct {
        const char* keys;
        uint16_t release;
    } cases[] = {
        {"\b63\r\b999\r", 63999},   // the largest release
        {"\b70\r\b1\r", 2001},      // a major of 64 or more keeps the old one
        {"\b\r\b\r", 0},            // empty parts count as 0
        {"\b9\x1b\b8\x1b", 2005},   // Escape keeps the old part
        {"\r0\r", 2050},            // typed after the default: "5" + "0"
    };
    for (const auto& c : cases) {
        levelCount = 2;
        writeSetHeader("abc.lev", 0, "Alter Kommentar", "Erika", 2005);
        type(std::string("\r") + c.keys + "\r");
        editSetSettings("abc.lev");
        EXPECT_EQ(headerOf("abc.lev").release, c.release) << c.keys;
    }
}

TEST_F(SetSettingsTest, AuthorCanBeRubbedOutAndEscapeKeepsIt) {
    answer(std::string(5, '\b'), "", "", "");
    editSetSettings("abc.lev");
    EXPECT_EQ(headerOf("abc.lev").author, "");

    type("Max\x1b" "\r\r" "neu\r");
    editSetSettings("abc.lev");
    EXPECT_EQ(headerOf("abc.lev").author, "");
    EXPECT_EQ(headerOf("abc.lev").comment, "neu");

    answer("Max Muster-Mann (2024)", "", "", "");
    editSetSettings("abc.lev");
    EXPECT_EQ(headerOf("abc.lev").author, "Max Muster-Mann (2024)");
}

TEST(CommentFromLine, StopsAtACommaUnlessQuoted) {
    const struct {
        const char* line;
        const char* comment;
    } cases[] = {
        {"Spiegel, Steine", "Spiegel"},
        {"   eingerueckt", "eingerueckt"},
        {"\"Spiegel, Steine\"", "Spiegel, Steine"},
        {"  \"offen, ohne Ende", "offen, ohne Ende"},
        {"\"\", danach", ""},
        {", nichts", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(commentFromLine(c.line), c.comment) << c.line;
}

TEST_F(SetSettingsTest, CommentUpToTheCommaOrWholeInQuotes) {
    answer("", "", "", "Schwere Level, mit Spiegeln");
    editSetSettings("abc.lev");
    EXPECT_EQ(headerOf("abc.lev").comment, "Schwere Level");

    const std::string longText(300, 'k');
    answer("", "", "", "\"Schwere Level, mit Spiegeln " + longText + "\"");
    editSetSettings("abc.lev");
    EXPECT_EQ(headerOf("abc.lev").comment, ("Schwere Level, mit Spiegeln " + longText).substr(0, 255));

    // Escape in the comment line keeps the old comment and still saves.
    type("Neu\r\r\r\x1b");
    editSetSettings("abc.lev");
    EXPECT_EQ(headerOf("abc.lev").author, "ErikaNeu");   // typed after the old author
    EXPECT_EQ(headerOf("abc.lev").comment, ("Schwere Level, mit Spiegeln " + longText).substr(0, 255));
}

TEST_F(SetSettingsTest, TheCloseButtonEndsTheDialogWithoutWriting) {
    const std::vector<uint8_t> before = fileBytes("level/abc.lev");
    for (int answered = 0; answered < 4; ++answered) {
        for (int i = 0; i < answered; ++i) {
            type(i == 0 ? "Anders" : "7");
            press(enterKey);
        }
        press(platform::windowCloseKey);
        press("x");
        editSetSettings("abc.lev");
        EXPECT_EQ(fileBytes("level/abc.lev"), before) << answered;
        // The close request is spent: the editor goes on with the next key.
        EXPECT_EQ(platform::takeKey(), "x");
    }
}

TEST_F(SetSettingsTest, ANewSetShowsZeroAndZeroAndTheScreenComesBack) {
    levelCount = 1;
    writeSetHeader("abc.lev", 1, "neues Spiel", "unbekannt", 0);
    handleMouse(7, 9, 2);
    const std::vector<uint32_t> before = screenPixels();
    // Typing after the defaults "0" and "0".
    answer("", "1", "2", "");
    editSetSettings("abc.lev");
    EXPECT_EQ(headerOf("abc.lev").release, 1002);
    EXPECT_EQ(screenPixels(), before);
    EXPECT_EQ(headerOf("abc.lev").count, 1);
}

}  // namespace
