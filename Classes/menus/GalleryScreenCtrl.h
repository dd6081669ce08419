#pragma once

#include "core/flow/Callback.h"
#include "menus/gallery/GalleryHandle.h"
#include "screens/framework/ScreenCtrl.h"

namespace zv {

class Gallery;
class GalleryScreenView;

// The controller of GalleryScreenView: hands the chosen picture's URL to
// the flow, once per visit.
class GalleryScreenCtrl : public ScreenCtrl {
public:
    void init(ScreenView* view) override;
    void deinit() override;
    // Turns the gallery's selection off, whatever the argument.
    void setEnabled(bool enabled) override;

    // Receives a pointer to the chosen URL.
    void setOnSelectedClickListener(const Callback& listener) { onSelectedClick = listener; }
    void setActiveSelection(bool active);

    // The screen's picture grid as the reconnect reaches it.
    GalleryHandle& getGallery() { return handle; }
    // The gallery of the screen now present; null otherwise.
    Gallery* getShownGallery() const;

private:
    GalleryScreenView* view = nullptr;
    Callback onSelectedClick;
    GalleryHandle handle;
};

}  // namespace zv
