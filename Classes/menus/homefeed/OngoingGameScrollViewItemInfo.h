#pragma once

#include "menus/homefeed/OngoingGameScrollViewItemBase.h"

namespace engine {
class Label;
}

namespace zv {

// An info tip: a text clipped to the row with "..." under it and a
// "Dismiss" button. A touch on a row whose text does not fit grows it to
// the whole text, a second one shrinks it back, each in `duration` seconds.
class OngoingGameScrollViewItemInfo : public OngoingGameScrollViewItemBase {
public:
    static OngoingGameScrollViewItemInfo* create();

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void setScrollView(ScrollView* view) override;
    void setHeight(float height) override;
    void setEnable(bool enabled) override;
    void touched() override;
    void setTip(const Tip& value) override;

    // The button passes the row's tip, unless the list is busy.
    void setDissmisTipCallback(const Callback& callback);
    // Replaces the button's action by a call with null.
    void setOpenListener(const Callback& callback);
    void expand() { touched(); }
    float getHeight() const { return currentHeight; }

    bool isExpandable() const { return expandable; }
    bool isExpanded() const { return expanded; }
    bool isAnimating() const { return animating; }
    engine::Label* getEllipsis() const { return ellipsisLabel; }
    engine::Label* getTextLabel() const { return textLabel; }
    CommonButton* getButton() const { return dismissButton; }

protected:
    OngoingGameScrollViewItemInfo() = default;

private:
    float separatorHeight() const { return 0.05f * getBaseHeight(); }
    void placeText(float rowHeight);

    CommonButton* dismissButton = nullptr;
    bool animating = false;
    bool expanded = false;
    bool expandable = false;
    float collapsedHeight = 0;
    float expandedHeight = 0;
    float currentHeight = 0;
    float margin = 0;
    float duration = 0.25f;
    float speed = 0;
    engine::Label* textLabel = nullptr;
    engine::Label* ellipsisLabel = nullptr;
};

}  // namespace zv
