#pragma once

#include "account/tips/Tip.h"
#include "core/flow/Callback.h"

#include <memory>
#include <vector>

namespace zv {

class Api;

// The tips of the home feed, in the server's order, without those whose
// dismissal the server has not confirmed yet. Main thread only.
class TipsModel {
public:
    explicit TipsModel(Api& api);
    TipsModel();

    // Reloads the tips; `ok` with null once they are in. A failed call, or
    // a reply that is no list, calls `fail` (may be empty) and keeps the
    // tips of the previous load.
    void load(const Callback& ok, const Callback& fail);
    // Erases every tip of that id; the rest keep their order.
    void removeTip(const Tip& tip);
    void clear() { tips_.clear(); }

    std::vector<Tip>& getTips() { return tips_; }
    const std::vector<Tip>& getTips() const { return tips_; }

private:
    Api* api_;
    std::vector<Tip> tips_;
    // Replies that arrive after this model is gone find it expired.
    std::shared_ptr<TipsModel*> self_;
};

}  // namespace zv
