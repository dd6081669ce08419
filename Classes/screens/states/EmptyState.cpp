/*
 * Does nothing when applied; show() returns without calling shown(), so no report follows.
 */
#include "screens/states/EmptyState.h"

namespace zv {

std::string EmptyState::getId() const { return "EmptyState"; }

void EmptyState::show() {}

void EmptyState::set() {}

}  // namespace zv
