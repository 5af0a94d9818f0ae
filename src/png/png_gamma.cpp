// The gamma table: file gamma against the display exponent the loader
// assumes for every screen.
#include <cmath>

#include "png/png_state.h"

namespace png {

namespace {
constexpr double displayExponent = 2.5;
}

void buildGammaTable() {
    double exponent = fileGamma > 0.0 ? 1.0 / (displayExponent * fileGamma) : 1.0;
    if (header.bitDepth == 16) {
        for (int i = 0; i < 65536; ++i) {
            double v = std::floor(std::pow(i / 65536.0, exponent) * 256.0);
            gammaTable[i] = v > 255.0 ? 255 : uint8_t(v);
        }
        return;
    }
    for (int i = 0; i < 256; ++i) gammaTable[i] = uint8_t(std::floor(std::pow(i / 255.0, exponent) * 255.0));
}

}  // namespace png
