#include "menus/GalleryScreenCtrl.h"

namespace zv {

void GalleryScreenCtrl::setEnabled(bool) {}

}  // namespace zv
