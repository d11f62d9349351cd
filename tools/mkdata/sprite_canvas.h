// Drawing helpers for the generated sprites: shapes are built as masks
// (ellipses, polygons, rectangles), painted one over another in a palette
// ramp with rounded-edge shading lit from the top left, then outlined.
#pragma once

#include <vector>

#include "tools/mkdata/art.h"
#include "tools/mkdata/sprite_writer.h"

namespace mkdata {

struct Pt {
    double x, y;
};

// Which pixels of a w x h frame a shape covers (pixel centres at x + 0.5).
class SpriteMask {
public:
    SpriteMask(int w, int h) : m_w(w), m_h(h), m_on(static_cast<std::size_t>(w) * h, 0) {}

    int w() const { return m_w; }
    int h() const { return m_h; }
    bool on(int x, int y) const { return x >= 0 && y >= 0 && x < m_w && y < m_h && m_on[y * m_w + x] != 0; }
    void set(int x, int y, bool b) {
        if (x >= 0 && y >= 0 && x < m_w && y < m_h) m_on[y * m_w + x] = b ? 1 : 0;
    }

    SpriteMask& Ellipse(double cx, double cy, double rx, double ry, bool bAdd = true);
    SpriteMask& Polygon(const std::vector<Pt>& pts, bool bAdd = true);
    SpriteMask& Rect(double x0, double y0, double x1, double y1, bool bAdd = true);
    // The polygon and its mirror image across x = cx.
    SpriteMask& MirroredPolygon(const std::vector<Pt>& pts, double cx, bool bAdd = true);
    // The intersection with another mask.
    SpriteMask& Keep(const SpriteMask& other);

private:
    int m_w, m_h;
    std::vector<unsigned char> m_on;
};

struct Shade {
    double lo = 0.15;     // ramp position of the darkest pixel
    double hi = 0.95;     // ramp position of the brightest
    double bevel = 3.0;   // width of the rounded edge in pixels (0: flat)
    double tilt = 0.0;    // extra light, -1..1, as if the surface leant towards (+) or away from the light
};

class SpriteCanvas {
public:
    SpriteCanvas(int w, int h) : m_w(w), m_h(h), m_px(static_cast<std::size_t>(w) * h, kSpriteKey) {}

    int w() const { return m_w; }
    int h() const { return m_h; }
    unsigned char at(int x, int y) const { return m_px[y * m_w + x]; }
    bool opaque(int x, int y) const { return x >= 0 && y >= 0 && x < m_w && y < m_h && at(x, y) != kSpriteKey; }
    void set(int x, int y, unsigned char c) {
        if (x >= 0 && y >= 0 && x < m_w && y < m_h) m_px[y * m_w + x] = c;
    }

    // Paints the mask in the ramp, shaded as a rounded slab lit from the top left.
    void Paint(const SpriteMask& mask, const Ramp& ramp, const Shade& shade);
    // Paints every pixel of the mask one index.
    void Flat(const SpriteMask& mask, unsigned char c);
    // Paints the mask in full colour, reduced to the palette by the reducer.
    template <typename Fn>
    void PaintColour(const SpriteMask& mask, Reducer& reduce, Fn colourAt) {
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                if (mask.on(x, y)) set(x, y, reduce.At(colourAt(x, y), x, y));
    }
    // Transparent pixels next to opaque ones (4 neighbours) take the colour.
    void Outline(unsigned char c);
    // A shadow cast by everything drawn so far, offset by (dx, dy): every
    // other transparent pixel under it takes the colour, so the ground shows
    // through between them.
    void CastShadow(int dx, int dy, unsigned char c);

    SpriteFrame Frame(int hotX, int hotY) const;

private:
    int m_w, m_h;
    std::vector<unsigned char> m_px;
};

}  // namespace mkdata
