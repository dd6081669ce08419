#pragma once

#include "engine/base/Color4F.h"
#include "engine/renderer/DrawCommand.h"

#include <cstdint>
#include <vector>

namespace engine {

// Collects the draw commands of a frame and hands them over in drawing
// order: by global Z (each command carries the global Z of the node that
// emitted it, never an ancestor's), and in emission (tree) order within one
// global Z. Custom commands run their function as the renderer reaches them;
// the scissor changes they make land right after them in the frame's list.
// This renderer only counts and keeps them; a drawing renderer overrides
// process().
//
// A clip keeps its commands together: everything between a ClipBegin and
// its ClipEnd draws in the global Z of the outermost clip.
//
// Render targets: between beginRenderTarget() and endRenderTarget() the
// commands go to the target's group. Its end sorts the group, hands it to
// processRenderTarget() at once and puts it into the stream as TargetBegin,
// the group, TargetEnd; groups come before the frame's other commands, in
// the order they ended, and a group ended between frames is kept for the
// next one.
class Renderer {
public:
    virtual ~Renderer() = default;

    void beginFrame();
    void addCommand(const DrawCommand& command);
    void addCommand(DrawCommand&& command);
    // Sorts the frame's commands, runs the custom ones in that order and
    // calls process().
    void render();
    // A scissor change made while render() runs custom commands; ignored
    // at any other time.
    void recordScissor(bool enabled, const Rect& rect);

    // Stencil-only drawing: commands added in between are marked stencilOnly.
    void beginStencil() { ++recording().stencilDepth; }
    void endStencil();

    // Commands added until the matching end are drawn into `target`.
    void beginRenderTarget(Texture2D* target, bool clear, const Color4F& clearColor);
    // The group's commands in drawing order; empty without a begun target.
    std::vector<DrawCommand> endRenderTarget();
    bool isDrawingToTarget() const { return !targets_.empty(); }

    // Commands of the last rendered frame, in drawing order.
    const std::vector<DrawCommand>& lastFrameCommands() const { return lastFrame_; }
    size_t lastFrameCommandCount() const { return lastFrame_.size(); }
    uint64_t totalCommandCount() const { return totalCommands_; }
    uint64_t framesRendered() const { return frames_; }

protected:
    virtual void process(const std::vector<DrawCommand>& commands);
    // A render-target group as it ends; a drawing renderer draws it into the
    // target here. process() later sees it again in the stream.
    virtual void processRenderTarget(Texture2D* target, bool clear, const Color4F& clearColor,
                                     const std::vector<DrawCommand>& commands);

private:
    struct Recording {
        std::vector<float> clipGlobalZ;  // the open clips, outermost first
        int stencilDepth = 0;
    };
    struct TargetGroup {
        Texture2D* target = nullptr;
        bool clear = false;
        Color4F clearColor;
        std::vector<DrawCommand> commands;
        Recording recording;
    };

    Recording& recording() { return targets_.empty() ? frameRecording_ : targets_.back().recording; }
    std::vector<DrawCommand>& destination() { return targets_.empty() ? pending_ : targets_.back().commands; }
    void markClipAndStencil(DrawCommand& command);
    void applyProgramState(DrawCommand& command) const;

    Recording frameRecording_;
    std::vector<TargetGroup> targets_;
    size_t groupedCommands_ = 0;  // the pending commands of ended target groups, first in pending_

    std::vector<DrawCommand> pending_;
    std::vector<DrawCommand>* ordered_ = nullptr;  // the list render() is building
    std::vector<DrawCommand> lastFrame_;
    std::vector<DrawCommand> spare_;  // kept for its storage
    uint64_t totalCommands_ = 0;
    uint64_t frames_ = 0;
};

}  // namespace engine
