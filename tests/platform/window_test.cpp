// The window back end, run on SDL's dummy video driver: the key queue as the
// game sees it from SDL's events, the scan-code table and the scaling.
#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/internal.h"
#include "platform/keymap.h"
#include "platform/platform.h"
#include "platform/scaling.h"
#include "platform_fixture.h"

using namespace platform;

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        start(Backend::window);
        ASSERT_TRUE(openScreen(32, "Quarz-Test"));
    }
    void TearDown() override { shutdown(); }

    static void pressKey(SDL_Scancode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = key;
        e.key.keysym.sym = SDL_GetKeyFromScancode(key);
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    static void typeText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        SDL_PushEvent(&e);
    }
    // Every key waiting in the queue, after the events have been handled.
    static std::vector<std::string> takeAll() {
        sleepMs(5);
        std::vector<std::string> keys;
        for (std::string k = takeKey(); !k.empty(); k = takeKey()) keys.push_back(k);
        return keys;
    }
};

}  // namespace

TEST_F(WindowTest, EventsBecomeTheGamesKeyCodes) {
    struct Case {
        SDL_Scancode key;
        const char* code;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, "\x1b"},   {SDL_SCANCODE_RETURN, "\r"},      {SDL_SCANCODE_KP_ENTER, "\r"},
        {SDL_SCANCODE_BACKSPACE, "\b"},  {SDL_SCANCODE_TAB, "\t"},         {SDL_SCANCODE_UP, "\xffH"},
        {SDL_SCANCODE_LEFT, "\xffK"},    {SDL_SCANCODE_RIGHT, "\xffM"},    {SDL_SCANCODE_DOWN, "\xffP"},
        {SDL_SCANCODE_HOME, "\xffG"},    {SDL_SCANCODE_END, "\xffO"},      {SDL_SCANCODE_PAGEUP, "\xffI"},
        {SDL_SCANCODE_PAGEDOWN, "\xffQ"}, {SDL_SCANCODE_INSERT, "\xffR"},  {SDL_SCANCODE_DELETE, "\xffS"},
        {SDL_SCANCODE_F1, "\xff;"},      {SDL_SCANCODE_F10, "\xff" "D"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        pressKey(c.key);
        expected.push_back(c.code);
    }
    EXPECT_EQ(takeAll(), expected);
}

TEST_F(WindowTest, TypedTextArrivesAsLatin1AndF11IsNotPassedOn) {
    typeText("a");
    pressKey(SDL_SCANCODE_F11);   // toggles fullscreen only
    typeText("\xc3\xa4" "B");     // "ä" then "B"
    typeText("\xe2\x82\xac");     // the euro sign has no Latin-1 code
    pressKey(SDL_SCANCODE_C, KMOD_LCTRL);
    EXPECT_EQ(takeAll(), (std::vector<std::string>{"a", "\xe4", "B", "\x03"}));
}

// A game that does not read its key queue for a while (a long count-down, a
// busy frame) keeps the first 256 keys; the rest are dropped.
TEST_F(WindowTest, TheKeyQueueHoldsAtMost256Keys) {
    for (int i = 0; i < 300; ++i) typeText(i < 256 ? "a" : "b");
    const std::vector<std::string> keys = takeAll();
    EXPECT_EQ(keys, std::vector<std::string>(256, "a"));
}

TEST_F(WindowTest, TheCloseButtonIsAKey) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(waitKey(), windowCloseKey);
}

TEST_F(WindowTest, TheFramebufferIsTheGamesOwnAndTextDrawsIntoIt) {
    EXPECT_TRUE(screenIsOpen());
    EXPECT_EQ(screenDepth(), 32);
    setColour(0xFFFFFF);
    locateText(1, 1);
    printText("W");
    unlockScreen();
    int lit = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) lit += screenPixels()[y * screenPitch() + 4 * x] != 0;
    EXPECT_GT(lit, 10);
    double before = clockSeconds();
    sleepMs(20);
    EXPECT_GE(clockSeconds() - before, 0.019);   // the real clock
    int x, y, buttons;
    mouseState(x, y, buttons);   // the dummy window never has the pointer
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(buttons, 0);
}

