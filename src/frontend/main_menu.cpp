#include "frontend/startup.h"
#include "platform/platform.h"

// The menu is not built yet: the cleared window stays until Escape or the
// window's close button.
void runMainMenu() {
    platform::setWindowTitle("Quarz 3.02 - Startmenue");
    for (;;) {
        const std::string key = platform::takeKey();
        if (key == "\x1b" || key == platform::windowCloseKey) return;
        if (platform::backend() == platform::Backend::headless && key.empty()) return;
        platform::sleepMs(10);
    }
}
