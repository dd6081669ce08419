#pragma once

#include "core/json/ApiObject.h"
#include "core/flow/Callback.h"

#include <memory>
#include <string>
#include <vector>

namespace zv {

class Api;

// The topic pictures of the opponent-matching wheel: at most 25 URLs, asked
// of the server once and then kept in "topicImagesURL". Main thread only.
class TopicPicturesModel {
public:
    static constexpr const char* kFileName = "topicImagesURL";
    static constexpr int kMaxPictures = 25;

    explicit TopicPicturesModel(Api& api);
    TopicPicturesModel();

    // Fills the list from the file, or from the server when the file is
    // missing or holds no JSON array; `cb` with null once it is in. A failed
    // call leaves `cb` uncalled.
    void load(const Callback& cb);
    // The URLs become the list's elements as text, in order.
    void processImagesUrls();
    std::vector<std::string>& getURL() { return urls_; }

private:
    void onPictures(const ApiObject& result, const Callback& cb);

    Api& api_;
    ApiObject list_;
    std::vector<std::string> urls_;
    // Replies that arrive after this model is gone find it expired.
    std::shared_ptr<TopicPicturesModel*> self_;
};

}  // namespace zv
