#pragma once

#include "engine/base/Rect.h"
#include "engine/renderer/DrawCommand.h"
#include "engine/renderer/GlyphCache.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
}

namespace whole_game_test {

// Reads one recorded frame the way a player looks at it:
// - every letter drawn lies inside the frame and inside what its own panel
//   or button draws (the nearest node above the label that draws);
// - no later opaque picture is drawn over a letter (opaque by the alpha of
//   the picture as loaded), but for its own widget's parts; a picture that
//   hides whole labels lies over the screen (a notice, a dialog), and what
//   it covers is not seen and not looked at;
// - no two labels' lines run into each other (their bands from below the
//   baseline to the top of capitals), nor do the lines of one label;
// - a caption of several lines on a button (a label whose nearest holder
//   that draws has a picture under it, opaque at its middle; the words of
//   a rich label, drawn apart, make one label) keeps its lines apart, each
//   from its lowest descender to its highest ascender, and air between its
//   letters and the edge of the button's body (where the picture stops
//   being opaque);
// - the frame's bars (header and footer) cover no picture of the screen,
//   except where a scrolling page goes on under them;
// - a picture held by a frame (a larger picture drawn over it by a
//   sibling, or the picture of the node that holds it) does not stand out
//   of it.
// Letters and pictures that clips or scissors hide are not looked at; nor
// is anything drawn into render textures (their sprites are).
class ScreenLayoutCheck {
public:
    // `frame`: the visible area in design points; `screenRoot`: the node
    // every screen's widgets hang on; `bars`: the nodes whose pictures stand
    // over every screen.
    ScreenLayoutCheck(const engine::Rect& frame, const engine::Node* screenRoot, std::vector<const engine::Node*> bars)
        : frame_(frame), screenRoot_(screenRoot), bars_(std::move(bars)) {}

    // One line per fault, naming the label or picture and what it meets.
    std::vector<std::string> check(const std::vector<engine::DrawCommand>& commands);

private:
    static constexpr int kSamples = 5;  // sample points across a letter, each way

    // A picture, rectangle or shape drawn to the frame.
    struct Drawn {
        size_t command = 0;
        engine::Rect box;      // around the shape, in design points
        engine::Rect visible;  // the part clips and scissors let show
        engine::Rect shows;    // where clips, scissors and the frame let anything show
        long scissor = -1;     // the command that set the scissor it lies in, -1: none
        bool bar = false;
    };
    // What later opaque pictures put over an area: how many of its sample
    // points, and the first command that does.
    struct Cover {
        int samples = 0;
        long by = -1;
    };
    struct Letter {
        engine::Rect box;  // in design points, cut to what clips let show
        size_t line = 0;
        float baseline = 0;  // the line's baseline across the frame
        float em = 0;        // the font's size, in design points
        Cover cover;
        bool hidden() const { return cover.samples == kSamples * kSamples; }
    };
    struct Text {
        size_t command = 0;
        std::string name;
        std::vector<Letter> letters;
        // Each line's band: its letters across, from below the baseline to
        // the top of capitals; lines of two labels must not share one.
        std::vector<engine::Rect> lines;
        long scissor = -1;
    };
    // A scroll view's window and what its page draws, shown or not.
    struct Page {
        engine::Rect window;
        engine::Rect content;
        bool drawn = false;
    };

    void collect(const std::vector<engine::DrawCommand>& commands);
    std::vector<Letter> lettersOf(const engine::DrawCommand& command, const engine::Rect& visible,
                                  engine::Rect& drawnBox, std::vector<engine::Rect>& lines);
    // Covers every letter; drops the labels wholly under an overlay.
    void weighCovers();
    // Sample points of `box` (those `shows` lets through) that later opaque
    // pictures drawn over; `onlyBars`: pictures of the bars only.
    Cover coverOf(size_t command, long scissor, const engine::Rect& box, bool onlyBars,
                  const std::function<bool(const engine::Vec2&)>& shows) const;
    // A bar over a page that goes on under it there hides nothing.
    bool pageGoesOnUnder(long scissor, const engine::Rect& box) const;
    void checkText(const Text& text, std::vector<std::string>& faults) const;
    void checkOverlaps(std::vector<std::string>& faults) const;
    void checkPictures(std::vector<std::string>& faults) const;
    // The captions of several lines on their buttons.
    void checkCaptions(std::vector<std::string>& faults) const;
    // The picture under a caption's letters: of the holder's drawing before
    // `before`, the smallest opaque under `centre`; null when none.
    const Drawn* buttonUnder(const engine::Node* holder, size_t before, const engine::Vec2& centre) const;
    // The nearest node above the label that draws, and the box around what it draws.
    const engine::Node* ownPanel(const engine::Node* label, engine::Rect& box) const;
    bool inBar(const engine::Node* node) const;
    // A picture of the label's own widget (a split-flap's flap over the digit
    // it turns): its holder is one of the label's nearest holders.
    bool ownPart(const engine::Node* picture, const engine::Node* label) const;

    engine::Rect frame_;
    const engine::Node* screenRoot_ = nullptr;
    std::vector<const engine::Node*> bars_;
    engine::GlyphCache glyphs_;
    std::vector<Drawn> drawn_;
    std::vector<Text> texts_;
    std::map<long, Page> pages_;
    // Each node's entries in drawn_.
    std::map<const engine::Node*, std::vector<size_t>> byNode_;
    // The entries in drawn_ of each node's subtree, itself included.
    std::map<const engine::Node*, std::vector<size_t>> bySubtree_;
    const std::vector<engine::DrawCommand>* commands_ = nullptr;
};

}  // namespace whole_game_test
