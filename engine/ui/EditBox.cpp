/*
 * Keeps the text as UTF-8 in text_ and mirrors it into labels over a stretchable background, with
 * text and placeholder taking turns to be visible. Editing is a state shared by all boxes:
 * editingBox points at the one being typed into, openKeyboard() claims it and endEditing() gives
 * it up. Typing and deleting work only on that box, and the labels are refreshed before the
 * delegate hears of a change. Delegate callbacks may end editing or release the box, so the
 * methods that call them hold a reference.
 */
#include "engine/ui/EditBox.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/WidgetPicture.h"

#include <algorithm>

namespace engine {
namespace ui {
namespace {

constexpr int kBackgroundZ = -1;
constexpr int kLabelZ = 1;
// Touches elsewhere are seen before any node takes them.
constexpr int kElsewherePriority = -1000;

// Borrowed, not retained; the destructor clears it so that it cannot outlive its box.
EditBox* editingBox = nullptr;  // main thread only

}  // namespace

EditBox* EditBox::create(const Size& size, const std::string& background, TextureResType texType) {
    auto* box = new (std::nothrow) EditBox();
    return finishCreate(box, box && box->initWithSizeAndBackgroundSprite(size, background, texType));
}

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    auto* box = new (std::nothrow) EditBox();
    return finishCreate(box, box && box->initWithSizeAndBackgroundSprite(size, background));
}

EditBox::~EditBox() {
    if (editingBox == this) editingBox = nullptr;
    // The listener's callback holds a bare this, so it has to leave the dispatcher before the box
    // is gone.
    watchTouchesElsewhere(false);
}

bool EditBox::init() {
    // initRenderer() sets its three members together or not at all, so the placeholder label alone
    // tells whether they exist.
    if (!Widget::init() || !placeholderLabel_) return false;
    ignoreContentAdaptWithSize(false);
    setTouchEnabled(true);
    return true;
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, const std::string& background,
                                              TextureResType texType) {
    if (!init()) return false;
    if (!loadWidgetPicture(background_, background, texType, "EditBox")) return false;
    setContentSize(size);
    return true;
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background) {
    if (!init() || !background) return false;
    // The default background is taken out while background_ still points at it. The size is set
    // last, so that layout() stretches the replacement.
    removeProtectedChild(background_, true);
    background_ = background;
    addProtectedChild(background_, kBackgroundZ);
    setContentSize(size);
    return true;
}

void EditBox::initRenderer() {
    Scale9Sprite* background = Scale9Sprite::create();
    Label* text = Label::createWithSystemFont("", fontName_, fontSize_);
    Label* placeholder = Label::createWithSystemFont("", placeholderFontName_, placeholderFontSize_);
    if (!background || !text || !placeholder) return;  // init() fails
    background_ = background;
    textLabel_ = text;
    placeholderLabel_ = placeholder;
    addProtectedChild(background_, kBackgroundZ);
    for (Label* label : {textLabel_, placeholderLabel_}) {
        label->setAnchorPoint(Vec2(0, 0.5f));
        addProtectedChild(label, kLabelZ);
    }
    textLabel_->setTextColor(fontColor_);
    placeholderLabel_->setTextColor(placeholderColor_);
    showText();
}

void EditBox::setContentSize(const Size& size) {
    // layout() reads getContentSize(), so the base has to store the new size first.
    Widget::setContentSize(size);
    layout();
}

void EditBox::onSizeChanged() { layout(); }

void EditBox::layout() {
    // A size may be set before initRenderer() has run. The labels need no test because they are
    // assigned along with the background.
    if (!background_) return;
    const Size& size = getContentSize();
    background_->setAnchorPoint(Vec2(0.5f, 0.5f));
    background_->setPreferredSize(size);
    background_->setPosition(Vec2(size.width / 2, size.height / 2));
    const float padding = textPadding(size);
    for (Label* label : {textLabel_, placeholderLabel_}) label->setPosition(Vec2(padding, size.height / 2));
}

// The share takes over above a height of 20: a box 40 high gets max(5, 10) = 10, one 12 high gets
// max(5, 3) = 5.
float EditBox::textPadding(const Size& size) { return std::max(kTextPadding, kTextPaddingShare * size.height); }

void EditBox::showText() {
    if (!textLabel_) return;
    if (isPassword()) {
        // Counted in code points, not bytes, so a character of three bytes still gives one bullet.
        std::string bullets;
        for (size_t i = Utf8::length(text_); i > 0; --i) bullets += kBullet;
        textLabel_->setString(bullets);
    } else {
        textLabel_->setString(text_);
    }
    textLabel_->setVisible(!text_.empty());
    placeholderLabel_->setString(placeHolder_);
    placeholderLabel_->setVisible(text_.empty());
}

void EditBox::setText(const std::string& text) {
    std::u32string chars;
    // Decoded into a separate buffer before text_ is assigned, which matters because
    // setMaxLength() passes text_ itself.
    const bool valid = Utf8::decode(text, chars);
    if (!valid) log("EditBox: malformed UTF-8 in the text dropped");
    std::u32string kept;
    for (char32_t c : chars) {
        // Replacement characters from malformed input are skipped before the length test, so they
        // use up no room. In valid input the same character is ordinary text and stays.
        if (!valid && c == Utf8::kReplacement) continue;
        if (maxLength_ > 0 && kept.size() >= static_cast<size_t>(maxLength_)) break;
        kept.push_back(c);
    }
    text_ = Utf8::encode(kept);
    showText();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeHolder_ = text;
    showText();
}

void EditBox::applyFont(Label* label, const std::string& fontName, float fontSize) {
    // Written as a negation so that NaN is turned away along with zero and negative sizes.
    if (!label || !(fontSize > 0)) return;
    if (!fontName.empty() && FileUtils::getInstance()->isFileExist(fontName)) {
        TTFConfig config = label->getTTFConfig();
        config.fontFilePath = fontName;
        config.fontSize = fontSize;
        label->setTTFConfig(config);
    } else {
        label->setSystemFontName(fontName);
        label->setSystemFontSize(fontSize);
    }
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    fontName_ = fontName;
    // A size that is not positive keeps the old one while the name still changes: a size of 0 on a
    // new box leaves 20.
    if (fontSize > 0) fontSize_ = fontSize;
    applyFont(textLabel_, fontName_, fontSize_);
}

void EditBox::setFontName(const std::string& fontName) { setFont(fontName, fontSize_); }

void EditBox::setFontSize(float fontSize) { setFont(fontName_, fontSize); }

void EditBox::setFontColor(const Color4B& color) {
    fontColor_ = color;
    if (textLabel_) textLabel_->setTextColor(color);
}

void EditBox::setPlaceholderFont(const std::string& fontName, float fontSize) {
    placeholderFontName_ = fontName;
    if (fontSize > 0) placeholderFontSize_ = fontSize;
    applyFont(placeholderLabel_, placeholderFontName_, placeholderFontSize_);
}

void EditBox::setPlaceholderFontName(const std::string& fontName) {
    setPlaceholderFont(fontName, placeholderFontSize_);
}

void EditBox::setPlaceholderFontSize(float fontSize) { setPlaceholderFont(placeholderFontName_, fontSize); }

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    placeholderColor_ = color;
    if (placeholderLabel_) placeholderLabel_->setTextColor(color);
}

