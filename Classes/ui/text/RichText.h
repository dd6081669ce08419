#pragma once

#include "ui/text/RichElement.h"

#include "engine/base/Ref.h"
#include "engine/text/TextAlignment.h"
#include "engine/ui/Widget.h"

#include <string>
#include <vector>

namespace zv {

// Text runs, bitmap-font runs, pictures and nodes laid out in lines. The
// layout is rebuilt before the widget is next drawn after a change of the
// elements, the opacity or the size setting. While the widget adapts to its
// content everything stands in one line; otherwise its custom size is the
// box and its width the width to wrap in: the total width of the elements
// is spread over the fewest lines that hold it, in equal shares. Runs that
// overflow are cut (bitmap-font runs at the next blank) and go on in the
// next line. Lines are left-aligned or centred (any other alignment lays
// out as left). Main thread only.
class RichText : public engine::ui::Widget {
public:
    static RichText* create();

    void insertElement(RichElement* element, int index);
    void pushBackElement(RichElement* element);
    void removeElement(int index);
    void removeElement(RichElement* element);
    // Both take effect at the next layout.
    void setVerticalSpace(float space) { verticalSpace = space; }
    void setHorizontalAlignment(engine::TextHAlignment alignment) { horizontalAlignment = alignment; }

    void setOpacity(uint8_t opacity) override;
    void setAnchorPoint(const engine::Vec2& anchor) override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    engine::Size getVirtualRendererSize() const override;
    std::string getDescription() const override;
    // Rebuilds the layout when it is out of date.
    void formatText();

    size_t getElementCount() const { return elements.size(); }
    RichElement* getElement(size_t index) const { return elements.at(index).get(); }
    // Holds the placed renderers.
    engine::Node* getContainer() const { return container; }
    bool isLayoutDirty() const { return layoutDirty; }

protected:
    RichText() = default;

    void initRenderer() override;
    void adaptRenderers() override;

private:
    using Line = std::vector<engine::RefPtr<engine::Node>>;

    void markLayoutDirty();
    engine::Node* makeRenderer(const RichElement& element) const;
    engine::Node* makeTextLabel(const std::string& text, const std::string& fontName, float fontSize) const;
    static engine::Node* makeBMFontLabel(const std::string& text, const std::string& fontFile);
    void handleTextRenderer(const std::string& text, const std::string& fontName, float fontSize,
                            const engine::Color3B& color, uint8_t opacity);
    void handleTextBMFontRenderer(const std::string& text, const std::string& fontFile,
                                  const engine::Color3B& color, uint8_t opacity);
    void handleCustomRenderer(engine::Node* renderer);
    void append(engine::Node* renderer, const engine::Color3B& color, uint8_t opacity);
    float calcContentWidth() const;
    float lineWidth() const;
    void addNewLine();
    void formatRenderers();

    bool layoutDirty = true;
    std::vector<engine::RefPtr<RichElement>> elements;
    std::vector<Line> lines;
    float leftSpace = 0;
    float verticalSpace = 0;
    float totalWidth = 0;  // of the elements, measured once per layout
    engine::Node* container = nullptr;
    engine::TextHAlignment horizontalAlignment = engine::TextHAlignment::LEFT;
};

}  // namespace zv
