/*
 * Lays out a text in a TrueType or bitmap font and draws it, either as a whole or as one sprite
 * per character. Setters that affect the layout store their value and call updateContent, which
 * measures the characters, breaks lines, places each letter's pen and sets the content size. draw
 * then only reads lines_ and letters_. The first getLetter call splits the label into sprites,
 * after which draw emits nothing until the next updateContent drops them. utf32_, letters_ and,
 * once made, letterSprites_ share one index per code point, so they must change together.
 */
#include "engine/text/Label.h"

#include "engine/text/BMFontConfiguration.h"
#include "engine/renderer/DrawCommand.h"
#include "engine/text/FontCache.h"
#include "engine/text/FontFreeType.h"
#include "engine/text/LabelLetter.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/text/TextLayout.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "engine/base/Utf8.h"

#include <algorithm>

namespace engine {
namespace {

// Sizes that reach a box within this still fit it.
constexpr float kFitTolerance = 1e-3f;
// Steps of the search for the largest shrinking scale that fits.
constexpr int kShrinkSteps = 24;

// Multiplies two channels with 255 as one: 200 and 128 give 25600 / 255 = 100. The product is
// computed as int, so it cannot overflow a byte.
uint8_t tint(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }

}  // namespace

Label::~Label() {
    // Setting null releases the reference the label holds on each font object.
    setFont(nullptr);
    setBMConfig(nullptr);
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    type_ = LabelType::STRING_TEXTURE;
    // Starts with the default font at the preset size, so a label has a usable font before a
    // factory picks another one.
    if (!useTrueTypeFont(FontFreeType::kDefaultFontPath, systemFontSize_)) return false;
    updateContent();
    return true;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new (std::nothrow) Label();
    bool ok = label && label->init();
    if (ok) {
        // The name is only stored; the glyphs come from the default font file whatever the name
        // is. Fields are written directly rather than through the setters, so the text is laid out
        // once at the end and not after each value.
        label->systemFontName_ = font;
        if (fontSize > 0) label->systemFontSize_ = fontSize;
        ok = label->useTrueTypeFont(FontFreeType::kDefaultFontPath, label->systemFontSize_);
        label->dimensions_ = dimensions;
        label->hAlignment_ = hAlignment;
        label->vAlignment_ = vAlignment;
        label->text_ = text;
        label->utf32_ = Utf8::decode(text);
        label->updateContent();
    }
    return finishCreate(label, ok);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new (std::nothrow) Label();
    bool ok = label && label->init();
    if (ok) {
        label->dimensions_ = dimensions;
        label->hAlignment_ = hAlignment;
        label->vAlignment_ = vAlignment;
        label->text_ = text;
        label->utf32_ = Utf8::decode(text);
        // Goes last because setTTFConfig ends in updateContent, which needs the text, box and
        // alignment in place.
        ok = label->setTTFConfig(TTFConfig(fontFilePath, fontSize));
    }
    return finishCreate(label, ok);
}

Label* Label::createWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth) {
    auto* label = new (std::nothrow) Label();
    bool ok = label && label->init();
    if (ok) {
        label->hAlignment_ = hAlignment;
        // A negative width becomes 0, which means no limit.
        label->maxLineWidth_ = static_cast<float>(std::max(0, maxLineWidth));
        label->text_ = text;
        label->utf32_ = Utf8::decode(text);
        ok = label->setTTFConfig(ttfConfig);
    }
    return finishCreate(label, ok);
}

Label* Label::createWithBMFont(const std::string& bmfontFilePath, const std::string& text,
                               TextHAlignment hAlignment, int maxLineWidth, const Vec2& imageOffset) {
    auto* label = new (std::nothrow) Label();
    bool ok = label && label->init();
    if (ok) {
        label->hAlignment_ = hAlignment;
        label->maxLineWidth_ = static_cast<float>(std::max(0, maxLineWidth));
        label->text_ = text;
        label->utf32_ = Utf8::decode(text);
        // Size 0 keeps the bitmap font at the size named in its own file.
        ok = label->setBMFontFilePath(bmfontFilePath, imageOffset, 0);
    }
    return finishCreate(label, ok);
}

