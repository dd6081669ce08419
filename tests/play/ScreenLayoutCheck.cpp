/*
 * Turns one frame's list of draw commands into boxes, letters and scroll windows, then reports in
 * words where labels and pictures run out of, cover or crowd each other. A command's place in the
 * list serves as its depth: a higher index is drawn later and so lies on top. collect() must run
 * first, as it fills the drawn items, the texts, the pages and the two node indexes. weighCovers()
 * then marks covered letters and drops labels that are wholly hidden, and the four checks read
 * what is left. Helpers that look up commands go through commands_, which is set only while
 * check() runs.
 */
#include "ScreenLayoutCheck.h"

#include "engine/scene/Node.h"
#include "engine/text/FontFreeType.h"
#include "engine/textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace whole_game_test {
namespace {

using engine::DrawCommand;
using engine::Rect;
using engine::Vec2;

// Letters may touch an edge by rounding; pictures' soft edges too.
constexpr float kSlack = 1.0f;
// A line's band, in font sizes: from below the baseline up to the top of
// capitals.
constexpr float kBelowBaseline = 0.12f;
// With the offset above, a band reaches from 0.12 below the baseline to 0.72 above it: at font
// size 50, from 6 below to 36 above, 42 high.
constexpr float kBandHeight = 0.84f;
// A texel at least this opaque hides what lies under it.
constexpr int kOpaqueAlpha = 250;
// Air a caption of several lines keeps inside its button's body, in font
// sizes; less, and its letters seem to touch the edge.
constexpr float kCaptionAir = 0.2f;
// Letters of two lines of one label may share antialiased edges, no more.
constexpr float kLinesTouch = 0.5f;

// Written as a negated "greater than", so a NaN size counts as empty too.
bool empty(const Rect& r) { return !(r.size.width > 0 && r.size.height > 0); }

// Rects that merely touch have nothing in common: x 0..10 against x 10..20 gives x0 = x1 = 10, and
// the default Rect comes back, which callers test with empty() or by its size.
Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y0 = std::max(a.getMinY(), b.getMinY()), y1 = std::min(a.getMaxY(), b.getMaxY());
    if (x1 <= x0 || y1 <= y0) return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// The test for empty keeps two negative sides from multiplying into a positive area.
float area(const Rect& r) { return empty(r) ? 0 : r.size.width * r.size.height; }

// Slack is allowed on each side separately and its limit still passes: with a slack of 1, sticking
// out by 0.8 is inside, by 1.2 is not.
bool inside(const Rect& inner, const Rect& outer, float slack = kSlack) {
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMaxX() <= outer.getMaxX() + slack &&
           inner.getMinY() >= outer.getMinY() - slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

std::string describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << std::lround(r.getMinX()) << "," << std::lround(r.getMinY()) << " " << std::lround(r.size.width)
        << "x" << std::lround(r.size.height) << ")";
    return out.str();
}

// Text is not listed here because collect() handles it before asking. Stencil shapes, render
// texture drawing and fully clear colours leave nothing on the frame to see.
bool draws(const DrawCommand& c) {
    if (c.stencilOnly || c.renderTarget || c.color.a == 0) return false;
    return c.kind == DrawCommand::Kind::Quad || c.kind == DrawCommand::Kind::Rect ||
           c.kind == DrawCommand::Kind::Polygon;
}

// A polygon's extent comes from its vertices, not from its origin and size. The box is built in
// local space and transformed afterwards, so around a turned shape it can be larger than the shape
// itself.
Rect shapeBox(const DrawCommand& c) {
    if (c.kind == DrawCommand::Kind::Polygon && !c.vertices.empty()) {
        Rect box(c.vertices[0], engine::Size());
        for (const Vec2& v : c.vertices) box = box.unionWithRect(Rect(v, engine::Size()));
        return c.transform.apply(box);
    }
    return c.transform.apply(Rect(c.origin, c.size));
}

// The picture's file, or what kind of shape it is.
std::string pictureName(const DrawCommand& c) {
    if (c.kind == DrawCommand::Kind::Quad) {
        if (c.textureKey && !c.textureKey->empty()) {
            const std::string& key = *c.textureKey;
            // "ui/menu/back.png" is reported as "picture back.png"; a key with no slash is kept
            // whole.
            const size_t slash = key.find_last_of('/');
            return "picture " + (slash == std::string::npos ? key : key.substr(slash + 1));
        }
        return "picture (drawn at run time)";
    }
    return c.kind == DrawCommand::Kind::Rect ? "colour rectangle" : "shape";
}

std::string textName(const DrawCommand& c) {
    std::string text = c.text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    // 37 bytes and three dots make 40, so a shortened name is never longer than the longest one
    // left whole.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return "label \"" + text + "\"";
}

// The alpha of the texel under the design point, nullopt when the point is
// not on the quad.
std::optional<int> alphaAt(const DrawCommand& c, const Vec2& world) {
    // A quad without a texture gives the same answer as a point off the quad, so callers treat it
    // as covering nothing. The size test also guards the two divisions below.
    if (!c.texture || !(c.size.width > 0 && c.size.height > 0)) return std::nullopt;
    // Taking the point back into the quad's own space lets turned, scaled or moved quads be read
    // with plain fractions of width and height.
    const Vec2 p = c.transform.inverse().apply(world);
    double s = (p.x - c.origin.x) / c.size.width;
    double t = (p.y - c.origin.y) / c.size.height;
    // The far edges are left out, so two quads laid side by side do not both claim the edge they
    // share.
    if (s < 0 || s >= 1 || t < 0 || t >= 1) return std::nullopt;
    if (c.flippedX) s = 1 - s;
    if (c.flippedY) t = 1 - t;
    const Rect& r = c.textureRect;
    double x, y;
    // t grows upwards but texture rows grow downwards, hence 1 - t. With a textureRect at (10,20)
    // sized 40x30, s = 0.25 and t = 0.9 read the texel at x = 20, y = 23. In a rotated entry the
    // axes change places while the rect keeps its upright size, so the same point reads x = 10 +
    // 0.9 * 30 = 37, y = 20 + 0.25 * 40 = 30.
    if (!c.textureRotated) {
        x = r.origin.x + s * r.size.width;
        y = r.origin.y + (1 - t) * r.size.height;
    } else {
        x = r.origin.x + t * r.size.height;
        y = r.origin.y + s * r.size.width;
    }
    const engine::Texture2D& texture = *c.texture;
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    if (w <= 0 || h <= 0) return std::nullopt;
    // A flipped fraction can be exactly 1, which lands one texel past the edge; the clamp keeps
    // the index within the texture.
    const int tx = std::clamp(static_cast<int>(x), 0, w - 1);
    const int ty = std::clamp(static_cast<int>(y), 0, h - 1);
    const std::vector<unsigned char>& data = texture.getData();
    const size_t at = static_cast<size_t>(ty) * static_cast<size_t>(w) + static_cast<size_t>(tx);
    int alpha = 255;
    // Pixels beyond the end of the data count as clear, so they never hide anything. A format
    // without a case of its own keeps 255 and is taken as fully opaque.
    switch (texture.getPixelFormat()) {
    case engine::PixelFormat::RGBA8888: alpha = at * 4 + 3 < data.size() ? data[at * 4 + 3] : 0; break;
    case engine::PixelFormat::AI88: alpha = at * 2 + 1 < data.size() ? data[at * 2 + 1] : 0; break;
    case engine::PixelFormat::A8: alpha = at < data.size() ? data[at] : 0; break;
    case engine::PixelFormat::NONE: alpha = 0; break;
    default: break;
    }
    // The command's own opacity thins the texel, rounding down: 252 under a colour alpha of 252
    // gives 249, already below kOpaqueAlpha.
    return alpha * c.color.a / 255;
}

}  // namespace

