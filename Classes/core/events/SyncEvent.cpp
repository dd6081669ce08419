#include "core/SyncEvent.h"

namespace zv {

SyncEvent::~SyncEvent() = default;

}  // namespace zv
