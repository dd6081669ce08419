/*
 * Counts each request to resume loading and passes it to the current gallery, if any.
 */
#include "menus/gallery/GalleryHandle.h"

#include "menus/Gallery.h"

namespace zv {

void GalleryHandle::startLoadImagesByParts() {
    ++startLoadCount;
    if (Gallery* gallery = Gallery::getCurrent()) gallery->startLoadImagesByParts();
}

}  // namespace zv
