#include "engine/Show.h"

#include "engine/Hide.h"
#include "engine/Create.h"
#include "engine/Node.h"

namespace engine {

Show* Show::create() {
    auto* action = new (std::nothrow) Show();
    return finishCreate(action, action != nullptr);
}

Show* Show::clone() const { return create(); }

InstantAction* Show::reverse() const { return Hide::create(); }

void Show::execute() {
    if (target_) target_->setVisible(true);
}

}  // namespace engine