// Each call starts afresh, since collect() clears what the last one gathered; only the glyph cache
// is carried over. Faults of single labels come first, then overlaps, pictures and captions, and
// an empty result means nothing was found. The command list stays the caller's, so the pointer to
// it is dropped before returning.
std::vector<std::string> ScreenLayoutCheck::check(const std::vector<DrawCommand>& commands) {
    commands_ = &commands;
    collect(commands);
    weighCovers();
    std::vector<std::string> faults;
    for (const Text& text : texts_) checkText(text, faults);
    checkOverlaps(faults);
    checkPictures(faults);
    checkCaptions(faults);
    commands_ = nullptr;
    return faults;
}

// The picture must hang directly on the holder, while the label may sit up to three levels below
// it: parent, grandparent or great-grandparent. The screen root never counts as a holder, or
// widgets hanging side by side on it would excuse each other.
bool ScreenLayoutCheck::ownPart(const engine::Node* picture, const engine::Node* label) const {
    const engine::Node* holder = picture ? picture->getParent() : nullptr;
    if (!holder || holder == screenRoot_) return false;
    const engine::Node* at = label ? label->getParent() : nullptr;
    for (int level = 0; level < 3 && at && at != screenRoot_; ++level, at = at->getParent())
        if (at == holder) return true;
    return false;
}

