/*
 * Turns marked-up text into placed labels. setString replaces entities, cuts the text into
 * elements with a style each, makes a renderer for each element and groups those that must stay
 * together into units. It then tries several ways to break the units into lines and draws the
 * chosen one around the node's origin. Most setters call redraw, which repeats all of this from
 * the given text, so pointers to the old child labels should not be kept across them. Subclasses
 * supply the renderers and with them the font.
 */
#include "ui/LabelRichBase.h"

#include "core/log/ZVLog.h"
#include "engine/text/Label.h"
#include "ui/LabelContainer.h"
#include "ui/LinesWrapVariant.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace zv {
namespace {

constexpr const char* kBreak = "<br>";
constexpr const char* kEmphasisOn = "<em>";
constexpr const char* kEmphasisOff = "</em>";

void strReplaceAll(const std::string& from, const std::string& to, std::string& text) {
    // The search restarts at the beginning after each replacement, so matches that a replacement
    // forms are replaced too: "&amp;amp;" ends as "&". For the same reason `to` must not contain
    // `from`, or the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from)) text.replace(at, from.size(), to);
}

size_t findOrEnd(const std::string& text, const char* token, size_t from) {
    const size_t at = text.find(token, from);
    // A missing token counts as standing at the end of the text, which lets the caller take the
    // nearest token with a plain minimum.
    return at == std::string::npos ? text.size() : at;
}

}  // namespace

LabelRichBase::~LabelRichBase() = default;

bool LabelRichBase::init() {
    if (!engine::Node::init()) return false;
    // With a line height of 0 all lines are drawn at the same height, so setLineHeight or
    // initLineHeightFromFont has to be called before a text of several lines.
    lineHeight = 0;
    lettersScale = 1;
    lettersScaleX = 1;
    lettersScaleY = 1;
    return true;
}

void LabelRichBase::processSpecialChars(std::string& text) {
    strReplaceAll("&quot;", "\"", text);
    strReplaceAll("&eacute;", "\xC3\xA9", text);
    strReplaceAll("&deg;", "\xC2\xB0", text);
    // The place of this step matters. Entities handled after it also match what it produces, so
    // "&amp;rsquo;" ends as a curly apostrophe, while "&amp;deg;" stays "&deg;".
    strReplaceAll("&amp;", "&", text);
    strReplaceAll("&ldquo;", "\xE2\x80\x9C", text);
    strReplaceAll("&Eacute;", "\xC3\x89", text);
    strReplaceAll("&rsquo;", "\xE2\x80\x99", text);
    strReplaceAll("&rdquo;", "\xE2\x80\x9D", text);
}

void LabelRichBase::separateToElements(std::vector<std::string>& elements, std::vector<int>& styles,
                                       const std::string& text) {
    // Fills two parallel lists, style 1 being plain and 2 emphasised. "a <em>b</em>?" gives "a ",
    // "" and "b?" with styles 1, 1 and 2: the blank stays with its word, and text between two
    // adjoining tokens yields an empty element. Empty text gives one empty element.
    size_t p = 0;
    int style = 1;
    while (p <= text.size()) {
        const size_t blank = findOrEnd(text, " ", p);
        const size_t on = findOrEnd(text, kEmphasisOn, p);
        const size_t off = findOrEnd(text, kEmphasisOff, p);
        const size_t brk = findOrEnd(text, kBreak, p);
        const size_t m = std::min({blank, on, off, brk});
        const bool atBlank = m == blank && m < text.size();
        std::string element = text.substr(p, m - p);
        if (atBlank) element += ' ';
        // A lone question mark joins the element before it and takes its style, so it cannot wrap
        // onto a line of its own.
        if (element == "?" && !elements.empty()) {
            elements.back() += "?";
        } else {
            elements.push_back(element);
            styles.push_back(style);
        }
        // The end is tested first, because tags that were not found also stand at text.size().
        if (m == text.size() || atBlank) {
            p = m + 1;
        } else if (m == on) {
            style = 2;
            // Steps over the tag itself, 4 characters here and for the break, 5 for the closing
            // tag.
            p = m + 4;
        } else if (m == off) {
            style = 1;
            p = m + 5;
        } else {
            elements.push_back(kBreak);
            styles.push_back(style);
            p = m + 4;
        }
    }
}

