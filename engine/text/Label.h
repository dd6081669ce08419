#pragma once

#include "engine/base/Color4B.h"
#include "engine/text/LabelEffect.h"
#include "engine/scene/Node.h"
#include "engine/text/TTFConfig.h"
#include "engine/text/TextAlignment.h"

#include <string>
#include <vector>

namespace engine {

class BMFontConfiguration;
class FontFreeType;
class Sprite;

// A text in a TrueType font, the system font (the engine's default font) or
// a bitmap font (AngelCode text .fnt).
//
// Metrics: TrueType glyphs are measured unhinted at the requested size; the
// line height is the font's ascender - descender + line gap (a bitmap font's
// "lineHeight"), unless set. Every change lays the text out at once, so the
// content size is current right after it:
//   - width: the dimensions' width when set, else the widest line;
//   - height: the dimensions' height when set (not with RESIZE_HEIGHT), else
//     the number of lines times the line height plus the line spacing
//     between lines; a text of blanks is one line high, an empty text 0;
//   - an outline widens an axis that the dimensions leave free by twice its
//     size.
// Lines break at '\n' and, when wrapping is on (the default) and there is a
// wrapping width (the dimensions' width, else the maximum line width), at
// blanks before a word that would pass it; a word wider than the whole width
// is cut between characters. Lines are aligned across the content width and
// the block of lines up and down its height.
//
// Overflow (with dimensions): NONE lays out as it comes; CLAMP hides the
// lines that pass the bottom of the box (and, without wrapping, the letters
// that pass its right side); SHRINK makes the font smaller, in proportion,
// until the text fits in the box with no word cut; RESIZE_HEIGHT keeps the
// width and makes the height that of the lines.
//
// Letters: getLetter(i) takes i as the index of a character in the text
// (code points, counting blanks and line breaks, as getStringLength does).
// Blanks, line breaks, characters on no line and characters the font has no
// picture for give null. Asking for a letter turns the label into one
// sprite per character (protected children, following the label's colour
// and opacity); the label then draws through them. Any later change of the
// text or its layout makes fresh letters.
//
// Effects are kept in the order they were first enabled (getEffects());
// enabling one again changes its values and keeps its place.
//
// A missing TrueType font falls back to the engine's default font with a
// log line. The anchor is (0.5, 0.5); colour and opacity cascade.
class Label : public Node {
public:
    enum class Overflow { NONE, CLAMP, SHRINK, RESIZE_HEIGHT };
    enum class LabelType { TTF, BMFONT, STRING_TEXTURE };

    static constexpr float kDefaultSystemFontSize = 12;

    // An empty label in the system font.
    ENGINE_CREATE_FUNC(Label)
    // The font name is kept (getSystemFontName); the glyphs are the engine's default font's.
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    // Null when the font file cannot be had or read.
    static Label* createWithBMFont(const std::string& bmfontFilePath, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2());

    bool init() override;

