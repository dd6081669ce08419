#include "core/events/SyncEvent.h"

namespace zv {

SyncEvent::~SyncEvent() = default;

}  // namespace zv
