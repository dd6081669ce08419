/*
 * Commands are stamped as they are added, then put in drawing order when a frame or render-target
 * group ends. While a target is begun, they go to the innermost group with its own clip and
 * stencil state; otherwise they go to the frame's pending list. Ending a group sorts it and places
 * it in front of the frame's own commands, and render() orders only the part behind those groups.
 * Callers run beginFrame(), add commands, then call render(), which passes the finished list to
 * process() and keeps it as the last frame.
 */
#include "engine/renderer/Renderer.h"

#include "engine/base/Log.h"
#include "engine/renderer/ProgramState.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace engine {
namespace {

// Strictly less, so equal values count as ties and a stable sort keeps them in emission order.
bool byGlobalZ(const DrawCommand& a, const DrawCommand& b) { return a.globalZOrder < b.globalZOrder; }

}  // namespace

// Whatever lies past the grouped prefix is dropped, and a clip or stencil left open in the
// previous frame does not carry over.
void Renderer::beginFrame() {
    // Render-target groups ended since the last frame belong to this one.
    pending_.resize(groupedCommands_);
    frameRecording_ = Recording();
}

void Renderer::addCommand(const DrawCommand& command) { addCommand(DrawCommand(command)); }

void Renderer::addCommand(DrawCommand&& command) {
    // Must run before destination() receives the command, since it may rewrite the global Z that
    // the sort uses.
    markClipAndStencil(command);
    applyProgramState(command);
    std::vector<DrawCommand>& list = destination();
    list.push_back(std::move(command));
    list.back().sequence = list.size() - 1;
}

// The clip stack is pushed before the stamp and popped after it, so a ClipBegin and its ClipEnd
// get the same depth and Z. With an outer clip at Z 2 and an inner one at Z 5, the inner commands
// get Z 2 and depth 2. An unmatched ClipEnd is logged but still added, at depth 0 with its own Z.
void Renderer::markClipAndStencil(DrawCommand& command) {
    Recording& r = recording();
    if (command.kind == DrawCommand::Kind::ClipBegin) r.clipGlobalZ.push_back(command.globalZOrder);
    if (!r.clipGlobalZ.empty()) command.globalZOrder = r.clipGlobalZ.front();
    command.clipDepth = static_cast<int>(r.clipGlobalZ.size());
    command.stencilOnly = command.stencilOnly || r.stencilDepth > 0;
    if (command.kind == DrawCommand::Kind::ClipEnd) {
        if (r.clipGlobalZ.empty())
            log("Renderer: clip end without a clip");
        else
            r.clipGlobalZ.pop_back();
    }
}

void Renderer::applyProgramState(DrawCommand& command) const {
    // A program already set on the command wins over the node's.
    if (command.program || !command.node) return;
    if (const ProgramState* state = command.node->getProgramState()) {
        command.program = state->getProgram();
        command.uniforms = state->getUniformValues();
    }
}

// Begins nest by count; a surplus end is ignored, so the depth never goes below zero.
void Renderer::endStencil() {
    Recording& r = recording();
    if (r.stencilDepth > 0) --r.stencilDepth;
}

void Renderer::beginRenderTarget(Texture2D* target, bool clear, const Color4F& clearColor) {
    TargetGroup group;
    group.target = target;
    group.clear = clear;
    group.clearColor = clearColor;
    targets_.push_back(std::move(group));
}

