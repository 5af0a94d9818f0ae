// pngprobe: the program that carries the PNG image loader. It links the
// loader into a complete program with the platform layer, starts the
// platform as every program of the game does, and ends it again. It reads
// no arguments, no files and prints nothing.
#include "platform/platform.h"
#include "png/png_loader.h"

int main(int, char**) {
    platform::start(platform::Backend::window);
    platform::shutdown();
    return 0;
}
