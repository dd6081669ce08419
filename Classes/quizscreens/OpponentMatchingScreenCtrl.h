#pragma once

#include "api/ImagesProtector.h"
#include "quizscreens/matching/WheelSelectItemInfo.h"
#include "screens/framework/ScreenCtrl.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zv {

class AvatarModel;
class OpponentMatchingScreenView;
class WheelSelect;

// The controller of OpponentMatchingScreenView: sets the captions for the
// kind of game and spins the wheel over candidate opponents or over random
// topic pictures, keeping every picture shown alive in the caches. Calls
// without the screen's widgets change nothing on screen and never call back.
// Each operation also writes one line, "name(arguments)", to a journal.
// Main thread only; wheelMutex keeps a stop from interleaving with the
// start of a spin.
class OpponentMatchingScreenCtrl : public ScreenCtrl {
public:
    static constexpr int kPicturesPerSpin = 7;

    OpponentMatchingScreenCtrl();
    ~OpponentMatchingScreenCtrl() override;

    void init(ScreenView* view) override;
    void setEnabled(bool enabled) override;

    // 1: quiz questions are being loaded; 2: an opponent is searched. Any
    // other value changes nothing.
    void setMode(int mode);
    // One spin over the items, ending on the last; `callback` once after it.
    void showSearching(const std::vector<WheelSelectItemInfo>& items, const Callback& callback);
    // One spin over seven random topic pictures, then the item when it has a
    // picture; `callback` once after it. Waits for the pictures' download:
    // when it fails, nothing spins and nothing calls back.
    void showSearching(const WheelSelectItemInfo& item, const Callback& callback);
    // Stops the wheel and the pictures' download and releases the pictures.
    void stopSearching();
    // Releases the pictures the wheel kept alive.
    void clearAvatars();

    // The topic-picture URLs the picture spins draw from (all controllers).
    static std::vector<std::string>& pictureURLs();
    const std::vector<int>& getUsedPictureIndices() const { return usedPictureIndices; }
    const ImagesProtector& getProtector() const { return protector; }
    int getStopSearchingCount() const { return stopSearchingCount; }
    const std::vector<std::string>& getJournal() const { return journal; }
    void clearJournal() { journal.clear(); }

private:
    // Null, with a log line naming `operation`, without the screen's widgets.
    WheelSelect* wheelFor(const char* operation) const;
    // Under wheelMutex: the picture spin once the pictures are on disk.
    void spinPictures(const WheelSelectItemInfo& item, const Callback& callback);
    int drawPictureIndex(size_t spinStart);

    OpponentMatchingScreenView* view = nullptr;
    std::mutex wheelMutex;
    ImagesProtector protector;
    std::vector<int> usedPictureIndices;
    std::shared_ptr<AvatarModel> avatarModel;
    // Expires with the controller: a download may end after it.
    std::shared_ptr<int> life = std::make_shared<int>(0);
    int stopSearchingCount = 0;
    std::vector<std::string> journal;
};

}  // namespace zv
