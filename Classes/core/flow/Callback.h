#pragma once

#include <functional>

namespace zv {

// The completion and failure callback of every asynchronous operation. It
// gets an untyped pointer: as a rule null, or a pointer to a result that is
// valid only during the call. Operations take a success and a failure
// callback, in that order.
using Callback = std::function<void(void*)>;

}  // namespace zv
