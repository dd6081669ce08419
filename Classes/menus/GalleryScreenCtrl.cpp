/*
 * Connects the gallery shown by the view to the flow's listener and switches its selection;
 * without a view or a gallery the calls that need one do nothing.
 */
#include "menus/GalleryScreenCtrl.h"

#include "menus/Gallery.h"
#include "menus/GalleryScreenView.h"

namespace zv {

void GalleryScreenCtrl::init(ScreenView* screenView) {
    view = dynamic_cast<GalleryScreenView*>(screenView);
    if (Gallery* gallery = getShownGallery()) {
        gallery->setOnSelectedClickListener([this](void* url) {
            if (!onSelectedClick) return;
            // Selection goes off before the URL is passed on, so a further tap cannot choose again
            // while the flow leaves the screen.
            setEnabled(false);
            onSelectedClick(url);
        });
    }
    ScreenCtrl::init(screenView);
}

void GalleryScreenCtrl::deinit() {
    if (view) view->forgetGallery();
    ScreenCtrl::deinit();
}

void GalleryScreenCtrl::setEnabled(bool) { setActiveSelection(false); }

void GalleryScreenCtrl::setActiveSelection(bool active) {
    if (Gallery* gallery = getShownGallery()) gallery->setActiveSelection(active);
}

Gallery* GalleryScreenCtrl::getShownGallery() const { return view ? view->getGallery() : nullptr; }

}  // namespace zv
