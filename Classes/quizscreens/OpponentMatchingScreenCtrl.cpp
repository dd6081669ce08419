/*
 * Runs the matching screen's wheel and captions. init must come first, since it supplies the view
 * and the picture URLs. A spin over given items starts at once, while a picture spin first waits
 * for the download, whose callback enters spinPictures with wheelMutex held. Pictures are handed
 * to the protector before the wheel gets them and stay there until stopSearching or clearAvatars.
 * The indices drawn are remembered from one spin to the next, so that pictures repeat as late as
 * possible.
 */
#include "quizscreens/OpponentMatchingScreenCtrl.h"

#include "account/avatars/AvatarModel.h"
#include "core/Lib.h"
#include "game/models/ModelsCtrl.h"
#include "core/log/ZVLog.h"
#include "engine/text/Label.h"
#include "quizscreens/OpponentMatchingScreenView.h"
#include "quizscreens/WheelSelect.h"

#include <algorithm>

namespace zv {
namespace {

float spinSeconds() { return Lib::randFloat(1.5f, 2.0f); }

bool contains(std::vector<int>::const_iterator from, std::vector<int>::const_iterator to, int value) {
    return std::find(from, to, value) != to;
}

}  // namespace

OpponentMatchingScreenCtrl::OpponentMatchingScreenCtrl() : avatarModel(AvatarModel::create()) {}

OpponentMatchingScreenCtrl::~OpponentMatchingScreenCtrl() = default;

std::vector<std::string>& OpponentMatchingScreenCtrl::pictureURLs() {
    static std::vector<std::string> urls;
    return urls;
}

void OpponentMatchingScreenCtrl::init(ScreenView* screenView) {
    // A view of another type becomes null here, and later operations then end in wheelFor's log
    // line instead of touching widgets.
    view = dynamic_cast<OpponentMatchingScreenView*>(screenView);
    pictureURLs() = ModelsCtrl::getInstance()->topicPictures.getURL();
    ScreenCtrl::init(screenView);
}

void OpponentMatchingScreenCtrl::setEnabled(bool) {}

WheelSelect* OpponentMatchingScreenCtrl::wheelFor(const char* operation) const {
    WheelSelect* wheel = view ? view->getWheel() : nullptr;
    if (!wheel) ZV_LOG("--- matching screen: %s without the screen's widgets; nothing shown", operation);
    return wheel;
}

void OpponentMatchingScreenCtrl::setMode(int mode) {
    journal.push_back("setMode(" + std::to_string(mode) + ")");
    const char* upper = nullptr;
    const char* lower = nullptr;
    const char* wheelCaption = nullptr;
    if (mode == 1) {
        upper = "Loading";
        lower = "quiz questions...";
        wheelCaption = "COMPLETE";
    } else if (mode == 2) {
        upper = "Searching";
        lower = "for an opponent...";
        wheelCaption = "COMPATIBILITY";
    } else {
        return;
    }
    WheelSelect* wheel = wheelFor("setMode");
    if (!wheel) return;
    view->getUpperCaption()->setString(upper);
    view->getLowerCaption()->setString(lower);
    wheel->compatibilityLabel->setString(wheelCaption);
}

void OpponentMatchingScreenCtrl::showSearching(const std::vector<WheelSelectItemInfo>& items, const Callback& callback) {
    journal.push_back("showSearching(" + std::to_string(items.size()) + " items)");
    // The mutex is not recursive, so nothing that runs while it is held may call stopSearching.
    std::lock_guard<std::mutex> lock(wheelMutex);
    for (const WheelSelectItemInfo& item : items)
        if (!item.image.empty()) protector.protectAndCacheImageFromDisk(item.image);
    WheelSelect* wheel = wheelFor("showSearching");
    if (!wheel) return;
    wheel->wheelItems(spinSeconds(), items, callback);
    // The spin ends on the last item, so its compatibility is the value to show; the check is
    // needed because back() on an empty list is undefined.
    if (!items.empty()) wheel->flipCompatibilityValue(items.back().compatibility);
}

void OpponentMatchingScreenCtrl::showSearching(const WheelSelectItemInfo& item, const Callback& callback) {
    journal.push_back("showSearching(item " + item.image + ")");
    if (!item.image.empty()) protector.protectAndCacheImageFromDisk(item.image);
    // The callback holds copies of the item and the caller's callback, because both references may
    // be gone when the download ends.
    avatarModel->updateCustomImagesAsync(
        pictureURLs(),
        [this, alive = std::weak_ptr<int>(life), item, callback](void*) {
            // This test must come before any use of a member, since `this` may already be
            // destroyed.
            if (alive.expired()) return;
            std::lock_guard<std::mutex> lock(wheelMutex);
            spinPictures(item, callback);
        },
        Callback());
}

void OpponentMatchingScreenCtrl::spinPictures(const WheelSelectItemInfo& item, const Callback& callback) {
    const std::vector<std::string>& urls = pictureURLs();
    if (urls.empty()) ZV_LOG("--- matching screen: no topic pictures; the spin shows empty panels");
    std::vector<WheelSelectItemInfo> list;
    // Entries before spinStart belong to the previous spin, those from it onwards to this one.
    const size_t spinStart = usedPictureIndices.size();
    for (int i = 0; i < kPicturesPerSpin; ++i) {
        WheelSelectItemInfo picture;
        if (!urls.empty()) {
            picture.image = avatarModel->resolveAvatarPath(urls[static_cast<size_t>(drawPictureIndex(spinStart))]);
            protector.protectAndCacheImageFromDisk(picture.image);
        }
        list.push_back(picture);
    }
    // Drops the older spin once two are stored. The first spin leaves 7 indices and erases none;
    // the second starts at 7, grows to 14 and is cut back to its own 7.
    if (usedPictureIndices.size() > static_cast<size_t>(kPicturesPerSpin))
        usedPictureIndices.erase(usedPictureIndices.begin(), usedPictureIndices.begin() + kPicturesPerSpin);
    // Without a picture the item is left out, and the wheel ends on the last random picture.
    if (!item.image.empty()) list.push_back(item);
    WheelSelect* wheel = wheelFor("showSearching");
    if (wheel) wheel->wheelItems(spinSeconds(), list, callback);
}

// Needs at least one URL, or the pool would be empty. With 10 URLs and 0 to 6 drawn last time, the
// first three draws take 7, 8 and 9 in some order and the other four come from 0 to 6. With 5
// URLs, the sixth and seventh draws repeat pictures of the same spin.
int OpponentMatchingScreenCtrl::drawPictureIndex(size_t spinStart) {
    // Pictures of neither this spin nor the one before; failing that, of
    // this spin only; failing that, any: short lists repeat, never loop.
    const int count = static_cast<int>(pictureURLs().size());
    const auto thisSpin = usedPictureIndices.cbegin() + static_cast<std::ptrdiff_t>(spinStart);
    std::vector<int> fresh, notThisSpin, any;
    for (int i = 0; i < count; ++i) {
        const bool drawnNow = contains(thisSpin, usedPictureIndices.cend(), i);
        if (!drawnNow && !contains(usedPictureIndices.cbegin(), thisSpin, i)) fresh.push_back(i);
        if (!drawnNow) notThisSpin.push_back(i);
        any.push_back(i);
    }
    const std::vector<int>& pool = !fresh.empty() ? fresh : !notThisSpin.empty() ? notThisSpin : any;
    const int index = pool[static_cast<size_t>(Lib::randInt(0, static_cast<int>(pool.size()) - 1))];
    // Must follow the last use of thisSpin, an iterator into this vector that growth would
    // invalidate.
    usedPictureIndices.push_back(index);
    return index;
}

void OpponentMatchingScreenCtrl::stopSearching() {
    ++stopSearchingCount;
    journal.push_back("stopSearching()");
    if (!view || !view->isInited()) {
        ZV_LOG("--- matching screen: stopSearching without the screen's widgets; nothing to stop");
        return;
    }
    std::lock_guard<std::mutex> lock(wheelMutex);
    // The download is cancelled and the wheel stopped before the pictures are released, so they
    // stay protected for as long as it turns.
    avatarModel->cancelLoading();
    if (WheelSelect* wheel = view->getWheel()) wheel->stopWheelItems();
    protector.unprotectAll();
}

void OpponentMatchingScreenCtrl::clearAvatars() {
    journal.push_back("clearAvatars()");
    protector.unprotectAll();
}

}  // namespace zv
