// Quarz: the game's entry.
#include "frontend/startup.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    platform::start(platform::Backend::window);
    platform::enterGameFolders(argv[0]);
    runProgram(joinArguments(argc, argv));
    // Reached only once runProgram returns, so the platform stays up throughout the game.
    platform::shutdown();
    return 0;
}
