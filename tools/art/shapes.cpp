/*
 * Turns polygons into pixels by testing each pixel centre of the picture against the outline. The
 * plain fill writes one colour; the shaded fills find the nearest edge, work out which way its
 * outside faces and pick one of five tones from that. Every write replaces the pixel and nothing
 * is blended, so the order of calls decides what is visible. Tones and the stud's colours come
 * from the installed palette, which must therefore be set first.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "palette.h"

namespace {
constexpr double pi = 3.14159265358979323846;

// Signed area, positive when the points run clockwise on screen (y down).
double signedArea(const Polygon& poly) {
    // Shoelace formula: rect(0, 0, 19, 19) gives 722 / 2 = +361, and the same corners in reverse
    // order give -361.
    double a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Pt& p = poly[i];
        const Pt& q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

double distanceToSegment(Pt p, Pt a, Pt b, double& t) {
    double vx = b.x - a.x, vy = b.y - a.y;
    double len2 = vx * vx + vy * vy;
    // Clamping keeps the nearest point on the segment. An edge of zero length falls back to the
    // distance from its first point.
    t = len2 > 0 ? std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / len2, 0.0, 1.0) : 0.0;
    double cx = a.x + t * vx - p.x, cy = a.y + t * vy - p.y;
    return std::sqrt(cx * cx + cy * cy);
}

// How much an outward facing (nx, ny) faces the light from the top-left.
double facingLight(double nx, double ny) { return (-nx - ny) / std::sqrt(2.0); }

// A top or left edge scores about 0.71 and gets `light`, an edge facing the top-left corner scores
// 1 and gets `hi`. One facing top-right scores 0 and stays `mid`.
uint32_t toneFor(const Material& m, double facing) {
    if (facing > 0.9) return m.hi;
    if (facing > 0.3) return m.light;
    if (facing < -0.9) return m.deep;
    if (facing < -0.3) return m.dark;
    return m.mid;
}

template <typename Visit>
void forCoveredPixels(const Picture& pic, const Polygon& poly, Visit visit) {
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            Pt c{x + 0.5, y + 0.5};
            if (covers(poly, c)) visit(x, y, c);
        }
}

uint32_t shadedTone(const Polygon& poly, Pt c, const Material& m, double bevel, bool sunken) {
    double best = std::numeric_limits<double>::max();
    double nx = 0, ny = 0;
    // Makes the normals point outwards for either winding, so callers need not order their
    // corners.
    double orientation = signedArea(poly) >= 0 ? 1.0 : -1.0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Pt a = poly[i], b = poly[(i + 1) % poly.size()];
        double t;
        double d = distanceToSegment(c, a, b, t);
        // The strict comparison lets the earlier edge win a tie, so on a corner's diagonal the
        // order of the points decides the tone.
        if (d < best) {
            best = d;
            double ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
            // A repeated corner has no direction, so the normal found before it is kept.
            if (len == 0) continue;
            // For a clockwise outline the outside lies to the left of each edge.
            nx = orientation * ey / len;
            ny = orientation * -ex / len;
        }
    }
    // Distances are measured from pixel centres: a bevel of 2 along a straight side takes the
    // centres at 0.5 and 1.5 and leaves 2.5 in `mid`. A bevel of 0 makes the whole shape `mid`.
    if (best >= bevel) return m.mid;
    double f = facingLight(nx, ny);
    return toneFor(m, sunken ? -f : f);
}
}  // namespace

Material material(const std::string& prefix) {
    return {colour(prefix + ".hi"), colour(prefix + ".light"), colour(prefix + ".mid"), colour(prefix + ".dark"),
            colour(prefix + ".deep")};
}

Material withAlpha(Material m, uint32_t alpha) {
    for (uint32_t* t : {&m.hi, &m.light, &m.mid, &m.dark, &m.deep}) *t = (*t & 0xFFFFFFu) | (alpha << 24);
    return m;
}

// Turning (9.5, 0.5) by 90 degrees about the tile centre gives (18.5, 9.5): up becomes right.
Pt turned(Pt p, double degrees, Pt c) {
    double r = degrees * pi / 180.0, s = std::sin(r), k = std::cos(r);
    double dx = p.x - c.x, dy = p.y - c.y;
    // y grows downwards, so this turns clockwise as seen on the screen.
    return {c.x + dx * k - dy * s, c.y + dx * s + dy * k};
}

Polygon turned(const Polygon& poly, double degrees, Pt c) {
    Polygon out;
    for (Pt p : poly) out.push_back(turned(p, degrees, c));
    return out;
}

Polygon moved(const Polygon& poly, double dx, double dy) {
    Polygon out;
    for (Pt p : poly) out.push_back({p.x + dx, p.y + dy});
    return out;
}

Polygon rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// The two points must differ, because the normal is divided by their distance. The ends are cut
// square at a and b.
Polygon bar(Pt a, Pt b, double width) {
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    return {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
}

Polygon circle(Pt c, double r, int corners) {
    Polygon out;
    for (int i = 0; i < corners; ++i) {
        // The half step puts flat sides instead of corners at right, bottom, left and top when
        // `corners` is a multiple of 4.
        double a = 2 * pi * (i + 0.5) / corners;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

// This is the mean of the corners, not the centre of area, so extra corners on one side pull it
// that way.
Pt centroid(const Polygon& poly) {
    double x = 0, y = 0;
    for (Pt p : poly) x += p.x, y += p.y;
    return {x / poly.size(), y / poly.size()};
}

Polygon shrunk(const Polygon& poly, double factor) {
    Pt c = centroid(poly);
    Polygon out;
    for (Pt p : poly) out.push_back({c.x + (p.x - c.x) * factor, c.y + (p.y - c.y) * factor});
    return out;
}

// Even-odd test with a ray to the right. The comparison of the two ends skips horizontal edges, so
// the division never meets a zero height, and a pixel centre on the edge shared by two shapes
// falls to one of them.
bool covers(const Polygon& poly, Pt p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Pt& a = poly[i];
        const Pt& b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

void fillShape(Picture& pic, const Polygon& poly, uint32_t argb) {
    forCoveredPixels(pic, poly, [&](int x, int y, Pt) { pic.set(x, y, argb); });
}

void shadeShape(Picture& pic, const Polygon& poly, const Material& m, double bevel, bool sunken) {
    forCoveredPixels(pic, poly, [&](int x, int y, Pt c) { pic.set(x, y, shadedTone(poly, c, m, bevel, sunken)); });
}

// The bevel follows the edges of `poly` alone. Where `clip` cuts the shape no bevel appears.
void shadeShapeWithin(Picture& pic, const Polygon& poly, const Polygon& clip, const Material& m, double bevel,
                      bool sunken) {
    forCoveredPixels(pic, poly, [&](int x, int y, Pt c) {
        if (covers(clip, c)) pic.set(x, y, shadedTone(poly, c, m, bevel, sunken));
    });
}

void dropShadow(Picture& pic, const Polygon& poly, double dx, double dy, uint32_t alpha) {
    Polygon shadow = moved(poly, dx, dy);
    forCoveredPixels(pic, shadow, [&](int x, int y, Pt) {
        // Only pixels that are exactly 0 take shadow, so overlapping shadows do not add up and
        // earlier shapes stay unshaded.
        if (pic.at(x, y) == 0) pic.set(x, y, alpha << 24);
    });
}

void drawPivot(Picture& pic) {
    // A 3 x 3 stud with its lit corner at the top-left, ringed in dark so it
    // reads on silver as well as on stone.
    static const char* stud[5] = {".ddd.", "dhlmd", "dlmmd", "dmmkd", ".ddd."};
    // Indexed by the character itself, so each letter used in `stud` needs an entry here.
    uint32_t tones[128] = {};
    tones['d'] = colour("pivot.ring");
    tones['h'] = colour("pivot.hi");
    tones['l'] = colour("pivot.light");
    tones['m'] = colour("pivot.mid");
    tones['k'] = colour("pivot.dark");
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            if (stud[j][i] != '.') pic.set(7 + i, 7 + j, tones[static_cast<int>(stud[j][i])]);
}
