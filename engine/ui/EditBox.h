#pragma once

#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Label;
class Scale9Sprite;

namespace ui {

// A one-field text input over a nine-slice background, with a placeholder
// shown while the text is empty. A tap on the box starts editing (the
// keyboard opens): the host, or a test, then types into the box that is
// editing (getEditingBox()) one character at a time, deletes backwards and
// presses return. Editing ends with return, with a tap elsewhere, with
// closeKeyboard(), when the box is disabled or leaves the scene.
//
// The maximum length counts characters (code points), so a cut never falls
// inside a UTF-8 sequence; 0 or less is no limit. Malformed UTF-8 is
// dropped. A password box shows one bullet per character: its text reaches
// no label, draw command or log line.
class EditBox : public Widget {
public:
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag { PASSWORD, SENSITIVE, INITIAL_CAPS_WORD, INITIAL_CAPS_SENTENCE, INITIAL_CAPS_ALL_CHARACTERS,
                           LOWERCASE_ALL_CHARACTERS };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };

    static constexpr const char* kBullet = "\xE2\x80\xA2";  // U+2022
    static constexpr float kDefaultFontSize = 20;
    // Room between the box's left edge and the text: a share of the box's
    // height, so the text clears the background's rounded border at any size,
    // and never less than the smallest room.
    static constexpr float kTextPadding = 5;
    static constexpr float kTextPaddingShare = 0.25f;
    static float textPadding(const Size& size);

    ENGINE_CREATE_FUNC(EditBox)
    // Null when the background picture cannot be had.
    static EditBox* create(const Size& size, const std::string& background,
                           TextureResType texType = TextureResType::LOCAL);
    static EditBox* create(const Size& size, Scale9Sprite* background);

    bool init() override;
    bool initWithSizeAndBackgroundSprite(const Size& size, const std::string& background,
                                         TextureResType texType = TextureResType::LOCAL);
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background);

    // Not owned.
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    // Cut to the maximum length; reports no change.
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeHolder_; }

    // A font file found through the search paths is used as TrueType, any
    // other name as a system font name.
    void setFont(const std::string& fontName, float fontSize);
    void setFontName(const std::string& fontName);
    void setFontSize(float fontSize);
    void setFontColor(const Color3B& color) { setFontColor(Color4B(color, 255)); }
    void setFontColor(const Color4B& color);
    void setPlaceholderFont(const std::string& fontName, float fontSize);
    void setPlaceholderFontName(const std::string& fontName);
    void setPlaceholderFontSize(float fontSize);
    void setPlaceholderFontColor(const Color3B& color) { setPlaceholderFontColor(Color4B(color, 255)); }
    void setPlaceholderFontColor(const Color4B& color);
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }
    const Color4B& getFontColor() const { return fontColor_; }
    float getPlaceholderFontSize() const { return placeholderFontSize_; }
    const Color4B& getPlaceholderFontColor() const { return placeholderColor_; }

    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return inputFlag_; }
    bool isPassword() const { return inputFlag_ == InputFlag::PASSWORD; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }
    void setMaxLength(int maxLength);
    int getMaxLength() const { return maxLength_; }

    void setEnabled(bool enabled) override;
    void setContentSize(const Size& size) override;

    // Editing.
    static EditBox* getEditingBox();
    bool isEditing() const;
    void openKeyboard();
    // Ends editing (as a tap elsewhere does).
    void closeKeyboard();
    // Typed text, character by character: one change reported for each that
    // fits; the rest is dropped. Ignored while not editing.
    void insertText(const std::string& text);
    void deleteBackward();
    // Return pressed: editing ends with RETURN.
    void returnPressed();

    Scale9Sprite* getBackground() const { return background_; }
    // The label showing the text (bullets for a password) and the placeholder.
    Label* getTextLabel() const { return textLabel_; }
    Label* getPlaceholderLabel() const { return placeholderLabel_; }

    void onExit() override;

protected:
    EditBox() = default;
    ~EditBox() override;

    void initRenderer() override;
    void releaseUpEvent() override;
    void onSizeChanged() override;

private:
    void endEditing(EditBoxEndAction action);
    void showText();
    void layout();
    static void applyFont(Label* label, const std::string& fontName, float fontSize);
    void watchTouchesElsewhere(bool watch);

    Scale9Sprite* background_ = nullptr;  // protected children
    Label* textLabel_ = nullptr;
    Label* placeholderLabel_ = nullptr;
    EditBoxDelegate* delegate_ = nullptr;
    std::string text_;
    std::string placeHolder_;
    std::string fontName_;
    float fontSize_ = kDefaultFontSize;
    Color4B fontColor_ = Color4B(255, 255, 255, 255);
    std::string placeholderFontName_;
    float placeholderFontSize_ = kDefaultFontSize;
    Color4B placeholderColor_ = Color4B(170, 170, 170, 255);
    InputMode inputMode_ = InputMode::ANY;
    InputFlag inputFlag_ = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
    int maxLength_ = -1;
    RefPtr<EventListenerTouchOneByOne> elsewhere_;  // while editing
};

}  // namespace ui
}  // namespace engine
