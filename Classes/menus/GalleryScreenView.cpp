/*
 * Fills the gallery screen with one picture list, the player's own images first and the default
 * avatars after them, and adds the gallery to the screen as a widget. The kept pointer is checked
 * against the current gallery before it is given out.
 */
#include "menus/GalleryScreenView.h"

#include "account/avatars/AvatarModel.h"
#include "game/models/ModelsCtrl.h"
#include "menus/Gallery.h"
#include "ui/UIHelper.h"

#include <string>
#include <vector>

namespace zv {

std::string GalleryScreenView::getId() const { return "GalleryScreen"; }

void GalleryScreenView::initWidgets() {
    std::vector<std::string> pictures;
    // Without the models the gallery still opens, with the defaults alone.
    if (ModelsCtrl* models = ModelsCtrl::getInstance()) models->playerProfile.getCustomImages(pictures);
    const std::vector<std::string>& defaults = AvatarModel::getAvatarsURLs();
    pictures.insert(pictures.end(), defaults.begin(), defaults.end());

    const UIHelper* metrics = UIHelper::getInstance();
    const float headerHeight = metrics->visibleSize.y - metrics->headerBottomY;
    // With a visible height of 1000 and a header bottom at 880, the header takes 120 and the
    // gallery gets 880.
    const engine::Size viewSize(metrics->visibleSize.x, metrics->visibleSize.y - headerHeight);
    gallery = Gallery::create(3, 10, 3, pictures, kFramePicture, metrics->scaleX, viewSize);
    if (gallery) addWidget(gallery);
}

Gallery* GalleryScreenView::getGallery() const {
    // The current gallery is the one of the screen while the screen holds it.
    return gallery && gallery == Gallery::getCurrent() ? gallery : nullptr;
}

}  // namespace zv
