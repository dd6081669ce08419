/*
 * Turns a list of rich elements into labels, sprites and nodes placed in one container. Changes to
 * the list, the opacity or the size mode set layoutDirty, and formatText then rebuilds everything:
 * it measures the total width, fills lines with renderers while leftSpace counts down the room in
 * the current one, and lets formatRenderers position them and empty lines again. In wrapping mode
 * runs are cut by the share of characters that fits, without measuring single glyphs. totalWidth
 * must be set before the first addNewLine, since the width of a line derives from it.
 */
#include "ui/text/RichText.h"

#include "ui/text/RichElementCustomNode.h"
#include "ui/text/RichElementImage.h"
#include "ui/text/RichElementText.h"
#include "ui/text/RichElementTextBMFont.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace zv {

namespace {
// Rounding of summed advances must not push a run that fits into the next line.
constexpr float kFitTolerance = 0.001f;

// Works on code points, so a cut never splits a multi-byte UTF-8 sequence; the default count runs
// to the end of the text.
std::string characters(const std::u32string& text, size_t from, size_t count = std::u32string::npos) {
    return engine::Utf8::encode(text.substr(from, count));
}

// How many of `count` characters fit into `space` when all of them take
// `width`; a share that rounding leaves a hair short still counts whole.
size_t proportionalCut(size_t count, float space, float width) {
    // An empty run has no width to divide by, and leftSpace can be slightly negative after a run
    // accepted within kFitTolerance.
    if (width <= 0 || space <= 0) return 0;
    // Ten characters 200 wide with 90 free give 10 * 90 / 200 = 4.5, so 4. Three characters 100
    // wide with 66.6666 free give 1.999998, which the small addend lifts to 2.
    const double k = std::floor(static_cast<double>(count) * space / width + 1e-4);
    return k <= 0 ? 0 : std::min(count, static_cast<size_t>(k));
}
}  // namespace

RichText* RichText::create() {
    auto* text = new (std::nothrow) RichText();
    return engine::finishCreate(text, text && text->init());
}

void RichText::initRenderer() {
    // container is null until this has run, so setAnchorPoint and getVirtualRendererSize test it;
    // formatText needs this to have run.
    container = engine::Node::create();
    container->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addProtectedChild(container, 0, -1);
}

std::string RichText::getDescription() const { return "RichText"; }

void RichText::markLayoutDirty() {
    // formatText looks at layoutDirty alone; markRenderersDirty tells the base Widget, whose
    // adaptRenderers is overridden here to call formatText.
    layoutDirty = true;
    markRenderersDirty();
}

void RichText::insertElement(RichElement* element, int index) {
    if (!element || index < 0 || static_cast<size_t>(index) > elements.size()) {
        engine::log("RichText: element %s at %d of %zu not inserted", element ? "given" : "missing", index,
                    elements.size());
        return;
    }
    elements.insert(elements.begin() + index, engine::RefPtr<RichElement>(element));
    markLayoutDirty();
}

void RichText::pushBackElement(RichElement* element) {
    if (!element) {
        engine::log("RichText: a missing element not appended");
        return;
    }
    elements.emplace_back(element);
    markLayoutDirty();
}

void RichText::removeElement(int index) {
    if (index < 0 || static_cast<size_t>(index) >= elements.size()) {
        engine::log("RichText: no element %d of %zu to remove", index, elements.size());
        return;
    }
    elements.erase(elements.begin() + index);
    markLayoutDirty();
}

void RichText::removeElement(RichElement* element) {
    // Removes the first match only, should the element be listed twice; the layout is marked even
    // when nothing was found.
    auto it = std::find_if(elements.begin(), elements.end(),
                           [element](const engine::RefPtr<RichElement>& e) { return e.get() == element; });
    if (it != elements.end()) elements.erase(it);
    markLayoutDirty();
}

void RichText::setOpacity(uint8_t opacity) {
    Widget::setOpacity(opacity);
    markLayoutDirty();
}

void RichText::setAnchorPoint(const engine::Vec2& anchor) {
    Widget::setAnchorPoint(anchor);
    if (container) container->setAnchorPoint(anchor);
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    if (ignore == isIgnoreContentAdaptWithSize()) return;
    // Marked before the base call, so that a layout run from inside it would not return early on a
    // clean flag.
    markLayoutDirty();
    Widget::ignoreContentAdaptWithSize(ignore);
}

engine::Size RichText::getVirtualRendererSize() const {
    // The size of the last layout; a pending change is not laid out here.
    return container ? container->getContentSize() : engine::Size();
}

void RichText::adaptRenderers() { formatText(); }

engine::Node* RichText::makeTextLabel(const std::string& text, const std::string& fontName, float fontSize) const {
    if (engine::FileUtils::getInstance()->isFileExist(fontName))
        return engine::Label::createWithTTF(text, fontName, fontSize);
    return engine::Label::createWithSystemFont(text, fontName, fontSize);
}

