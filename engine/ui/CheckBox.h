#pragma once

#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine {

class Sprite;

namespace ui {

// A check box: a background picture with a cross over it while selected.
// Optional pictures: the background while pressed, the background and the
// cross while disabled. A tap (touch lifted on the box) toggles the
// selection and reports it; setSelected() reports nothing. Touch is on from
// the start; the content size is the background's while adapting.
class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using EventCallback = std::function<void(Ref*, EventType)>;

    ENGINE_CREATE_FUNC(CheckBox)
    // Null when a named picture cannot be had.
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType texType = TextureResType::LOCAL);
    static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType texType = TextureResType::LOCAL);

    bool init() override;
    bool init(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
              const std::string& backgroundDisabled, const std::string& crossDisabled, TextureResType texType);

    // Empty names leave a picture as it is; false with a log line when a
    // named picture cannot be had.
    bool loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled, TextureResType texType = TextureResType::LOCAL);
    bool loadTextureBackGround(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    bool loadTextureBackGroundSelected(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    bool loadTextureFrontCross(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    bool loadTextureBackGroundDisabled(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    bool loadTextureFrontCrossDisabled(const std::string& name, TextureResType texType = TextureResType::LOCAL);

    virtual void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void addEventListener(const EventCallback& callback) { eventCallback_ = callback; }

    Sprite* getRendererBackground() const { return background_; }
    Sprite* getRendererBackgroundSelected() const { return backgroundSelected_; }
    Sprite* getRendererFrontCross() const { return cross_; }
    Sprite* getRendererBackgroundDisabled() const { return backgroundDisabled_; }
    Sprite* getRendererFrontCrossDisabled() const { return crossDisabled_; }

    Size getVirtualRendererSize() const override;

protected:
    CheckBox() = default;

    void initRenderer() override;
    void adaptRenderers() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override { markRenderersDirty(); }
    void releaseUpEvent() override;
    // Tells the listener; the callback may drop the last other reference.
    void dispatchSelectChangedEvent(bool selected);

private:
    bool load(Sprite* renderer, const std::string& name, TextureResType texType, bool& loaded);
    void showState();

    Sprite* background_ = nullptr;  // protected children
    Sprite* backgroundSelected_ = nullptr;
    Sprite* cross_ = nullptr;
    Sprite* backgroundDisabled_ = nullptr;
    Sprite* crossDisabled_ = nullptr;
    bool backgroundLoaded_ = false;
    bool backgroundSelectedLoaded_ = false;
    bool crossLoaded_ = false;
    bool backgroundDisabledLoaded_ = false;
    bool crossDisabledLoaded_ = false;
    bool selected_ = false;
    EventCallback eventCallback_;
};

}  // namespace ui
}  // namespace engine