// --- fonts -------------------------------------------------------------------

void Label::setFont(FontFreeType* font) {
    // The early return and the retain before the release keep a font alive whose only reference is
    // the one given up here.
    if (font == font_) return;
    if (font) font->retain();
    if (font_) font_->release();
    font_ = font;
}

void Label::setBMConfig(BMFontConfiguration* config) {
    if (config == bmConfig_) return;
    if (config) config->retain();
    if (bmConfig_) bmConfig_->release();
    bmConfig_ = config;
}

bool Label::useTrueTypeFont(const std::string& fontPath, float fontSize) {
    // The cache falls back to the default font, with a log line, for a
    // file it cannot find or read.
    FontFreeType* font = FontCache::getInstance()->getFont(fontPath, fontSize);
    // The label's current font stays in place on failure, since setFont has not run yet.
    if (!font) {
        log("Label: no font for %s at size %g", fontPath.c_str(), static_cast<double>(fontSize));
        return false;
    }
    setFont(font);
    return true;
}

bool Label::setTTFConfig(const TTFConfig& ttfConfig) {
    // The font is fetched before any other field changes, so a failed call leaves the label as it
    // was.
    if (!useTrueTypeFont(ttfConfig.fontFilePath, ttfConfig.fontSize)) return false;
    ttfConfig_ = ttfConfig;
    type_ = LabelType::TTF;
    setBMConfig(nullptr);
    bmFontPath_.clear();
    // The config only switches effects on: a flag that is false, or an outline size of 0, leaves
    // an effect enabled earlier as it is. type_ is already TTF here, so the outline counts in the
    // padding when updateContent runs.
    if (ttfConfig.outlineSize > 0) {
        outlineSize_ = ttfConfig.outlineSize;
        addEffect(LabelEffect::OUTLINE);
    }
    if (ttfConfig.italics) addEffect(LabelEffect::ITALICS);
    if (ttfConfig.bold) addEffect(LabelEffect::BOLD);
    if (ttfConfig.underline) addEffect(LabelEffect::UNDERLINE);
    if (ttfConfig.strikethrough) addEffect(LabelEffect::STRIKETHROUGH);
    updateContent();
    return true;
}

bool Label::setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset, float fontSize) {
    BMFontConfiguration* config = bmfontFilePath.empty() ? nullptr : BMFontConfiguration::create(bmfontFilePath);
    if (!config) {
        log("Label: cannot load the bitmap font %s", bmfontFilePath.c_str());
        return false;
    }
    // Reached only with a loaded config, so a bad path keeps the old font and text. The config
    // comes autoreleased, and setBMConfig retains it for the label; the TrueType font is dropped
    // because measure and glyphBox read just one of the two.
    setBMConfig(config);
    setFont(nullptr);
    bmFontPath_ = bmfontFilePath;
    bmImageOffset_ = imageOffset;
    bmFontSize_ = fontSize > 0 ? fontSize : 0;
    type_ = LabelType::BMFONT;
    updateContent();
    return true;
}

void Label::setBMFontSize(float fontSize) {
    bmFontSize_ = fontSize > 0 ? fontSize : 0;
    updateContent();
}

float Label::getBMFontSize() const {
    if (bmFontSize_ > 0) return bmFontSize_;
    return bmConfig_ ? static_cast<float>(bmConfig_->getFontSize()) : 0;
}

void Label::setSystemFontName(const std::string& font) {
    systemFontName_ = font;
    // A label already in system mode keeps its font and is only laid out again. From the other
    // modes the default font must be had first, or the label stays in its mode with the new name
    // stored.
    if (type_ != LabelType::STRING_TEXTURE) {
        if (!useTrueTypeFont(FontFreeType::kDefaultFontPath, systemFontSize_)) return;
        type_ = LabelType::STRING_TEXTURE;
        setBMConfig(nullptr);
        bmFontPath_.clear();
    }
    updateContent();
}