void LabelRichBase::calcJoinInfo(const std::vector<std::string>& elements, std::vector<int>& codes) {
    // Code 1 is a word, 2 joins what follows and 3 joins what comes before. The text
    // "<em>word</em>" is, with its quotes, gives the elements quote, word, quote with blank, and
    // is, coded 2, 1, 3, 1. Quotes standing alone alternate between opening and closing.
    bool opening = true;
    for (const std::string& element : elements) {
        if (element == "\"" || element == "\" ") {
            codes.push_back(opening ? 2 : 3);
            opening = !opening;
        } else if (element == "," || element == ", " || element == "\"," || element == "\", ") {
            codes.push_back(3);
        } else {
            codes.push_back(1);
        }
    }
}

void LabelRichBase::setString(const std::string& text) {
    const std::string given = text;  // text may be one of the two members
    givenText = given;
    workingText = given;
    clear();
    processSpecialChars(workingText);
    separateToElements(elements, styles, workingText);
    createElementsRenderers();
    // Trailing blanks are turned into full stops while widths are measured and units placed, so
    // that the blank's room is counted. fixEndSpace2 has to come after drawLines to restore them.
    fixEndSpace1();
    const LinesWrapVariant chosen = calculateLines();
    drawLines(chosen);
    fixEndSpace2();
}

// From the text as given, so that entities are replaced once only.
void LabelRichBase::redraw() { setString(givenText); }

void LabelRichBase::clear() {
    elements.clear();
    styles.clear();
    renderers.clear();
    fixedEndSpaces.clear();
    units.clear();
    // Also detaches the units that drawLines added, before new ones are built.
    removeAllChildren();
}

// The width is the one calculateLines wraps to. Nothing is redrawn here, so lines already drawn
// stay until the next redraw.
void LabelRichBase::setSize(const engine::Size& size) { setContentSize(size); }

void LabelRichBase::setHorizontalAlignment(engine::TextHAlignment value) {
    if (value == alignment) return;
    alignment = value;
    redraw();
}

void LabelRichBase::setLineHeight(float height) {
    lineHeight = height;
    redraw();
}

float LabelRichBase::getLettersHeight() {
    // The probe is not scaled. drawLines applies the letters scale to the line height itself.
    engine::Label* probe = createLabelRenderer("A");
    return probe ? probe->getContentSize().height : 0;
}

void LabelRichBase::initLineHeightFromFont() {
    lineHeight = getLettersHeight();
    redraw();
}

void LabelRichBase::setLettersScale(float scale) {
    lettersScale = scale;
    redraw();
}

void LabelRichBase::setLettersScale(float x, float y) {
    lettersScaleX = x;
    lettersScaleY = y;
    redraw();
}

// A pair of (1, 1) counts as not set, and the single scale applies again.
bool LabelRichBase::isLettersScaleXYUsed() const { return lettersScaleX != 1 || lettersScaleY != 1; }

float LabelRichBase::getLettersScaleX() const {
    if (lettersScaleX != 1) return lettersScaleX;
    // Once either axis has its own scale the single one is ignored: after setLettersScale(0.5) and
    // setLettersScale(1, 0.8), x is 1 and not 0.5.
    if (lettersScaleY != 1) return 1;
    return lettersScale;
}

float LabelRichBase::getLettersScaleY() const { return isLettersScaleXYUsed() ? lettersScaleY : lettersScale; }

void LabelRichBase::setOpacity(uint8_t opacity) {
    engine::Node::setOpacity(opacity);
    for (Unit& unit : units) unit.node->setOpacity(opacity);
}

void LabelRichBase::scaleRenderer(engine::Node* renderer) const {
    if (isLettersScaleXYUsed()) {
        renderer->setScaleX(lettersScaleX);
        renderer->setScaleY(lettersScaleY);
    } else {
        renderer->setScale(lettersScale);
    }
}

