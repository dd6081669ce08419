/*
 * Lays framed cells out in rows on a scrolling page, fills them as picture files arrive and turns
 * a tap into a choice. init() computes the layout, puts up frames and hourglasses and requests the
 * first part. A completion travels through a notification and a main-thread hop to onPartLoaded(),
 * which shows the part and requests the next. Meanwhile scrolling and dragging run cacheMis(),
 * which shifts the window from topChunk to bottomChunk. loadedCount separates the items already
 * processed from those still to request, and select() ends loading for good.
 */
#include "menus/Gallery.h"

#include "account/avatars/AvatarModel.h"
#include "core/app/ZVAppCtrl.h"
#include "core/log/ZVLog.h"
#include "menus/gallery/GalleryPictureFile.h"
#include "core/services/AudioController.h"
#include "ui/Hourglass.h"

#include "engine/actions/interval/TintBy.h"
#include "engine/app/Director.h"
#include "engine/base/Create.h"
#include "engine/base/NotificationCenter.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace zv {

namespace {

constexpr float kDelegateDelay = 1.0f;
constexpr float kSideRoomShare = 0.05f;
constexpr float kPictureShare = 0.8f;
constexpr float kTapSlack = 0.1f;
constexpr float kHitSlack = 0.2f;

Gallery* current = nullptr;
// Parts are numbered across galleries; a completion names its part so that
// only the gallery that asked for it goes on.
uint64_t lastSerial = 0;
uint64_t completedSerial = 0;

uint32_t ceilDiv(size_t value, uint32_t by) { return by == 0 ? 0 : static_cast<uint32_t>((value + by - 1) / by); }

bool nearWhole(float value) {
    const float fraction = value - std::floor(value);
    return std::max(fraction, 1 - fraction) > 1 - kHitSlack;
}

}  // namespace

Gallery* Gallery::create(uint32_t columns, uint32_t chunkRows, uint32_t maxChunkSpan,
                         const std::vector<std::string>& pictures, const std::string& framePicture, float pictureScale,
                         const engine::Size& viewSize) {
    auto* gallery = new (std::nothrow) Gallery();
    return engine::finishCreate(gallery, gallery && gallery->init(columns, chunkRows, maxChunkSpan, pictures,
                                                                  framePicture, pictureScale, viewSize));
}

AvatarModel& Gallery::getAvatarModel() {
    static std::shared_ptr<AvatarModel> model = AvatarModel::create();
    return *model;
}

Gallery* Gallery::getCurrent() { return current; }

Gallery::~Gallery() {
    *alive = false;
    // A newer gallery may have taken the slot already and must stay current when an older one goes
    // away.
    if (current == this) current = nullptr;
    engine::NotificationCenter::getInstance()->removeObserver(this, kLoadedNotification);
    imagesProtector.unprotectAll();
}