namespace {

// An X server of the test's own, without a window manager: a virtual screen
// of 1280 x 1024. Its display number is empty when it could not be started.
class OwnXServer {
public:
    OwnXServer() {
        int numberPipe[2];
        if (::pipe(numberPipe) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(numberPipe[1], 3);
            ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(numberPipe[1]);
        char c;
        while (pid_ > 0 && ::read(numberPipe[0], &c, 1) == 1 && c != '\n') number_ += c;
        ::close(numberPipe[0]);
    }
    ~OwnXServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& number() const { return number_; }

private:
    pid_t pid_ = -1;
    std::string number_;
};

}  // namespace

// What the window was after each F11 press: its real size and the picture's
// place in it.
struct WindowAfterF11 {
    int width = 0, height = 0;
    detail::PictureRect picture{};
};

// Opens the game's window on the display, presses F11 twice and tells what
// the window was after each press. It runs in a child process: SDL's X11
// back end loads libraries (D-Bus, the GL driver) that hold memory to the
// end, which the sanitizer build's leak check would blame on the test.
bool pressF11Twice(const std::string& display, WindowAfterF11 (&after)[2]) {
    int resultPipe[2];
    if (::pipe(resultPipe) != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        start(Backend::window);
        WindowAfterF11 seen[2];
        bool ok = openScreen(32, "Quarz-Test");
        for (WindowAfterF11& s : seen) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.state = SDL_PRESSED;
            e.key.keysym.scancode = SDL_SCANCODE_F11;
            SDL_PushEvent(&e);
            sleepMs(5);
            ok = ok && detail::windowLayout(s.width, s.height, s.picture);
        }
        if (ok && ::write(resultPipe[1], seen, sizeof seen) != static_cast<ssize_t>(sizeof seen)) ok = false;
        ::_exit(ok ? 0 : 1);
    }
    ::close(resultPipe[1]);
    const bool read = ::read(resultPipe[0], after, sizeof after) == static_cast<ssize_t>(sizeof after);
    ::close(resultPipe[0]);
    int status = 1;
    ::waitpid(child, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// With no window manager, nothing carries out SDL's fullscreen switch: the
// game sizes the window to the screen itself, and the picture is scaled to
// what the window really is.
TEST(WindowWithoutWindowManager, F11FillsTheScreenAndShowsTheWholePicture) {
    OwnXServer x;
    if (x.number().empty()) GTEST_SKIP() << "no Xvfb to run a real X server";
    WindowAfterF11 after[2];
    ASSERT_TRUE(pressF11Twice(":" + x.number(), after));
    const WindowAfterF11& full = after[0];
    EXPECT_EQ(full.width, 1280);
    EXPECT_EQ(full.height, 1024);
    EXPECT_EQ(full.picture.width, 2 * screenWidth);
    EXPECT_EQ(full.picture.height, 2 * screenHeight);
    EXPECT_GE(full.picture.x, 0);
    EXPECT_GE(full.picture.y, 0);
    EXPECT_LE(full.picture.x + full.picture.width, full.width);
    EXPECT_LE(full.picture.y + full.picture.height, full.height);
    // And back to the window of the picture's own size.
    const WindowAfterF11& windowed = after[1];
    EXPECT_EQ(windowed.width, screenWidth);
    EXPECT_EQ(windowed.height, screenHeight);
    EXPECT_EQ(windowed.picture.width, screenWidth);
}

TEST(KeyMap, EveryScanCodeTheGameAsksAboutHasAKey) {
    struct Case {
        int scan;
        SDL_Scancode key;
    };
    const Case cases[] = {
        {0x01, SDL_SCANCODE_ESCAPE}, {0x03, SDL_SCANCODE_2}, {0x04, SDL_SCANCODE_3}, {0x05, SDL_SCANCODE_4},
        {0x06, SDL_SCANCODE_5},      {0x07, SDL_SCANCODE_6}, {0x08, SDL_SCANCODE_7}, {0x09, SDL_SCANCODE_8},
        {0x0A, SDL_SCANCODE_9},      {0x0B, SDL_SCANCODE_0}, {0x0C, SDL_SCANCODE_MINUS}, {0x0F, SDL_SCANCODE_TAB},
        {0x11, SDL_SCANCODE_W},      {0x19, SDL_SCANCODE_P}, {0x1C, SDL_SCANCODE_RETURN}, {0x1E, SDL_SCANCODE_A},
        {0x1F, SDL_SCANCODE_S},      {0x20, SDL_SCANCODE_D}, {0x26, SDL_SCANCODE_L}, {0x2C, SDL_SCANCODE_Z},
        {0x39, SDL_SCANCODE_SPACE},  {0x48, SDL_SCANCODE_UP}, {0x4B, SDL_SCANCODE_LEFT}, {0x4D, SDL_SCANCODE_RIGHT},
        {0x4E, SDL_SCANCODE_KP_PLUS}, {0x50, SDL_SCANCODE_DOWN}, {0x10, SDL_SCANCODE_Q}, {0x32, SDL_SCANCODE_M},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::detail::sdlScancodesOf(c.scan)[0], c.key) << c.scan;
    EXPECT_EQ(platform::detail::sdlScancodesOf(0x48)[1], SDL_SCANCODE_KP_8);
    EXPECT_EQ(platform::detail::sdlScancodesOf(0x7F)[0], SDL_SCANCODE_UNKNOWN);
    // The keypad steers like the cursor keys only while Num Lock is off.
    EXPECT_EQ(platform::detail::queueCodeOfKey(SDL_SCANCODE_KP_8, false), "\xffH");
    EXPECT_EQ(platform::detail::queueCodeOfKey(SDL_SCANCODE_KP_8, true), "");
    EXPECT_EQ(platform::detail::queueCodeOfKey(SDL_SCANCODE_A, false), "");
}

TEST(Scaling, ThePictureScalesByWholeMultiplesAndIsCentred) {
    struct Case {
        int outW, outH;
        platform::detail::PictureRect expected;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},   {1300, 1000, {10, 20, 1280, 960}},
        {1920, 1080, {320, 60, 1280, 960}}, {1279, 959, {319, 239, 640, 480}}, {3840, 2160, {640, 120, 2560, 1920}},
        {320, 480, {0, 120, 320, 240}},
    };
    for (const Case& c : cases) {
        platform::detail::PictureRect r = platform::detail::fitPicture(c.outW, c.outH);
        EXPECT_EQ(r.x, c.expected.x) << c.outW << "x" << c.outH;
        EXPECT_EQ(r.y, c.expected.y) << c.outW << "x" << c.outH;
        EXPECT_EQ(r.width, c.expected.width) << c.outW << "x" << c.outH;
        EXPECT_EQ(r.height, c.expected.height) << c.outW << "x" << c.outH;
    }
}

TEST(Scaling, MousePositionsMapThroughTheScale) {
    platform::detail::PictureRect r = platform::detail::fitPicture(1300, 1000);   // scale 2 at (10, 20)
    int x, y;
    ASSERT_TRUE(platform::detail::pictureCoordinates(r, 10 + 201, 20 + 101, x, y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    ASSERT_TRUE(platform::detail::pictureCoordinates(r, 10 + 1279, 20 + 959, x, y));
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
    EXPECT_FALSE(platform::detail::pictureCoordinates(r, 9, 500, x, y));   // on the bar
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_FALSE(platform::detail::pictureCoordinates(r, 10 + 1280, 500, x, y));
}
