// The SDL2 window back end: shows the framebuffer scaled by whole multiples
// (nearest neighbour, letterboxed), and turns SDL's events into the key
// queue, key state and mouse state that the game polls.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>

#include "platform/internal.h"
#include "platform/keymap.h"
#include "platform/scaling.h"

namespace platform::detail {

namespace {

// Events are handled at most this often; the game may poll many times per
// frame, and each SDL pump costs a round trip to the X server.
constexpr Uint64 pumpIntervalMs = 2;
// The picture is shown at most this often (about 60 times a second).
constexpr Uint64 presentIntervalMs = 16;
// A game that never reads its keys cannot fill the memory with them (see
// docs/decisions.md, "The key queue holds at most 256 keys").
constexpr size_t keyQueueLimit = 256;

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<uint32_t> converted;   // the picture of a screen that is not 32-bit
    Uint64 lastPump = 0;
    Uint64 lastPresent = 0;
    bool screenSized = false;   // "fullscreen" as a window sized to the screen by the game itself
    bool videoStarted = false;
    bool joysticksStarted = false;
    SDL_Joystick* joysticks[2] = {};
};

Window& win() {
    static Window w;
    return w;
}

std::string latin1ToUtf8(const std::string& text) {
    std::string out;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Typed text carries no repeat mark of its own; it follows the key-down
// event that typed it.
bool typingRepeats = false;

void queueKey(const std::string& key, bool repeat) {
    auto& keys = state().input.keys;
    if (keys.size() < keyQueueLimit) keys.push_back({key, repeat});
}

// Typed text arrives as UTF-8; the game works in Latin-1, so characters
// beyond it are dropped.
void queueTypedText(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t code;
        int length;
        if (*p < 0x80) {
            code = *p;
            length = 1;
        } else if ((*p & 0xE0) == 0xC0) {
            code = *p & 0x1F;
            length = 2;
        } else if ((*p & 0xF0) == 0xE0) {
            code = *p & 0x0F;
            length = 3;
        } else {
            code = *p & 0x07;
            length = 4;
        }
        int i = 1;
        for (; i < length && (p[i] & 0xC0) == 0x80; ++i) code = (code << 6) | (p[i] & 0x3F);
        if (i < length) length = i, code = 0x110000;   // broken sequence: skip what was read
        p += length;
        if (code >= 32 && code < 256 && code != 127) queueKey(std::string(1, static_cast<char>(code)), typingRepeats);
    }
}

// Where the picture sits in the window's drawable area.
SDL_Rect pictureRect() {
    int outW = screenWidth, outH = screenHeight;
    SDL_GetRendererOutputSize(win().renderer, &outW, &outH);
    PictureRect p = fitPicture(outW, outH);
    return SDL_Rect{p.x, p.y, p.width, p.height};
}

void present() {
    Window& w = win();
    Screen& s = state().screen;
    if (!w.renderer || !s.open) return;
    if (s.depth == 32) {
        SDL_UpdateTexture(w.texture, nullptr, s.pixels.data(), s.pitch);
    } else {
        w.converted.resize(static_cast<size_t>(screenWidth) * screenHeight);
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x) w.converted[static_cast<size_t>(y) * screenWidth + x] = screenPixelRgb(x, y);
        SDL_UpdateTexture(w.texture, nullptr, w.converted.data(), screenWidth * 4);
    }
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    SDL_Rect target = pictureRect();
    SDL_RenderCopy(w.renderer, w.texture, nullptr, &target);
    SDL_RenderPresent(w.renderer);
    w.lastPresent = SDL_GetTicks64();
    s.dirty = false;
}

// The window's size as the X server has it; as SDL has it off X. SDL counts
// a fullscreen switch as done as soon as it has asked for it, and without a
// window manager nobody carries it out.
void realWindowSize(SDL_Window* window, int& width, int& height) {
    SDL_GetWindowSize(window, &width, &height);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XWindowAttributes real;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &real)) return;
    width = real.width;
    height = real.height;
}

// Whether the window is as large as SDL takes it to be, waiting a little for
// a window manager to carry a switch out.
bool windowHasItsSize(SDL_Window* window) {
    for (int wait = 0; wait < 25; ++wait) {
        int wantedWidth = 0, wantedHeight = 0, width = 0, height = 0;
        SDL_GetWindowSize(window, &wantedWidth, &wantedHeight);
        realWindowSize(window, width, height);
        if (width == wantedWidth && height == wantedHeight) return true;
        SDL_Delay(10);
        SDL_PumpEvents();
    }
    return false;
}