// The walk starts at the node itself, so a bar and whatever hangs below it at any depth count as
// the bar.
bool ScreenLayoutCheck::inBar(const engine::Node* node) const {
    for (const engine::Node* at = node; at; at = at->getParent())
        if (std::find(bars_.begin(), bars_.end(), at) != bars_.end()) return true;
    return false;
}

// Walks the commands once, keeping the open clips and the current scissor as it goes, so each item
// is cut by what was in force when it was drawn. Texts and drawn shapes are stored in command
// order, which later steps rely on.
void ScreenLayoutCheck::collect(const std::vector<DrawCommand>& commands) {
    drawn_.clear();
    texts_.clear();
    pages_.clear();
    byNode_.clear();
    bySubtree_.clear();
    // The region is one box around the stencil's shapes, so a clip of irregular outline is taken
    // as its bounding box. Until a shape arrives, `shaped` is false and the clip cuts nothing.
    struct Clip {
        bool inverted = false;
        bool shaped = false;
        Rect region;
    };
    std::vector<Clip> clips;
    std::optional<Rect> scissor;
    // The index of the scissor command doubles as the key of its page, so each command that turns
    // a scissor on begins a page of its own.
    long scissorAt = -1;
    // Takes boxes before clipping, since content has to be able to reach past the window for
    // pageGoesOnUnder() to notice. The first box replaces the default Rect instead of being joined
    // to it, which would pull the origin into the content.
    auto onPage = [&](const Rect& box) {
        if (scissorAt < 0) return;
        Page& page = pages_[scissorAt];
        page.content = page.drawn ? page.content.unionWithRect(box) : box;
        page.drawn = true;
    };
    for (size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        // Skipped ahead of the switch, so clips and scissors set inside a render texture do not
        // disturb those of the frame.
        if (c.renderTarget) continue;
        switch (c.kind) {
        case DrawCommand::Kind::ClipBegin: clips.push_back(Clip{c.inverted, false, Rect()}); continue;
        case DrawCommand::Kind::ClipEnd:
            if (!clips.empty()) clips.pop_back();
            continue;
        case DrawCommand::Kind::Scissor:
            // A new scissor replaces the one before it and is not cut by it; turning the scissor
            // off leaves no window at all.
            if (c.scissorEnabled) {
                scissor = Rect(c.origin, c.size);
                scissorAt = static_cast<long>(i);
                pages_[scissorAt].window = *scissor;
            } else {
                scissor.reset();
                scissorAt = -1;
            }
            continue;
        default: break;
        }
        // Stencil shapes widen the innermost open clip and are not themselves recorded as drawn.
        if (c.stencilOnly) {
            if (!clips.empty()) {
                Clip& clip = clips.back();
                const Rect box = shapeBox(c);
                clip.region = clip.shaped ? clip.region.unionWithRect(box) : box;
                clip.shaped = true;
            }
            continue;
        }
        // Starts practically unbounded and is narrowed by the scissor and each open clip. An
        // inverted clip hides its inside, and what is left cannot be told by one box, so it is
        // passed over.
        Rect visible(-1e7f, -1e7f, 2e7f, 2e7f);
        if (scissor) visible = intersection(visible, *scissor);
        for (const Clip& clip : clips)
            if (!clip.inverted && clip.shaped) visible = intersection(visible, clip.region);
        if (c.kind == DrawCommand::Kind::Text) {
            if (c.color.a == 0 || c.glyphs.empty() || !(c.fontSize > 0)) continue;
            Text text;
            text.command = i;
            text.name = textName(c);
            Rect drawnBox;
            // `visible` is not cut to the frame here, so letters beyond the frame's edge are kept
            // and checkText() can report them.
            text.letters = lettersOf(c, visible, drawnBox, text.lines);
            text.scissor = scissorAt;
            // drawnBox covers the glyphs before clipping, so a label scrolled wholly out of its
            // window still adds to the page's content although it is not kept as a text. Texts
            // that are kept have at least one letter, which checkText() needs when it takes the
            // first.
            if (!empty(drawnBox)) onPage(drawnBox);
            if (!text.letters.empty()) texts_.push_back(std::move(text));
            continue;
        }
        if (!draws(c)) continue;
        Drawn d;
        d.command = i;
        d.box = shapeBox(c);
        // Nothing outside the frame is seen.
        d.shows = intersection(visible, frame_);
        d.visible = intersection(d.box, d.shows);
        d.scissor = scissorAt;
        d.bar = inBar(c.node);
        onPage(d.box);
        // Must come before the push_back below: the current size is the index this entry is about
        // to get. Indexes are stored because pointers would not survive the vector's growth.
        byNode_[c.node].push_back(drawn_.size());
        for (const engine::Node* at = c.node; at; at = at->getParent()) bySubtree_[at].push_back(drawn_.size());
        drawn_.push_back(d);
    }
}

