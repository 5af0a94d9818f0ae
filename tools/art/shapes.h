// Crisp shape drawing for the tiles. Coordinates are continuous: pixel (i, j)
// covers [i, i+1) x [j, j+1) and counts as covered when its centre lies in
// the shape, so nothing is smeared by anti-aliasing. The tiles turn about
// (9.5, 9.5), the centre of pixel (9, 9) that the beams run through.
//
// Shading follows one light from the top-left: an edge whose outside faces
// up or left is lit, one facing down or right lies in shade. Because the
// light is worked out after a shape is turned, turned frames stay lit from
// the same side.
#pragma once

#include <string>
#include <vector>

#include "picture.h"

struct Pt {
    double x, y;
};
using Polygon = std::vector<Pt>;

constexpr Pt tileCentre{9.5, 9.5};

// Five tones of one material, from lit to deep shade (palette names
// prefix.hi, prefix.light, prefix.mid, prefix.dark, prefix.deep).
struct Material {
    uint32_t hi, light, mid, dark, deep;
};
Material material(const std::string& prefix);
// The same material with every tone's alpha set.
Material withAlpha(Material m, uint32_t alpha);

Pt turned(Pt p, double degrees, Pt centre = tileCentre);   // clockwise on screen
Polygon turned(const Polygon& poly, double degrees, Pt centre = tileCentre);
Polygon moved(const Polygon& poly, double dx, double dy);
Polygon rect(double x0, double y0, double x1, double y1);
// A bar of the given width from a to b.
Polygon bar(Pt a, Pt b, double width);
// A regular polygon approximating a circle.
Polygon circle(Pt c, double r, int corners = 24);
// Scales a polygon about its own centroid.
Polygon shrunk(const Polygon& poly, double factor);
Pt centroid(const Polygon& poly);

bool covers(const Polygon& poly, Pt p);

void fillShape(Picture& pic, const Polygon& poly, uint32_t argb);
// Fills with the material: `bevel` pixels along each edge in the tone that
// the edge's facing earns, the inside in `mid`. `sunken` swaps lit and shaded
// sides, for pits and slots that go into a surface.
void shadeShape(Picture& pic, const Polygon& poly, const Material& m, double bevel = 1.0, bool sunken = false);
// A soft drop shadow: the shape offset down-right in translucent black, only
// where nothing is drawn yet.
void dropShadow(Picture& pic, const Polygon& poly, double dx = 1.0, double dy = 1.0, uint32_t alpha = 0x90);
// A clipped variant: only pixels also inside `clip` are drawn.
void shadeShapeWithin(Picture& pic, const Polygon& poly, const Polygon& clip, const Material& m, double bevel,
                      bool sunken);
// The pivot of turnable pieces: a small gold stud at the tile centre.
void drawPivot(Picture& pic);
