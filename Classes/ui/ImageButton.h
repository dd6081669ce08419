#pragma once

#include "engine/menu/MenuItemImage.h"

#include <functional>
#include <mutex>

namespace zv {

// An image menu item with a touch area and two callbacks: touch-down when a
// finger goes down on it, touch-up when it is released on it, at most once
// per press. The owner sets its normal, selected and disabled images.
class ImageButton : public engine::MenuItemImage {
public:
    using TouchCallback = std::function<void(engine::Ref*)>;

    static ImageButton* create();
    bool init() override;

    // The hit size, centred on the item; (0, 0), or a zero side, means the
    // content size.
    void setTouchArea(const engine::Size& area) { touchArea_ = area; }
    const engine::Size& getTouchArea() const { return touchArea_; }
    void setTouchDownCallback(TouchCallback callback) { touchDown_ = std::move(callback); }
    void setTouchUpCallback(TouchCallback callback) { touchUp_ = std::move(callback); }

    void activate() override;
    void selected() override;
    void unselected() override;

protected:
    ImageButton() = default;

private:
    engine::Size touchArea_;
    bool activated_ = false;
    std::mutex mutex_;
    TouchCallback touchDown_;
    TouchCallback touchUp_;
};

}  // namespace zv