    // --- fonts ------------------------------------------------------------
    // False only when no font can be had at all. A positive outline size in
    // the configuration enables the outline; the styles it names are enabled.
    virtual bool setTTFConfig(const TTFConfig& ttfConfig);
    const TTFConfig& getTTFConfig() const { return ttfConfig_; }
    // A font size of 0 or less is the font's own. False with a log line when
    // the file cannot be had; the label is then unchanged.
    virtual bool setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset = Vec2(),
                                   float fontSize = 0);
    const std::string& getBMFontFilePath() const { return bmFontPath_; }
    void setBMFontSize(float fontSize);
    float getBMFontSize() const;
    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return systemFontName_; }
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return systemFontSize_; }
    LabelType getLabelType() const { return type_; }
    // The font file the glyphs come from (a TrueType file or the .fnt).
    std::string getFontFilePath() const;
    // The size the glyphs are drawn at, after any shrinking.
    float getRenderingFontSize() const;

    // --- text -------------------------------------------------------------
    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Characters (code points) of the text.
    int getStringLength() const { return static_cast<int>(utf32_.size()); }
    // Lines laid out; 0 for an empty text.
    int getStringNumLines() const { return static_cast<int>(lines_.size()); }
    // The laid-out lines, as drawn.
    std::vector<std::string> getLines() const;

    // --- colour and effects -----------------------------------------------
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // A size of 0 or less takes the configuration's outline size; without
    // one the call is ignored with a log line. TrueType and system fonts only.
    void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    void enableShadow(const Color4B& shadowColor = Color4B(0, 0, 0, 255), const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void enableGlow(const Color4B& glowColor);
    void enableItalics();
    void enableBold();
    void enableUnderline();
    void enableStrikethrough();
    // Every effect.
    void disableEffect();
    void disableEffect(LabelEffect effect);
    bool isEffectEnabled(LabelEffect effect) const;
    // The enabled effects in the order they were first enabled.
    const std::vector<LabelEffect>& getEffects() const { return effects_; }
    int getOutlineSize() const { return isEffectEnabled(LabelEffect::OUTLINE) ? outlineSize_ : 0; }
    const Color4B& getOutlineColor() const { return outlineColor_; }
    bool isShadowEnabled() const { return isEffectEnabled(LabelEffect::SHADOW); }
    const Color4B& getShadowColor() const { return shadowColor_; }
    const Size& getShadowOffset() const { return shadowOffset_; }
    int getShadowBlurRadius() const { return shadowBlurRadius_; }
    const Color4B& getGlowColor() const { return glowColor_; }

    // --- layout -----------------------------------------------------------
    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment);
    void setVerticalAlignment(TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextHAlignment getTextAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // 0 on an axis leaves it to the text.
    void setDimensions(float width, float height);
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }
    const Size& getDimensions() const { return dimensions_; }
    float getWidth() const { return dimensions_.width; }
    float getHeight() const { return dimensions_.height; }
    // The wrapping width when the dimensions set none.
    void setMaxLineWidth(float maxLineWidth);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void enableWrap(bool enable);
    bool isWrapEnabled() const { return wrapEnabled_; }
    // Wrap between any two characters instead of at blanks.
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    bool isLineBreakWithoutSpace() const { return breakWithoutSpace_; }
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return overflow_; }

    // 0 or less goes back to the font's line height.
    void setLineHeight(float height);
    // The line height in use, before any shrinking.
    float getLineHeight() const;
    // Extra distance between two lines.
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return lineSpacing_; }
    // Extra distance between two neighbouring characters on a line.
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return additionalKerning_; }

    // --- letters ----------------------------------------------------------
    // See the class comment; null for an index out of range.
    virtual Sprite* getLetter(int letterIndex);

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    Label() = default;
    ~Label() override;

    // Lays the text out again and updates the content size.
    void updateContent();

private:
    struct Letter {
        int line = -1;
        Vec2 pen;  // on the baseline, in the node's space
        float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
        bool drawable = false;
        bool visible = true;
    };
    struct LineBox {
        size_t begin = 0;
        size_t end = 0;
        float width = 0;
        bool visible = true;
    };
    struct Metrics {
        std::vector<float> advances;
        std::vector<float> kernings;
        float ascender = 0;
        float lineHeight = 0;  // the font's, at the scale
    };

    bool useTrueTypeFont(const std::string& fontPath, float fontSize);
    void setFont(FontFreeType* font);
    void setBMConfig(BMFontConfiguration* config);
    // The scale of the glyphs against the font as loaded, before shrinking.
    float baseScale() const;
    Metrics measure(float scale) const;
    void glyphBox(char32_t c, float scale, Letter& letter) const;
    float outlinePadding() const;
    void addEffect(LabelEffect effect);
    void removeLetterSprites();
    void makeLetterSprites();
    // A bitmap font's letters: one quad of its page each.
    void drawBitmapLetters(Renderer* renderer, const AffineTransform& transform, const Color4B& color);

    LabelType type_ = LabelType::STRING_TEXTURE;
    TTFConfig ttfConfig_;
    std::string bmFontPath_;
    float bmFontSize_ = 0;
    Vec2 bmImageOffset_;
    std::string systemFontName_;
    float systemFontSize_ = kDefaultSystemFontSize;
    FontFreeType* font_ = nullptr;            // retained
    BMFontConfiguration* bmConfig_ = nullptr;  // retained

    std::string text_;
    std::u32string utf32_;
    Color4B textColor_;

    std::vector<LabelEffect> effects_;
    Color4B outlineColor_ = Color4B(0, 0, 0, 255);
    int outlineSize_ = 0;
    Color4B shadowColor_ = Color4B(0, 0, 0, 255);
    Size shadowOffset_ = Size(2, -2);
    int shadowBlurRadius_ = 0;
    Color4B glowColor_;

    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Size dimensions_;
    float maxLineWidth_ = 0;
    bool wrapEnabled_ = true;
    bool breakWithoutSpace_ = false;
    Overflow overflow_ = Overflow::NONE;
    float customLineHeight_ = 0;
    float lineSpacing_ = 0;
    float additionalKerning_ = 0;

    float shrinkScale_ = 1;
    std::vector<LineBox> lines_;
    std::vector<Letter> letters_;
    std::vector<Sprite*> letterSprites_;  // per character, null where none; children
    bool lettersMade_ = false;
};

}  // namespace engine
