/*
 * Derives the set of picture names from the built-in kind table plus fixed names for the hole, the
 * figures and the title.
 */
#include "required_names.h"

#include "model/catalogue.h"

std::set<std::string> requiredPictureNames() {
    std::set<std::string> names;
    for (int k = 0; k < builtInLastRegularKind + 2; ++k) {
        std::string n = builtInKindTable[k].name;
        // Mode 0 has a single picture; any other mode has frames 0 to 4.
        if (builtInKindTable[k].frameMode == 0) {
            names.insert(n);
            // rfind at position 0 is a prefix test. All such kinds share one miniature, which the
            // set stores once.
            names.insert(n.rfind("mensch", 0) == 0 ? "leer_klein" : n + "_klein");
        } else {
            for (int f = 0; f <= 4; ++f) names.insert(n + std::to_string(f));
            names.insert(n + "_klein");
        }
    }
    for (int f = 1; f <= 4; ++f) names.insert("loch" + std::to_string(f));
    for (int p = 1; p <= 2; ++p) {
        std::string base = "mensch" + std::to_string(p);
        for (char facing : {'o', 'u', 'l', 'r'}) {
            for (int f = 0; f <= 4; ++f) names.insert(base + facing + std::to_string(f));
            names.insert(base + "_sitz" + facing);
        }
    }
    names.insert("menu");
    return names;
}

bool isMiniature(const std::string& name) {
    const std::string suffix = "_klein";
    // The strict comparison keeps a bare "_klein" from counting as a miniature.
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}
