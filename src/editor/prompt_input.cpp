/*
 * Runs a one-line prompt as a loop over single keys: a key that fits the mask at the next free
 * place is echoed and appended, and backspace drops the last character. The text's length is the
 * only cursor, so editing happens at its end alone. Escape or the close key comes back in place of
 * the text, and the predicates here recognise them.
 */
#include "editor/prompt_input.h"

#include <cstring>

#include "editor/editor_screen.h"
#include "platform/platform.h"

namespace {

bool isYesNoLetter(int k) { return k != 0 && std::strchr("JNYjny", k) != nullptr; }
bool isLetter(int k) { return (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z'); }
bool isDigit(int k) { return k >= '0' && k <= '9'; }
// strchr also finds the terminating zero, so a zero mask character is excluded.
bool maskIsOneOf(char m, const char* masks) { return std::strchr(masks, m) != nullptr && m != 0; }

bool endsInput(const std::string& key) {
    return key == "\r" || isEscapeKey(key) || isWindowCloseKey(key);
}

}  // namespace

bool maskAllows(int k, char m) {
    if (isDigit(k)) return maskIsOneOf(m, "0Dd*");
    // Comes before the general letter test, which would refuse J, N and Y at a "?" place.
    if (isYesNoLetter(k)) return maskIsOneOf(m, "?AaDd*");
    if (isLetter(k)) return maskIsOneOf(m, "AaDd*");
    if (k == '-' || k == '_') return maskIsOneOf(m, "Dd*");
    if (k >= 32 && k <= 126) return m == '*';
    return false;
}

bool isEscapeKey(const std::string& answer) { return answer == "\x1b"; }
bool isWindowCloseKey(const std::string& answer) { return answer == platform::windowCloseKey; }

int numberOf(const std::string& text) {
    int value = 0;
    for (char c : text) {
        if (!isDigit(c)) return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string promptInput(int row, int column, const std::string& prompt, const std::string& mask,
                        const std::string& defaultText) {
    // The cut keeps the unsigned subtraction below from wrapping: with mask "00", a default of
    // "100" becomes "10".
    std::string text = defaultText.substr(0, mask.size());
    // The board's yellow marks leave their colour behind; prompts are white.
    platform::setColour(editorTextColour);
    platform::locateText(row, column);
    platform::printText(prompt + text + std::string(mask.size() - text.size(), '_'));
    const int inputColumn = column + static_cast<int>(prompt.size());

    std::string key;
    do {
        key = platform::takeKey();
        // No key gives 0, which no mask place accepts.
        const int k = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
        if (text.size() < mask.size() && maskAllows(k, mask[text.size()])) {
            platform::locateText(row, inputColumn + static_cast<int>(text.size()));
            platform::printText(std::string(1, static_cast<char>(k)));
            text += static_cast<char>(k);
        } else if (k == 8 && !text.empty()) {
            text.pop_back();
            // The text is already shorter, so its size is the removed character's place.
            platform::locateText(row, inputColumn + static_cast<int>(text.size()));
            platform::printText("_");
        }
        platform::sleepMs(1);
    } while (!endsInput(key));

    platform::locateText(row, column);
    platform::printLine(std::string(prompt.size() + mask.size(), ' '));
    return key == "\r" ? text : key;
}