void Label::setSystemFontSize(float fontSize) {
    // The negated test also turns away NaN. In the other modes the size is kept for a later switch
    // through setSystemFontName.
    if (!(fontSize > 0)) return;
    systemFontSize_ = fontSize;
    if (type_ == LabelType::STRING_TEXTURE) {
        useTrueTypeFont(FontFreeType::kDefaultFontPath, fontSize);
        updateContent();
    }
}

std::string Label::getFontFilePath() const {
    if (type_ == LabelType::BMFONT) return bmFontPath_;
    return font_ ? font_->getFontPath() : std::string();
}

// Factor from the bitmap font's own size to the requested one: a 32 pixel font shown at 48 gives
// 1.5. TrueType faces are opened at the requested size and need no factor, so they get 1.
float Label::baseScale() const {
    if (type_ == LabelType::BMFONT && bmConfig_ && bmFontSize_ > 0 && bmConfig_->getFontSize() > 0)
        return bmFontSize_ / static_cast<float>(bmConfig_->getFontSize());
    return 1;
}

// Nominal size times the shrink factor, so a size 40 label shrunk by 0.5 reports 20. updateContent
// resets the factor to 1 before it calls this to get the unshrunk size.
float Label::getRenderingFontSize() const {
    switch (type_) {
    case LabelType::TTF: return ttfConfig_.fontSize * shrinkScale_;
    case LabelType::STRING_TEXTURE: return systemFontSize_ * shrinkScale_;
    case LabelType::BMFONT: return getBMFontSize() * shrinkScale_;
    }
    return 0;
}

// --- text --------------------------------------------------------------------

void Label::setString(const std::string& text) {
    // Equal text returns early, which also keeps letter sprites already handed out by getLetter.
    if (text == text_) return;
    text_ = text;
    utf32_ = Utf8::decode(text);
    updateContent();
}

std::vector<std::string> Label::getLines() const {
    std::vector<std::string> lines;
    // Lines hidden by clamping are left out, so the result can be shorter than lines_. begin and
    // end count code points, hence the cut in utf32_ before encoding.
    for (const LineBox& line : lines_)
        if (line.visible) lines.push_back(Utf8::encode(utf32_.substr(line.begin, line.end - line.begin)));
    return lines;
}

// --- colour and effects ----------------------------------------------------

void Label::setTextColor(const Color4B& color) {
    textColor_ = color;
    // Colour does not affect the layout, so letter sprites are recoloured in place and stay valid.
    // Entries are null for characters that have nothing to draw.
    for (Sprite* sprite : letterSprites_)
        if (sprite) static_cast<LabelLetter*>(sprite)->setTextColor(color);
}

void Label::addEffect(LabelEffect effect) {
    // Keeps each effect in the list at most once.
    if (!isEffectEnabled(effect)) effects_.push_back(effect);
}

bool Label::isEffectEnabled(LabelEffect effect) const {
    return std::find(effects_.begin(), effects_.end(), effect) != effects_.end();
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
    if (type_ == LabelType::BMFONT) {
        log("Label: an outline needs a TrueType font; ignored");
        return;
    }
    // Without a positive size the one from the TrueType config is used.
    const int size = outlineSize > 0 ? outlineSize : ttfConfig_.outlineSize;
    if (size <= 0) {
        log("Label: an outline needs a size; ignored");
        return;
    }
    outlineColor_ = outlineColor;
    outlineSize_ = size;
    addEffect(LabelEffect::OUTLINE);
    // The outline pads the text on each side, so line positions and the content size change with
    // it.
    updateContent();
}

void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    shadowColor_ = shadowColor;
    shadowOffset_ = offset;
    // Shadow values are read when drawing and take no part in the layout, so the content size does
    // not grow and updateContent is not needed.
    shadowBlurRadius_ = std::max(0, blurRadius);
    addEffect(LabelEffect::SHADOW);
}

void Label::enableGlow(const Color4B& glowColor) {
    glowColor_ = glowColor;
    addEffect(LabelEffect::GLOW);
}

void Label::enableItalics() { addEffect(LabelEffect::ITALICS); }

void Label::enableBold() { addEffect(LabelEffect::BOLD); }

