/*
 * Splits a tagged string into runs and feeds them to a child rich text, one bitmap-font element
 * per run. setString rebuilds the runs from scratch, and setFontName goes through it because an
 * element gets its font when created. The box is remembered undivided, so each new scale is
 * applied to the original size and not to an earlier result.
 */
#include "ui/text/LabelWithTags.h"

#include "ui/text/RichElementTextBMFont.h"
#include "ui/text/RichText.h"

#include "engine/base/Create.h"
#include "engine/text/Label.h"

#include <new>

namespace zv {

namespace {
const std::string kOpen = "<em>";
const std::string kClose = "</em>";
}  // namespace

LabelWithTags* LabelWithTags::create() {
    auto* label = new (std::nothrow) LabelWithTags();
    return engine::finishCreate(label, label && label->init());
}

bool LabelWithTags::init() {
    if (!Node::init()) return false;
    richText = RichText::create();
    if (!richText) return false;
    addChild(richText);
    return true;
}

void LabelWithTags::setFontName(const std::string& normal, const std::string& emphasis) {
    normalFont = normal;
    emphasisFont = emphasis;
    setString(text);
}

void LabelWithTags::addRun(int tag, const std::string& run, const std::string& font) {
    RichElement* element = RichElementTextBMFont::create(tag, engine::Color3B::white(), 255, run, font);
    richText->pushBackElement(element);
    ownElements.emplace_back(element);
}

void LabelWithTags::setString(const std::string& value) {
    text = value;
    // ownElements still holds a reference to each element here, so the pointers stay valid until
    // the clear.
    for (auto it = ownElements.rbegin(); it != ownElements.rend(); ++it) richText->removeElement(it->get());
    ownElements.clear();
    int tag = 0;
    size_t p = 0;
    size_t open = text.find(kOpen, p);
    size_t close = text.find(kClose, p);
    // With the runs a, emphasised b and c, open is 1 and close 6: a gets tag 0, b tag 1, p moves
    // to 11 and c follows with tag 2. Text that starts with emphasis gets an empty normal run
    // first, which keeps the tags even and odd.
    while (open != std::string::npos && close != std::string::npos && open < close) {
        addRun(tag, text.substr(p, open - p), normalFont);
        addRun(tag + 1, text.substr(open + kOpen.size(), close - open - kOpen.size()), emphasisFont);
        tag += 2;
        p = close + kClose.size();
        open = text.find(kOpen, p);
        close = text.find(kClose, p);
    }
    // Empty text still gets one empty element.
    if (p < text.size() || text.empty()) addRun(tag, text.substr(p), normalFont);
}

void LabelWithTags::setSize(const engine::Size& size) {
    box = size;
    hasBox = true;
    richText->ignoreContentAdaptWithSize(false);
    const float scale = getScale();
    // A box 200 wide at scale 2 gives the rich text 100. Scale 0 cannot divide, so the size goes
    // in unchanged.
    richText->setContentSize(scale != 0 ? engine::Size(size.width / scale, size.height / scale) : size);
}

void LabelWithTags::setScale(float scale) {
    Node::setScale(scale);
    if (hasBox && scale != 0) richText->setContentSize(engine::Size(box.width / scale, box.height / scale));
}

void LabelWithTags::setHorizontalAlignment(engine::TextHAlignment alignment) {
    richText->setHorizontalAlignment(alignment);
}

void LabelWithTags::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    richText->setOpacity(opacity);
}

float LabelWithTags::getLineHeight() const {
    engine::Label* label = engine::Label::createWithBMFont(normalFont, "A", engine::TextHAlignment::LEFT, 0);
    return label ? label->getContentSize().height : 0;
}

}  // namespace zv