// Without a window manager the window is sized to the screen and put at its
// corner by the game itself, so that the scale follows the window's real
// size. See docs/decisions.md, "F11 without a window manager".
void sizeWindowToScreen(Window& w) {
    SDL_SetWindowFullscreen(w.window, 0);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(w.window), 0), &bounds) != 0) return;
    SDL_SetWindowPosition(w.window, bounds.x, bounds.y);
    SDL_SetWindowSize(w.window, bounds.w, bounds.h);
    w.screenSized = true;
}

void toggleFullscreen() {
    state().fullscreen = !state().fullscreen;
    applyWindowSize();
}

void handleKeyDown(const SDL_KeyboardEvent& key) {
    if (key.keysym.scancode == SDL_SCANCODE_F11) {
        // The game never sees F11 (docs/decisions.md, "F11 belongs to the
        // window, typed text is Latin-1").
        if (!key.repeat) toggleFullscreen();
        return;
    }
    typingRepeats = key.repeat != 0;
    bool numLock = (SDL_GetModState() & KMOD_NUM) != 0;
    std::string code = queueCodeOfKey(key.keysym.scancode, numLock);
    if (!code.empty()) {
        queueKey(code, typingRepeats);
        return;
    }
    // Ctrl with a letter gives its control character, as on a console;
    // SDL sends no text for it.
    if ((key.keysym.mod & KMOD_CTRL) && !(key.keysym.mod & KMOD_ALT) && key.keysym.sym >= SDLK_a &&
        key.keysym.sym <= SDLK_z)
        queueKey(std::string(1, static_cast<char>(key.keysym.sym - SDLK_a + 1)), typingRepeats);
}

void handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: queueKey(windowCloseKey, false); break;
    case SDL_KEYDOWN: handleKeyDown(e.key); break;
    case SDL_TEXTINPUT: queueTypedText(e.text.text); break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: present(); break;
        default: break;
        }
        break;
    default: break;
    }
}

void handlePendingEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    win().lastPump = SDL_GetTicks64();
}

// True when the renderer draws through OpenGL on Mesa's software rasterizer
// (a display without a GPU, such as Xvfb).
bool openGlInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned glRenderer = 0x1F01;
    const char* name = reinterpret_cast<const char*>(getString(glRenderer));
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "swrast"));
}

// SDL's own software renderer presents faster than OpenGL rasterized in
// software; where OpenGL has a GPU, it stays. A renderer asked for through
// SDL's hint is taken as it is. See docs/decisions.md, "Presenting without a
// GPU".
SDL_Renderer* createRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!renderer || (asked && *asked) || !openGlInSoftware(renderer)) return renderer;
    SDL_DestroyRenderer(renderer);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer ? renderer : SDL_CreateRenderer(window, -1, 0);
}

void startJoysticks() {
    Window& w = win();
    if (w.joysticksStarted) return;
    w.joysticksStarted = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

}  // namespace

bool openWindow(const std::string& title) {
    Window& w = win();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    w.videoStarted = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    w.window = SDL_CreateWindow(latin1ToUtf8(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screenWidth,
                                screenHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w.window) w.renderer = createRenderer(w.window);
    if (w.renderer)
        w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, screenWidth,
                                      screenHeight);
    if (!w.texture) {
        closeWindow();
        return false;
    }
    SDL_SetWindowMinimumSize(w.window, screenWidth / 2, screenHeight / 2);
    SDL_StartTextInput();
    w.screenSized = false;
    applyWindowSize();
    present();
    return true;
}