std::vector<ScreenLayoutCheck::Letter> ScreenLayoutCheck::lettersOf(const DrawCommand& c, const Rect& visible,
                                                                     Rect& drawnBox, std::vector<Rect>& bands) {
    std::vector<Letter> letters;
    const engine::AffineTransform& m = c.transform;
    // The root of the determinant is the mean scale and is not changed by turning: a = d = 2 with
    // b = c = 0 gives 2. A scale of zero has to leave here, as glyph sizes are divided by it
    // below.
    const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    if (!(scale > 0)) return letters;
    engine::FontFreeType* font = engine::FontFreeType::create(c.fontPath, c.fontSize);
    if (!font) return letters;
    // Glyphs are measured at the size they have on the frame, then divided by the scale to fit
    // local space. With font size 20 and scale 2, a glyph measured at 40 and 24 pixels wide is 12
    // wide locally, and the transform makes it 24 again.
    const float pixelSize = static_cast<float>(c.fontSize * scale);
    std::map<float, size_t> lines;
    for (const engine::TextGlyph& letter : c.glyphs) lines.emplace(-letter.pen.y, 0);
    size_t order = 0;
    for (auto& line : lines) line.second = order++;
    bool first = true;
    std::map<float, Rect> lineBands;
    for (const engine::TextGlyph& letter : c.glyphs) {
        const engine::GlyphCache::Glyph* glyph = glyphs_.glyph(font->getFontPath(), pixelSize, 0, letter.codePoint);
        // Glyphs with no pixels, such as spaces, have no box to check.
        if (!glyph || glyph->view.width == 0 || glyph->view.height == 0) continue;
        const Rect local(static_cast<float>(letter.pen.x + glyph->left / scale),
                         static_cast<float>(letter.pen.y + (glyph->top - glyph->view.height) / scale),
                         static_cast<float>(glyph->view.width / scale), static_cast<float>(glyph->view.height / scale));
        const Rect whole = m.apply(local);
        // Grown before the cut by `visible`, so the caller learns how far the text reaches even
        // where it does not show.
        drawnBox = first ? whole : drawnBox.unionWithRect(whole);
        first = false;
        const Rect shown = intersection(whole, visible);
        if (empty(shown)) continue;
        Letter seen;
        seen.box = shown;
        seen.line = lines[-letter.pen.y];
        seen.baseline = m.apply(Vec2(letter.pen.x, letter.pen.y)).y;
        seen.em = static_cast<float>(c.fontSize * std::sqrt(m.c * m.c + m.d * m.d));
        letters.push_back(seen);
        // Uses the glyph's width but a height taken from the font size, so accents and descenders
        // do not make neighbouring labels look as if they collide.
        const Rect band = intersection(
            m.apply(Rect(static_cast<float>(letter.pen.x + glyph->left / scale), letter.pen.y - kBelowBaseline * c.fontSize,
                         static_cast<float>(glyph->view.width / scale), kBandHeight * c.fontSize)),
            visible);
        if (empty(band)) continue;
        auto found = lineBands.find(letter.pen.y);
        if (found == lineBands.end())
            lineBands.emplace(letter.pen.y, band);
        else
            found->second = found->second.unionWithRect(band);
    }
    // This map is keyed by the pen height itself, so bands come lowest line first, the reverse of
    // Letter::line; the two must not be matched by index.
    for (const auto& line : lineBands) bands.push_back(line.second);
    return letters;
}

// Looks only at the side of the window the box is nearer to. With a window from y 100 to 900 and
// content from -300 to 900, a box in the lower half gives true as the page runs on below, while
// one in the upper half gives false. Without a scissor there is no page, and the answer is false.
bool ScreenLayoutCheck::pageGoesOnUnder(long scissor, const Rect& box) const {
    auto found = pages_.find(scissor);
    if (found == pages_.end()) return false;
    const Page& page = found->second;
    const float middle = page.window.getMidY();
    if (box.getMidY() < middle) return page.content.getMinY() < page.window.getMinY() - kSlack;
    return page.content.getMaxY() > page.window.getMaxY() + kSlack;
}

