#pragma once

#include "engine/scene/Node.h"
#include "engine/base/Ref.h"
#include "engine/text/TextAlignment.h"

#include <string>
#include <vector>

namespace engine {
class Label;
}  // namespace engine

namespace zv {

class LinesWrapVariant;

// The game's text widget for questions, answers, notices and messages: a
// short text with the mark-up "<em>", "</em>" and "<br>" and a few HTML
// entities, drawn as one engine label per word in lines whose lengths are
// as even as possible. The content size is the box; its width is the
// wrapping width. The lines are centred vertically on the node's origin.
// The font variants supply the fonts. Main thread only.
class LabelRichBase : public engine::Node {
public:
    // Above this many candidate breakings the search stops forking, so a
    // long text in a narrow box cannot stall the frame.
    static constexpr size_t kMaxWrapCandidates = 1024;

    // The width of the text in one line at scale 1 with this label's fonts.
    virtual float getStringWidth(const std::string& text) = 0;
    // A new label showing the text in the normal font, or in the emphasis font.
    virtual engine::Label* createLabelRenderer(const std::string& text) = 0;
    virtual engine::Label* createLabelItalicRenderer(const std::string& text) = 0;
    // The node's own opacity and every word's; no rebuild.
    void setOpacity(uint8_t opacity) override;
    bool init() override;

    // Keeps the text as given and rebuilds the lines from it.
    void setString(const std::string& text);
    // The text exactly as last given; every redraw rebuilds from it.
    const std::string& getString() const { return givenText; }
    // Rebuilds from the text as given.
    void redraw();
    // The box; takes effect at the next rebuild.
    void setSize(const engine::Size& size);
    // Redraws when the value changes.
    void setHorizontalAlignment(engine::TextHAlignment alignment);
    engine::TextHAlignment getHorizontalAlignment() const { return alignment; }
    void setLineHeight(float height);
    // The height of a capital letter in the normal font.
    void initLineHeightFromFont();
    float getLineHeight() const { return lineHeight; }
    // A uniform scale of the letters; a pair different from (1, 1) wins over it.
    void setLettersScale(float scale);
    void setLettersScale(float x, float y);
    float getLettersScale() const { return lettersScale; }
    float getLettersScaleX() const;
    float getLettersScaleY() const;
    bool isLettersScaleXYUsed() const;
    // Drops the words and children; the texts stay.
    void clear();

    // The width of the whole text in one line.
    float getLettersLength() const;
    float getLettersHeight();
    // The longest line and the number of lines the breaking gives now.
    float getLargestStringWidth();
    int getLinesCount();

    // The words as cut from the text, their styles (1 normal, 2 emphasis)
    // and the labels made for them, in text order.
    const std::vector<std::string>& getElements() const { return elements; }
    const std::vector<int>& getStyles() const { return styles; }
    const std::vector<engine::Label*>& getRenderers() const { return renderers; }

    // The entity replacement and the cutting into words, on their own.
    static void processSpecialChars(std::string& text);
    static void separateToElements(std::vector<std::string>& elements, std::vector<int>& styles,
                                   const std::string& text);
    // One code per element: 1 a word of its own, 2 joined to the next, 3
    // joined to the one before.
    static void calcJoinInfo(const std::vector<std::string>& elements, std::vector<int>& codes);

protected:
    LabelRichBase() = default;
    ~LabelRichBase() override;

private:
    struct Unit {
        engine::RefPtr<engine::Node> node;
        // The element it begins with.
        std::string firstElement;
    };

    void createElementsRenderers();
    void fixEndSpace1();
    void fixEndSpace2();
    LinesWrapVariant calculateLines() const;
    void fillLinesWrapVariant(std::vector<LinesWrapVariant*>& candidates, LinesWrapVariant* candidate, size_t lines,
                              size_t start, float target) const;
    void drawLines(const LinesWrapVariant& candidate);
    void scaleRenderer(engine::Node* renderer) const;

    std::string workingText;
    std::string givenText;
    engine::TextHAlignment alignment = engine::TextHAlignment::CENTER;
    float lineHeight = 0;
    float lettersScale = 1;
    float lettersScaleX = 1;
    float lettersScaleY = 1;
    std::vector<std::string> elements;
    std::vector<int> styles;
    std::vector<Unit> units;
    std::vector<engine::Label*> renderers;
    std::vector<engine::Label*> fixedEndSpaces;
};

}  // namespace zv
