// Numbers formatted by a pattern of '#' and '.', as a console's formatted
// print does: "AUSLASTUNG:####.##%" with 12.345 gives "AUSLASTUNG:  12.35%".
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace platform {

namespace {

// The decimal digits of |value| rounded to `decimals` places, half away from
// zero. The value is first taken to 15 significant digits, so that 12.345
// (stored as 12.34499...) rounds the way it reads.
std::string roundedDigits(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
    // text is d.dddddddddddddde[+-]xx
    std::string mantissa;
    mantissa += text[0];
    mantissa.append(text + 2, 14);
    int exponent = std::atoi(std::strchr(text, 'e') + 1);
    // mantissa holds the digits of d.ddd * 10^exponent; give it at least one
    // digit before the point, then keep `decimals` digits after it.
    int integerDigits = exponent + 1;
    if (integerDigits < 1) {
        mantissa.insert(0, static_cast<size_t>(1 - integerDigits), '0');
        integerDigits = 1;
    }
    int keep = integerDigits + decimals;
    std::string digits = mantissa.substr(0, std::min<size_t>(keep, mantissa.size()));
    while (static_cast<int>(digits.size()) < keep) digits += '0';
    bool roundUp = keep < static_cast<int>(mantissa.size()) && mantissa[keep] >= '5';
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) ++digits[i];
        else {
            digits.insert(digits.begin(), '1');
            ++integerDigits;
        }
    }
    std::string integerPart = digits.substr(0, integerDigits);
    std::string fraction = digits.substr(digits.size() - decimals);
    size_t firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
    return decimals > 0 ? integerPart + "." + fraction : integerPart;
}

bool allZero(const std::string& digits) { return digits.find_first_not_of("0.") == std::string::npos; }

}  // namespace

std::string formatNumber(const std::string& pattern, double value) {
    size_t start = 0;
    while (start < pattern.size()) {
        if (pattern[start] == '#') break;
        if (pattern[start] == '.' && start + 1 < pattern.size() && pattern[start + 1] == '#') break;
        ++start;
    }
    if (start == pattern.size()) return pattern;
    size_t end = start;
    int integerPlaces = 0, decimals = 0;
    bool seenPoint = false;
    while (end < pattern.size()) {
        char c = pattern[end];
        if (c == '#') {
            (seenPoint ? decimals : integerPlaces) += 1;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        ++end;
    }
    size_t width = end - start;
    if (!std::isfinite(value)) value = 0;
    std::string number = roundedDigits(value, decimals);
    if (seenPoint && decimals == 0) number += '.';
    if (value < 0 && !allZero(number)) number = "-" + number;
    // A field of only decimals prints no leading zero: ".##" with 0.5 is ".50".
    if (integerPlaces == 0 && number.rfind("0.", 0) == 0) number.erase(0, 1);
    else if (integerPlaces == 0 && number.rfind("-0.", 0) == 0) number.erase(1, 1);
    std::string field = number.size() <= width ? std::string(width - number.size(), ' ') + number : "%" + number;
    return pattern.substr(0, start) + field + pattern.substr(end);
}

}  // namespace platform