void Label::enableUnderline() { addEffect(LabelEffect::UNDERLINE); }

void Label::enableStrikethrough() { addEffect(LabelEffect::STRIKETHROUGH); }

void Label::disableEffect() {
    // Read before the list is cleared, because only the loss of an outline changes the padding and
    // calls for a new layout.
    const bool hadOutline = isEffectEnabled(LabelEffect::OUTLINE);
    effects_.clear();
    if (hadOutline) updateContent();
}

void Label::disableEffect(LabelEffect effect) {
    if (effect == LabelEffect::ALL) {
        disableEffect();
        return;
    }
    const bool had = isEffectEnabled(effect);
    // remove moves the kept effects to the front and erase cuts off the rest; an effect that is
    // not in the list changes nothing.
    effects_.erase(std::remove(effects_.begin(), effects_.end(), effect), effects_.end());
    if (had && effect == LabelEffect::OUTLINE) updateContent();
}

// Space kept free on each side of the text: an outline of 2 makes the content 4 wider and 4
// higher. Bitmap fonts get 0 even if the effect is in the list from an earlier font.
float Label::outlinePadding() const {
    return type_ != LabelType::BMFONT && isEffectEnabled(LabelEffect::OUTLINE) ? static_cast<float>(outlineSize_) : 0;
}

// --- layout ------------------------------------------------------------------

void Label::setAlignment(TextHAlignment hAlignment) { setHorizontalAlignment(hAlignment); }

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    updateContent();
}

void Label::setHorizontalAlignment(TextHAlignment hAlignment) {
    hAlignment_ = hAlignment;
    updateContent();
}

void Label::setVerticalAlignment(TextVAlignment vAlignment) {
    vAlignment_ = vAlignment;
    updateContent();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    updateContent();
}

void Label::setMaxLineWidth(float maxLineWidth) {
    maxLineWidth_ = std::max(0.0f, maxLineWidth);
    updateContent();
}

void Label::enableWrap(bool enable) {
    wrapEnabled_ = enable;
    updateContent();
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    breakWithoutSpace_ = breakWithoutSpace;
    updateContent();
}

void Label::setOverflow(Overflow overflow) {
    overflow_ = overflow;
    updateContent();
}

void Label::setLineHeight(float height) {
    // 0 stands for the font's own line height.
    customLineHeight_ = height > 0 ? height : 0;
    updateContent();
}

// Line height before shrinking: a custom value wins and is returned as set, without the bitmap
// font's scale.
float Label::getLineHeight() const {
    if (customLineHeight_ > 0) return customLineHeight_;
    if (type_ == LabelType::BMFONT) return bmConfig_ ? static_cast<float>(bmConfig_->getLineHeight()) * baseScale() : 0;
    return font_ ? font_->getLineHeight() : 0;
}

void Label::setLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    updateContent();
}

void Label::setAdditionalKerning(float space) {
    additionalKerning_ = space;
    updateContent();
}

// Fills the per-character input of TextLayout at a given scale, with one advance per code point so
// indices match utf32_. It changes no state, which lets the shrink search call it with trial
// scales. Kerning pairs are filled for bitmap fonts only; for TrueType the array stays empty.
Label::Metrics Label::measure(float scale) const {
    Metrics metrics;
    const size_t n = utf32_.size();
    metrics.advances.assign(n, 0.0f);
    if (type_ == LabelType::BMFONT) {
        if (!bmConfig_) return metrics;
        metrics.kernings.assign(n, 0.0f);
        for (size_t i = 0; i < n; ++i) {
            // A character the bitmap font lacks keeps advance 0 and takes no room.
            if (const BMFontDef* def = bmConfig_->getCharacter(utf32_[i]))
                metrics.advances[i] = static_cast<float>(def->xAdvance) * scale;
            if (i + 1 < n)
                metrics.kernings[i] = static_cast<float>(bmConfig_->getKerning(utf32_[i], utf32_[i + 1])) * scale;
        }
        metrics.ascender = static_cast<float>(bmConfig_->getBase()) * scale;
        metrics.lineHeight = static_cast<float>(bmConfig_->getLineHeight()) * scale;
        return metrics;
    }
    if (!font_) return metrics;
    // A newline is skipped so that it does not get the width of a missing-glyph box.
    for (size_t i = 0; i < n; ++i)
        if (utf32_[i] != U'\n') metrics.advances[i] = font_->getGlyphMetrics(utf32_[i]).advance * scale;
    metrics.ascender = font_->getAscender() * scale;
    metrics.lineHeight = font_->getLineHeight() * scale;
    return metrics;
}