void LabelRichBase::createElementsRenderers() {
    std::vector<int> codes;
    calcJoinInfo(elements, codes);
    bool lastIsContainer = false;
    // Holds the container begun by an opening quote until its word arrives. It is in no list or
    // parent yet, so this reference keeps it alive.
    engine::RefPtr<engine::Node> open;
    std::string openFirst;
    for (size_t i = 0; i < elements.size(); ++i) {
        const std::string& element = elements[i];
        if (element == kBreak) {
            // The break gets a unit so that it keeps its place in the order. fillLinesWrapVariant
            // knows it by its first element, and it is not drawn.
            engine::Label* renderer = createLabelRenderer(kBreak);
            if (!renderer) continue;
            renderers.push_back(renderer);
            units.push_back({engine::RefPtr<engine::Node>(renderer), element});
            continue;
        }
        engine::Label* renderer = styles[i] == 2 ? createLabelItalicRenderer(element) : createLabelRenderer(element);
        if (!renderer) continue;
        renderer->setOpacity(getOpacity());
        scaleRenderer(renderer);
        renderers.push_back(renderer);
        switch (codes[i]) {
            case 2:
                if (!open) {
                    open = LabelContainer::create();
                    open->setAnchorPoint(engine::Vec2(0, 0));
                    openFirst = element;
                }
                LabelContainer::addToContainer(open.get(), renderer);
                break;
            case 3:
                // A closing quote or comma goes to the container still waiting for its word, else
                // to the last unit. If that unit is a single renderer, it is first wrapped in a
                // container, which then takes its place in the list.
                if (open) {
                    LabelContainer::addToContainer(open.get(), renderer);
                } else if (units.empty()) {
                    // Nothing before it to hold on to: a word of its own.
                    units.push_back({engine::RefPtr<engine::Node>(renderer), element});
                    lastIsContainer = false;
                } else if (lastIsContainer) {
                    LabelContainer::addToContainer(units.back().node.get(), renderer);
                } else {
                    engine::RefPtr<engine::Node> container(LabelContainer::create());
                    container->setAnchorPoint(engine::Vec2(0, 0));
                    LabelContainer::addToContainer(container.get(), units.back().node.get());
                    LabelContainer::addToContainer(container.get(), renderer);
                    units.back().node = container;
                    lastIsContainer = true;
                }
                break;
            default:
                if (open) {
                    LabelContainer::addToContainer(open.get(), renderer);
                    // The unit is complete with its word, but a closing quote or comma that
                    // follows can still join it, which lastIsContainer records.
                    units.push_back({open, openFirst});
                    open.reset();
                    lastIsContainer = true;
                } else {
                    units.push_back({engine::RefPtr<engine::Node>(renderer), element});
                    lastIsContainer = false;
                }
                break;
        }
    }
    // An opening quote at the very end of the text has no word to wait for and becomes a unit by
    // itself.
    if (open) units.push_back({open, openFirst});
}

void LabelRichBase::fixEndSpace1() {
    for (engine::Label* renderer : renderers) {
        std::string text = renderer->getString();
        if (text.empty() || text.back() != ' ') continue;
        text.back() = '.';
        renderer->setString(text);
        fixedEndSpaces.push_back(renderer);
    }
}

void LabelRichBase::fixEndSpace2() {
    for (engine::Label* renderer : fixedEndSpaces) {
        std::string text = renderer->getString();
        // Only labels changed by fixEndSpace1 are in this list, so full stops that belong to the
        // text are left alone.
        if (text.empty() || text.back() != '.') continue;
        text.back() = ' ';
        renderer->setString(text);
    }
    fixedEndSpaces.clear();
}

float LabelRichBase::getLettersLength() const {
    float total = 0;
    for (const Unit& unit : units) total += LinesWrapVariant::scaledWidth(unit.node.get());
    return total;
}

LinesWrapVariant LabelRichBase::calculateLines() const {
    const float box = getContentSize().width;
    const float total = getLettersLength();
    size_t lines = 1;
    float target = 0;
    if (box != 0) {
        // A total of 250 in a box of 100 needs 3 lines, each aiming at 83.3 rather than 100, so
        // that the lines come out about even. A box width of 0 asks for one line.
        const float count = std::ceil(total / box);
        lines = count > 0 ? static_cast<size_t>(count) : 0;
        target = lines > 0 ? total / static_cast<float>(lines) : 0;
    }
    std::vector<LinesWrapVariant*> candidates;
    candidates.push_back(new LinesWrapVariant());
    fillLinesWrapVariant(candidates, candidates.front(), lines, 0, target);

    const LinesWrapVariant* chosen = candidates.front();
    float best = std::trunc(chosen->getLineLengthGap());
    for (const LinesWrapVariant* candidate : candidates) {
        // The best gap is cut to a whole number, so a later candidate must beat that: against
        // 12.7, a gap of 12.3 loses and 11.9 wins. Near ties go to the earlier candidate.
        if (candidate->getLineLengthGap() < best) {
            best = std::trunc(candidate->getLineLengthGap());
            chosen = candidate;
        }
    }
    // Copied before the candidates, which this method owns, are deleted.
    LinesWrapVariant result(*chosen);
    for (LinesWrapVariant* candidate : candidates) delete candidate;
    return result;
}

