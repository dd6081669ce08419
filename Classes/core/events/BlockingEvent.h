#pragma once

#include "core/events/Barrier.h"
#include "core/events/Event.h"

#include <memory>
#include <string>

namespace zv {

// An event whose publisher waits, after the dispatch, until the event named
// `replyName` has been published. Copies share the barrier.
class BlockingEvent : public Event {
public:
    BlockingEvent(const std::string& name, const std::string& replyName);
    BlockingEvent(const std::string& name, const std::string& replyName, const ApiObject& data);
    ~BlockingEvent() override;

    // Waits, without a time limit, until the reply has come; at once when it
    // came during the dispatch.
    void process() override;
    // Lets the waiting publisher go on.
    void release() const;

    const std::string& getReplyName() const { return replyName; }
    bool isReleased() const { return barrier->done.load(); }

protected:
    std::string replyName;
    std::shared_ptr<Barrier> barrier;
};

}  // namespace zv
