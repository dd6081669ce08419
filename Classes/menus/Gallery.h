#pragma once

#include "api/ImagesProtector.h"
#include "core/flow/Callback.h"
#include "ui/scroll/ScrollView.h"
#include "ui/scroll/ScrollViewDelegate.h"

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zv {

class AvatarModel;

// The avatar gallery's picture grid: rows of `columns` framed cells on a
// vertical scroll view, grouped in chunks of `columns` x `chunkRows`. At most
// maxChunkSpan + 1 chunks around the view carry picture sprites; frames and
// hourglasses stay in every cell. Pictures are downloaded into the writable
// folder three at a time, in list order, through one avatar model shared by
// all galleries. A tap on a cell hands its URL to the selection listener.
// Main thread only.
class Gallery : public ScrollView, public ScrollViewDelegate {
public:
    static constexpr const char* kLoadedNotification = "GALLERRY_NOTIFICATION_AVATAR_LOADED";
    static constexpr const char* kHourglassFrame = "Hourglass-Flip-1.png";
    static constexpr int kHourglassTagBase = 100000;
    static constexpr int kPartSize = 3;

    static Gallery* create(uint32_t columns, uint32_t chunkRows, uint32_t maxChunkSpan,
                           const std::vector<std::string>& pictures, const std::string& framePicture,
                           float pictureScale, const engine::Size& viewSize);
    ~Gallery() override;

    using engine::ScrollView::init;
    bool init(uint32_t columns, uint32_t chunkRows, uint32_t maxChunkSpan, const std::vector<std::string>& pictures,
              const std::string& framePicture, float pictureScale, const engine::Size& viewSize);

    // Receives a pointer to the chosen URL.
    void setOnSelectedClickListener(const Callback& listener) { onSelectedClick = listener; }
    void setActiveSelection(bool active) { activeSelection = active; }
    bool isActiveSelection() const { return activeSelection; }

    // Requests the next part unless one is in flight, loading has stopped
    // or everything is loaded.
    void startLoadImagesByParts();

    void scrollViewDidScroll(ScrollView* view) override;

    // Moves the window of placed chunks for the content's vertical offset.
    void cacheMis(float offsetY);
    // The item under a touch that began at `start` and ended at `end`
    // (both in the parent's space); -1 for none.
    int detectTouch(const engine::Vec2& start, const engine::Vec2& end) const;

    float xToCol(float x) const;
    float yToRow(float y) const;
    float colToX(uint32_t column) const;
    float rowToY(uint32_t row) const;
    float xToScrollX(float x) const;
    float yToScrollY(float y) const;

    void placeChunck(uint32_t chunk);
    void addLoadedChunck(uint32_t chunk);
    void removeChunck(uint32_t chunk);
    void traverseChunck(uint32_t chunk, const std::function<void(uint32_t, uint32_t, uint32_t)>& fn) const;

    const std::vector<std::string>& getPictures() const { return pictures; }
    uint32_t getTopChunk() const { return topChunk; }
    uint32_t getBottomChunk() const { return bottomChunk; }
    uint32_t getChunkCount() const { return chunkCount; }
    float getGalleryContentHeight() const { return contentHeight; }
    float getGap() const { return gap; }
    float getFitScale() const { return fitScale; }
    float getCellWidth() const { return cellWidth; }
    float getCellHeight() const { return cellHeight; }
    int32_t getLoadedCount() const { return loadedCount; }
    bool isLoadingStopped() const { return loadingStopped; }
    bool isPartInFlight() const { return partInFlight; }
    bool isDelegateAttached() const { return getDelegate() == this; }
    bool isBroken(uint32_t index) const { return brokenPictures.count(index) != 0; }

    // The gallery built last while it lives; null otherwise.
    static Gallery* getCurrent();
    // The avatar model all galleries download through.
    static AvatarModel& getAvatarModel();

protected:
    Gallery() = default;

private:
    void placePlaceholders();
    void addPicture(uint32_t index);
    void onPartLoaded(uint64_t serial);
    void uploadNextChunck();
    void uploadPrevChunck();
    void setResidualMovement();
    void select(int index);
    float lowerEdge(uint32_t chunk) const;

    engine::Size viewSize;
    float pictureScale = 1;
    std::vector<std::string> pictures;
    std::string framePicture;
    uint32_t columns = 3;
    uint32_t chunkRows = 10;
    uint32_t maxChunkSpan = 3;
    uint32_t topChunk = 0;
    uint32_t bottomChunk = 0;
    uint32_t chunkCount = 0;
    float contentHeight = 0;
    float gap = 0;
    float fitScale = 1;
    float cellWidth = 0;
    float cellHeight = 0;
    bool activeSelection = false;
    Callback onSelectedClick;
    int32_t loadedCount = 0;
    int32_t partSize = 0;
    bool loadingStopped = false;  // after a choice
    std::set<uint32_t> brokenPictures;  // items whose file could not be shown
    bool partInFlight = false;
    uint64_t partSerial = 0;  // of the part in flight
    ImagesProtector imagesProtector;
    // Cleared by the destructor: queued continuations find the gallery gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace zv