// Goes through the pictures in drawing order, so `by` names the earliest one that covers a sample,
// not the topmost. Polygons are passed over, and so are the item's own node and pictures that
// ownPart() accepts. Bars are left out where the page runs on under them.
ScreenLayoutCheck::Cover ScreenLayoutCheck::coverOf(size_t command, long scissor, const Rect& box, bool onlyBars,
                                                    const std::function<bool(const Vec2&)>& shows) const {
    const std::vector<DrawCommand>& commands = *commands_;
    const engine::Node* self = commands[command].node;
    Cover cover;
    bool seen[kSamples][kSamples] = {};
    const bool barsPass = pageGoesOnUnder(scissor, box);
    for (const Drawn& d : drawn_) {
        if (d.command <= command) continue;
        if (onlyBars && !d.bar) continue;
        if (d.bar && barsPass) continue;
        const DrawCommand& c = commands[d.command];
        if (c.kind != DrawCommand::Kind::Quad && c.kind != DrawCommand::Kind::Rect) continue;
        if (c.color.a < kOpaqueAlpha || c.node == self) continue;
        if (ownPart(c.node, self)) continue;
        const Rect over = intersection(box, d.visible);
        // Bars that overlap a picture by less than kSlack merely touch it.
        if (empty(over) || (onlyBars && (over.size.width < kSlack || over.size.height < kSlack))) continue;
        // A letter is sampled whole, to tell a covered one from a hidden one;
        // a picture where the bar meets it, however thin that strip.
        const Rect& grid = onlyBars ? over : box;
        for (int i = 0; i < kSamples; ++i)
            for (int j = 0; j < kSamples; ++j) {
                // For a letter each sample counts once however many pictures lie over it, so 25
                // means wholly covered, as hidden() expects. With bars the grid changes from one
                // bar picture to the next, so samples are counted anew and may pass 25;
                // checkPictures() asks only whether there are any.
                if (seen[i][j] && !onlyBars) continue;
                // Samples sit in the middle of their cells: across a width of 10 they fall at 1,
                // 3, 5, 7 and 9.
                const Vec2 p(grid.getMinX() + grid.size.width * (i + 0.5f) / kSamples,
                             grid.getMinY() + grid.size.height * (j + 0.5f) / kSamples);
                // `over` is already cut by the covering picture's own clips, so a part of it that
                // does not show covers nothing.
                if (!over.containsPoint(p) || (shows && !shows(p))) continue;
                const std::optional<int> alpha = c.kind == DrawCommand::Kind::Rect ? 255 : alphaAt(c, p);
                if (!alpha || *alpha < kOpaqueAlpha) continue;
                seen[i][j] = true;
                if (cover.samples++ == 0) cover.by = static_cast<long>(d.command);
            }
    }
    return cover;
}

// Needs two passes, because an overlay may be recognised by a label that comes after another one
// it covers just in part. The first pass measures each letter and collects the pictures that hide
// whole labels; the second applies them and keeps the labels with a letter still showing.
void ScreenLayoutCheck::weighCovers() {
    // A picture that hides whole labels is laid over the screen (a notice,
    // a dialog); what it covers is not seen, not covered.
    std::set<long> overlays;
    for (Text& text : texts_) {
        bool anyShown = false;
        for (Letter& letter : text.letters) {
            letter.cover = coverOf(text.command, text.scissor, letter.box, false, {});
            anyShown = anyShown || !letter.hidden();
        }
        if (!anyShown)
            for (const Letter& letter : text.letters) overlays.insert(letter.cover.by);
    }
    std::vector<Text> seen;
    for (Text& text : texts_) {
        bool anyShown = false;
        for (Letter& letter : text.letters) {
            // A letter touched by an overlay counts as wholly hidden: 10 samples out of 25 become
            // 25. Uncovered letters carry -1, which never gets into the set, since hidden letters
            // always name a real command.
            if (overlays.count(letter.cover.by)) letter.cover.samples = kSamples * kSamples;
            anyShown = anyShown || !letter.hidden();
        }
        if (anyShown) seen.push_back(std::move(text));
    }
    texts_ = std::move(seen);
}

// Begins at the parent, so what the label's own node draws is not taken for its panel. The box
// joins all the pieces that node draws, as a panel made of several quads needs. When null is
// returned, `box` is left as it was.
const engine::Node* ScreenLayoutCheck::ownPanel(const engine::Node* label, Rect& box) const {
    for (const engine::Node* at = label ? label->getParent() : nullptr; at; at = at->getParent()) {
        auto found = byNode_.find(at);
        if (found == byNode_.end()) continue;
        bool first = true;
        for (size_t index : found->second) {
            box = first ? drawn_[index].box : box.unionWithRect(drawn_[index].box);
            first = false;
        }
        return at;
    }
    return nullptr;
}