// Writes the ink box of a character relative to its pen, with y growing upwards. Blanks and
// characters missing from a bitmap font end up not drawable, though the pen positions still count
// their advances.
void Label::glyphBox(char32_t c, float scale, Letter& letter) const {
    letter.drawable = false;
    if (c == U'\n' || TextLayout::isBlank(c)) return;
    if (type_ == LabelType::BMFONT) {
        const BMFontDef* def = bmConfig_ ? bmConfig_->getCharacter(c) : nullptr;
        if (!def) return;
        // yOffset is measured down from the top of the line and base is the baseline's depth, so
        // the difference is the height above the baseline. With base 26, yOffset 10 and a glyph 22
        // high, top is 16 and the bottom lies at -6, below the baseline.
        const float top = static_cast<float>(bmConfig_->getBase() - def->yOffset);
        letter.xMin = static_cast<float>(def->xOffset) * scale;
        letter.xMax = (static_cast<float>(def->xOffset) + def->rect.size.width) * scale;
        letter.yMax = top * scale;
        letter.yMin = (top - def->rect.size.height) * scale;
    } else {
        if (!font_) return;
        const GlyphMetrics glyph = font_->getGlyphMetrics(c);
        letter.xMin = glyph.xMin * scale;
        letter.xMax = glyph.xMax * scale;
        letter.yMin = glyph.yMin * scale;
        letter.yMax = glyph.yMax * scale;
    }
    // A box without area, such as a glyph with no outline, is not drawn either.
    letter.drawable = letter.xMax > letter.xMin && letter.yMax > letter.yMin;
}

