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
    process(pending_);
    totalCommands_ += pending_.size();
    ++frames_;
    lastFrame_.swap(pending_);
    pending_.clear();
}

void Renderer::process(const std::vector<DrawCommand>&) {}

}  // namespace engine