engine::Node* RichText::makeBMFontLabel(const std::string& text, const std::string& fontFile) {
    engine::Label* label = engine::Label::createWithBMFont(fontFile, text, engine::TextHAlignment::LEFT, 0);
    if (!label) engine::log("RichText: bitmap font %s cannot be had; its run is left out", fontFile.c_str());
    return label;
}

engine::Node* RichText::makeRenderer(const RichElement& element) const {
    // The tag decides the cast, so it must match the element's real class. Text and pictures get a
    // new renderer on each call, while a custom element hands over the node it holds.
    switch (element.getType()) {
        case RichElement::Type::TEXT: {
            const auto& text = static_cast<const RichElementText&>(element);
            return makeTextLabel(text.getText(), text.getFontName(), text.getFontSize());
        }
        case RichElement::Type::TEXT_BMFONT: {
            const auto& text = static_cast<const RichElementTextBMFont&>(element);
            return makeBMFontLabel(text.getText(), text.getFontFile());
        }
        case RichElement::Type::IMAGE:
            return engine::Sprite::create(static_cast<const RichElementImage&>(element).getFilePath());
        case RichElement::Type::CUSTOM:
            return static_cast<const RichElementCustomNode&>(element).getNode();
    }
    return nullptr;
}

void RichText::formatText() {
    if (!layoutDirty) return;
    // Without clean-up: a custom node keeps its listeners and actions.
    container->removeAllChildrenWithCleanup(false);
    lines.clear();
    totalWidth = calcContentWidth();
    addNewLine();
    if (isIgnoreContentAdaptWithSize()) {
        for (const auto& element : elements) {
            engine::Node* renderer = makeRenderer(*element);
            if (renderer) append(renderer, element->getColor(), getOpacity());
        }
    } else {
        for (const auto& element : elements) {
            switch (element->getType()) {
                case RichElement::Type::TEXT: {
                    const auto& text = static_cast<const RichElementText&>(*element);
                    // In this mode a text run takes its element's own opacity, while the
                    // bitmap-font run below takes the widget's.
                    handleTextRenderer(text.getText(), text.getFontName(), text.getFontSize(), text.getColor(),
                                       text.getOpacity());
                    break;
                }
                case RichElement::Type::TEXT_BMFONT: {
                    const auto& text = static_cast<const RichElementTextBMFont&>(*element);
                    handleTextBMFontRenderer(text.getText(), text.getFontFile(), text.getColor(), getOpacity());
                    break;
                }
                case RichElement::Type::IMAGE:
                case RichElement::Type::CUSTOM:
                    // Pictures and custom nodes keep their own colour and opacity here, because
                    // handleCustomRenderer does not go through append.
                    if (engine::Node* renderer = makeRenderer(*element)) handleCustomRenderer(renderer);
                    break;
            }
        }
    }
    formatRenderers();
    layoutDirty = false;
}

void RichText::append(engine::Node* renderer, const engine::Color3B& color, uint8_t opacity) {
    renderer->setColor(color);
    renderer->setOpacity(opacity);
    lines.back().emplace_back(renderer);
}

// A run that does not fit leaves as many characters as the free space holds
// in proportion, and goes on in a new line; a fresh line always takes at
// least one character, so every run ends.
void RichText::handleTextRenderer(const std::string& text, const std::string& fontName, float fontSize,
                                  const engine::Color3B& color, uint8_t opacity) {
    std::u32string rest = engine::Utf8::decode(text);
    for (;;) {
        engine::Node* label = makeTextLabel(characters(rest, 0), fontName, fontSize);
        if (!label) return;
        // The cut needs the room there was before this run, the fit test what is left after it.
        const float before = leftSpace;
        const float width = label->getContentSize().width;
        leftSpace -= width;
        const size_t c = rest.size();
        // For a run of 10 characters, 200 wide, with 90 free, k is 4: four characters stay here
        // and the loop measures the other six again on a new line.
        size_t k = proportionalCut(c, before, width);
        if (k == 0 && lines.back().empty()) k = 1;
        // The second test takes a last character that is wider than a whole line, and an empty
        // run, where c is 0.
        if (leftSpace >= -kFitTolerance || k >= c) {
            append(label, color, opacity);
            return;
        }
        if (k > 0) append(makeTextLabel(characters(rest, 0, k), fontName, fontSize), color, opacity);
        addNewLine();
        // k can be 0 here, when the line already holds something and has no room; the run then
        // moves on whole.
        rest.erase(0, k);
    }
}