// Gives at most one fault of each sort for a label, so a long text does not repeat itself letter
// by letter.
void ScreenLayoutCheck::checkText(const Text& text, std::vector<std::string>& faults) const {
    const std::vector<DrawCommand>& commands = *commands_;
    const DrawCommand& c = commands[text.command];
    Rect all = text.letters.front().box;
    for (const Letter& letter : text.letters) all = all.unionWithRect(letter.box);

    if (!inside(all, frame_)) faults.push_back(text.name + " runs out of the frame: " + describe(all));

    Rect panelBox;
    if (const engine::Node* panel = ownPanel(c.node, panelBox)) {
        if (!inside(all, panelBox)) {
            const std::vector<size_t>& mine = byNode_.at(panel);
            faults.push_back(text.name + " runs out of its own " + pictureName(commands[drawn_[mine.front()].command]) +
                             ": " + describe(all) + " outside " + describe(panelBox));
        }
    }

    for (const Letter& letter : text.letters) {
        // A single covered sample out of 25 is enough to report the letter, and with one counted
        // `by` is a valid command index.
        if (letter.cover.samples == 0) continue;
        faults.push_back(text.name + " is covered by " + pictureName(commands[static_cast<size_t>(letter.cover.by)]) +
                         " at " + describe(letter.box));
        break;
    }

    // Lines of one label that run into each other.
    for (size_t i = 0; i < text.letters.size(); ++i)
        for (size_t j = i + 1; j < text.letters.size(); ++j) {
            const Letter& a = text.letters[i];
            const Letter& b = text.letters[j];
            // Letters of the same line may overlap freely, as kerning and slanted faces do; hidden
            // letters cannot be seen to collide.
            if (a.line == b.line || a.hidden() || b.hidden()) continue;
            const Rect both = intersection(a.box, b.box);
            if (both.size.width > kSlack && both.size.height > kSlack) {
                faults.push_back(text.name + " has lines that run into each other at " + describe(both));
                return;
            }
        }
}

// Compares line bands, not whole label boxes, so a label may sit beside the short line of another.
// An overlap must exceed kSlack both ways, and each pair of labels is reported once.
void ScreenLayoutCheck::checkOverlaps(std::vector<std::string>& faults) const {
    for (size_t i = 0; i < texts_.size(); ++i)
        for (size_t j = i + 1; j < texts_.size(); ++j) {
            bool reported = false;
            for (const Rect& a : texts_[i].lines) {
                for (const Rect& b : texts_[j].lines) {
                    const Rect both = intersection(a, b);
                    if (both.size.width > kSlack && both.size.height > kSlack) {
                        faults.push_back(texts_[i].name + " runs into " + texts_[j].name + " at " + describe(both));
                        reported = true;
                        break;
                    }
                }
                if (reported) break;
            }
        }
}

void ScreenLayoutCheck::checkPictures(std::vector<std::string>& faults) const {
    const std::vector<DrawCommand>& commands = *commands_;
    for (const Drawn& picture : drawn_) {
        const DrawCommand& c = commands[picture.command];
        // Bars are judged as covers, not as things covered, and pictures clipped away entirely
        // have nothing to report.
        if (c.kind != DrawCommand::Kind::Quad || empty(picture.visible) || picture.bar) continue;
        // The background lies under everything.
        if (inside(frame_, picture.box)) continue;

        // Under a bar, where the picture itself shows.
        const Cover barred = coverOf(picture.command, picture.scissor, picture.visible, true, [&c](const Vec2& p) {
            // Asks about the picture's own texel, so a bar lying over its clear margin or soft
            // edge does not count.
            const std::optional<int> alpha = alphaAt(c, p);
            return alpha && *alpha >= kOpaqueAlpha;
        });
        if (barred.samples > 0)
            faults.push_back(pictureName(c) + " is covered by " + pictureName(commands[static_cast<size_t>(barred.by)]) +
                             " at " + describe(picture.visible));

        // The frames that may hold it: a later picture of a sibling (a border
        // over it) or the picture of the nearest node above it that draws one.
        std::vector<const Drawn*> holders;
        for (const Drawn& other : drawn_) {
            const DrawCommand& o = commands[other.command];
            if (other.command <= picture.command || o.kind != DrawCommand::Kind::Quad) continue;
            if (o.node && c.node && o.node != c.node && o.node->getParent() == c.node->getParent())
                holders.push_back(&other);
        }
        // The climb ends at the first node that draws anything, even if it draws no picture and so
        // adds no holder.
        for (const engine::Node* at = c.node ? c.node->getParent() : nullptr; at; at = at->getParent()) {
            auto found = byNode_.find(at);
            if (found == byNode_.end()) continue;
            for (size_t index : found->second)
                if (commands[drawn_[index].command].kind == DrawCommand::Kind::Quad) holders.push_back(&drawn_[index]);
            break;
        }
        for (const Drawn* holder : holders) {
            // The shown part is what must lie in the holder, but sizes are compared by the
            // picture's full box, so clipping does not make a picture pass for a small one.
            const Rect& shown = picture.visible;
            // Held: its centre on the frame, most of it inside, the frame the larger.
            const Vec2 centre(shown.getMidX(), shown.getMidY());
            if (!holder->box.containsPoint(centre)) continue;
            // Markers of one size laid over each other hold nothing.
            if (area(holder->box) <= 1.05f * area(picture.box)) continue;
            if (area(intersection(shown, holder->box)) < 0.5f * area(shown)) continue;
            if (inside(shown, holder->box)) continue;
            // Example: a 100x100 frame at (0,0) and a 40x40 picture spanning x 70..110, y 30..70.
            // Its centre (90,50) is on the frame and three quarters of it lie inside, so it counts
            // as held, and the 10 beyond the edge are reported.
            faults.push_back(pictureName(c) + " stands out of " + pictureName(commands[holder->command]) + ": " +
                             describe(shown) + " outside " + describe(holder->box));
            break;
        }
    }
}

