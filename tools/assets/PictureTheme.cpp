/*
 * Paints a picture chosen by its file name and shape. PictureTheme::paint wraps the canvas in a
 * Pad and walks an ordered chain of tests; the first match paints and returns, and what is left
 * goes to panelWithName, which ends in a plain slate panel. The painters build shapes from
 * fractions of the picture's size, so one recipe serves many sizes, and lay them from back to
 * front: shade, body, symbol. paintQuizPicture is a second entry that draws a landscape from a
 * hash of the name. Nothing is kept between pictures, so equal names, sizes and shapes give equal
 * pixels.
 */
#include "PictureTheme.h"

#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace assets {
namespace {

using namespace shapes;

constexpr float kPi = 3.14159265f;

// The palette. Text colours come from the fonts table: cream text with a
// dark shadow sits on night and slate, brown text on paper, light text with
// a rust shadow on coral.
const Colour kNight{30, 45, 74};        // background, top
const Colour kNightDeep{16, 24, 40};    // background, bottom; input fields
const Colour kSlate{48, 69, 106};       // panels, the bottom menu, frames' rims
const Colour kSlateEdge{86, 114, 160};  // their borders
const Colour kPaper{246, 236, 216};     // cards, list rows, plaques
const Colour kPaperEdge{208, 186, 146};
const Colour kCoral{206, 98, 60};       // buttons
const Colour kGold{242, 182, 66};       // highlights, the chosen answer
const Colour kMint{62, 166, 106};       // right
const Colour kRed{208, 72, 62};         // wrong, notices
const Colour kFog{140, 151, 168};       // inactive, faded
const Colour kCream{250, 242, 226};     // symbols

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// FNV-1a, wrapping in 32 bits: a picture looks the same on every run, without a stored seed.
uint32_t hashOf(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return hash;
}

// Everything the painters need about one picture: its size and short-hands
// for fractions of it.
struct Pad {
    // Borrowed: a Pad must not outlive its canvas. The sizes beside it are taken once, when the
    // Pad is made.
    Canvas& c;
    float w, h, s;
    explicit Pad(Canvas& canvas)
        : c(canvas), w(static_cast<float>(canvas.width())), h(static_cast<float>(canvas.height())),
          s(canvas.shorter()) {}
    float X(float f) const { return f * w; }
    float Y(float f) const { return f * h; }
    float S(float f) const { return f * s; }
    // Fractions of the full width and height, so points made with P stretch with the picture,
    // unlike those of Q. On a 200 by 100 picture P(0, 0) is the corner, while Q(0, 0) is at x =
    // 50, y = 0.
    Point P(float fx, float fy) const { return Point{X(fx), Y(fy)}; }
    // A point of a square of the shorter side, centred: symbols keep their
    // shape on wide or tall pictures.
    Point Q(float fx, float fy) const { return Point{0.5f * w + (fx - 0.5f) * s, 0.5f * h + (fy - 0.5f) * s}; }
    // One pixel larger than the picture on every side, so that the shape's own smoothed edge falls
    // outside and the outermost pixels are fully covered.
    Shape whole() const { return box(-1, -1, w + 1, h + 1); }
};

// A fortieth of the shorter side, but at least one pixel: 5 at 200 pixels, 1 at 30. Without the
// minimum small pictures would lose their border.
float edgeOf(const Pad& p) { return std::max(1.0f, p.S(0.025f)); }

// A body with a border of its own colour, darker, lit a little from above.
void body(Pad& p, const Shape& shape, Colour colour, float top, float bottom, float opacity = 1) {
    // The whole shape is filled dark first and a smaller copy is laid over it; what still shows
    // round the copy is the border. At an opacity below 1 the dark fill also shines through the
    // middle a little. `top` and `bottom` are the rows in pixels where the gradient starts and
    // ends.
    const float edge = edgeOf(p);
    p.c.fill(shape, darker(colour, 0.35f), opacity);
    p.c.fill(grown(shape, -edge), vertical(lighter(colour, 0.12f), darker(colour, 0.06f), top, bottom), opacity);
}

// A rounded panel or button with a soft shade under it, inside the
// picture's box; pressed, it has sunk onto its shade.
void raised(Pad& p, Colour colour, float radiusShare, bool pressed = false, float opacity = 1) {
    // Room for the shade, in whole pixels. At 100 pixels the margin is 6: the panel runs from 0.5
    // to 94 and its shade falls below it. Pressed, it moves down by 3.6 to end at 97.6, still
    // inside the picture.
    const float margin = std::max(1.0f, std::round(p.S(0.06f)));
    const float radius = p.S(radiusShare);
    const float sink = pressed ? 0.6f * margin : 0;
    const Shape shape = box(margin * 0.5f, 0.5f + sink, p.w - margin * 0.5f, p.h - margin + sink, radius);
    if (!pressed) p.c.shade(moved(shape, 0, 0.45f * margin), margin, 0.4f * opacity);
    body(p, shape, pressed ? darker(colour, 0.12f) : colour, 0, p.h, opacity);
}

void fullBleed(Pad& p, Colour top, Colour bottom) { p.c.fill(p.whole(), vertical(top, bottom, 0, p.h)); }

// ---- symbols, drawn in the centred square of the shorter side ----

Shape questionMark(const Pad& p, float cx, float cy, float size) {
    // The same square as Pad::Q, with the offset given from the sign's own centre (cx, cy), which
    // lets the header and the speech bubble place it freely.
    auto at = [&](float fx, float fy) { return Point{p.X(0.5f) + (cx - 0.5f + fx) * p.s, p.Y(0.5f) + (cy - 0.5f + fy) * p.s}; };
    const float line = size * 0.05f * p.s;
    const Point centre = at(0, -0.12f * size);
    const float radius = 0.16f * size * p.s;
    // Three quarters of a ring: everything above its centre and the lower right quarter. The open
    // lower left is what makes the hook. The huge numbers stand for sides without a limit.
    const Shape arc = common(ring(centre.x, centre.y, radius, 2 * line),
                             join(box(-1e6f, -1e6f, 1e6f, centre.y), box(centre.x, centre.y, 1e6f, 1e6f)));
    // The ring's lowest point: its centre is 0.12 up and its radius 0.16, so the hook ends 0.04
    // below the middle and the stem goes on from there without a gap.
    const Point stemTop = at(0, -0.12f * size + 0.16f * size);
    const Shape stem = stroke(stemTop, at(0, 0.12f * size), line);
    const Point dot = at(0, 0.27f * size);
    return join(join(arc, stem), disc(dot.x, dot.y, line * 1.4f));
}

Shape check(const Pad& p) { return join(stroke(p.Q(0.27f, 0.52f), p.Q(0.43f, 0.68f), p.S(0.07f)), stroke(p.Q(0.43f, 0.68f), p.Q(0.73f, 0.33f), p.S(0.07f))); }

Shape cross(const Pad& p) {
    return join(stroke(p.Q(0.32f, 0.32f), p.Q(0.68f, 0.68f), p.S(0.07f)), stroke(p.Q(0.68f, 0.32f), p.Q(0.32f, 0.68f), p.S(0.07f)));
}

Shape bolt(const Pad& p, float cx, float cy, float size) {
    // Maps the unit square onto a square of side `size` round (cx, cy), so the outline below can
    // be given once for bolts of any size.
    auto at = [&](float fx, float fy) {
        const Point q = p.Q(cx + (fx - 0.5f) * size, cy + (fy - 0.5f) * size);
        return q;
    };
    return polygon({at(0.58f, 0.05f), at(0.22f, 0.56f), at(0.47f, 0.56f), at(0.38f, 0.95f), at(0.78f, 0.42f),
                    at(0.53f, 0.42f), at(0.66f, 0.05f)});
}

Shape star(const Pad& p, float cx, float cy, float radius) {
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up, because y grows downwards, and goes on in steps of 36 degrees. Even
        // points lie on the full radius, odd ones at 0.45 of it, which gives five tips.
        const float angle = -kPi / 2 + i * kPi / 5;
        const float r = (i % 2 ? 0.45f : 1.0f) * radius * p.s;
        const Point centre = p.Q(cx, cy);
        points.push_back(Point{centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return polygon(points);
}

Shape house(const Pad& p) {
    const Shape roof = grown(polygon({p.Q(0.5f, 0.14f), p.Q(0.88f, 0.5f), p.Q(0.12f, 0.5f)}), p.S(0.02f));
    const Point a = p.Q(0.24f, 0.44f), b = p.Q(0.76f, 0.86f);
    // The door reaches to 0.9, past the wall's foot at 0.86, so that cutting it out leaves no
    // strip of wall under the opening.
    const Point d0 = p.Q(0.42f, 0.6f), d1 = p.Q(0.58f, 0.9f);
    return without(join(roof, box(a.x, a.y, b.x, b.y, p.S(0.04f))), box(d0.x, d0.y, d1.x, d1.y, p.S(0.03f)));
}

Shape gear(const Pad& p) {
    const Point c = p.Q(0.5f, 0.5f);
    Shape teeth = disc(c.x, c.y, p.S(0.27f));
    for (int i = 0; i < 8; ++i) {
        // Each tooth is an upright bar from the centre outwards, turned in steps of 45 degrees. It
        // overlaps the disc, so no seam shows between them.
        const Shape tooth = box(c.x - p.S(0.07f), c.y - p.S(0.4f), c.x + p.S(0.07f), c.y, p.S(0.025f));
        teeth = join(teeth, turned(tooth, c, i * kPi / 4));
    }
    // The hole is cut last: the teeth reach to the centre and would fill it again.
    return without(teeth, disc(c.x, c.y, p.S(0.11f)));
}

Shape bars(const Pad& p) {
    Shape out = stroke(p.Q(0.14f, 0.86f), p.Q(0.86f, 0.86f), p.S(0.035f));
    const float heights[] = {0.4f, 0.62f, 0.28f};
    // Bars stand on 0.8, each 0.16 wide and 0.22 from the last: the first spans 0.2 to 0.36, the
    // third 0.64 to 0.8, so the group is centred. A height of 0.4 puts a bar's top at 0.8 - 0.4 =
    // 0.4.
    for (int i = 0; i < 3; ++i) {
        const float left = 0.2f + i * 0.22f;
        const Point a = p.Q(left, 0.8f - heights[i]), b = p.Q(left + 0.16f, 0.8f);
        out = join(out, box(a.x, a.y, b.x, b.y, p.S(0.03f)));
    }
    return out;
}

Shape bag(const Pad& p) {
    const Shape bodyShape = grown(polygon({p.Q(0.2f, 0.36f), p.Q(0.8f, 0.36f), p.Q(0.86f, 0.88f), p.Q(0.14f, 0.88f)}), p.S(0.02f));
    // The handle is a ring centred on the bag's upper edge with its lower half left out, so both
    // ends meet the bag.
    const Point top = p.Q(0.5f, 0.36f);
    const Shape handle = common(ring(top.x, top.y, p.S(0.16f), p.S(0.06f)), box(-1e6f, -1e6f, 1e6f, top.y));
    return join(bodyShape, handle);
}

Shape speaker(const Pad& p) {
    // The box ends at 0.34 and the cone starts at 0.3; the overlap makes them one shape.
    const Point a = p.Q(0.2f, 0.4f), b = p.Q(0.34f, 0.6f);
    return join(box(a.x, a.y, b.x, b.y, p.S(0.02f)),
                grown(polygon({p.Q(0.3f, 0.4f), p.Q(0.5f, 0.24f), p.Q(0.5f, 0.76f), p.Q(0.3f, 0.6f)}), p.S(0.015f)));
}

Shape waves(const Pad& p) {
    const Point c = p.Q(0.5f, 0.5f);
    // Free space between the speaker, which ends near the middle, and the waves. The wedge takes
    // the larger of two terms, which is negative only where both hold: right of the centre by this
    // gap, and up or down by less than 0.9 of the way to the right.
    const float gap = p.S(0.06f);
    // Only the part of the rings in a wedge opening to the right.
    const Shape wedge = [c, gap](float x, float y) { return std::max(c.x + gap - x, std::fabs(y - c.y) - 0.9f * (x - c.x)); };
    return common(join(ring(c.x, c.y, p.S(0.14f), p.S(0.055f)), ring(c.x, c.y, p.S(0.26f), p.S(0.055f))), wedge);
}

Shape catFace(const Pad& p) {
    const Point c = p.Q(0.5f, 0.55f);
    const Shape head = disc(c.x, c.y, p.S(0.26f));
    const Shape ears = join(polygon({p.Q(0.26f, 0.42f), p.Q(0.3f, 0.16f), p.Q(0.47f, 0.32f)}),
                            polygon({p.Q(0.74f, 0.42f), p.Q(0.7f, 0.16f), p.Q(0.53f, 0.32f)}));
    const Point e1 = p.Q(0.41f, 0.52f), e2 = p.Q(0.59f, 0.52f), nose = p.Q(0.5f, 0.62f);
    // Eyes and nose are cut out of the head, not painted, so that the face can be drawn in a
    // single ink and shows the button's colour through the holes.
    const Shape features = join(join(disc(e1.x, e1.y, p.S(0.04f)), disc(e2.x, e2.y, p.S(0.04f))),
                                disc(nose.x, nose.y, p.S(0.03f)));
    return without(join(head, ears), features);
}

Shape chevrons(const Pad& p) {
    const float line = p.S(0.075f);
    return join(join(stroke(p.Q(0.28f, 0.26f), p.Q(0.5f, 0.46f), line), stroke(p.Q(0.5f, 0.46f), p.Q(0.72f, 0.26f), line)),
                join(stroke(p.Q(0.28f, 0.52f), p.Q(0.5f, 0.72f), line), stroke(p.Q(0.5f, 0.72f), p.Q(0.72f, 0.52f), line)));
}

Shape removeTwo(const Pad& p) {
    Shape rows = stroke(p.Q(0.26f, 0.34f), p.Q(0.74f, 0.34f), p.S(0.06f));
    rows = join(rows, stroke(p.Q(0.26f, 0.5f), p.Q(0.74f, 0.5f), p.S(0.06f)));
    rows = join(rows, stroke(p.Q(0.26f, 0.66f), p.Q(0.74f, 0.66f), p.S(0.06f)));
    const Shape slash = stroke(p.Q(0.3f, 0.78f), p.Q(0.7f, 0.22f), p.S(0.05f));
    // The rows are cut along a widened slash before the slash is added, which leaves a clear gap
    // on both sides of it. Joined first, the slash would be cut away too.
    return join(without(rows, grown(slash, p.S(0.04f))), slash);
}

// A friendly face: head, eyes, a smile.
void face(Pad& p, Colour skin, Colour ink) {
    const Point c = p.Q(0.5f, 0.52f);
    p.c.shade(moved(disc(c.x, c.y, p.S(0.33f)), 0, p.S(0.02f)), p.S(0.04f), 0.3f);
    // The gradient runs from the top to the bottom of the head, not of the picture, so the light
    // falls the same whatever the surroundings.
    p.c.fill(disc(c.x, c.y, p.S(0.33f)), vertical(lighter(skin, 0.1f), darker(skin, 0.06f), c.y - p.S(0.33f), c.y + p.S(0.33f)));
    const Point e1 = p.Q(0.39f, 0.46f), e2 = p.Q(0.61f, 0.46f);
    p.c.fill(join(disc(e1.x, e1.y, p.S(0.04f)), disc(e2.x, e2.y, p.S(0.04f))), ink);
    const Point m = p.Q(0.5f, 0.55f);
    // The mouth is the bottom of a ring, cut off 0.04 below the ring's centre, so the two ends
    // point up into a smile.
    p.c.fill(common(ring(m.x, m.y, p.S(0.15f), p.S(0.045f)), box(-1e6f, m.y + p.S(0.04f), 1e6f, 1e6f)), ink);
    const Point k1 = p.Q(0.33f, 0.6f), k2 = p.Q(0.67f, 0.6f);
    p.c.fill(join(disc(k1.x, k1.y, p.S(0.045f)), disc(k2.x, k2.y, p.S(0.045f))), mix(skin, kRed, 0.35f), 0.6f);
}

// ---- pictures ----

void background(Pad& p, Colour top, Colour bottom) {
    // This must come first, since it covers the picture; the glow is laid over it. Six discs grow
    // from 0.15 to 0.9 of the shorter side, and the middle lies under all six: at 0.025 each that
    // makes about 14 percent there, less with each disc left behind going outwards.
    fullBleed(p, top, bottom);
    // A faint glow high in the middle, so that the screen is not flat.
    const Point c = p.P(0.5f, 0.2f);
    for (int i = 1; i <= 6; ++i) p.c.fill(disc(c.x, c.y, p.S(0.15f * i)), lighter(top, 0.2f), 0.025f);
}

void symbolButton(Pad& p, const Shape& symbol, Colour disc_, Colour ink, float opacity) {
    const Point c = p.Q(0.5f, 0.5f);
    // Raised by 0.02 to leave room below: the disc ends at 0.92 of the square, and its shade,
    // moved by 0.03 and 0.05 soft, fades out right at 1.0. A larger radius would have its shade
    // cut off by the picture's edge.
    const Shape round = disc(c.x, c.y - p.S(0.02f), p.S(0.44f));
    p.c.shade(moved(round, 0, p.S(0.03f)), p.S(0.05f), 0.4f * opacity);
    body(p, round, disc_, c.y - p.S(0.46f), c.y + p.S(0.42f), opacity);
    p.c.fill(symbol, ink, opacity);
}

// A symbol alone, with a soft shade so that it reads on any panel.
void icon(Pad& p, const Shape& symbol, Colour ink, float opacity = 1) {
    p.c.shade(moved(symbol, 0, p.S(0.03f)), p.S(0.05f), 0.45f * opacity);
    p.c.fill(symbol, ink, opacity);
}

// The symbol may be null for a bare disc. It is a pointer to the caller's shape and is used only
// during the call. The radius is in pixels, not a fraction.
void marker(Pad& p, Colour colour, const Shape* symbol, float radius) {
    const Point c = p.P(0.5f, 0.5f);
    const Shape round = disc(c.x, c.y, radius);
    body(p, round, colour, 0, p.h);
    if (symbol) p.c.fill(*symbol, kCream);
}

void speechBubble(Pad& p, float cx, float cy, float size) {
    const Point c = p.Q(cx, cy);
    const float r = p.S(0.4f * size);
    // Disc and tail are joined before they are painted, so that the border runs round both and no
    // line crosses where the tail leaves. The tail's first and last points lie inside the disc's
    // reach, its tip at the lower left.
    const Shape bubble = join(disc(c.x, c.y, r), polygon({Point{c.x - 0.5f * r, c.y + 0.6f * r},
                                                          Point{c.x - 0.95f * r, c.y + 1.15f * r},
                                                          Point{c.x + 0.05f * r, c.y + 0.85f * r}}));
    p.c.shade(moved(bubble, 0, p.S(0.02f)), p.S(0.04f), 0.4f);
    body(p, bubble, kGold, c.y - r, c.y + r);
    p.c.fill(questionMark(p, cx, cy, size * 0.95f), kSlate);
}

// A frame: a rounded rim, its window see-through; a lower rim at least
// twice as deep as the others carries a paper plaque (the level's).
void frame(Pad& p, const AssetShape& shape, Colour rim, bool dropShadow) {
    // The margin is there for the drop shadow alone; without one the rim reaches the picture's
    // edge.
    const float margin = dropShadow ? std::max(1.0f, std::round(p.S(0.025f))) : 0;
    // A rim of 10 percent on a 200 by 400 picture is 20 pixels. A panel of 25 percent makes the
    // lower rim 100, which is at least 2 * 20, so the plaque is drawn. With a panel of 0 the lower
    // rim is as deep as the others.
    const float rimSize = std::max(1.0f, p.s * shape.rimPercent / 100.0f);
    const float lowerRim = std::max(rimSize, p.h * shape.panelPercent / 100.0f);
    const Shape outer = box(margin, margin, p.w - margin, p.h - margin, std::min(p.S(0.04f), rimSize));
    if (dropShadow) p.c.shade(moved(outer, 0, 0.4f * margin), margin * 1.5f, 0.5f);
    p.c.fill(outer, vertical(lighter(rim, 0.1f), darker(rim, 0.12f), 0, p.h));
    // Measured from the picture's edge, not from the outer shape, so a drop shadow's margin
    // narrows the visible rim and leaves the window where it is.
    const Shape window = box(rimSize, rimSize, p.w - rimSize, p.h - lowerRim, std::min(p.S(0.05f), rimSize));
    const float edge = std::max(1.0f, 0.25f * rimSize);
    // A dark line on the rim round the window; the next fill sets a light one just inside the
    // outer edge. Together they make the rim look raised.
    p.c.fill(without(grown(window, edge), window), darker(rim, 0.45f));
    p.c.fill(without(outer, grown(outer, -std::max(1.0f, 0.12f * rimSize))), lighter(rim, 0.25f), 0.6f);
    if (lowerRim >= 2 * rimSize) {
        const float top = p.h - lowerRim + edge * 1.5f;
        const Shape plaque = box(rimSize * 1.2f, top, p.w - rimSize * 1.2f, p.h - rimSize * 0.5f, p.S(0.05f));
        body(p, plaque, kPaper, top, p.h);
    }
    // Last, because the rim, its lines and the shade have been painted across the window too; this
    // clears them and leaves it see-through.
    p.c.cut(window);
}

// The first match wins, and the material words are looked for anywhere in the name: a "tv-border"
// name that contains "wood" gets the wooden rim, not the dark one.
Colour rimOf(const std::string& name) {
    if (has(name, "leather")) return Colour{122, 74, 48};
    if (has(name, "wood")) return Colour{160, 108, 62};
    if (has(name, "glow")) return kGold;
    if (startsWith(name, "tv-border")) return Colour{40, 56, 86};
    if (startsWith(name, "searching-window")) return kSlate;
    if (startsWith(name, "border-middle")) return kSlateEdge;
    return kSlateEdge;
}

// Split-flap halves, every one in the card colour. The cards at rest are
// the "shadow" ones, shaded towards the split; the plain ones are the flaps
// seen while they turn.
void flipCard(Pad& p, const std::string& name) {
    // A name without "upper" is a lower half. Each half runs right up to the picture's edge on the
    // side of the split and keeps half a pixel free on the other sides, so that two halves put
    // together meet without a gap.
    const bool upper = has(name, "upper");
    const bool resting = has(name, "shadow");
    const float r = p.S(0.16f);
    const Shape card = upper ? box(0.5f, 0.5f, p.w - 0.5f, p.h, r, 0) : box(0.5f, 0, p.w - 0.5f, p.h - 0.5f, 0, r);
    const Colour paper = upper ? lighter(kPaper, 0.25f) : kPaper;
    p.c.fill(card, darker(kPaperEdge, 0.1f));
    const Shape face = grown(card, -std::max(1.0f, p.S(0.03f)));
    p.c.fill(face, upper ? vertical(paper, darker(paper, 0.06f), 0, p.h) : vertical(darker(paper, 0.08f), paper, 0, p.h));
    const float line = std::max(1.0f, p.S(0.03f));
    if (resting) {
        // The hinge's shade, on the side of the split.
        const float from = upper ? p.h - 6 * line : 0;
        const float to = upper ? p.h : 6 * line;
        // Three bands start from the split, 6, 4 and 2 lines deep. They overlap there, so three
        // layers of 0.1 darken the split by about 27 percent of the way, and the outermost stretch
        // gets one layer.
        for (int i = 0; i < 3; ++i) {
            const float a = upper ? from + i * 2 * line : from;
            const float b = upper ? to : to - i * 2 * line;
            p.c.fill(common(face, box(0, a, p.w, b)), darker(kPaper, 0.3f), 0.1f);
        }
    }
    if (upper) {
        p.c.fill(box(0, p.h - line, p.w, p.h), darker(kPaperEdge, 0.35f));
    } else {
        p.c.fill(common(card, box(0, 0, p.w, line)), darker(kPaperEdge, 0.35f));
    }
}

// The hourglass: sand falls from the upper bulb over frames 6 to 98; the
// flip frames turn the emptied glass upside down.
void hourglass(Pad& p, const std::string& name) {
    const bool flip = startsWith(name, "Hourglass-Flip-");
    int number = 0;
    // Gathers every digit of the name into one number, whatever stands between: "Hourglass-52.png"
    // gives 52 and, by the line below, (52 - 6) / 92 = 0.5, half the sand fallen. Numbers up to 6
    // show a full upper bulb, from 98 on an empty one.
    for (char ch : name)
        if (ch >= '0' && ch <= '9') number = number * 10 + (ch - '0');
    const float falling = flip ? 1 : std::clamp((number - 6) / 92.0f, 0.0f, 1.0f);
    // Half a turn spread over 13 frames; higher numbers stay at the half turn. The sand lies in
    // the lower bulb throughout, so the last flip frame shows it on top, as the falling frames
    // start.
    const float angle = flip ? kPi * std::min(number, 13) / 13.0f : 0;
    const Point centre = p.P(0.5f, 0.5f);
    // Turning, the glass shrinks so that it stays inside its frame.
    const float fit = 1 - (1 - 0.85f * p.w / p.h) * std::fabs(std::sin(angle));
    // Scaling and turning share one centre. Each part that appears in the flip frames has to go
    // through this, or it would stay behind while the glass turns. At a quarter turn a 60 by 100
    // picture gets a fit of 0.51, so the glass spans about 51 of the 60 pixels.
    auto place = [&](const Shape& shape) { return turned(scaled(shape, centre, fit), centre, angle); };
    const float neck = p.X(0.07f);
    const Shape glass = join(polygon({p.P(0.2f, 0.13f), p.P(0.8f, 0.13f), Point{p.X(0.5f) + neck, p.Y(0.5f)},
                                      Point{p.X(0.5f) - neck, p.Y(0.5f)}}),
                             polygon({Point{p.X(0.5f) - neck, p.Y(0.5f)}, Point{p.X(0.5f) + neck, p.Y(0.5f)},
                                      p.P(0.8f, 0.87f), p.P(0.2f, 0.87f)}));
    const Shape rounded = grown(glass, p.S(0.05f));
    const Colour sand{238, 190, 96};
    p.c.fill(place(rounded), lighter(kSlateEdge, 0.5f), 0.45f);
    // The surface sinks from 0.2 of the height to the neck at 0.5; halfway it is at 0.35, while
    // the lower one has risen from 0.86 to 0.71.
    const float upperLevel = p.Y(0.2f + 0.3f * falling);
    const Shape upperSand = common(grown(glass, -p.S(0.015f)), box(0, upperLevel, p.w, p.Y(0.5f)));
    const float lowerLevel = p.Y(0.86f - 0.3f * falling);
    // The disc makes a small heap: its centre is 0.12 below the surface and its radius 0.14, so it
    // rises 0.02 above it under the stream.
    const Shape lowerSand = common(grown(glass, -p.S(0.015f)),
                                   join(box(0, lowerLevel, p.w, p.h), disc(p.X(0.5f), lowerLevel + p.S(0.12f), p.S(0.14f))));
    if (falling < 1) p.c.fill(place(upperSand), sand);
    // Cut at the neck, so that neither level nor heap can show in the upper bulb.
    if (falling > 0) p.c.fill(place(common(lowerSand, box(0, p.Y(0.5f), p.w, p.h))), sand);
    // The one part drawn without `place`: it is seen only while sand falls, which excludes the
    // flip frames, and in the others the angle is 0 and the fit 1.
    if (falling > 0 && falling < 1) p.c.fill(stroke(p.P(0.5f, 0.48f), Point{p.X(0.5f), lowerLevel}, p.S(0.015f)), sand);
    p.c.fill(place(without(grown(rounded, p.S(0.025f)), rounded)), lighter(kSlateEdge, 0.55f));
    const Colour wood{150, 98, 56};
    // The caps come after the glass and its outline, because they have to cover both ends.
    for (float y : {0.06f, 0.94f}) {
        const Shape cap = box(p.X(0.1f), p.Y(y) - p.Y(0.045f), p.X(0.9f), p.Y(y) + p.Y(0.045f), p.S(0.04f));
        p.c.shade(place(moved(cap, 0, p.S(0.02f))), p.S(0.04f), 0.35f);
        body(p, place(cap), wood, p.Y(y) - p.Y(0.05f), p.Y(y) + p.Y(0.05f));
    }
}

void listRow(Pad& p, Colour colour) {
    fullBleed(p, lighter(colour, 0.3f), colour);
    const float line = std::max(1.0f, p.S(0.02f));
    // A dark line at the foot and a light one at the head: rows stacked without a gap show the
    // pair as a groove between them.
    p.c.fill(box(0, p.h - line, p.w, p.h), kPaperEdge);
    p.c.fill(box(0, 0, p.w, line), lighter(colour, 0.5f), 0.7f);
}

void menuButton(Pad& p, bool pressed) {
    const Colour top = pressed ? lighter(kSlate, 0.18f) : kSlate;
    fullBleed(p, top, darker(top, 0.25f));
    const float line = std::max(1.0f, p.S(0.015f));
    // Dark on the left and light on the right, so that buttons side by side show one groove
    // between them.
    p.c.fill(box(0, 0, line, p.h), darker(kSlate, 0.45f));
    p.c.fill(box(p.w - line, 0, p.w, p.h), lighter(kSlate, 0.15f), 0.6f);
    p.c.fill(box(0, 0, p.w, line), lighter(kSlate, 0.35f), 0.8f);
    if (pressed) p.c.fill(box(p.X(0.2f), line, p.X(0.8f), line + p.S(0.05f), p.S(0.025f)), kGold);
}

void header(Pad& p) {
    // The plaque fills the upper part only: below it the screen shows through.
    const float bottom = p.Y(0.62f);
    // Starts 0.2 of the shorter side above the picture, more than its corner radius of 0.16, so
    // the upper corners stay out of sight and the plaque seems to hang from the top edge.
    const Shape plaque = box(p.X(0.02f), -p.S(0.2f), p.X(0.98f), bottom, p.S(0.16f));
    p.c.shade(moved(plaque, 0, p.S(0.03f)), p.S(0.06f), 0.45f);
    body(p, plaque, kSlate, 0, bottom);
    // A thin line made as the difference of two inset copies, 0.04 and 0.05 in from the plaque's
    // edge.
    p.c.fill(without(grown(plaque, -p.S(0.04f)), grown(plaque, -p.S(0.05f))), kGold, 0.5f);
    // Turns a height of 0.31 of the picture into the coordinates of Q, which count in shorter
    // sides from the middle. At 100 by 200 that is 0.5 - 0.19 * 2 = 0.12, and Q puts it at row 62,
    // which is 0.31 * 200.
    const float cy = 0.5f + (0.31f - 0.5f) * p.h / p.s;
    speechBubble(p, 0.5f, cy, 0.5f);
    // The stars stand more than half a shorter side from the middle, so they are inside only on a
    // picture clearly wider than it is high.
    p.c.fill(star(p, 0.5f - 0.55f, cy + 0.02f, 0.08f), kGold, 0.9f);
    p.c.fill(star(p, 0.5f + 0.55f, cy + 0.02f, 0.08f), kGold, 0.9f);
}

void seal(Pad& p) {
    const Colour grey{128, 140, 156};
    const Shape bodyShape = box(p.X(0.18f), p.Y(0.5f), p.X(0.86f), p.Y(0.9f), p.S(0.2f));
    const Point head = p.P(0.4f, 0.42f);
    // Head and body are joined first, so that they share one border and one shade with no line at
    // the neck.
    const Shape whole = join(bodyShape, disc(head.x, head.y, p.S(0.24f)));
    p.c.shade(moved(whole, 0, p.S(0.02f)), p.S(0.05f), 0.35f);
    body(p, whole, grey, p.Y(0.2f), p.Y(0.9f));
    const Point e1 = p.P(0.33f, 0.38f), e2 = p.P(0.47f, 0.38f), nose = p.P(0.4f, 0.48f);
    p.c.fill(join(disc(e1.x, e1.y, p.S(0.03f)), disc(e2.x, e2.y, p.S(0.03f))), kNightDeep);
    p.c.fill(disc(nose.x, nose.y, p.S(0.035f)), kNightDeep);
    // One whisker to each side per pass. The offset counts double at the outer end, so the two on
    // a side spread apart.
    for (float dy : {-0.03f, 0.02f}) {
        p.c.fill(stroke(p.P(0.34f, 0.5f + dy), p.P(0.2f, 0.48f + 2 * dy), p.S(0.007f)), kNightDeep, 0.7f);
        p.c.fill(stroke(p.P(0.46f, 0.5f + dy), p.P(0.6f, 0.48f + 2 * dy), p.S(0.007f)), kNightDeep, 0.7f);
    }
    const Point drop = p.P(0.62f, 0.24f);
    p.c.fill(join(disc(drop.x, drop.y, p.S(0.035f)),
                  polygon({Point{drop.x - p.S(0.034f), drop.y - p.S(0.01f)}, Point{drop.x, drop.y - p.S(0.09f)},
                           Point{drop.x + p.S(0.034f), drop.y - p.S(0.01f)}})),
             Colour{150, 200, 240});
}

// The logo button stretches its logo sideways (about 1.8 times, 1.4 on the
// smallest frames): the mark is drawn in a square of the picture's height
// squeezed into its left part, the rest see-through, so that it looks
// square on the button and ends before the caption.
void facebookLogo(Pad& p) {
    const float side = p.h;
    // On a square picture of 60 pixels this is 0.6: the mark is 36 wide and 60 high, and the
    // button's stretch of 1.8 brings it to about 65, nearly square again. The cap at 1 keeps
    // narrow pictures from widening it.
    const float squeeze = std::min(1.0f, 0.6f * p.h / p.w);
    auto squeezed = [squeeze](Shape shape) {
        // Dividing x squeezes the shape but makes distances grow too fast sideways; the factor
        // brings them back to pixels, so that upright edges are still smoothed over one pixel. The
        // shape is captured by value because the returned function outlives this call.
        return Shape([shape, squeeze](float x, float y) { return shape(x / squeeze, y) * squeeze; });
    };
    auto at = [side](float fx, float fy) { return Point{fx * side, fy * side}; };
    const Colour blue{62, 92, 156};
    const Shape square = box(0.5f, 0.5f, side - 0.5f, side - 0.5f, 0.2f * side);
    p.c.fill(squeezed(square), darker(blue, 0.35f));
    p.c.fill(squeezed(grown(square, -std::max(1.0f, 0.025f * side))),
             vertical(lighter(blue, 0.12f), darker(blue, 0.06f), 0, p.h));
    const float line = 0.09f * side;
    const Point top = at(0.7f, 0.22f);
    // The upper half of a ring whose leftmost point is at 0.7 - 0.24 = 0.46 and 0.22 + 0.12 =
    // 0.34, exactly where the stem starts, so the curve runs on into it.
    const Shape hook = common(ring(top.x - 0.12f * side, top.y + 0.12f * side, 0.12f * side, 2 * line),
                              box(-1e6f, -1e6f, top.x, top.y + 0.12f * side));
    const Shape f = join(join(hook, stroke(at(0.46f, 0.34f), at(0.46f, 0.9f), line)),
                         stroke(at(0.32f, 0.5f), at(0.66f, 0.5f), 0.8f * line));
    // Clipped to the square, one pixel short of its foot, so that the end of the stem does not run
    // over the border.
    p.c.fill(squeezed(common(f, box(0, 0, side, side - 1))), Colour{255, 255, 255});
}

void arrowLeft(Pad& p) {
    const Shape arrow = grown(polygon({p.P(0.06f, 0.5f), p.P(0.55f, 0.2f), p.P(0.55f, 0.38f), p.P(0.92f, 0.38f),
                                       p.P(0.92f, 0.62f), p.P(0.55f, 0.62f), p.P(0.55f, 0.8f)}),
                               p.S(0.03f));
    icon(p, arrow, kGold);
}

void soundSwitch(Pad& p, bool on) {
    // Waves or a small cross, both to the right of the same speaker, so the speaker does not jump
    // when the switch changes.
    const Shape symbol = on ? join(speaker(p), waves(p))
                            : join(speaker(p), join(stroke(p.Q(0.58f, 0.4f), p.Q(0.78f, 0.6f), p.S(0.045f)),
                                                    stroke(p.Q(0.78f, 0.4f), p.Q(0.58f, 0.6f), p.S(0.045f))));
    symbolButton(p, symbol, on ? kCoral : kFog, kCream, 1);
}

void powerUp(Pad& p, const std::string& name) {
    const bool faded = has(name, "faded");
    // A name with neither of the two words gets the crossed-out rows.
    const Shape symbol = has(name, "copy-cat") ? catFace(p) : has(name, "double-down") ? chevrons(p) : removeTwo(p);
    symbolButton(p, symbol, faded ? kFog : kCoral, faded ? lighter(kFog, 0.4f) : kCream, faded ? 0.6f : 1);
    // Uses the same centre and radius as the disc in symbolButton, so that the gold lies on its
    // edge; change the two together.
    if (!faded) p.c.fill(ring(p.Q(0.5f, 0.5f).x, p.Q(0.5f, 0.5f).y - p.S(0.02f), p.S(0.44f), p.S(0.03f)), kGold);
}

void bundle(Pad& p, int bolts) {
    raised(p, kPaper, 0.14f);
    // More bolts are drawn smaller. Their centres stand 0.24 apart round the middle: 0.5 for one,
    // 0.38 and 0.62 for two, 0.26, 0.5 and 0.74 for three.
    const float size = bolts == 1 ? 0.6f : bolts == 2 ? 0.5f : 0.42f;
    for (int i = 0; i < bolts; ++i) {
        const float cx = 0.5f + (i - 0.5f * (bolts - 1)) * 0.24f;
        const Shape b = bolt(p, cx, 0.48f, size);
        p.c.shade(moved(b, 0, p.S(0.015f)), p.S(0.03f), 0.3f);
        p.c.fill(b, kGold);
        p.c.fill(without(b, grown(b, -p.S(0.012f))), darker(kGold, 0.35f));
    }
}

void spot(Pad& p) {
    const Point c = p.P(0.5f, 0.5f);
    // Eight stacked discs of 0.09: the centre lies under all of them and reaches about 53 percent,
    // the outer ring under one. This gives a soft glow without a gradient in alpha.
    for (int i = 1; i <= 8; ++i) p.c.fill(disc(c.x, c.y, 0.5f * p.s * i / 8.0f - 0.5f), kGold, 0.09f);
}

// The question counter lays its markers edge to edge across the whole
// frame: each disc keeps a margin inside its picture, so the last one is
// not cut at the frame's edge.
void questionCounterMark(Pad& p, const std::string& name) {
    // Built here because marker takes a pointer; both shapes live until the function returns.
    const Shape c = check(p), x = cross(p);
    const float radius = 0.44f * p.s;
    if (has(name, "current")) {
        marker(p, kGold, nullptr, radius);
        p.c.fill(ring(p.X(0.5f), p.Y(0.5f), p.S(0.22f), p.S(0.09f)), kCream);
    } else if (has(name, "right")) {
        marker(p, kMint, &c, radius);
    } else if (has(name, "wrong")) {
        marker(p, kRed, &x, radius);
    } else {
        const Point m = p.P(0.5f, 0.5f);
        p.c.fill(disc(m.x, m.y, radius), kFog, 0.55f);
        p.c.fill(disc(m.x, m.y, 0.2f * p.s), kCream, 0.5f);
    }
}

void answerMark(Pad& p, const std::string& name) {
    const bool inner = has(name, "inner");
    const Colour colour = has(name, "wrong") ? kRed : has(name, "right") ? kMint : kGold;
    const Point c = p.P(0.5f, 0.5f);
    // The outer picture is the disc with its ring, the inner one the symbol alone, so the two can
    // be laid over each other.
    if (!inner) {
        // Half a pixel less than the full radius, so that the smoothed edge is not cut flat at the
        // picture's sides.
        marker(p, colour, nullptr, 0.5f * p.s - 0.5f);
        p.c.fill(ring(c.x, c.y, 0.5f * p.s - p.S(0.1f), p.S(0.05f)), kCream, 0.8f);
        return;
    }
    if (has(name, "wrong")) {
        icon(p, cross(p), kCream);
    } else if (has(name, "right")) {
        icon(p, check(p), kCream);
    } else {
        icon(p, disc(c.x, c.y, p.S(0.2f)), kCream);
    }
}

// The matching wheel's panel fills the window's height; the wheel's two
// segments stand 13.4 degrees apart about a point 2.85 heights below the
// centre, about 0.55 to 0.78 heights apart, so the card keeps to 0.6 of
// the height across and is see-through beside it: the segment at rest on
// the left hardly covers the chosen player's card.
void wheelPanel(Pad& p) {
    const float margin = std::max(1.0f, std::round(p.S(0.06f)));
    // Taken from the height, not the width: a wider picture gets more empty space at the sides,
    // not a wider card.
    const float half = 0.3f * p.h;
    const Shape card = box(0.5f * p.w - half, 0.5f, 0.5f * p.w + half, p.h - margin, p.S(0.08f));
    p.c.shade(moved(card, 0, 0.45f * margin), margin, 0.4f);
    body(p, card, kSlate, 0, p.h, 0.92f);
}

void panelWithName(Pad& p, const std::string& name) {
    if (name == "searching-avatar-panel.png") return wheelPanel(p);
    if (name == "hs-button.png" || name == "ans-button.png") return raised(p, kCoral, 0.22f);
    if (name == "hs-button-pressed.png" || name == "ans-button-pressed.png") return raised(p, kCoral, 0.22f, true);
    if (name == "ans-panel.png" || name == "ps-powerup-bg.png")
        return raised(p, kSlate, 0.08f, false, 0.92f);
    if (name == "ps-notice.png" || name == "flipscore-ms-bg.png") return raised(p, kPaper, 0.14f);
    if (name == "input.png") {
        // A sunken field: no shade below, and a gradient that is darker at the top, the reverse of
        // `body`.
        const Shape field = box(0.5f, 0.5f, p.w - 0.5f, p.h - 0.5f, p.S(0.3f));
        p.c.fill(field, kSlateEdge);
        p.c.fill(grown(field, -edgeOf(p)), vertical(darker(kNightDeep, 0.2f), kNightDeep, 0, p.h));
        return;
    }
    if (name == "slider-bg.png") {
        // A corner radius of half the height makes the ends half circles.
        const Shape track = box(0.5f, 0.5f, p.w - 0.5f, p.h - 0.5f, 0.5f * p.h);
        p.c.fill(track, kSlateEdge);
        p.c.fill(grown(track, -edgeOf(p)), vertical(darker(kNightDeep, 0.3f), kSlate, 0, p.h));
        return;
    }
    if (name == "toggle-2-parts-bg.png") {
        const Shape track = box(0.5f, 0.5f, p.w - 0.5f, p.h - 0.5f, 0.5f * p.h);
        p.c.fill(track, kSlateEdge);
        p.c.fill(grown(track, -edgeOf(p)), vertical(kNightDeep, kSlate, 0, p.h));
        return;
    }
    if (startsWith(name, "toggle-selected")) {
        // The chosen part of a switch: the button pressed in, ringed in
        // gold. Flat and the same upside down: the three-way switch shows
        // it from a render texture as rendered, rows bottom first.
        const float inset = std::max(1.0f, p.S(0.06f));
        const Shape pill = box(inset, inset, p.w - inset, p.h - inset, 0.5f * p.h);
        p.c.fill(pill, kGold);
        return p.c.fill(grown(pill, -edgeOf(p)), darker(kCoral, 0.3f));
    }
    // The design for names without a rule anywhere in the chain: a new asset gets a visible slate
    // panel, not an empty picture.
    raised(p, kSlate, 0.1f);
}

void tvLogo(Pad& p) {
    p.c.fill(box(0.5f, 0.5f, p.w - 0.5f, p.h - 0.5f, p.S(0.06f)), vertical(Colour{44, 74, 107}, Colour{28, 51, 80}, 0, p.h));
    speechBubble(p, 0.5f, 0.46f, 0.62f);
}

}  // namespace

void PictureTheme::paint(Canvas& canvas, const std::string& name, const AssetShape& shape) {
    Pad p(canvas);
    // Returns with the buffer untouched; the picture is clear because the caller supplied zeroed
    // pixels.
    if (shape.clear) return;
    if (shape.isBand()) {
        // A pin: a metal rod cut to its rows, its ends square so that it
        // lines up with the cards it holds.
        fullBleed(p, Colour{120, 128, 142}, Colour{62, 68, 80});
        // The top is rounded down, the bottom up, and at least one row is kept. At a height of 50
        // a band of 45 to 55 gives rows 22 to 27. Whole numbers put the cuts between rows, so the
        // ends stay sharp.
        const int top = canvas.height() * shape.bandTop / 100;
        const int bottom = std::max(top + 1, (canvas.height() * shape.bandBottom + 99) / 100);
        canvas.cut(box(-1, -1, p.w + 1, static_cast<float>(top)));
        canvas.cut(box(-1, static_cast<float>(bottom), p.w + 1, p.h + 1));
        return;
    }
    // A frame shape goes before the name rules; the name then chooses just the rim's colour and,
    // for one picture, the drop shadow.
    if (shape.frame) return frame(p, shape, rimOf(name), name == "tv-border-shadow-black.png");
    // The longer prefix has to be tested first, or the next line would take these names.
    if (startsWith(name, "bg-common-black")) return background(p, Colour{22, 27, 38}, Colour{8, 10, 16});
    if (startsWith(name, "bg-common")) return background(p, kNight, kNightDeep);
    if (startsWith(name, "text-in-tv-bg")) return fullBleed(p, Colour{44, 74, 107}, Colour{28, 51, 80});
    if (name == "header-logo.png") return header(p);
    if (name == "tv-logo-2.png") return tvLogo(p);
    if (name == "zevolant-avatar.png") {
        fullBleed(p, lighter(kCoral, 0.1f), darker(kCoral, 0.1f));
        return face(p, Colour{250, 214, 160}, kNightDeep);
    }
    if (name == "awkward-seal.png") return seal(p);
    if (name == "fb-logo.png") return facebookLogo(p);
    if (name == "tutorial_arrow.png") return arrowLeft(p);
    if (name == "top-bg.png") {
        fullBleed(p, lighter(kSlate, 0.05f), darker(kSlate, 0.2f));
        return p.c.fill(box(0, p.h - std::max(1.0f, p.S(0.05f)), p.w, p.h), darker(kSlate, 0.5f));
    }
    if (name == "hourglass-bg-spot.png") return spot(p);
    if (startsWith(name, "table-scroll-view-item-")) {
        // Just the first character after the prefix counts. If the name ends there, indexing at
        // size() yields a null character and the plain row is drawn.
        const char last = name[std::string("table-scroll-view-item-").size()];
        // Light enough for the feed's tan links ("Dismiss", "Decline").
        const Colour row = lighter(kPaper, 0.6f);
        return listRow(p, last == '2' ? darker(row, 0.015f) : last == '3' ? mix(row, kGold, 0.05f) : row);
    }
    // Stands before the "flipscore" rule, which would otherwise paint this panel as a card half.
    if (startsWith(name, "flipscore-ms-bg")) return panelWithName(p, name);
    if (startsWith(name, "flipscore")) return flipCard(p, name);
    if (startsWith(name, "Hourglass-")) return hourglass(p, name);
    if (startsWith(name, "hs-menu-button")) return menuButton(p, has(name, "pressed"));
    if (startsWith(name, "hs-menu-icon-")) {
        const Shape symbol = has(name, "home")       ? house(p)
                             : has(name, "faq")      ? join(ring(p.Q(0.5f, 0.5f).x, p.Q(0.5f, 0.5f).y, p.S(0.38f), p.S(0.08f)),
                                                            questionMark(p, 0.5f, 0.5f, 0.95f))
                             : has(name, "settings") ? gear(p)
                             : has(name, "stats")    ? bars(p)
                                                     : bag(p);
        const bool inactive = has(name, "inactive");
        icon(p, symbol, inactive ? kFog : kCream, inactive ? 0.7f : 1);
        // Drawn over the bag in a second colour, so it has to follow the icon; the inactive
        // picture stays in one grey.
        if (has(name, "powerups") && !inactive) p.c.fill(bolt(p, 0.5f, 0.64f, 0.36f), kGold);
        return;
    }
    if (name == "hs-menu-powerup-notif.png" || name == "ps-powerup-badge.png") {
        const Point c = p.P(0.5f, 0.5f);
        // The cream disc is the larger one, so a rim of about a tenth of the side is left round
        // the red.
        p.c.fill(disc(c.x, c.y, 0.5f * p.s - 0.5f), kCream);
        return body(p, disc(c.x, c.y, 0.5f * p.s - p.S(0.1f)), kRed, 0, p.h);
    }
    // Eight boxes each start an eighth lower and reach past the foot, so their opacities add up
    // downwards: 6 percent in the top eighth, about 39 in the last.
    if (name == "hs-menu-shadow.png") {
        // A soft fade: what lies above the menu still shows through it.
        for (int i = 0; i < 8; ++i) p.c.fill(box(-1, p.Y(i / 8.0f), p.w + 1, p.h + 1), kNightDeep, 0.06f);
        return;
    }
    if (startsWith(name, "ans-left-") || startsWith(name, "ans-right-")) return answerMark(p, name);
    if (startsWith(name, "top-q-")) return questionCounterMark(p, name);
    if (name == "searching-window-stencil.png") return fullBleed(p, kCream, kCream);
    if (startsWith(name, "sound-")) return soundSwitch(p, name == "sound-on.png");
    // An exact name that the "powerup-" prefix below would also match, so it has to come first;
    // there it would get a symbol.
    if (name == "powerup-button.png") {
        const Point c = p.Q(0.5f, 0.5f);
        const Shape round = disc(c.x, c.y - p.S(0.02f), p.S(0.44f));
        p.c.shade(moved(round, 0, p.S(0.03f)), p.S(0.05f), 0.4f);
        body(p, round, kSlate, 0, p.h);
        return p.c.fill(ring(c.x, c.y - p.S(0.02f), p.S(0.44f), p.S(0.03f)), kGold);
    }
    if (startsWith(name, "powerup-")) return powerUp(p, name);
    // The two exact names come before the prefix, which gives three bolts to any other bundle.
    if (name == "ps-bundle-3.png") return bundle(p, 1);
    if (name == "ps-bundle-12.png") return bundle(p, 2);
    if (startsWith(name, "ps-bun")) return bundle(p, 3);
    // Asked for after the name rules, so a picture with a painter of its own ignores `round`; only
    // names that would end up as panels become discs.
    if (shape.round) {
        const Point c = p.P(0.5f, 0.5f);
        return body(p, disc(c.x, c.y, 0.5f * p.s - 0.5f), kSlate, 0, p.h);
    }
    panelWithName(p, name);
}

void PictureTheme::paintQuizPicture(Canvas& canvas, const std::string& name) {
    Pad p(canvas);
    // Separate bits choose each feature: bits 0 and 1 the sky, 4 and 5 the hills, those from 8 up
    // the sun, so pictures with the same sky can still differ.
    const uint32_t hash = hashOf(name);
    const Colour skies[] = {{120, 170, 220}, {236, 160, 110}, {150, 130, 200}, {110, 190, 190}};
    const Colour hills[] = {{80, 150, 90}, {170, 120, 70}, {90, 110, 160}, {70, 140, 130}};
    const Colour sky = skies[hash % 4];
    const Colour hill = hills[(hash >> 4) % 4];
    fullBleed(p, lighter(sky, 0.1f), lighter(sky, 0.5f));
    // The remainder 0 to 99 moves the sun between 0.25 and 0.745 of the width; 50 puts it in the
    // middle.
    const Point sun = p.P(0.25f + 0.5f * ((hash >> 8) % 100) / 100.0f, 0.3f);
    p.c.fill(disc(sun.x, sun.y, p.S(0.14f)), Colour{255, 236, 170});
    // The hills are discs centred below the picture, so just their tops show. At 360 by 240 this
    // one has its centre at row 324 and a radius of 216, so it rises to row 108; the next rises to
    // 120 and is painted over it as the nearer one.
    p.c.fill(disc(p.X(0.25f), p.Y(1.35f), p.S(0.9f)), lighter(hill, 0.15f));
    p.c.fill(disc(p.X(0.8f), p.Y(1.5f), p.S(1.0f)), hill);
}

}  // namespace assets
