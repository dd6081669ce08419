#include "engine/renderer/Renderer.h"

#include <algorithm>
#include <utility>

namespace engine {

void Renderer::beginFrame() { pending_.clear(); }

void Renderer::addCommand(const DrawCommand& command) {
    pending_.push_back(command);
    pending_.back().sequence = pending_.size() - 1;
}

void Renderer::addCommand(DrawCommand&& command) {
    pending_.push_back(std::move(command));
    pending_.back().sequence = pending_.size() - 1;
}

void Renderer::render() {
    auto byGlobalZ = [](const DrawCommand& a, const DrawCommand& b) { return a.globalZOrder < b.globalZOrder; };
    if (!std::is_sorted(pending_.begin(), pending_.end(), byGlobalZ))
        std::stable_sort(pending_.begin(), pending_.end(), byGlobalZ);
    std::vector<DrawCommand> ordered;
    ordered.reserve(pending_.size());
    ordered_ = &ordered;
    for (DrawCommand& command : pending_) {
        // The function may record scissor changes into `ordered`: keep a copy.
        std::function<void()> callback = command.kind == DrawCommand::Kind::Custom ? command.callback : nullptr;
        ordered.push_back(std::move(command));
        if (callback) callback();
    }
    ordered_ = nullptr;
    pending_.clear();
    process(ordered);
    totalCommands_ += ordered.size();
    ++frames_;
    lastFrame_.swap(ordered);
}

void Renderer::recordScissor(bool enabled, const Rect& rect) {
    if (!ordered_) return;
    DrawCommand command;
    command.kind = DrawCommand::Kind::Scissor;
    command.scissorEnabled = enabled;
    command.origin = rect.origin;
    command.size = rect.size;
    command.sequence = ordered_->empty() ? 0 : ordered_->back().sequence;
    command.globalZOrder = ordered_->empty() ? 0 : ordered_->back().globalZOrder;
    ordered_->push_back(std::move(command));
}

void Renderer::process(const std::vector<DrawCommand>&) {}

}  // namespace engine
