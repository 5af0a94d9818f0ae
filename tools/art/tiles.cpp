/*
 * Draws the floor and every piece as 20 x 20 pictures from polygons in the palette's colours, and
 * stores them under their names in a picture set. Each drawing function starts from a transparent
 * tile and paints back to front: shadow, body, details, and the pivot last. Pieces that face
 * several ways are drawn from one layout whose corners are turned before shading, so the light
 * stays at the top-left. drawTiles() runs them all and normalises transparency at the end; the
 * palette has to be installed before it is called.
 */
#include "tiles.h"

#include <cmath>

#include "palette.h"
#include "shapes.h"

namespace {

// Starts at exactly 0, which dropShadow() needs: it paints only on untouched pixels.
Picture blank() { return Picture(tileSize, tileSize); }

// A stone's few grains: marks that keep a big flat face from looking like
// plastic, placed by hand so they never clump.
void grain(Picture& p, const Material& m) {
    // All positions lie within pixels 2 to 16, clear of the two-pixel bevel that block() draws.
    static const int dark[][2] = {{5, 4}, {13, 6}, {8, 12}, {15, 13}, {4, 15}, {11, 3}};
    static const int light[][2] = {{6, 5}, {14, 7}, {9, 13}, {12, 10}};
    for (auto& d : dark) p.set(d[0], d[1], m.dark);
    for (auto& l : light) p.set(l[0], l[1], m.light);
}

// A block filling the tile but its last row and column, which take its shadow.
void block(Picture& p, const Material& m) {
    // Covers pixels 0 to 18. The shadow, moved by one, reaches 1 to 19, so only column 19 and row
    // 19 are left for it, and the tile's top-right and bottom-left corners stay transparent.
    Polygon b = rect(0, 0, 19, 19);
    shadeShape(p, b, m, 2.0);
    dropShadow(p, b);
}

// A slot through a stone, turned by `angle` from vertical, clipped to the block.
void slot(Picture& p, double angle, const Material& stone) {
    Material groove{stone.light, stone.mid, colour("pit.wall.mid"), stone.deep, stone.deep};
    // The strip reaches 15.5 from the tile centre each way, while the farthest corner of the 19 x
    // 19 face is about 13.4 away. Its short ends therefore never show, whatever the angle.
    Polygon s = turned(rect(7, -6, 12, 25), angle);
    shadeShapeWithin(p, s, rect(2, 2, 17, 17), groove, 1.0, true);
    Material floor{colour("pit.wall.dark"), colour("pit.wall.dark"), colour("pit.wall.dark"), colour("pit.wall.deep"),
                   colour("pit.wall.deep")};
    Polygon inner = turned(rect(8, -6, 11, 25), angle);
    shadeShapeWithin(p, inner, rect(2, 2, 17, 17), floor, 0.1, true);
    // Where the slot leaves the stone it cuts the bevel too.
    shadeShapeWithin(p, s, rect(0, 0, 19, 19), groove, 1.0, true);
}

Picture plainStone(const std::string& materialName) {
    Picture p = blank();
    Material m = material(materialName);
    block(p, m);
    grain(p, m);
    return p;
}

// At 0 the slot is open at top and bottom, at 90 at left and right. It is cut after the grain, so
// grains in its path disappear, and the pivot goes on top of it.
Picture slottedStone(const std::string& materialName, double angle, bool turnable) {
    Picture p = blank();
    Material m = material(materialName);
    block(p, m);
    grain(p, m);
    slot(p, angle, m);
    if (turnable) drawPivot(p);
    return p;
}

// A two-sided mirror, turned from horizontal by `angle` (45 is "\").
Picture mirror(double angle, bool turnable, bool half) {
    Picture p = blank();
    // The plate is 20.4 long. At 45 degrees its ends lie about 7.2 from the centre in x and y,
    // near (2.3, 2.3) and (16.7, 16.7). Close to upright or level it passes the tile's border,
    // where set() drops the surplus.
    Pt a = turned({tileCentre.x - 10.2, tileCentre.y}, angle);
    Pt b = turned({tileCentre.x + 10.2, tileCentre.y}, angle);
    Polygon plate = bar(a, b, 3.9);
    if (turnable) {
        // The turntable is drawn before the plate so that the plate covers its middle. The plate's
        // own shadow then shows only outside the turntable, because those pixels are taken.
        Polygon base = circle(tileCentre, 4.6, 20);
        dropShadow(p, base);
        shadeShape(p, base, material("steel"), 1.2);
    }
    if (half) {
        // Glass casts a thinner shadow, 0x50 instead of the default 0x90.
        dropShadow(p, plate, 1, 1, 0x50);
        shadeShape(p, plate, material("glass"), 1.0);
        // A broken silver line: part of the light goes through.
        for (double t = -9.0; t <= 9.0; t += 3.0) {
            // Seven dashes, each 1.4 long and 3 apart from centre to centre, from -9 to 9 along
            // the plate. The middle one sits at the tile centre, where the pivot hides it on
            // turnable mirrors.
            Pt s = turned({tileCentre.x + t - 0.7, tileCentre.y}, angle);
            Pt e = turned({tileCentre.x + t + 0.7, tileCentre.y}, angle);
            fillShape(p, bar(s, e, 1.3), colour("silver.hi"));
        }
    } else {
        dropShadow(p, plate);
        shadeShape(p, plate, material("silver"), 1.2);
        fillShape(p, bar(a, b, 1.1), colour("silver.hi"));
    }
    // Drawn last and not turned, so the stud looks the same in every frame.
    if (turnable) drawPivot(p);
    return p;
}

// A triangle mirror, its tip turned clockwise from up by `angle`.
Picture triangle(double angle, bool turnable) {
    Picture p = blank();
    // The tip points up at angle 0 and right at 90. The base at y = 17.4 leaves room for the
    // shadow below it.
    Polygon tri = turned({{9.5, 0.6}, {18.6, 17.4}, {0.4, 17.4}}, angle);
    dropShadow(p, tri);
    shadeShape(p, tri, material("silver"), 1.6);
    // An inner facet, so the prism shows its two mirror faces.
    Polygon facet = turned({{9.5, 5.2}, {14.6, 14.6}, {4.4, 14.6}}, angle);
    // With a bevel of 0 the facet becomes one flat `mid` tone.
    shadeShape(p, facet, material("silver"), 0.0);
    // Lightens one half of the facet. This half is part of the layout and turns with the piece,
    // unlike bevel tones, which are chosen after turning.
    fillShape(p, turned({{9.5, 5.2}, {9.5, 14.6}, {4.4, 14.6}}, angle), colour("silver.light"));
    // The flat back swallows beams: dull steel.
    Polygon back = turned(rect(0, 15.2, 19, 18), angle);
    // The strip is wider than the triangle and is clipped to it, so the steel follows the sloping
    // sides. At angle 0, row 15 gets the lit tone of its upper edge and row 16 the flat one.
    shadeShapeWithin(p, back, tri, material("steel"), 0.8, false);
    if (turnable) drawPivot(p);
    return p;
}

// A cannon firing upwards, turned clockwise by `angle`.
Picture cannon(double angle) {
    Picture p = blank();
    // All parts are laid out for the upward cannon and go through this before drawing. At 90
    // degrees the muzzle, at y 0 to 2.5, lands on x 16.5 to 19, so it touches the side it fires
    // at. A part added without it would stay pointing up.
    auto t = [&](const Polygon& poly) { return turned(poly, angle); };
    Polygon body = t({{3, 8}, {16, 8}, {18, 10}, {18, 18}, {1, 18}, {1, 10}});
    dropShadow(p, body);
    shadeShape(p, body, material("steel"), 1.5);
    // The warning stripe spans the body's full width and is clipped to it. It must follow the body
    // and precede the barrel, which may cover it.
    shadeShapeWithin(p, t(rect(1, 12.5, 18, 14.5)), body, {colour("warn.light"), colour("warn.light"),
                     colour("warn.light"), colour("warn.dark"), colour("warn.dark")}, 0.6, false);
    Polygon barrel = t(rect(6.5, 2, 12.5, 10));
    // The barrel's shadow appears only beside the part that sticks out; over the body the pixels
    // are already taken.
    dropShadow(p, barrel);
    shadeShape(p, barrel, material("steel"), 1.2);
    Polygon ring = t(rect(5.5, 5, 13.5, 7));
    shadeShape(p, ring, material("steel"), 0.8);
    Polygon muzzle = t(rect(6, 0, 13, 2.5));
    shadeShape(p, muzzle, material("steel"), 0.8);
    // Glow first, then the narrower hot core: at angle 0 this leaves three hot pixels in row 0
    // with one glowing pixel on each side.
    fillShape(p, t(rect(7, 0, 12, 1.5)), colour("muzzle.glow"));
    fillShape(p, t(rect(8, 0, 11, 1.2)), colour("muzzle.hot"));
    // Rivets on the body.
    for (Pt r : {Pt{3.5, 16.5}, Pt{15.5, 16.5}, Pt{3.5, 10.5}, Pt{15.5, 10.5}})
        fillShape(p, t(rect(r.x - 0.5, r.y - 0.5, r.x + 0.5, r.y + 0.5)), colour("steel.hi"));
    return p;
}

// An impulse stone pointing right, turned clockwise by `angle`; `glow` 0..3
// makes the arrow pulse.
Picture impulseStone(double angle, double glow) {
    Picture p = blank();
    // The plate and its well are not turned by `angle`; only the arrow and its halo are. The plate
    // is 19 wide, which leaves the last row and column to the shadow.
    Polygon plate = {{1.5, 0}, {17.5, 0}, {19, 1.5}, {19, 17.5}, {17.5, 19}, {1.5, 19}, {0, 17.5}, {0, 1.5}};
    dropShadow(p, plate);
    shadeShape(p, plate, material("steel"), 1.5);
    Polygon well = rect(2.5, 2.5, 16.5, 16.5);
    // The well looks sunken because its tones are handed over in reverse, dark for the lit sides
    // and light for the shaded ones, so `sunken` stays false.
    shadeShape(p, well, {colour("steel.dark"), colour("steel.dark"), colour("steel.deep"), colour("steel.mid"),
                         colour("steel.light")}, 1.0, false);
    Polygon arrow = turned({{3, 7}, {9, 7}, {9, 3}, {16.2, 9.5}, {9, 16}, {9, 12}, {3, 12}}, angle);
    Material m = material("pulse");
    uint32_t white = colour("pulse.hi");
    // Moves each tone towards pulse.hi by a fifth per unit of glow: 3 gives 60 percent, 1.5 gives
    // 30 percent. The `hi` tone is left out because it is the target already.
    for (uint32_t* tone : {&m.light, &m.mid, &m.dark, &m.deep}) *tone = mix(*tone, white, 0.2 * glow);
    // The halo is a larger arrow painted before the real one, so only its rim remains visible. It
    // appears from glow 2 on and turns to the lighter tone at 3.
    if (glow >= 2) {
        Polygon halo = turned({{2, 6}, {8, 6}, {8, 1.6}, {17.6, 9.5}, {8, 17.4}, {8, 13}, {2, 13}}, angle);
        fillShape(p, halo, colour(glow >= 3 ? "pulse.light" : "pulse.dark"));
    }
    shadeShape(p, arrow, m, 1.0);
    return p;
}

// A cut gem: a crown of three facets over a pavilion of three, lit from
// the top-left. The lit diamond glows and sparkles; the dark one is dull.
Picture diamond(bool lit) {
    Picture p = blank();
    Material m = material(lit ? "lit" : "gem");
    const Pt tableLeft{6, 3}, tableRight{13, 3}, tip{9.5, 17.6};
    const Pt g0{1.6, 7.5}, g1{7, 7.5}, g2{12, 7.5}, g3{17.4, 7.5};
    // g1 and g2 are left out, as they lie on the straight line between g0 and g3 inside the
    // outline.
    Polygon outline = {tableLeft, tableRight, g3, tip, g0};
    // The halo has to come before the shadow, which then falls only on pixels that the halo left
    // free.
    if (lit) fillShape(p, circle({9.5, 9.0}, 9.4, 28), colour("lit.halo"));
    dropShadow(p, outline);
    // Grown by 12 percent and painted in the deepest tone. The six facets cover its inside and
    // leave a thin dark rim.
    fillShape(p, shrunk(outline, 1.12), m.deep);
    // The facets share their corners, so they meet without gaps; a moved corner moves in every
    // facet that uses it. The tones are fixed by hand, brightest at the upper left and darkest at
    // the lower right.
    fillShape(p, {tableLeft, g1, g0}, m.hi);
    fillShape(p, {tableLeft, tableRight, g2, g1}, m.light);
    fillShape(p, {tableRight, g3, g2}, m.mid);
    fillShape(p, {g0, g1, tip}, m.light);
    fillShape(p, {g1, g2, tip}, m.mid);
    fillShape(p, {g2, g3, tip}, m.dark);
    fillShape(p, bar({2.5, 7.5}, {16.5, 7.5}, 1.0), lit ? m.hi : m.light);
    if (lit) {
        // Each sparkle is a cross five pixels long and one wide. The first is centred on pixel (4,
        // 3), covering column 4 in rows 1 to 5.
        for (Pt s : {Pt{4.5, 3.5}, Pt{15.5, 14.5}}) {
            fillShape(p, rect(s.x - 0.5, s.y - 2.5, s.x + 0.5, s.y + 2.5), colour("lit.hi"));
            fillShape(p, rect(s.x - 2.5, s.y - 0.5, s.x + 2.5, s.y + 0.5), colour("lit.hi"));
        }
        p.set(8, 4, colour("lit.hi"));
    }
    return p;
}

// The hole: a pit whose half-width is `size`.
Picture pit(double size) {
    Picture p = blank();
    const Pt c = tileCentre;
    // Length cut off each corner along both sides, which makes the square an octagon. `size` must
    // be above 0, since the lines below divide by it.
    double k = size * 0.38;
    Polygon edge = {{c.x - size + k, c.y - size}, {c.x + size - k, c.y - size}, {c.x + size, c.y - size + k},
                    {c.x + size, c.y + size - k}, {c.x + size - k, c.y + size}, {c.x - size + k, c.y + size},
                    {c.x - size, c.y + size - k}, {c.x - size, c.y - size + k}};
    // This factor moves every side out by exactly one pixel. With a size of 8.5 the rim reaches
    // 9.5 from the centre and fills 0 to 19.
    Polygon lip = shrunk(edge, (size + 1.0) / size);
    fillShape(p, lip, colour("pit.rim"));
    // The wall is 30 percent of the size but at least one pixel: 2.55 for a size of 8.5, and 1 for
    // 2.5. Sunken shading puts the dark side at the top-left.
    shadeShape(p, edge, material("pit.wall"), std::max(1.0, size * 0.3), true);
    // The bottom starts where the wall ends, 5.95 from the centre for a size of 8.5. At 2.5 it is
    // left out and the middle keeps the wall's own tone.
    if (size > 2.5) fillShape(p, shrunk(edge, (size - std::max(1.0, size * 0.3)) / size), colour("pit.bottom"));
    return p;
}

// The breakable stone as pieces along its cracks; `stage` 0 is whole, 4 is
// rubble.
Picture breakableStone(int stage) {
    Picture p = blank();
    Material m = material("sand");
    // The five pieces share their corner points and together fill the 19 x 19 face. A corner must
    // be changed in every piece that has it, and in `cracks`, or gaps and overlaps appear.
    static const std::vector<Polygon> pieces = {
        {{0, 0}, {7, 0}, {9, 8}, {4, 12}, {0, 11}},
        {{7, 0}, {19, 0}, {19, 7}, {9, 8}},
        {{9, 8}, {19, 7}, {19, 15}, {11, 13}},
        {{11, 13}, {19, 15}, {19, 19}, {9, 19}},
        {{0, 11}, {4, 12}, {9, 8}, {11, 13}, {9, 19}, {0, 19}},
    };
    // These are the inner borders of the pieces, so the whole stone shows the lines along which it
    // later breaks.
    static const std::vector<std::vector<Pt>> cracks = {
        {{7, 0}, {9, 8}, {4, 12}, {0, 11}}, {{9, 8}, {19, 7}}, {{9, 8}, {11, 13}, {9, 19}}, {{11, 13}, {19, 15}}};
    if (stage == 0) {
        Polygon b = rect(0, 0, 19, 19);
        shadeShape(p, b, m, 2.0);
        dropShadow(p, b);
        grain(p, m);
        // Hairline cracks, stopping short of the edges: it holds together yet.
        for (const auto& line : cracks)
            for (size_t i = 0; i + 1 < line.size(); ++i) {
                // Multiplying by 0.8 and adding 1.9 shrinks the lines about the tile centre, as
                // 9.5 * 0.8 + 1.9 = 9.5. The end at (0, 11) moves to (1.9, 10.7), away from the
                // border.
                Pt a = line[i], b2 = line[i + 1];
                fillShape(p, bar({a.x * 0.8 + 1.9, a.y * 0.8 + 1.9}, {b2.x * 0.8 + 1.9, b2.y * 0.8 + 1.9}, 0.9),
                          m.deep);
            }
        return p;
    }
    // Pieces shrink about their own centroids while moving away from the tile centre. At stage 4
    // each has 42 percent of its size, lies 2.8 pixels farther out and has sunk by 4 * 0.3 = 1.2.
    static const double scale[5] = {1.0, 0.94, 0.84, 0.66, 0.42};
    static const double spread[5] = {0.0, 0.4, 1.1, 2.0, 2.8};
    for (const Polygon& piece : pieces) {
        Pt pc = centroid(piece);
        // `len` is a divisor below, so no piece may have its centroid on the tile centre.
        double dx = pc.x - tileCentre.x, dy = pc.y - tileCentre.y, len = std::hypot(dx, dy);
        Polygon q = moved(shrunk(piece, scale[stage]), dx / len * spread[stage], dy / len * spread[stage] + stage * 0.3);
        dropShadow(p, q);
        Material tone = m;
        // From stage 3 on all tones move one step darker, and the bevel gets narrower to suit the
        // small pieces.
        if (stage >= 3) tone = {m.light, m.mid, m.dark, m.deep, m.deep};
        shadeShape(p, q, tone, stage >= 3 ? 0.8 : 1.2);
    }
    return p;
}

// The dots sit at 5, 7, 9, 11 and 13 on each side. The posts take pixels 0 to 3 and 15 to 18 with
// shadow one pixel beyond, so the dots touch neither. The middle stays transparent.
Picture passage() {
    Picture p = blank();
    Material posts = material("grey");
    // Dotted thresholds between the posts: the figure passes, stones do not.
    for (int i = 5; i <= 14; i += 2) {
        p.set(i, 1, colour("passage.mark"));
        p.set(i, 17, colour("passage.mark"));
        p.set(1, i, colour("passage.mark"));
        p.set(17, i, colour("passage.mark"));
    }
    for (Pt corner : {Pt{0, 0}, Pt{15, 0}, Pt{0, 15}, Pt{15, 15}}) {
        Polygon post = rect(corner.x, corner.y, corner.x + 4, corner.y + 4);
        dropShadow(p, post);
        shadeShape(p, post, posts, 1.0);
    }
    return p;
}

Picture glassBlock() {
    Picture p = blank();
    Polygon b = rect(0, 0, 19, 19);
    fillShape(p, b, colour("glassblock.fill"));
    shadeShape(p, b, material("glass"), 1.0);
    // shadeShape() has just written the glass tone over the whole face, so the fill goes on again
    // here. It covers pixels 1 to 17 and leaves a one-pixel rim of glass at 0 and 18.
    fillShape(p, rect(1, 1, 18, 18), colour("glassblock.fill"));
    // An inner edge: the block has depth.
    fillShape(p, rect(3, 3, 16, 4), colour("glass.dark"));
    // Dark at the top and left, light at the bottom and right: the reverse of a raised edge, so
    // the middle looks set back.
    fillShape(p, rect(3, 3, 4, 16), colour("glass.dark"));
    fillShape(p, rect(4, 15, 16, 16), colour("glass.light"));
    fillShape(p, rect(15, 4, 16, 16), colour("glass.light"));
    // Each streak rises from lower left to upper right, 2.2 to either side of its centre in x and
    // y. They come last because they replace what lies beneath.
    for (Pt s : {Pt{4, 9}, Pt{7.5, 5.5}})
        fillShape(p, bar({s.x - 2.2, s.y + 2.2}, {s.x + 2.2, s.y - 2.2}, 1.1), colour("glassblock.streak"));
    fillShape(p, bar({11.5, 16}, {16, 11.5}, 1.0), colour("glassblock.streak"));
    return p;
}

Picture missingPicture() {
    Picture p = blank();
    // A checkerboard of 5 x 5 squares, four to a side. Unlike the pieces it fills the whole tile,
    // the last row and column included.
    for (int y = 0; y < tileSize; ++y)
        for (int x = 0; x < tileSize; ++x)
            p.set(x, y, ((x / 5 + y / 5) % 2) ? colour("error.dark") : colour("error.magenta"));
    static const char* mark[13] = {
        "..#####..", ".##...##.", "##.....##", "##.....##", ".......##", "......##.", "....##...",
        "....##...", "....##...", ".........", "....##...", "....##...", "........."};
    for (int j = 0; j < 13; ++j)
        for (int i = 0; i < 9; ++i)
            if (mark[j][i] == '#') {
                // Surrounds each mark pixel with black, so the sign stands out on both colours of
                // the board.
                for (int oy = -1; oy <= 1; ++oy)
                    for (int ox = -1; ox <= 1; ++ox)
                        if (p.at(5 + i + ox, 3 + j + oy) != colour("error.mark"))
                            p.set(5 + i + ox, 3 + j + oy, opaque(0x000000));
            }
    // A second pass, so that after the outline every "#" ends in the mark's colour. The grid
    // starts at (5, 3) and spans columns 5 to 13.
    for (int j = 0; j < 13; ++j)
        for (int i = 0; i < 9; ++i)
            if (mark[j][i] == '#') p.set(5 + i, 3 + j, colour("error.mark"));
    return p;
}

// Takes a plain function of the frame number and stores its results under the name followed by 0
// to 4.
void frames(PictureSet& out, const std::string& name, Picture (*draw)(int frame)) {
    for (int f = 0; f <= 4; ++f) out[name + std::to_string(f)] = draw(f);
}

}  // namespace

