/*
 * The function is held by value, so what it captures by value lives as long as the action does.
 */
#pragma once

#include "engine/actions/InstantAction.h"

#include <functional>

namespace engine {

// Calls a function.
class Call : public InstantAction {
public:
    static Call* create(std::function<void()> function);

    Call* clone() const override;
    Call* reverse() const override;

protected:
    void execute() override;

private:
    std::function<void()> function_;
};

}  // namespace engine