std::vector<DrawCommand> Renderer::endRenderTarget() {
    if (targets_.empty()) {
        log("Renderer: render-target end without a begin");
        return {};
    }
    // Once popped, recording() and destination() refer to the enclosing target or the frame again.
    TargetGroup group = std::move(targets_.back());
    targets_.pop_back();
    std::stable_sort(group.commands.begin(), group.commands.end(), byGlobalZ);
    for (DrawCommand& command : group.commands) command.renderTarget = group.target;
    processRenderTarget(group.target, group.clear, group.clearColor, group.commands);

    DrawCommand begin;
    begin.kind = DrawCommand::Kind::TargetBegin;
    begin.targetClear = group.clear;
    begin.clearColor = group.clearColor;
    DrawCommand end;
    end.kind = DrawCommand::Kind::TargetEnd;
    std::vector<DrawCommand> marked;
    marked.reserve(group.commands.size() + 2);
    marked.push_back(std::move(begin));
    // Copied, not moved, because the group's commands are also the return value.
    marked.insert(marked.end(), group.commands.begin(), group.commands.end());
    marked.push_back(std::move(end));
    marked.front().renderTarget = group.target;
    marked.back().renderTarget = group.target;
    // Groups stay ahead of the frame's own commands, in the order they ended.
    pending_.insert(pending_.begin() + static_cast<std::ptrdiff_t>(groupedCommands_),
                    std::make_move_iterator(marked.begin()), std::make_move_iterator(marked.end()));
    // The prefix includes both markers: a group of 3 commands adds 5.
    groupedCommands_ += marked.size();
    // The insertion shifted the frame's own commands, so positions are renumbered to match the
    // list.
    for (size_t i = 0; i < pending_.size(); ++i) pending_[i].sequence = i;
    return std::move(group.commands);
}

void Renderer::render() {
    if (!targets_.empty()) log("Renderer: %zu render targets still begun at the end of the frame", targets_.size());
    // Commands are large: sort their indices, then move each once.
    std::vector<size_t> order(pending_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Groups are left out of the sort: they are already ordered, and sorting them by Z could pull
    // commands away from their begin and end markers.
    const auto frameStart = order.begin() + static_cast<std::ptrdiff_t>(groupedCommands_);
    const auto byIndexGlobalZ = [this](size_t a, size_t b) { return byGlobalZ(pending_[a], pending_[b]); };
    const bool inOrder = std::is_sorted(frameStart, order.end(), byIndexGlobalZ);
    if (!inOrder) std::stable_sort(frameStart, order.end(), byIndexGlobalZ);
    groupedCommands_ = 0;
    // The storage of the frame before last, emptied.
    std::vector<DrawCommand> ordered = std::move(spare_);
    ordered.clear();
    const bool custom = std::any_of(pending_.begin(), pending_.end(),
                                    [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::Custom; });
    if (inOrder && !custom) {
        // Already in drawing order and nothing to run: the list itself.
        ordered.swap(pending_);
    } else {
        ordered.reserve(pending_.size());
        // Opens the window in which recordScissor() takes effect; it must be closed before the
        // list is handed on.
        ordered_ = &ordered;
        for (size_t index : order) {
            DrawCommand& command = pending_[index];
            // The function may record scissor changes into `ordered`: keep a copy.
            std::function<void()> callback = command.kind == DrawCommand::Kind::Custom ? command.callback : nullptr;
            // Appended before its callback runs, so the scissor changes it makes follow it. The
            // callback was copied out first because this move empties the source, and the list may
            // reallocate while it runs.
            ordered.push_back(std::move(command));
            if (callback) callback();
        }
        ordered_ = nullptr;
        pending_.clear();
    }
    process(ordered);
    totalCommands_ += ordered.size();
    ++frames_;
    // Storage rotates: the new list becomes the last frame, and the previous one is emptied and
    // kept as the spare for the next render().
    lastFrame_.swap(ordered);
    ordered.clear();
    spare_ = std::move(ordered);
}

void Renderer::recordScissor(bool enabled, const Rect& rect) {
    if (!ordered_) return;
    DrawCommand command;
    command.kind = DrawCommand::Kind::Scissor;
    command.scissorEnabled = enabled;
    command.origin = rect.origin;
    command.size = rect.size;
    // Takes the position and Z of the command just before it, normally the custom command that is
    // running.
    command.sequence = ordered_->empty() ? 0 : ordered_->back().sequence;
    command.globalZOrder = ordered_->empty() ? 0 : ordered_->back().globalZOrder;
    ordered_->push_back(std::move(command));
}

void Renderer::process(const std::vector<DrawCommand>&) {}

void Renderer::processRenderTarget(Texture2D*, bool, const Color4F&, const std::vector<DrawCommand>&) {}

}  // namespace engine
