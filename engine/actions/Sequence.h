#pragma once

#include "engine/actions/IntervalAction.h"

#include <initializer_list>
#include <vector>

namespace engine {

// Runs actions one after the other. A sequence of more than two actions is
// built as nested pairs, ((a, b), c), ...
//
// The duration of a pair is fixed when it is built (the sum of its two
// steps' durations then). At each start the pair reads its first step's
// current duration: the first step runs for that long (at most the pair's
// duration) and the second step takes the rest. So changing a step's
// duration between runs moves the split without changing the total.
class Sequence : public IntervalAction {
public:
    // Null entries are skipped with a log line; null when none is left.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    template <class... Actions>
    static Sequence* create(FiniteTimeAction* first, Actions*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    float getSplit() const { return split_; }

protected:
    Sequence() = default;
    ~Sequence() override;

private:
    bool initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    FiniteTimeAction* actions_[2] = {nullptr, nullptr};
    float split_ = 0;
    int last_ = -1;
};

}  // namespace engine
