#pragma once

#include "engine/actions/IntervalAction.h"

#include <initializer_list>
#include <vector>

namespace engine {

// Runs actions at the same time. Its duration is fixed when it is built (the
// longest duration then); at each start every action gets the share of that
// time given by its current duration, and a shorter action ends when its
// share has passed.
class Spawn : public IntervalAction {
public:
    // Null entries are skipped with a log line; null when none is left.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    template <class... Actions>
    static Spawn* create(FiniteTimeAction* first, Actions*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Spawn() = default;
    ~Spawn() override;

private:
    struct Part {
        FiniteTimeAction* action = nullptr;
        float share = 0;
        bool finished = false;
    };
    bool init(const std::vector<FiniteTimeAction*>& actions);

    std::vector<Part> parts_;
    bool started_ = false;
};

}  // namespace engine