void LabelRichBase::fillLinesWrapVariant(std::vector<LinesWrapVariant*>& candidates, LinesWrapVariant* candidate,
                                         size_t lines, size_t start, float target) const {
    float running = 0;
    for (size_t i = start; i < units.size(); ++i) {
        engine::Node* unit = units[i].node.get();
        if (units[i].firstElement == kBreak) {
            candidate->addNewLine();
            running = 0;
            continue;
        }
        const float width = LinesWrapVariant::scaledWidth(unit);
        // The test on running lets a unit wider than the target stand first on a line, and keeps
        // the copy below from forking again at the same unit. Once the candidate has its number of
        // lines, the rest goes on the last one, apart from breaks in the text.
        if (running > 0 && running + width > target && candidate->getLinesCount() < lines) {
            if (candidates.size() >= kMaxWrapCandidates) {
                // No more forks: break before the unit, as plain wrapping would.
                candidate->addNewLine();
                candidate->addRenderer(unit);
                running = width;
                continue;
            }
            // Two ways go on from here: the copy breaks before the unit, the candidate after it.
            // Three units of 40 with 2 lines and a target of 60 give 40 | 80 and 80 | 40. Both
            // recursions run to the end of the units, hence the return.
            auto* copy = new LinesWrapVariant(*candidate);
            copy->addNewLine();
            candidates.push_back(copy);
            fillLinesWrapVariant(candidates, copy, lines, i, target);
            candidate->addRenderer(unit);
            candidate->addNewLine();
            fillLinesWrapVariant(candidates, candidate, lines, i + 1, target);
            return;
        }
        candidate->addRenderer(unit);
        running += width;
    }
    candidate->end();
}

void LabelRichBase::drawLines(const LinesWrapVariant& candidate) {
    const float step = lineHeight * (isLettersScaleXYUsed() ? lettersScaleY : lettersScale);
    const std::vector<LinesWrapVariant::Line>& lines = candidate.getLines();
    const std::vector<float>& lengths = candidate.getLineLengths();
    // Centres the lines vertically on the origin: three lines with a step of 20 stand at 20, 0 and
    // -20.
    const float top = step * 0.5f * static_cast<float>(lines.size() - 1);
    for (size_t l = 0; l < lines.size(); ++l) {
        const float y = top - step * static_cast<float>(l);
        const LinesWrapVariant::Line& line = lines[l];
        const auto place = [this, y](engine::Node* unit, float x) {
            unit->setAnchorPoint(engine::Vec2(0, 0.5f));
            unit->setPosition(x, y);
            addChild(unit);
        };
        // Right-aligned lines end at x = 0 and are placed from the last unit back: widths 30 and
        // 50 put the second at -50 and the first at -80. Left-aligned lines start at 0 and centred
        // ones straddle it.
        if (alignment == engine::TextHAlignment::RIGHT) {
            float x = 0;
            for (auto it = line.rbegin(); it != line.rend(); ++it) {
                x -= LinesWrapVariant::scaledWidth(*it);
                place(*it, x);
            }
            continue;
        }
        float x = 0;
        if (alignment == engine::TextHAlignment::CENTER) x = -0.5f * (l < lengths.size() ? lengths[l] : 0);
        for (engine::Node* unit : line) {
            place(unit, x);
            x += LinesWrapVariant::scaledWidth(unit);
        }
    }
}

float LabelRichBase::getLargestStringWidth() {
    // Runs the wrap search anew without drawing, so the answer follows the current box width even
    // if the lines on screen do not yet.
    const LinesWrapVariant lines = calculateLines();
    float largest = 0;
    for (const LinesWrapVariant::Line& line : lines.getLines()) {
        float width = 0;
        for (const engine::Node* unit : line) width += LinesWrapVariant::scaledWidth(unit);
        largest = std::max(largest, width);
    }
    return largest;
}

int LabelRichBase::getLinesCount() { return static_cast<int>(calculateLines().getLinesCount()); }

}  // namespace zv
