// The SDL window back end (being written: no window yet).
#include "platform/internal.h"

namespace platform::detail {
bool openWindow(const std::string&) { return false; }
void closeWindow() {}
void setWindowCaption(const std::string&) {}
void pumpEvents() {}
void presentNow() {}
void stopWindowSubsystems() {}
bool windowKeyHeld(int) { return false; }
void windowMouse(int& x, int& y, int& buttons) { x = y = -1; buttons = 0; }
void windowJoystick(int, int& buttons, float axes[8]) {
    buttons = -1;
    for (int i = 0; i < 8; ++i) axes[i] = -1000.0f;
}
}  // namespace platform::detail
