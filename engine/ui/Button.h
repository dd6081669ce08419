#pragma once

#include "engine/base/Color3B.h"
#include "engine/text/TextAlignment.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Label;
class Scale9Sprite;

namespace ui {

// A push button: a normal, a pressed and a disabled picture (files, or
// cached sprite frames with PLIST) and an optional title, a label at the
// centre; its text may hold several lines ("\n"). Touch is on from the
// start.
//
// The pictures fill the button's content size: the normal picture's size
// while the button adapts to its content (the default), else the size set.
// With nine-slice on (setScale9Enabled(true), which also stops the
// adapting) they are cut by their cap insets; otherwise stretched.
//
// Looks: pressed shows the pressed picture when there is one, zoomed by
// 1 + zoom scale when the pressed action is on; without a pressed picture
// the normal one (and the title) zoom by 1 + zoom scale. Disabled shows the
// disabled picture, or the normal one in grey.
class Button : public Widget {
public:
    static constexpr float kDefaultZoomScale = 0.1f;
    static constexpr float kDefaultTitleFontSize = 10;

    ENGINE_CREATE_FUNC(Button)
    // Null when a named picture cannot be had.
    static Button* create(const std::string& normalImage, const std::string& selectedImage = std::string(),
                          const std::string& disabledImage = std::string(),
                          TextureResType texType = TextureResType::LOCAL);

    bool init() override;
    bool init(const std::string& normalImage, const std::string& selectedImage, const std::string& disabledImage,
              TextureResType texType);

    // Empty names leave a picture as it is. False with a log line when a
    // named picture cannot be had.
    bool loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                      TextureResType texType = TextureResType::LOCAL);
    bool loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    bool loadTexturePressed(const std::string& selected, TextureResType texType = TextureResType::LOCAL);
    bool loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);
    bool isNormalTextureLoaded() const { return normalTextureLoaded_; }
    bool isPressedTextureLoaded() const { return pressedTextureLoaded_; }
    bool isDisabledTextureLoaded() const { return disabledTextureLoaded_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    // All three pictures.
    void setCapInsets(const Rect& capInsets);
    void setCapInsetsNormalRenderer(const Rect& capInsets);
    void setCapInsetsPressedRenderer(const Rect& capInsets);
    void setCapInsetsDisabledRenderer(const Rect& capInsets);
    Rect getCapInsetsNormalRenderer() const;
    Rect getCapInsetsPressedRenderer() const;
    Rect getCapInsetsDisabledRenderer() const;

    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return pressedActionEnabled_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    // The title; made on first use, in the system font.
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const { return titleColor_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    // A font file found through the search paths is used as TrueType,
    // any other name as a system font name.
    void setTitleFontName(const std::string& fontName);
    const std::string& getTitleFontName() const { return titleFontName_; }
    void setTitleAlignment(TextHAlignment hAlignment);
    void setTitleAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    Label* getTitleRenderer() const { return titleRenderer_; }
    Label* getTitleLabel() const { return titleRenderer_; }
    // Replaces the title label; null removes it.
    void setTitleLabel(Label* label);

    Scale9Sprite* getRendererNormal() const { return normalRenderer_; }
    Scale9Sprite* getRendererClicked() const { return pressedRenderer_; }
    Scale9Sprite* getRendererDisabled() const { return disabledRenderer_; }

    // The normal picture's size; the title's without one.
    Size getVirtualRendererSize() const override;

protected:
    Button() = default;

    void initRenderer() override;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;

private:
    bool loadInto(Scale9Sprite* renderer, const std::string& name, TextureResType texType);
    Label* ensureTitle();
    void titleChanged();
    void showOnly(Scale9Sprite* renderer);
    void setZoom(Scale9Sprite* renderer, float scale);

    Scale9Sprite* normalRenderer_ = nullptr;    // protected children
    Scale9Sprite* pressedRenderer_ = nullptr;
    Scale9Sprite* disabledRenderer_ = nullptr;
    Label* titleRenderer_ = nullptr;
    bool normalTextureLoaded_ = false;
    bool pressedTextureLoaded_ = false;
    bool disabledTextureLoaded_ = false;
    bool scale9Enabled_ = false;
    bool pressedActionEnabled_ = false;
    float zoomScale_ = kDefaultZoomScale;
    std::string titleFontName_;
    float titleFontSize_ = kDefaultTitleFontSize;
    Color3B titleColor_ = Color3B::white();
};

}  // namespace ui
}  // namespace engine