// Rebuilds the whole layout: it picks the shrink factor, breaks the text into lines, then places
// lines and letters in label coordinates with y upwards. Letter sprites go first because their
// positions and fonts come from the old layout, so pointers from getLetter do not outlive this
// call in the label.
void Label::updateContent() {
    removeLetterSprites();
    lines_.clear();
    letters_.assign(utf32_.size(), Letter());
    shrinkScale_ = 1;

    const float pad = outlinePadding();
    const bool boxWidth = dimensions_.width > 0;
    // With RESIZE_HEIGHT the height follows the text, so the box height is ignored.
    const bool boxHeight = dimensions_.height > 0 && overflow_ != Overflow::RESIZE_HEIGHT;
    // A box width takes precedence over the maximum line width; 0 means lines are not wrapped.
    const float wrapWidth = wrapEnabled_ ? (boxWidth ? dimensions_.width : maxLineWidth_) : 0;
    TextLayout::Options options;
    options.maxWidth = wrapWidth;
    options.breakWithoutSpace = breakWithoutSpace_;
    options.additionalKerning = additionalKerning_;
    const float base = baseScale();

    // A custom line height has to shrink with the text, while the measured one already contains
    // the factor.
    auto lineHeightAt = [&](float shrink, const Metrics& metrics) {
        return customLineHeight_ > 0 ? customLineHeight_ * shrink : metrics.lineHeight;
    };
    // n lines have n - 1 gaps: 3 lines of 20 with spacing 4 are 68 high. Zero lines are handled
    // apart because lines - 1 would wrap around in an unsigned type.
    auto blockHeight = [&](size_t lines, float lineHeight) {
        return lines == 0 ? 0.0f : static_cast<float>(lines) * lineHeight + static_cast<float>(lines - 1) * lineSpacing_;
    };

    if (overflow_ == Overflow::SHRINK && (boxWidth || boxHeight) && !utf32_.empty()) {
        // Tries one factor with a complete layout, since smaller letters can also break into fewer
        // lines. A layout that cut a word counts as not fitting, even if its size would.
        auto fits = [&](float shrink) {
            const Metrics metrics = measure(base * shrink);
            const TextLayout::Result result = TextLayout::layout(utf32_, metrics.advances, metrics.kernings, options);
            if (result.cutWord) return false;
            if (boxWidth && result.widest + 2 * pad > dimensions_.width + kFitTolerance) return false;
            const float height = blockHeight(result.lines.size(), lineHeightAt(shrink, metrics)) + 2 * pad;
            return !boxHeight || height <= dimensions_.height + kFitTolerance;
        };
        if (!fits(1)) {
            const float size = getRenderingFontSize();
            // Shrinking stops at a font size of one pixel: size 40 gives a lower bound of 1/40 =
            // 0.025. Fonts of size 1 or less are not shrunk.
            const float smallest = size > 1 ? 1 / size : 1;
            float low = 0;
            float high = 1;
            // Halves the range between a factor that fits and one that does not: first 0.5, then
            // 0.75 if that fit or 0.25 if not. After 24 steps the range is 1 / 2^24 wide.
            for (int i = 0; i < kShrinkSteps; ++i) {
                const float middle = (low + high) / 2;
                if (fits(middle)) {
                    low = middle;
                } else {
                    high = middle;
                }
            }
            // low is the largest factor seen to fit. The lower bound wins over it, so a text too
            // long for the box can still overflow.
            shrinkScale_ = std::max(low, smallest);
        }
    }

    const Metrics metrics = measure(base * shrinkScale_);
    const TextLayout::Result result = TextLayout::layout(utf32_, metrics.advances, metrics.kernings, options);
    // Empty text counts as zero lines whatever the layout returns, so without a box the content
    // size is 0.
    const size_t lineCount = utf32_.empty() ? 0 : result.lines.size();
    const float lineHeight = lineHeightAt(shrinkScale_, metrics);
    const float block = blockHeight(lineCount, lineHeight);
    const float width = boxWidth ? dimensions_.width : (lineCount > 0 ? result.widest + 2 * pad : 0);
    const float height = boxHeight ? dimensions_.height : (lineCount > 0 ? block + 2 * pad : 0);

    // Upper edge of the text block. In a box 100 high with a block of 60 and no padding, it is 100
    // for top alignment, 80 for centre and 60 for bottom.
    float top = height - pad;
    if (vAlignment_ == TextVAlignment::CENTER) top = (height + block) / 2;
    if (vAlignment_ == TextVAlignment::BOTTOM) top = block + pad;
    const bool clamp = overflow_ == Overflow::CLAMP;

    for (size_t index = 0; index < lineCount; ++index) {
        const TextLayout::Line& line = result.lines[index];
        LineBox box;
        box.begin = line.begin;
        box.end = line.end;
        box.width = line.width;
        const float boxTop = top - static_cast<float>(index) * (lineHeight + lineSpacing_);
        // Clamping hides a line as a whole once its lower edge falls below the box. In a box 50
        // high with lines of 20 from the top, the third line would end at -10 and is hidden.
        box.visible = !(clamp && boxHeight && boxTop - lineHeight < -kFitTolerance);
        // Half of the difference to the font's line height goes above the text. With boxTop 100,
        // line height 30, font height 20 and ascender 15, the baseline is 100 - 5 - 15 = 80.
        const float baseline = boxTop - (lineHeight - metrics.lineHeight) / 2 - metrics.ascender;
        float x = pad;
        // Padding is equal on both sides and cancels out when centred: width 200 and a line of 120
        // start at 40, and at 78 when right-aligned with padding 2.
        if (hAlignment_ == TextHAlignment::CENTER) x = (width - line.width) / 2;
        if (hAlignment_ == TextHAlignment::RIGHT) x = width - pad - line.width;
        for (size_t k = line.begin; k < line.end; ++k) {
            // Characters outside the line ranges are not touched here and keep the values of a
            // fresh Letter.
            Letter& letter = letters_[k];
            letter.line = static_cast<int>(index);
            letter.pen = Vec2(x + result.penX[k], baseline);
            glyphBox(utf32_[k], base * shrinkScale_, letter);
            letter.visible = box.visible;
            // Cuts letters at the right edge only when lines are not wrapped. The test uses the
            // advance and not the ink box, so a letter disappears as soon as its pen would leave
            // the box.
            if (clamp && boxWidth && wrapWidth <= 0 &&
                letter.pen.x + metrics.advances[k] > width + kFitTolerance)
                letter.visible = false;
        }
        lines_.push_back(box);
    }
    setContentSize(Size(width, height));
}