void applyWindowSize() {
    Window& w = win();
    if (!w.window) return;
    if (state().fullscreen) {
        SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (!windowHasItsSize(w.window)) sizeWindowToScreen(w);
        present();
        return;
    }
    SDL_SetWindowFullscreen(w.window, 0);
    w.screenSized = false;
    const int scale = state().windowScale;
    SDL_Rect usable{0, 0, screenWidth, screenHeight};
    const bool known = SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(w.window), 0), &usable) == 0;
    if (scale == windowScaleFit) {
        // The whole usable desktop; a window manager may then call it maximised.
        if (known) {
            SDL_SetWindowPosition(w.window, usable.x, usable.y);
            SDL_SetWindowSize(w.window, usable.w, usable.h);
        }
        SDL_MaximizeWindow(w.window);
    } else {
        // A window larger than the desktop's usable area would hang over its
        // edges: the largest multiple that fits is taken instead.
        int k = scale;
        while (known && k > 1 && (screenWidth * k > usable.w || screenHeight * k > usable.h)) --k;
        SDL_RestoreWindow(w.window);
        SDL_SetWindowSize(w.window, screenWidth * k, screenHeight * k);
        SDL_SetWindowPosition(w.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    present();
}

void closeWindow() {
    Window& w = win();
    if (w.window) SDL_StopTextInput();
    if (w.texture) SDL_DestroyTexture(w.texture);
    if (w.renderer) SDL_DestroyRenderer(w.renderer);
    if (w.window) SDL_DestroyWindow(w.window);
    w.texture = nullptr;
    w.renderer = nullptr;
    w.window = nullptr;
    w.converted.clear();
    if (w.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    w.videoStarted = false;
}

bool windowLayout(int& width, int& height, PictureRect& picture) {
    Window& w = win();
    if (!w.window) return false;
    realWindowSize(w.window, width, height);
    const SDL_Rect r = pictureRect();
    picture = PictureRect{r.x, r.y, r.w, r.h};
    return true;
}

void setWindowCaption(const std::string& title) {
    if (win().window) SDL_SetWindowTitle(win().window, latin1ToUtf8(title).c_str());
}

void pumpEvents() {
    Window& w = win();
    if (!w.window) return;
    Uint64 now = SDL_GetTicks64();
    if (now - w.lastPump < pumpIntervalMs) return;
    handlePendingEvents();
    if (state().screen.dirty && now - w.lastPresent >= presentIntervalMs) present();
}

void presentNow() {
    if (!win().window) return;
    handlePendingEvents();
    present();
}

void stopWindowSubsystems() {
    Window& w = win();
    for (SDL_Joystick*& j : w.joysticks) {
        if (j) SDL_JoystickClose(j);
        j = nullptr;
    }
    if (w.joysticksStarted) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    w.joysticksStarted = false;
}

bool windowKeyHeld(int scanCode) {
    if (!win().window) return false;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (SDL_Scancode sdl : sdlScancodesOf(scanCode))
        if (sdl != SDL_SCANCODE_UNKNOWN && sdl < count && keys[sdl]) return true;
    return false;
}

void windowMouse(int& x, int& y, int& buttons) {
    Window& w = win();
    x = y = -1;
    buttons = 0;
    if (!w.window || SDL_GetMouseFocus() != w.window) return;
    int wx = 0, wy = 0;
    Uint32 pressed = SDL_GetMouseState(&wx, &wy);
    // Window coordinates to drawable pixels (they differ on high-DPI screens).
    int winW = 1, winH = 1, outW = 1, outH = 1;
    SDL_GetWindowSize(w.window, &winW, &winH);
    SDL_GetRendererOutputSize(w.renderer, &outW, &outH);
    int64_t px = int64_t{wx} * outW / std::max(winW, 1), py = int64_t{wy} * outH / std::max(winH, 1);
    SDL_Rect r = pictureRect();
    if (!pictureCoordinates(PictureRect{r.x, r.y, r.w, r.h}, px, py, x, y)) return;
    if (pressed & SDL_BUTTON_LMASK) buttons |= 1;
    if (pressed & SDL_BUTTON_RMASK) buttons |= 2;
    if (pressed & SDL_BUTTON_MMASK) buttons |= 4;
}

void windowJoystick(int index, int& buttons, float axes[8]) {
    buttons = -1;
    for (int i = 0; i < 8; ++i) axes[i] = -1000.0f;
    startJoysticks();
    Window& w = win();
    if (!w.joysticksStarted) return;
    SDL_JoystickUpdate();
    SDL_Joystick*& stick = w.joysticks[index];
    if (stick && !SDL_JoystickGetAttached(stick)) {
        SDL_JoystickClose(stick);
        stick = nullptr;
    }
    if (!stick && SDL_NumJoysticks() > index) stick = SDL_JoystickOpen(index);
    if (!stick) return;
    buttons = 0;
    int buttonCount = std::min(SDL_JoystickNumButtons(stick), 31);
    for (int b = 0; b < buttonCount; ++b)
        if (SDL_JoystickGetButton(stick, b)) buttons |= 1 << b;
    int axisCount = SDL_JoystickNumAxes(stick);
    for (int a = 0; a < 8; ++a) {
        float v = a < axisCount ? SDL_JoystickGetAxis(stick, a) / 32767.0f : 0.0f;
        axes[a] = std::clamp(v, -1.0f, 1.0f);
    }
}

}  // namespace platform::detail
