/*
 * Turns shapes into masks and masks into shaded palette pixels. The mask methods test pixel
 * centres and return the mask itself, so chained calls add and cut from left to right. Paint
 * derives a height for each covered pixel from its distance to the mask's edge, lights the slopes
 * of that relief and looks the result up in the ramp, overwriting what was there. Outline and
 * CastShadow work from what is already opaque, so they come after the drawing, and Frame hands
 * over the result.
 */
#include "tools/mkdata/sprite_canvas.h"

#include <algorithm>
#include <cmath>

namespace mkdata {
namespace {

// Light from the top left and in front.
constexpr double kLightX = -1.0;
// Negative because y grows downwards. The vector need not have unit length; Paint divides by it.
constexpr double kLightY = -1.2;
constexpr double kLightZ = 1.4;
constexpr double kMaxSlope = 1.3;

// Even-odd rule: counts the edges to the right of the point. The half-open test on y skips
// horizontal edges, so the division never meets zero, and counts a shared corner once.
bool bInsidePolygon(const std::vector<Pt>& pts, double x, double y) {
    bool bIn = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Pt& a = pts[i];
        const Pt& b = pts[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) bIn = !bIn;
    }
    return bIn;
}

}  // namespace

SpriteMask& SpriteMask::Ellipse(double cx, double cy, double rx, double ry, bool bAdd) {
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy < 0.97) set(x, y, bAdd);  // no lone pixel at the four extremes
        }
    return *this;
}

SpriteMask& SpriteMask::Polygon(const std::vector<Pt>& pts, bool bAdd) {
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
            if (bInsidePolygon(pts, x + 0.5, y + 0.5)) set(x, y, bAdd);
    return *this;
}

SpriteMask& SpriteMask::MirroredPolygon(const std::vector<Pt>& pts, double cx, bool bAdd) {
    Polygon(pts, bAdd);
    std::vector<Pt> mirrored;
    // Reflection about cx: with cx = 16.5, a point at 3.5 goes to 29.5.
    for (const Pt& p : pts) mirrored.push_back({2 * cx - p.x, p.y});
    return Polygon(mirrored, bAdd);
}

// Half-open, so adjoining rectangles share no pixel: 5.5 to 7.5 covers columns 5 and 6.
SpriteMask& SpriteMask::Rect(double x0, double y0, double x1, double y1, bool bAdd) {
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
            if (x + 0.5 >= x0 && x + 0.5 < x1 && y + 0.5 >= y0 && y + 0.5 < y1) set(x, y, bAdd);
    return *this;
}

SpriteMask& SpriteMask::Keep(const SpriteMask& other) {
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
            if (!other.on(x, y)) set(x, y, false);
    return *this;
}

void SpriteCanvas::Paint(const SpriteMask& mask, const Ramp& ramp, const Shade& shade) {
    // Height of the rounded slab: rises over `bevel` pixels from the edge.
    std::vector<double> height(static_cast<std::size_t>(m_w) * m_h, 0.0);
    // Far enough to search: an edge further off than this gives full height anyway.
    const int reach = static_cast<int>(std::ceil(shade.bevel)) + 1;
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x) {
            if (!mask.on(x, y)) continue;
            // Also avoids dividing by zero below. The face is evenly lit, but rim pixels still see
            // the drop to 0 outside.
            if (shade.bevel <= 0) {
                height[y * m_w + x] = 1.0;
                continue;
            }
            double d = reach;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    if (!mask.on(x + dx, y + dy)) d = std::min(d, std::sqrt(static_cast<double>(dx * dx + dy * dy)));
            // The edge lies half a pixel before the nearest uncovered centre. The profile is a
            // quarter circle: bevel 2 and d = 1 give u = 0.25 and a height of about 1.32.
            const double u = std::clamp((d - 0.5) / shade.bevel, 0.0, 1.0);
            height[y * m_w + x] = std::sqrt(1.0 - (1.0 - u) * (1.0 - u)) * shade.bevel;
        }
    auto h = [&](int x, int y) { return x < 0 || y < 0 || x >= m_w || y >= m_h ? 0.0 : height[y * m_w + x]; };
    const double lightLen = std::sqrt(kLightX * kLightX + kLightY * kLightY + kLightZ * kLightZ);
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x) {
            if (!mask.on(x, y)) continue;
            double gx = (h(x + 1, y) - h(x - 1, y)) / 2.0;
            double gy = (h(x, y + 1) - h(x, y - 1)) / 2.0;
            // The steep outer rim would flicker between extremes along a stair-stepped edge.
            const double g = std::sqrt(gx * gx + gy * gy);
            if (g > kMaxSlope) {
                gx *= kMaxSlope / g;
                gy *= kMaxSlope / g;
            }
            const double nLen = std::sqrt(gx * gx + gy * gy + 1.0);
            // Cosine between the surface normal (-gx, -gy, 1) and the light; a level face gets 1.4
            // / 2.098, about 0.67.
            const double light = (-gx * kLightX - gy * kLightY + kLightZ) / (nLen * lightLen);
            // A level face without tilt comes to about 0.77; the last term makes the frame's top
            // slightly lighter than its bottom.
            const double t = std::clamp(light * 1.15 + shade.tilt * 0.35 + 0.08 * (0.5 - (y + 0.5) / m_h), 0.0, 1.0);
            set(x, y, ramp.at(shade.lo + (shade.hi - shade.lo) * t));
        }
}

void SpriteCanvas::Flat(const SpriteMask& mask, unsigned char c) {
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
            if (mask.on(x, y)) set(x, y, c);
}

void SpriteCanvas::Outline(unsigned char c) {
    // Written to a copy, or each new outline pixel would count as opaque and the outline would
    // spread.
    std::vector<unsigned char> out = m_px;
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
            if (!opaque(x, y) && (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1)))
                out[y * m_w + x] = c;
    m_px.swap(out);
}

// Call it after Outline: the contour then casts a shadow too, and the shadow's dots get no outline
// of their own.
void SpriteCanvas::CastShadow(int dx, int dy, unsigned char c) {
    std::vector<unsigned char> out = m_px;
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
            if (!opaque(x, y) && opaque(x - dx, y - dy) && ((x + y) & 1) == 0) out[y * m_w + x] = c;
    m_px.swap(out);
}

SpriteFrame SpriteCanvas::Frame(int hotX, int hotY) const {
    SpriteFrame f;
    f.hotX = static_cast<std::int16_t>(hotX);
    f.hotY = static_cast<std::int16_t>(hotY);
    f.width = static_cast<std::int16_t>(m_w);
    f.height = static_cast<std::int16_t>(m_h);
    f.pixels = m_px;
    return f;
}

}  // namespace mkdata