// --- letters -----------------------------------------------------------------

void Label::removeLetterSprites() {
    for (Sprite* sprite : letterSprites_)
        if (sprite) removeProtectedChild(sprite, true);
    letterSprites_.clear();
    // Hands the drawing back to draw().
    lettersMade_ = false;
}

void Label::makeLetterSprites() {
    removeLetterSprites();
    // One slot per code point, null until a sprite is made, so getLetter can index by position in
    // the text.
    letterSprites_.assign(utf32_.size(), nullptr);
    // Set after removeLetterSprites, which clears it. It holds even if no sprite can be made, so
    // getLetter does not try again on each call.
    lettersMade_ = true;
    const float scale = baseScale() * shrinkScale_;
    for (size_t k = 0; k < letters_.size(); ++k) {
        const Letter& info = letters_[k];
        if (!info.drawable || info.line < 0) continue;
        const std::string character = Utf8::encode(std::u32string(1, utf32_[k]));
        LabelLetter* letter = nullptr;
        if (type_ == LabelType::BMFONT) {
            const BMFontDef* def = bmConfig_->getCharacter(utf32_[k]);
            auto page = bmConfig_->getPages().find(def->page);
            Texture2D* texture =
                page == bmConfig_->getPages().end() ? nullptr : TextureCache::getInstance()->addImage(page->second);
            if (!texture) continue;
            Rect rect = def->rect;
            rect.origin += bmImageOffset_;
            letter = LabelLetter::createWithGlyph(character, texture, rect);
            // The page image has the font's native size, so the sprite is scaled. The TrueType
            // branch asks for the shrunk font size instead and needs no scale.
            if (letter && scale != 1) letter->setScale(scale);
        } else {
            // The last argument is the pen's place seen from the lower left corner of the ink box:
            // xMin 1 and yMin -4 give (-1, 4).
            letter = LabelLetter::createWithText(character, getFontFilePath(), getRenderingFontSize(),
                                                 Size(info.xMax - info.xMin, info.yMax - info.yMin),
                                                 Vec2(-info.xMin, -info.yMin));
        }
        if (!letter) continue;
        // Centre of the ink box in label coordinates: a pen at x 10 with xMin 1 and xMax 9 gives
        // 15.
        letter->setPosition(Vec2(info.pen.x + (info.xMin + info.xMax) / 2, info.pen.y + (info.yMin + info.yMax) / 2));
        letter->setVisible(info.visible);
        letter->setTextColor(textColor_);
        addProtectedChild(letter);
        letterSprites_[k] = letter;
    }
}

// Splits the label into sprites on the first valid request. The index counts code points, newlines
// included. Null is returned for an index out of range and for characters without a sprite, such
// as blanks.
Sprite* Label::getLetter(int letterIndex) {
    if (letterIndex < 0 || static_cast<size_t>(letterIndex) >= utf32_.size()) return nullptr;
    if (!lettersMade_) makeLetterSprites();
    return letterSprites_[static_cast<size_t>(letterIndex)];
}

// --- drawing -----------------------------------------------------------------