// Searches everything drawn in the holder's subtree, nested children included. The smallest
// candidate wins, so a 200x60 button is chosen over the 600x400 panel behind it; of equal ones the
// first drawn stays. The pointer leads into drawn_ and holds until the next collect().
const ScreenLayoutCheck::Drawn* ScreenLayoutCheck::buttonUnder(const engine::Node* holder, size_t before,
                                                                const Vec2& centre) const {
    auto found = bySubtree_.find(holder);
    if (found == bySubtree_.end()) return nullptr;
    const Drawn* best = nullptr;
    for (size_t index : found->second) {
        const Drawn& d = drawn_[index];
        const DrawCommand& c = (*commands_)[d.command];
        if (d.command > before || c.kind != DrawCommand::Kind::Quad || d.bar) continue;
        // The background is under everything, no one's button.
        if (inside(frame_, d.box)) continue;
        const std::optional<int> alpha = alphaAt(c, centre);
        if (!alpha || *alpha < kOpaqueAlpha) continue;
        if (!best || area(d.box) < area(best->box)) best = &d;
    }
    return best;
}

// Gathers texts into captions, sorts their letters into lines, finds the button beneath, then
// checks the lines against each other and the letters against the button's edge. Captions of one
// line, or with no button found, are left alone.
void ScreenLayoutCheck::checkCaptions(std::vector<std::string>& faults) const {
    const std::vector<DrawCommand>& commands = *commands_;
    // A label is the largest subtree around a text that draws nothing but
    // text (a rich label's words); its holder, the node above it.
    struct Caption {
        const engine::Node* holder = nullptr;
        std::vector<const Text*> texts;
    };
    std::map<const engine::Node*, Caption> captions;
    // The map is sorted by address, which can differ between runs; this list keeps the captions in
    // drawing order, and the faults with them.
    std::vector<const engine::Node*> order;
    for (const Text& text : texts_) {
        const engine::Node* label = commands[text.command].node;
        if (!label) continue;
        const engine::Node* holder = label->getParent();
        // Climbs while the node above draws nothing but text anywhere below it. For a word inside
        // a rich label on a button, `label` ends as the rich label and `holder` as the button, so
        // the words meet under one key.
        while (holder && holder != screenRoot_ && !bySubtree_.count(holder)) {
            label = holder;
            holder = holder->getParent();
        }
        if (!holder || holder == screenRoot_) continue;
        Caption& caption = captions[label];
        if (caption.texts.empty()) order.push_back(label);
        caption.holder = holder;
        caption.texts.push_back(&text);
    }
    for (const engine::Node* label : order) {
        const Caption& caption = captions[label];
        std::vector<const Letter*> letters;
        std::string words;
        for (const Text* text : caption.texts) {
            std::string shown = commands[text->command].text;
            std::replace(shown.begin(), shown.end(), '\n', ' ');
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
            words += (words.empty() ? "" : " ") + shown;
            for (const Letter& letter : text->letters)
                if (!letter.hidden()) letters.push_back(&letter);
        }
        // Two lines need two letters, and the code below takes the first one without asking.
        if (letters.size() < 2) continue;
        // Lines by their baselines: one line's letters share one.
        std::sort(letters.begin(), letters.end(),
                  [](const Letter* a, const Letter* b) { return a->baseline > b->baseline; });
        std::map<const Letter*, size_t> lineOf;
        size_t lines = 0;
        float lineBaseline = letters.front()->baseline;
        for (const Letter* letter : letters) {
            // Letters come top line first, and each is compared with the baseline that began its
            // line. At an em of 40 the limit is 12, so baselines 200, 200 and 150 make two lines.
            // `lines` is the last line's index, so zero means a single line.
            if (std::fabs(letter->baseline - lineBaseline) > 0.3f * letter->em) {
                ++lines;
                lineBaseline = letter->baseline;
            }
            lineOf[letter] = lines;
        }
        if (lines == 0) continue;

        Rect all = letters.front()->box;
        for (const Letter* letter : letters) all = all.unionWithRect(letter->box);
        // Texts are gathered in command order, so this is the caption's earliest; the button has
        // to be drawn before it.
        const size_t first = caption.texts.front()->command;
        const Drawn* button = buttonUnder(caption.holder, first, Vec2(all.getMidX(), all.getMidY()));
        if (!button) continue;
        const std::string name = "label \"" + (words.size() > 40 ? words.substr(0, 37) + "..." : words) + "\"";

        // Each line's letters together, from the lowest descender to the
        // highest ascender; one text's own lines are looked at with the text.
        if (caption.texts.size() > 1) {
            std::vector<Rect> extents(lines + 1);
            std::vector<bool> begun(lines + 1, false);
            for (const Letter* letter : letters) {
                const size_t line = lineOf[letter];
                extents[line] = begun[line] ? extents[line].unionWithRect(letter->box) : letter->box;
                begun[line] = true;
            }
            // Lines run from top to bottom, so comparing each with the next is enough to find
            // neighbours that meet.
            for (size_t line = 0; line + 1 < extents.size(); ++line) {
                const Rect both = intersection(extents[line], extents[line + 1]);
                if (both.size.width > kLinesTouch && both.size.height > kLinesTouch) {
                    faults.push_back(name + " has lines that run into each other at " + describe(both));
                    break;
                }
            }
        }

        // Around each letter, the air it keeps must still be on the body,
        // which may be drawn in pieces (a nine-slice's nine quads).
        const DrawCommand& picture = commands[button->command];
        // Pieces belong to the node that drew the chosen picture and come before the caption, so
        // other pictures in the holder do not stand in for the body.
        std::vector<const DrawCommand*> pieces;
        for (size_t index : bySubtree_.at(caption.holder)) {
            const DrawCommand& c = commands[drawn_[index].command];
            if (drawn_[index].command <= first && c.kind == DrawCommand::Kind::Quad && c.node == picture.node)
                pieces.push_back(&c);
        }
        const auto bodyAlpha = [&](const Vec2& p) {
            // The first piece that contains the point decides, even if it is clear there; a point
            // on no piece gives nullopt and counts as off the body.
            for (const DrawCommand* piece : pieces)
                if (const std::optional<int> alpha = alphaAt(*piece, p)) return alpha;
            return std::optional<int>();
        };
        for (const Letter* letter : letters) {
            const float air = kCaptionAir * letter->em;
            const Rect& b = letter->box;
            // Nine points: the corners and edge middles of the letter's box widened by the air,
            // and its centre. At an em of 40 the air is 8, so a letter from x 100 to 120 is tested
            // at 92, 110 and 128.
            const float xs[] = {b.getMinX() - air, b.getMidX(), b.getMaxX() + air};
            const float ys[] = {b.getMinY() - air, b.getMidY(), b.getMaxY() + air};
            bool onBody = true;
            for (float x : xs)
                for (float y : ys) {
                    const Vec2 p(x, y);
                    // Points that clips or the frame keep from showing are skipped, since the body
                    // cannot be seen there either way.
                    if (!button->shows.containsPoint(p)) continue;
                    const std::optional<int> alpha = bodyAlpha(p);
                    onBody = onBody && alpha && *alpha >= kOpaqueAlpha;
                }
            if (onBody) continue;
            faults.push_back(name + " comes closer to the edge of its own " + pictureName(picture) + " than " +
                             std::to_string(std::lround(air)) + " at " + describe(b) + ", the button " +
                             describe(button->box));
            break;
        }
    }
}

}  // namespace whole_game_test
