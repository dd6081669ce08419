#include "core/AsyncTools.h"

#include <memory>
#include <utility>

namespace zv {
namespace {

// What every copy of one join's Callback shares. The caller's Callback is
// let go once the join has finished, with whatever it holds.
struct CountJoin {
    CountJoin(const Callback& cb, int32_t n) : cb(cb), n(n) {}
    Callback cb;
    int32_t n;
    int32_t count = 0;
};

}  // namespace

Callback AsyncTools::createWaitCallback(const Callback& cb, int32_t n) {
    auto join = std::make_shared<CountJoin>(cb, n);
    return [join](void*) {
        if (join->count >= join->n) return;  // finished, or n below 1
        if (++join->count < join->n) return;
        Callback done = std::exchange(join->cb, nullptr);
        if (done) done(nullptr);
    };
}

Callback AsyncTools::createAtLeastOneCallback(const Callback& cb, int32_t n) {
    auto join = std::make_shared<CountJoin>(cb, n);
    return [join](void*) {
        if (join->count > 0 && join->count >= join->n) return;
        ++join->count;
        if (join->count == 1) {
            Callback done = std::exchange(join->cb, nullptr);
            if (done) done(nullptr);
        }
    };
}

}  // namespace zv
