#pragma once

namespace zv {

// The avatar gallery as the screen's flows reach it: a gallery lives only
// while its screen is present, so the calls go to the one built last while
// it lives and are dropped otherwise.
class GalleryHandle {
public:
    // Resumes the loading of the shown gallery (after a reconnect).
    void startLoadImagesByParts();
    // How often that was asked, shown gallery or not.
    int getStartLoadCount() const { return startLoadCount; }

private:
    int startLoadCount = 0;
};

}  // namespace zv
