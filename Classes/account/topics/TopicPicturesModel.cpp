/*
 * Supplies the picture URLs from the stored file or, failing that, from the server. Both ways set
 * list_, rebuild urls_ from it through processImagesUrls() and then call back. The server's answer
 * is cut to the maximum before it is written to the file, so later loads read the shortened list.
 */
#include "account/topics/TopicPicturesModel.h"

#include "account/session/Session.h"
#include "api/Api.h"
#include "core/config/Files.h"
#include "core/log/ZVLog.h"

namespace zv {

// The list is an empty array from the start, so processImagesUrls() has something to walk before
// the first load.
TopicPicturesModel::TopicPicturesModel(Api& api) : api_(api), self_(std::make_shared<TopicPicturesModel*>(this)) {
    list_.setArray();
}

TopicPicturesModel::TopicPicturesModel() : TopicPicturesModel(*Api::getInstance()) {}

void TopicPicturesModel::load(const Callback& cb) {
    const std::string stored = Files::getInstance()->readStringFromFile(kFileName);
    if (!stored.empty()) {
        ApiObject list;
        // Parsed into a local object, so a damaged file leaves list_ as it was.
        list.parseJSON(stored);
        if (list.isArray()) {
            list_ = list;
            processImagesUrls();
            if (cb) cb(nullptr);
            return;
        }
        // A damaged file would otherwise empty the wheel for good.
        ZV_LOG("TopicPicturesModel::load: %s holds no list, asking the server again", kFileName);
    }
    ApiObject args;
    args["sid"] = Session::getSid();
    api_.call(
        "GameWithFriend", "getTopicPictures", args,
        [alive = std::weak_ptr<TopicPicturesModel*>(self_), cb](const ApiObject& result) {
            auto owner = alive.lock();
            if (owner) (*owner)->onPictures(result, cb);
        },
        Callback());
}

void TopicPicturesModel::onPictures(const ApiObject& result, const Callback& cb) {
    // The callback runs here too, so whoever waits for the load goes on with the URLs held before.
    if (!result.isArray()) {
        ZV_LOG("TopicPicturesModel::load: getTopicPictures gave no list; nothing stored");
        if (cb) cb(nullptr);
        return;
    }
    list_ = result;
    if (list_.size() < kMaxPictures) {
        ZV_LOG("TopicPicturesModel::load: only %d topic pictures, %d expected", list_.size(), kMaxPictures);
    } else {
        // Of 30 pictures the first 25 stay and those from index 25 on go; with exactly 25 nothing
        // is removed. A shorter list is kept as it is.
        list_.erase(kMaxPictures, list_.size());
    }
    processImagesUrls();
    // Taken first: the callback may end this model.
    const std::string text = list_.getJSONString();
    if (cb) cb(nullptr);
    // Works from the local text and a static name, touching no member after the callback.
    Files::getInstance()->writeStringToFile(text, kFileName);
}

void TopicPicturesModel::processImagesUrls() {
    // Cleared first, so that a second load replaces the URLs and does not add to them.
    urls_.clear();
    for (int i = 0; i < list_.size(); ++i) urls_.push_back(list_[i].getString());
}

}  // namespace zv