// As a text run, with the cut moved on to the next blank: the word that
// overflows stays whole and the next line starts with the blank after it.
void RichText::handleTextBMFontRenderer(const std::string& text, const std::string& fontFile,
                                        const engine::Color3B& color, uint8_t opacity) {
    std::u32string rest = engine::Utf8::decode(text);
    for (;;) {
        engine::Node* label = makeBMFontLabel(characters(rest, 0), fontFile);
        if (!label) return;
        const float before = leftSpace;
        const float width = label->getContentSize().width;
        leftSpace -= width;
        const size_t c = rest.size();
        size_t k = proportionalCut(c, before, width);
        if (k == 0 && lines.back().empty()) k = 1;
        size_t cut = k;
        // In "hello world foo" with k = 7 the next blank is at 11, so "hello world" stays and "
        // foo" goes on. With no blank from k on, the cut stays at k, even inside a word.
        const size_t blank = rest.find(U' ', k);
        if (blank != std::u32string::npos) cut = blank;
        // Happens when nothing more fits behind earlier renderers and the rest begins with a
        // blank: that blank ends this line instead of leading the next.
        if (cut == 0 && c > 0 && rest[0] == U' ') cut = 1;
        if (leftSpace >= -kFitTolerance || cut >= c) {
            append(label, color, opacity);
            return;
        }
        if (cut > 0) append(makeBMFontLabel(characters(rest, 0, cut), fontFile), color, opacity);
        addNewLine();
        rest.erase(0, cut);
    }
}

void RichText::handleCustomRenderer(engine::Node* renderer) {
    const float width = renderer->getContentSize().width;
    leftSpace -= width;
    if (leftSpace < 0) {
        addNewLine();
        lines.back().emplace_back(renderer);
        // addNewLine has reset leftSpace, so the width is taken off again for the new line.
        leftSpace -= width;
    } else {
        lines.back().emplace_back(renderer);
    }
}

float RichText::calcContentWidth() const {
    float width = 0;
    for (const auto& element : elements) {
        // Each element is built in full and uncut just to be measured; one without a renderer
        // counts as 0.
        const engine::RefPtr<engine::Node> renderer(makeRenderer(*element));
        if (renderer) width += renderer->getContentSize().width;
    }
    return width;
}

// The elements' total width in equal shares over the fewest lines of the
// wrapping width; no wrapping width, or nothing to wrap, is one line.
float RichText::lineWidth() const {
    const float wrap = getCustomSize().width;
    if (wrap <= 0) return std::numeric_limits<float>::max();
    if (totalWidth <= 0) return wrap;
    // A total of 1000 with a wrap of 300 needs ceil(3.33) = 4 lines, each 250 wide.
    return totalWidth / std::ceil(totalWidth / wrap);
}

void RichText::addNewLine() {
    leftSpace = lineWidth();
    lines.emplace_back();
}

void RichText::formatRenderers() {
    if (isIgnoreContentAdaptWithSize()) {
        float x = 0;
        float height = 0;
        for (const Line& line : lines) {
            for (const auto& renderer : line) {
                renderer->setAnchorPoint(engine::Vec2(0, 0));
                renderer->setPosition(engine::Vec2(x, 0));
                container->addChild(renderer.get(), 1);
                x += renderer->getContentSize().width;
                height = std::max(height, renderer->getContentSize().height);
            }
        }
        container->setContentSize(engine::Size(x, height));
    } else {
        const engine::Size box = getCustomSize();
        const bool centred = horizontalAlignment == engine::TextHAlignment::CENTER;
        std::vector<float> heights;
        std::vector<float> widths;
        float totalHeight = 0;
        for (const Line& line : lines) {
            float height = 0;
            float width = 0;
            for (const auto& renderer : line) {
                height = std::max(height, renderer->getContentSize().height);
                width += renderer->getContentSize().width;
            }
            heights.push_back(height);
            widths.push_back(width);
            totalHeight += height;
        }
        // CENTER also centres the block in height: two lines of 30 in a box of 100 start from 60 +
        // 20 = 80 and, with no extra spacing, stand at 50 and 20. Otherwise the first line hangs
        // from the top, at 70.
        float y = centred ? totalHeight + (box.height - totalHeight) * 0.5f : box.height;
        for (size_t i = 0; i < lines.size(); ++i) {
            // y becomes the bottom edge of line i, as renderers are anchored at their lower left;
            // verticalSpace comes off ahead of every line, the first included.
            y -= heights[i] + verticalSpace;
            float x = centred ? (box.width - widths[i]) * 0.5f : 0;
            for (const auto& renderer : lines[i]) {
                renderer->setAnchorPoint(engine::Vec2(0, 0));
                renderer->setPosition(engine::Vec2(x, y));
                container->addChild(renderer.get(), 1);
                x += renderer->getContentSize().width;
            }
        }
        container->setContentSize(box);
    }
    lines.clear();
    // The qualified call goes straight to Node, past any override of setContentSize in Widget.
    engine::Node::setContentSize(isIgnoreContentAdaptWithSize() ? container->getContentSize() : getCustomSize());
    container->setPosition(engine::Vec2(getContentSize().width / 2, getContentSize().height / 2));
}

}  // namespace zv
