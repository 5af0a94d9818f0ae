/*
 * Derives 24 poses from twelve text grids, nine walking and three seated, and paints each pose
 * once per player. The sources hold only the down, up and right views; the other frames and the
 * left-facing figures come from mirroring or from exchanging tone letters. All poses are ready
 * before painting starts, so a missing grid leaves the picture set untouched.
 */
#include "figures.h"

namespace {
// Mirroring keeps the light on the left: lit and shaded tones change places.
const std::map<char, char> mirrorSwaps = {{'7', '9'}, {'+', '-'}};
// The other leg forward: near and far leg change tones.
const std::map<char, char> legSwaps = {{'+', '-'}};

// The lower body of a front or back view, mirrored: the other leg steps.
TextGrid otherLegForward(const TextGrid& grid) {
    TextGrid out = grid;
    TextGrid mirrored = mirroredGrid(grid, mirrorSwaps);
    // Rows 0 to 7 stay as drawn, so only the part from row 8 down is flipped and the upper body
    // keeps its look.
    for (size_t y = 8; y < grid.size(); ++y) out[y] = mirrored[y];
    return out;
}

// Gives the five clothes letters one player's colours: for player 2, '7' is looked up as
// "player2.shirt.light". The palette must be in force by then.
std::map<char, uint32_t> clothesOf(int player) {
    std::string p = "player" + std::to_string(player) + ".";
    return {{'7', colour(p + "shirt.light")}, {'8', colour(p + "shirt.mid")}, {'9', colour(p + "shirt.dark")},
            {'+', colour(p + "legs.light")},  {'-', colour(p + "legs.dark")}};
}

// Copies the grid into `out`; when the name is missing, `out` stays as it was and `error` names
// the picture.
bool find(const std::map<std::string, TextGrid>& grids, const std::string& name, TextGrid& out, std::string& error) {
    auto it = grids.find(name);
    if (it == grids.end()) {
        error = "figures.txt has no picture " + name;
        return false;
    }
    out = it->second;
    return true;
}
}  // namespace

bool drawFigures(const std::map<std::string, TextGrid>& grids, PictureSet& out, std::string& error) {
    // Facing letters: o up, u down, l left, r right.
    std::map<std::string, TextGrid> named;
    for (const char* view : {"down", "up", "right"})
        for (int f = 0; f <= 2; ++f)
            if (!find(grids, std::string(view) + std::to_string(f), named[std::string(view) + std::to_string(f)], error))
                return false;
    // Five frames for each facing letter. Frames 0 to 2 are used as drawn, and 3 and 4 repeat 1
    // and 2 with the other leg forward.
    std::map<char, TextGrid[5]> walk;
    for (auto [letter, view] : {std::pair{'u', "down"}, std::pair{'o', "up"}}) {
        std::string v = view;
        walk[letter][0] = named[v + "0"];
        walk[letter][1] = named[v + "1"];
        walk[letter][2] = named[v + "2"];
        walk[letter][3] = otherLegForward(named[v + "1"]);
        walk[letter][4] = otherLegForward(named[v + "2"]);
    }
    walk['r'][0] = named["right0"];
    walk['r'][1] = named["right1"];
    walk['r'][2] = named["right2"];
    // In the side view, exchanging the tones of the legs is enough to make the other one step;
    // mirroring would turn the figure round.
    walk['r'][3] = swappedGrid(named["right1"], legSwaps);
    walk['r'][4] = swappedGrid(named["right2"], legSwaps);
    // Needs the finished right-facing frames. In frames 3 and 4 the leg tones are exchanged a
    // second time here, which cancels the exchange above.
    for (int f = 0; f <= 4; ++f) walk['l'][f] = mirroredGrid(walk['r'][f], mirrorSwaps);

    TextGrid sitDown, sitUp, sitRight;
    if (!find(grids, "sit_down", sitDown, error) || !find(grids, "sit_up", sitUp, error) ||
        !find(grids, "sit_right", sitRight, error))
        return false;
    std::map<char, TextGrid> sit = {
        {'o', sitUp}, {'u', sitDown}, {'r', sitRight}, {'l', mirroredGrid(sitRight, mirrorSwaps)}};

    for (int player = 1; player <= 2; ++player) {
        std::string base = "mensch" + std::to_string(player);
        // The poses are the same for both players; only this colour table differs.
        auto clothes = clothesOf(player);
        for (char facing : {'o', 'u', 'l', 'r'}) {
            for (int f = 0; f <= 4; ++f)
                if (!paintGrid(walk[facing][f], palette(), clothes, out[base + facing + std::to_string(f)], error))
                    return false;
            if (!paintGrid(sit[facing], palette(), clothes, out[base + "_sitz" + facing], error)) return false;
        }
    }
    return true;
}
