#pragma once

namespace zv {

// The avatar gallery's picture grid, loaded part by part.
class Gallery {
public:
    // Unless a load is running, fetches the next pictures, three at a time.
    void startLoadImagesByParts();
    int getStartLoadCount() const { return startLoadCount; }

private:
    int startLoadCount = 0;
};

}  // namespace zv