void Label::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    // Once split into letters, the letters draw themselves.
    if (!renderer || lettersMade_ || lines_.empty()) return;
    // The text holds visible lines in full, blanks included, while the glyph list has only the
    // letters with ink that clamping left visible.
    std::string text;
    std::vector<TextGlyph> glyphs;
    for (const LineBox& line : lines_) {
        if (!line.visible) continue;
        for (size_t k = line.begin; k < line.end; ++k)
            if (letters_[k].drawable && letters_[k].visible) glyphs.push_back(TextGlyph{utf32_[k], letters_[k].pen});
        if (!text.empty()) text += '\n';
        text += Utf8::encode(utf32_.substr(line.begin, line.end - line.begin));
    }
    // A text of blanks sends no command.
    if (glyphs.empty()) return;
    // The text colour is multiplied by the node's displayed colour, and its alpha by the displayed
    // opacity, so fading the node fades the text.
    const Color3B& shown = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    const Color4B color(tint(textColor_.r, shown.r), tint(textColor_.g, shown.g), tint(textColor_.b, shown.b),
                        tint(textColor_.a, opacity));
    if (type_ == LabelType::BMFONT) {
        drawBitmapLetters(renderer, transform, color);
        return;
    }
    DrawCommand command;
    command.kind = DrawCommand::Kind::Text;
    command.node = this;
    command.globalZOrder = getGlobalZOrder();
    command.transform = transform;
    command.size = getContentSize();
    command.color = color;
    command.text = std::move(text);
    command.fontPath = getFontFilePath();
    // The pens in glyphs were laid out for the shrunk size, so the command must carry that size
    // and not the nominal one.
    command.fontSize = getRenderingFontSize();
    command.glyphs = std::move(glyphs);
    if (getOutlineSize() > 0) {
        // The outline shrinks with the text: 4 at a factor of 0.5 is drawn as 2.
        command.outlineSize = static_cast<float>(outlineSize_) * shrinkScale_;
        command.outlineColor = outlineColor_;
        command.outlineColor.a = tint(outlineColor_.a, opacity);
    }
    if (isShadowEnabled()) {
        command.shadow = true;
        command.shadowColor = shadowColor_;
        command.shadowColor.a = tint(shadowColor_.a, opacity);
        // Offset and blur are passed as set, without the shrink factor.
        command.shadowOffset = Vec2(shadowOffset_.width, shadowOffset_.height);
        command.shadowBlur = shadowBlurRadius_;
    }
    renderer->addCommand(std::move(command));
}

void Label::drawBitmapLetters(Renderer* renderer, const AffineTransform& transform, const Color4B& color) {
    if (!bmConfig_) return;
    // Sends one quad per visible letter, in text order. Letters whose page is not listed or whose
    // texture cannot be had are left out, and the others keep their places.
    for (const LineBox& line : lines_) {
        if (!line.visible) continue;
        for (size_t k = line.begin; k < line.end; ++k) {
            const Letter& letter = letters_[k];
            if (!letter.drawable || !letter.visible) continue;
            const BMFontDef* def = bmConfig_->getCharacter(utf32_[k]);
            if (!def) continue;
            auto page = bmConfig_->getPages().find(def->page);
            Texture2D* texture =
                page == bmConfig_->getPages().end() ? nullptr : TextureCache::getInstance()->addImage(page->second);
            if (!texture) continue;
            DrawCommand command;
            command.kind = DrawCommand::Kind::Quad;
            command.node = this;
            command.globalZOrder = getGlobalZOrder();
            command.transform = transform;
            // Lower left corner and size come from the scaled ink box, while textureRect stays in
            // the unscaled pixels of the page; the difference is what enlarges or shrinks the
            // letter.
            command.origin = Vec2(letter.pen.x + letter.xMin, letter.pen.y + letter.yMin);
            command.size = Size(letter.xMax - letter.xMin, letter.yMax - letter.yMin);
            command.color = color;
            command.texture = texture;
            command.textureRect = def->rect;
            command.textureRect.origin += bmImageOffset_;
            // The blend must match how the texture stores its colours, and pages of one font may
            // differ, so it is chosen per letter.
            command.blend = texture->hasPremultipliedAlpha() ? BlendFunc::alphaPremultiplied()
                                                             : BlendFunc::alphaNonPremultiplied();
            command.text = Utf8::encode(std::u32string(1, utf32_[k]));
            renderer->addCommand(std::move(command));
        }
    }
}

}  // namespace engine
