#include "icon.h"

#include <algorithm>

#include "palette.h"
#include "shapes.h"

namespace {

// The icon is laid out in units of a 48-unit square.
struct Grid {
    double unit;
    Pt at(double x, double y) const { return {x * unit, y * unit}; }
    Polygon box(double x0, double y0, double x1, double y1) const { return rect(x0 * unit, y0 * unit, x1 * unit, y1 * unit); }
    Polygon shape(std::initializer_list<Pt> points) const {
        Polygon poly;
        for (Pt p : points) poly.push_back(at(p.x, p.y));
        return poly;
    }
    // A bevel of about one unit, never less than one pixel.
    double bevel(double units) const { return std::max(1.0, units * unit); }
};

// A translucent colour laid over what is drawn already, not in its place.
void glow(Picture& p, const Polygon& poly, uint32_t argb) {
    Picture layer(p.width, p.height);
    fillShape(layer, poly, argb);
    blendOnto(p, layer);
}

void drawFrame(Picture& p, const Grid& g) {
    Polygon plate = g.shape({{4, 1}, {44, 1}, {47, 4}, {47, 44}, {44, 47}, {4, 47}, {1, 44}, {1, 4}});
    shadeShape(p, plate, material("grey"), g.bevel(2.0));
    Polygon floor = g.box(6, 6, 42, 42);
    shadeShape(p, floor, {colour("floor.edge"), colour("floor.edge"), colour("floor.base"), colour("floor.grout"),
                          colour("floor.grout")}, g.bevel(1.0), true);
}

// A cannon at the left, firing to the right along row 31.
void drawCannon(Picture& p, const Grid& g) {
    Polygon body = g.shape({{8, 25}, {16, 25}, {18, 27}, {18, 37}, {8, 37}});
    dropShadow(p, body, g.bevel(1), g.bevel(1));
    shadeShape(p, body, material("steel"), g.bevel(1.5));
    shadeShapeWithin(p, g.box(11.5, 25, 14, 37), body,
                     {colour("warn.light"), colour("warn.light"), colour("warn.light"), colour("warn.dark"),
                      colour("warn.dark")}, g.bevel(0.6), false);
    Polygon barrel = g.box(18, 28.5, 24, 33.5);
    shadeShape(p, barrel, material("steel"), g.bevel(1.0));
    fillShape(p, g.box(22.5, 29.5, 24, 32.5), colour("muzzle.glow"));
}

// The beam: from the muzzle to the mirror, and from there up into the crystal.
void drawBeam(Picture& p, const Grid& g) {
    const double width = std::max(1.0, 1.6 * g.unit);
    glow(p, bar(g.at(24, 31), g.at(33, 31), width * 2.6), colour("icon.beamglow"));
    glow(p, bar(g.at(33, 31 - width * 1.3 / g.unit), g.at(33, 19), width * 2.6), colour("icon.beamglow"));
    fillShape(p, bar(g.at(24, 31), g.at(33, 31), width), colour("icon.beam"));
    fillShape(p, bar(g.at(33, 31), g.at(33, 19), width), colour("icon.beam"));
}

// A mirror "/" across the beam's corner.
void drawMirror(Picture& p, const Grid& g) {
    Polygon plate = bar(g.at(27.5, 36.5), g.at(38.5, 25.5), 3.4 * g.unit);
    dropShadow(p, plate, g.bevel(1), g.bevel(1));
    shadeShape(p, plate, material("silver"), g.bevel(1.0));
    fillShape(p, bar(g.at(28.5, 35.5), g.at(37.5, 26.5), std::max(1.0, 0.9 * g.unit)), colour("silver.hi"));
}

// A quartz crystal: a six-sided prism with a pointed top, lit by the beam.
void drawCrystal(Picture& p, const Grid& g) {
    glow(p, circle(g.at(33, 14), 10 * g.unit, 32), colour("lit.halo"));
    Polygon crystal = g.shape({{33, 5}, {39, 10}, {39, 19}, {33, 23}, {27, 19}, {27, 10}});
    shadeShape(p, crystal, material("lit"), g.bevel(1.2));
    // The facets: the lit face left, the shaded face right, the tip apart.
    fillShape(p, g.shape({{33, 11}, {33, 21.5}, {28.5, 18.5}, {28.5, 11}}), colour("lit.light"));
    fillShape(p, g.shape({{33, 11}, {37.5, 11}, {37.5, 18.5}, {33, 21.5}}), colour("lit.dark"));
    fillShape(p, g.shape({{33, 6.5}, {37.5, 10}, {33, 11}, {28.5, 10}}), colour("lit.hi"));
    if (g.unit >= 1.0) {
        // A sparkle, left out where it would be a lone pixel of noise.
        fillShape(p, g.box(29.5, 7.5, 30.5, 9.5), colour("lit.hi"));
        fillShape(p, g.box(28.5, 8, 31.5, 9), colour("lit.hi"));
    }
}

}  // namespace

Picture drawIcon(int size) {
    Picture p(size, size);
    const Grid g{size / 48.0};
    drawFrame(p, g);
    drawCannon(p, g);
    drawBeam(p, g);
    drawMirror(p, g);
    drawCrystal(p, g);
    normaliseTransparency(p);
    return p;
}
