#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/text/TextAlignment.h"

#include <string>
#include <vector>

namespace zv {

class RichElement;
class RichText;

// A text whose words between "<em>" and "</em>" are drawn in an emphasis
// bitmap font, as rich-text elements: normal runs get even tags (0, 2, ...)
// and emphasised runs odd ones. A tag without its partner is shown as text.
// Main thread only.
class LabelWithTags : public engine::Node {
public:
    static LabelWithTags* create();
    bool init() override;

    void setFontName(const std::string& normal, const std::string& emphasis);
    // Replaces this label's elements in the rich text; elements others put
    // there stay.
    void setString(const std::string& text);
    const std::string& getString() const { return text; }
    // The box: the rich text wraps in it, undone by the label's scale.
    void setSize(const engine::Size& size);
    using engine::Node::setScale;
    // The box last given to setSize is divided by the new scale, so the
    // letters grow and the box on screen stays; without a box only the
    // node's scale changes.
    void setScale(float scale) override;
    void setHorizontalAlignment(engine::TextHAlignment alignment);
    void setOpacity(uint8_t opacity) override;
    // The height of "A" in the normal font; 0 when it cannot be had.
    float getLineHeight() const;

    RichText* getRichText() const { return richText; }
    int getElementCount() const { return static_cast<int>(ownElements.size()); }

protected:
    LabelWithTags() = default;

private:
    void addRun(int tag, const std::string& run, const std::string& font);

    RichText* richText = nullptr;
    std::string normalFont;
    std::string emphasisFont;
    std::string text;
    std::vector<engine::RefPtr<RichElement>> ownElements;
    engine::Size box;
    bool hasBox = false;
};

}  // namespace zv
