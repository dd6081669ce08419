#include "menus/GalleryScreenView.h"

namespace zv {

std::string GalleryScreenView::getId() const { return "GalleryScreen"; }

void GalleryScreenView::initWidgets() {}

}  // namespace zv
