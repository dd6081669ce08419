#pragma once

#include "core/events/Event.h"

namespace zv {

// An event whose handlers run on the publishing thread before the publish
// call returns.
class SyncEvent : public Event {
public:
    using Event::Event;
    ~SyncEvent() override;
};

}  // namespace zv