void EditBox::setInputFlag(InputFlag flag) {
    inputFlag_ = flag;
    showText();
}

void EditBox::setMaxLength(int maxLength) {
    maxLength_ = maxLength;
    setText(text_);
}

void EditBox::setEnabled(bool enabled) {
    // Disabled first, so a delegate that calls openKeyboard() from the closing callbacks is
    // refused.
    Widget::setEnabled(enabled);
    if (!enabled && isEditing()) endEditing(EditBoxEndAction::UNKNOWN);
}

// --- editing -----------------------------------------------------------------

EditBox* EditBox::getEditingBox() { return editingBox; }

bool EditBox::isEditing() const { return editingBox == this; }

void EditBox::releaseUpEvent() {
    RefPtr<EditBox> self(this);  // the callbacks may drop the last other reference
    Widget::releaseUpEvent();
    openKeyboard();
}

void EditBox::openKeyboard() {
    if (isEditing() || !isEnabled()) return;
    RefPtr<EditBox> self(this);
    // The other box gets all its closing callbacks before this one reports that it began.
    if (editingBox) editingBox->endEditing(EditBoxEndAction::UNKNOWN);
    editingBox = this;
    watchTouchesElsewhere(true);
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    if (isEditing()) endEditing(EditBoxEndAction::UNKNOWN);
}

void EditBox::returnPressed() {
    if (isEditing()) endEditing(EditBoxEndAction::RETURN);
}

void EditBox::endEditing(EditBoxEndAction action) {
    RefPtr<EditBox> self(this);
    // Cleared before the callbacks, so closeKeyboard() called from one of them finds isEditing()
    // false and does not end editing a second time.
    editingBox = nullptr;
    watchTouchesElsewhere(false);
    if (delegate_) delegate_->editBoxEditingDidEndWithAction(this, action);
    // Tested anew before each call, because the callback before it may have cleared the delegate.
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
    if (delegate_) delegate_->editBoxReturn(this);
}

void EditBox::insertText(const std::string& text) {
    if (!isEditing()) return;
    RefPtr<EditBox> self(this);
    std::u32string chars;
    const bool valid = Utf8::decode(text, chars);
    if (!valid) log("EditBox: malformed UTF-8 typed; dropped");
    for (char32_t c : chars) {
        if (!valid && c == Utf8::kReplacement) continue;
        // Counted afresh for every character, since the delegate may have changed the text in
        // between. With a limit of 5 and "abcd" in the box, typing "xyz" adds x, reports once and
        // stops at y.
        if (maxLength_ > 0 && Utf8::length(text_) >= static_cast<size_t>(maxLength_)) break;
        Utf8::append(c, text_);
        showText();
        if (delegate_) delegate_->editBoxTextChanged(this, text_);
        if (!isEditing()) break;  // the delegate ended it
    }
}

void EditBox::deleteBackward() {
    if (!isEditing() || text_.empty()) return;
    RefPtr<EditBox> self(this);
    // Works on code points so that a character goes as a whole; removing one byte could leave
    // broken UTF-8.
    std::u32string chars = Utf8::decode(text_);
    chars.pop_back();
    text_ = Utf8::encode(chars);
    showText();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::watchTouchesElsewhere(bool watch) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // An earlier listener goes first, so repeated calls leave no more than one registered.
    if (elsewhere_) {
        dispatcher->removeEventListener(elsewhere_.get());
        elsewhere_.reset();
    }
    if (!watch) return;
    auto* listener = EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        // Touches on the box itself are left alone, so tapping it while typing does not stop
        // editing.
        if (isEditing() && touch && !hitTest(touch->getLocation(), nullptr, nullptr)) endEditing(EditBoxEndAction::UNKNOWN);
        return false;  // the touch goes on to whatever is there
    };
    dispatcher->addEventListenerWithFixedPriority(listener, kElsewherePriority);
    elsewhere_.reset(listener);
}

void EditBox::onExit() {
    // Ended before the base class handles the exit, so a box that left the scene does not stay the
    // editing one.
    if (isEditing()) endEditing(EditBoxEndAction::UNKNOWN);
    Widget::onExit();
}

}  // namespace ui
}  // namespace engine
