#include "menus/Gallery.h"

namespace zv {

void Gallery::startLoadImagesByParts() { ++startLoadCount; }

}  // namespace zv
