#pragma once

#include "menus/homefeed/OngoingGameScrollViewItem.h"

namespace zv {

class Link;

// A tip row with a text, an action button and a "Dismiss" link, as tall as
// its text needs (a new app version, the category preferences).
class OngoingGameScrollViewItemUpdateApp : public OngoingGameScrollViewItem {
public:
    static OngoingGameScrollViewItemUpdateApp* create(const std::string& buttonCaption, const std::string& labelText);

    using OngoingGameScrollViewItem::init;
    virtual bool init(const std::string& buttonCaption, const std::string& labelText);
    void setScrollView(ScrollView* view) override;
    void setEnable(bool enabled) override;

    // The button passes the row's (empty) game copy, the link the row's tip;
    // neither acts while the list is busy.
    void setUpdateListener(const Callback& listener);
    void setDismissListener(const Callback& listener);
    void setLinkButtonText(const std::string& value);

    CommonButton* getButton() const { return button; }
    Link* getLink() const { return link; }
    engine::Label* getText() const { return text; }

protected:
    OngoingGameScrollViewItemUpdateApp() = default;

private:
    engine::Label* text = nullptr;
    CommonButton* button = nullptr;
    Link* link = nullptr;
    float margin = 0;
};

}  // namespace zv