Picture floorTile() {
    Picture p(tileSize, tileSize, colour("floor.base"));
    // The order matters in two corners: i = 0 paints them as grout and i = 19 later as edge, so
    // top-right and bottom-left end as edge. The bottom-right corner is grout.
    for (int i = 0; i < tileSize; ++i) {
        p.set(i, 0, colour("floor.edge"));
        p.set(0, i, colour("floor.edge"));
        p.set(i, 19, colour("floor.grout"));
        p.set(19, i, colour("floor.grout"));
    }
    for (Pt s : {Pt{4, 6}, Pt{13, 3}, Pt{7, 15}, Pt{16, 12}, Pt{3, 11}, Pt{12, 9}}) p.set(s.x, s.y, colour("floor.speck"));
    return p;
}

// Entries of the same name are replaced, and others already in the set are kept.
void drawTiles(PictureSet& out) {
    out["leer"] = floorTile();
    // The angles run clockwise from up: 90 is right, 180 down and 270 left.
    out["laser_o"] = cannon(0);
    out["laser_r"] = cannon(90);
    out["laser_u"] = cannon(180);
    out["laser_l"] = cannon(270);
    out["diamant_hell"] = diamond(true);
    out["diamant_dunkel"] = diamond(false);
    out["fehler"] = missingPicture();
    out["durchsichtig"] = glassBlock();
    out["durchgang"] = passage();
    out["stein_schieb"] = plainStone("brown");
    out["stein_fest"] = plainStone("grey");
    out["stein_schieb_ou"] = slottedStone("brown", 0, false);
    out["stein_schieb_lr"] = slottedStone("brown", 90, false);
    // 45 degrees is "\" and 135 is "/". A mirror has two equal sides, so these two angles cover
    // all its resting positions.
    out["normal_schieb_lo"] = mirror(45, false, false);
    out["normal_schieb_ro"] = mirror(135, false, false);
    out["halb_schieb_lo"] = mirror(45, false, true);
    out["halb_schieb_ro"] = mirror(135, false, true);
    out["dreieck_schieb_o"] = triangle(0, false);
    out["dreieck_schieb_r"] = triangle(90, false);
    out["dreieck_schieb_u"] = triangle(180, false);
    out["dreieck_schieb_l"] = triangle(270, false);
    // Turn frames step a fifth of the way on each, clockwise, towards the
    // orientation the piece turns into.
    for (int f = 0; f <= 4; ++f) {
        std::string n = std::to_string(f);
        // Frame 4 stands at 72 degrees, and a further step would reach 90, which is frame 0 of the
        // next orientation: 45 + 90 = 135. From 135 it leads to 225, which looks like 45 again.
        double step = 18.0 * f;
        out["normal_dreh_lo" + n] = mirror(45 + step, true, false);
        out["normal_dreh_ro" + n] = mirror(135 + step, true, false);
        out["halb_dreh_lo" + n] = mirror(45 + step, true, true);
        out["halb_dreh_ro" + n] = mirror(135 + step, true, true);
        out["dreieck_dreh_o" + n] = triangle(0 + step, true);
        out["dreieck_dreh_r" + n] = triangle(90 + step, true);
        out["dreieck_dreh_u" + n] = triangle(180 + step, true);
        out["dreieck_dreh_l" + n] = triangle(270 + step, true);
        out["stein_fest_ou" + n] = slottedStone("grey", 0 + step, true);
        out["stein_fest_lr" + n] = slottedStone("grey", 90 + step, true);
    }
    frames(out, "bruchstein", breakableStone);
    // loch0 is the open pit; loch1..4 close it step by step (and, shown the
    // other way round, open it).
    static const double pitSizes[5] = {8.5, 7.0, 5.5, 4.0, 2.5};
    // Each size is 1.5 smaller than the one before, so the steps look even.
    for (int f = 0; f <= 4; ++f) out["loch" + std::to_string(f)] = pit(pitSizes[f]);
    // The glow climbs to 3 at frame 3 and drops to half of that in frame 4, which softens the
    // return to 0 when the frames repeat.
    static const double glowByFrame[5] = {0, 1, 2, 3, 1.5};
    for (int f = 0; f <= 4; ++f) {
        std::string n = std::to_string(f);
        out["pfeil_r" + n] = impulseStone(0, glowByFrame[f]);
        out["pfeil_u" + n] = impulseStone(90, glowByFrame[f]);
        out["pfeil_l" + n] = impulseStone(180, glowByFrame[f]);
        out["pfeil_o" + n] = impulseStone(270, glowByFrame[f]);
    }
    // Runs after all drawing and over the whole set, including pictures that were in it before the
    // call.
    for (auto& [name, pic] : out) normaliseTransparency(pic);
}