bool Gallery::init(uint32_t columns, uint32_t chunkRows, uint32_t maxChunkSpan,
                   const std::vector<std::string>& pictures, const std::string& framePicture, float pictureScale,
                   const engine::Size& viewSize) {
    getAvatarModel().setBackgroundLoad(true);
    // At least one column and one row, since row and chunk numbers are found by dividing by them.
    this->columns = std::max<uint32_t>(columns, 1);
    this->chunkRows = std::max<uint32_t>(chunkRows, 1);
    this->maxChunkSpan = maxChunkSpan;
    this->pictures = pictures;
    this->framePicture = framePicture;
    this->pictureScale = pictureScale;
    this->viewSize = viewSize;
    fitScale = 1;
    activeSelection = true;
    current = this;

    // The hourglass sheet goes into the sprite-frame cache with the widget.
    (void)Hourglass::create();
    imagesProtector.protectCachedSpriteFrameName(kHourglassFrame);

    chunkCount = ceilDiv(pictures.size(), this->columns * this->chunkRows);

    engine::Size frameSize;
    if (engine::Sprite* frame = engine::Sprite::create(framePicture)) frameSize = frame->getContentSize();
    cellWidth = frameSize.width * pictureScale;
    cellHeight = frameSize.height * pictureScale;
    // The width the columns leave is shared among the gaps. With a view of 1000 and 3 cells of 400
    // it is -200, below the minimum of 50, so fitScale becomes 950 / 1200, about 0.79, and each of
    // the 4 gaps 12.5. Cells of 300 leave 100 and keep their size.
    float sideRoom = viewSize.width - this->columns * cellWidth;
    if (sideRoom < kSideRoomShare * viewSize.width && cellWidth > 0) {
        fitScale = (1 - kSideRoomShare) * viewSize.width / (this->columns * cellWidth);
        cellWidth *= fitScale;
        cellHeight *= fitScale;
        sideRoom = kSideRoomShare * viewSize.width;
    }
    gap = sideRoom / (this->columns + 1);
    contentHeight = (cellHeight + gap) * ceilDiv(pictures.size(), this->columns);

    if (!initWithViewSize(viewSize, nullptr)) return false;
    setContentSize(engine::Size(viewSize.width, contentHeight));
    setDirection(Direction::VERTICAL);
    setAnchorPoint(engine::Vec2(0, 1));
    setPosition(engine::Vec2(0, 0));
    setContentOffset(engine::Vec2(0, viewSize.height - contentHeight));

    // Scroll notifications of the first second are not seen.
    scheduleOnce([this](float) { setDelegate(this); }, kDelegateDelay, "Gallery.attachDelegate");

    placePlaceholders();

    loadedCount = 0;
    partSize = 0;
    engine::NotificationCenter::getInstance()->addObserver(this, kLoadedNotification, [this](engine::Ref*) {
        // The hop to the main thread may outlive the gallery and may run after another part has
        // completed, so the liveness flag and the serial are taken now. Members are touched only
        // once the flag is seen still set.
        const std::weak_ptr<bool> living = alive;
        const uint64_t serial = completedSerial;
        engine::Director::getInstance()->runOnMainThread([this, living, serial] {
            const auto flag = living.lock();
            if (!flag || !*flag) return;
            onPartLoaded(serial);
        });
    });
    startLoadImagesByParts();
    topChunk = bottomChunk = 0;

    setSwallowTouches(false);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 p = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
        const engine::Vec2 origin = getPosition();
        return p.x >= origin.x && p.y >= origin.y && p.x <= origin.x + this->viewSize.width &&
               p.y <= origin.y + this->viewSize.height;
    };
    // Until the delegate is attached, dragging is what moves the chunk window.
    listener->onTouchMoved = [this](engine::Touch*, engine::Event*) { cacheMis(getContentOffset().y); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        if (!activeSelection) return;
        engine::Node* parent = getParent();
        const engine::Vec2 start = parent ? parent->convertToNodeSpace(touch->getStartLocation()) : touch->getStartLocation();
        const engine::Vec2 end = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
        const int index = detectTouch(start, end);
        if (index >= 0) select(index);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void Gallery::startLoadImagesByParts() {
    if (loadingStopped || partInFlight) return;
    // Seven pictures go as parts of 3, 3 and 1; then nothing is left and the chain ends.
    partSize = std::min<int32_t>(static_cast<int32_t>(pictures.size()) - loadedCount, kPartSize);
    if (partSize <= 0) {
        partSize = 0;
        return;
    }
    std::vector<std::string> part;
    for (int32_t i = 0; i < partSize; ++i) {
        // A URL without a usable file name is never fetched.
        const std::string& url = pictures[static_cast<size_t>(loadedCount + i)];
        // Skipped URLs still count in partSize, so loadedCount stays a position in pictures.
        if (GalleryPictureFile(url).isUsable()) part.push_back(url);
    }
    partInFlight = true;
    const uint64_t serial = ++lastSerial;
    partSerial = serial;
    // The completion captures the serial alone, not the gallery, which may be gone by the time the
    // download ends.
    getAvatarModel().updateCustomImagesAsync(
        part,
        [serial](void*) {
            completedSerial = serial;
            engine::NotificationCenter::getInstance()->postNotification(kLoadedNotification);
        },
        Callback());
}

void Gallery::onPartLoaded(uint64_t serial) {
    // Drops completions of other galleries' parts and those still queued when select() stopped the
    // loading.
    if (!partInFlight || serial != partSerial) return;
    partInFlight = false;
    const int32_t start = loadedCount;
    // addLoadedChunck() takes the part's range from loadedCount and partSize, so the count moves
    // first, and the next request, which overwrites partSize, comes last.
    loadedCount += partSize;
    const uint32_t chunkSize = columns * chunkRows;
    const uint32_t firstChunk = static_cast<uint32_t>(start) / chunkSize;
    // A part can straddle two chunks: with chunks of 8, items 6 to 8 lie in chunks 0 and 1.
    const uint32_t lastChunk = static_cast<uint32_t>(loadedCount) / chunkSize;
    addLoadedChunck(firstChunk);
    if (lastChunk != firstChunk) addLoadedChunck(lastChunk);
    startLoadImagesByParts();
}

void Gallery::scrollViewDidScroll(ScrollView*) { cacheMis(getContentOffset().y); }

// The content y at which the chunk's last row ends; adding the content offset gives its height in
// the view.
float Gallery::lowerEdge(uint32_t chunk) const {
    return contentHeight - (cellHeight + gap) * static_cast<float>(chunkRows) * static_cast<float>(chunk + 1);
}

// Extends the window when its edge comes within one cell height of the view, by at most one chunk
// per call. With 50 rows at a step of 110, cells 100 high, 10 rows per chunk and a view of 800,
// the start offset is -4700 and chunk 0 ends at 4400. The first sum is then -200, so chunk 1 is
// placed once the page has moved by more than 200.
void Gallery::cacheMis(float offsetY) {
    if (lowerEdge(bottomChunk) + cellHeight + offsetY > 0 && bottomChunk < chunkCount) {
        setResidualMovement();
        uploadNextChunck();
    } else if (topChunk != 0 && lowerEdge(topChunk) - cellHeight + offsetY - viewSize.height < 0) {
        setResidualMovement();
        uploadPrevChunck();
    }
}

// Replaces the remaining scroll distance with two gaps in the same direction; a distance of 0
// counts as positive.
void Gallery::setResidualMovement() {
    const float step = 2 * gap;
    setScrollDistance(engine::Vec2(0, getScrollDistance().y < 0 ? -step : step));
}

// Places the new chunk, then drops chunks from the far end. With maxChunkSpan 3, moving
// bottomChunk from 3 to 4 removes chunk 0 and leaves 1 to 4.
void Gallery::uploadNextChunck() {
    ++bottomChunk;
    placeChunck(bottomChunk);
    while (bottomChunk - topChunk > maxChunkSpan) {
        removeChunck(topChunk);
        ++topChunk;
    }
}

void Gallery::uploadPrevChunck() {
    // The number is unsigned and would wrap below 0; cacheMis() calls this only while topChunk is
    // not 0.
    --topChunk;
    placeChunck(topChunk);
    while (bottomChunk - topChunk > maxChunkSpan) {
        removeChunck(bottomChunk);
        --bottomChunk;
    }
}

// Inverse of colToX(): a whole result is a cell's centre, a fraction the distance from it. With
// cells of 90 and gaps of 10, x = 155 gives (155 - 45 - 10) / 100 = 1, and x = 175 gives 1.2.
float Gallery::xToCol(float x) const { return (x - cellWidth / 2 - gap) / (cellWidth + gap); }
float Gallery::yToRow(float y) const { return (contentHeight - y - cellHeight / 2 - gap) / (cellHeight + gap); }
float Gallery::colToX(uint32_t c) const { return cellWidth / 2 + (c + 1) * gap + c * cellWidth; }
float Gallery::rowToY(uint32_t r) const { return contentHeight - (cellHeight / 2 + (r + 1) * gap + r * cellHeight); }
float Gallery::xToScrollX(float x) const { return x - getPosition().x; }
float Gallery::yToScrollY(float y) const { return y - getPosition().y - getContentOffset().y; }

// Calls fn with index, row and column. The last chunk stops at the last picture, and a chunk
// number past the end visits nothing, which lets bottomChunk reach chunkCount.
void Gallery::traverseChunck(uint32_t chunk, const std::function<void(uint32_t, uint32_t, uint32_t)>& fn) const {
    const size_t first = static_cast<size_t>(chunk) * columns * chunkRows;
    const size_t end = std::min(pictures.size(), first + static_cast<size_t>(columns) * chunkRows);
    for (size_t i = first; i < end; ++i) {
        const auto index = static_cast<uint32_t>(i);
        fn(index, index / columns, index % columns);
    }
}

// Frames get a higher order than pictures, which therefore show behind them. Hourglass tags start
// at kHourglassTagBase to stay apart from picture tags, which are plain indexes; that holds for up
// to 100000 pictures.
void Gallery::placePlaceholders() {
    engine::Node* content = getContainer();
    for (uint32_t chunk = 0; chunk < chunkCount; ++chunk) {
        traverseChunck(chunk, [&](uint32_t index, uint32_t row, uint32_t column) {
            const engine::Vec2 centre(colToX(column), rowToY(row));
            if (engine::Sprite* frame = engine::Sprite::create(framePicture)) {
                frame->setScale(pictureScale * fitScale);
                frame->setPosition(centre);
                content->addChild(frame, 2);
            }
            if (engine::Sprite* hourglass = engine::Sprite::createWithSpriteFrameName(kHourglassFrame)) {
                hourglass->setScale(pictureScale * fitScale);
                hourglass->setPosition(centre);
                content->addChild(hourglass, 0, static_cast<int>(index) + kHourglassTagBase);
            }
        });
    }
}

void Gallery::addLoadedChunck(uint32_t chunk) {
    engine::Node* content = getContainer();
    traverseChunck(chunk, [&](uint32_t index, uint32_t, uint32_t) {
        const auto i = static_cast<int32_t>(index);
        // Only the part just loaded: with loadedCount 9 and partSize 3, items 6 to 8.
        if (i < loadedCount - partSize || i >= loadedCount) return;
        content->removeChildByTag(i + kHourglassTagBase);
        addPicture(index);
    });
}

void Gallery::placeChunck(uint32_t chunk) {
    engine::Node* content = getContainer();
    traverseChunck(chunk, [&](uint32_t index, uint32_t, uint32_t) {
        // A picture already there is left alone, otherwise it would get a second sprite under the
        // same tag. Items from loadedCount on come later through addLoadedChunck().
        if (static_cast<int32_t>(index) < loadedCount && !content->getChildByTag(static_cast<int>(index)))
            addPicture(index);
    });
}

void Gallery::removeChunck(uint32_t chunk) {
    engine::Node* content = getContainer();
    traverseChunck(chunk, [&](uint32_t index, uint32_t, uint32_t) { content->removeChildByTag(static_cast<int>(index)); });
}

void Gallery::addPicture(uint32_t index) {
    if (brokenPictures.count(index)) return;
    const GalleryPictureFile file(pictures[index]);
    const std::string path = file.getPath();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::Sprite* picture = path.empty() || !files->isFileExist(path) ? nullptr : engine::Sprite::create(path);
    if (!picture) {
        // The cell keeps its empty frame and loading goes on with the others.
        brokenPictures.insert(index);
        if (!file.isUsable()) {
            ZV_LOG("Gallery: picture %u has no usable file name", index);
        } else if (files->isFileExist(path)) {
            // Left in place, a broken download would be taken for loaded on every later visit.
            engine::TextureCache::getInstance()->removeTextureForKey(path);
            const bool removed = file.remove();
            ZV_LOG("Gallery: picture %s cannot be shown; %s", file.getName().c_str(), removed ? "deleted" : "kept");
        } else {
            ZV_LOG("Gallery: picture %s is missing", file.getName().c_str());
        }
        return;
    }
    // The cache gives the texture up once the sprite has it, so pictures scrolled past do not pile
    // up there; a chunk placed again loads its files anew.
    engine::TextureCache::getInstance()->removeTextureForKey(path);
    const engine::Size own = picture->getContentSize();
    if (own.height > 0) {
        // A picture wider than it is tall would reach into the next cells: it is kept to its frame's width.
        float scale = kPictureShare * cellHeight / own.height;
        // A 400 x 200 picture in a 100 x 100 cell starts at 0.4, which makes it 160 wide, and ends
        // at 0.25, that is 100 x 50.
        if (own.width * scale > cellWidth) scale = cellWidth / own.width;
        picture->setScale(scale);
    }
    picture->setPosition(engine::Vec2(colToX(index % columns), rowToY(index / columns)));
    getContainer()->addChild(picture, 0, static_cast<int>(index));
}

int Gallery::detectTouch(const engine::Vec2& start, const engine::Vec2& end) const {
    // A touch that moved a tenth of a cell or more is a scroll. For a cell of size 0 this also
    // returns before the divisions in xToCol() and yToRow().
    if (std::fabs(end.x - start.x) >= kTapSlack * cellWidth || std::fabs(end.y - start.y) >= kTapSlack * cellHeight)
        return -1;
    const float col = xToCol(xToScrollX(end.x));
    const float row = yToRow(yToScrollY(end.y));
    // The lower bounds are needed because nearWhole() also accepts values such as -0.9, which
    // would round to -1.
    if (col < -kHitSlack || row < -kHitSlack || !nearWhole(col) || !nearWhole(row)) return -1;
    const auto c = static_cast<long>(std::lround(col));
    const auto r = static_cast<long>(std::lround(row));
    // A column beyond the last would otherwise yield an item of the next row.
    if (c >= static_cast<long>(columns)) return -1;
    const long index = c + static_cast<long>(columns) * r;
    if (index < 0 || index >= static_cast<long>(pictures.size())) return -1;
    return static_cast<int>(index);
}

void Gallery::select(int index) {
    getAvatarModel().cancelLoading();
    engine::NotificationCenter::getInstance()->removeObserver(this, kLoadedNotification);
    // One visit yields one choice: no further part, also on a reconnect.
    partInFlight = false;
    loadingStopped = true;
    if (engine::Node* picture = getContainer()->getChildByTag(index))
        picture->runAction(engine::TintBy::create(0.2f, 70, 60, 60));
    if (ZVAppCtrl* app = ZVAppCtrl::findInstance()) app->audio.playSound(AudioController::kClick);
    // The pointer refers into pictures and is valid only while this gallery lives, so a listener
    // that keeps the URL must copy it.
    if (onSelectedClick) onSelectedClick(const_cast<std::string*>(&pictures[static_cast<size_t>(index)]));
}

}  // namespace zv
