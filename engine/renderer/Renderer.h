#pragma once

#include "engine/renderer/DrawCommand.h"

#include <cstdint>
#include <vector>

namespace engine {

// Collects the draw commands of a frame and hands them over in drawing
// order: by global Z, and in emission (tree) order within one global Z.
// Custom commands run their function as the renderer reaches them; the
// scissor changes they make land right after them in the frame's list.
// This renderer only counts and keeps them; a drawing renderer overrides
// process().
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

    // Commands of the last rendered frame, in drawing order.
    const std::vector<DrawCommand>& lastFrameCommands() const { return lastFrame_; }
    size_t lastFrameCommandCount() const { return lastFrame_.size(); }
    uint64_t totalCommandCount() const { return totalCommands_; }
    uint64_t framesRendered() const { return frames_; }

protected:
    virtual void process(const std::vector<DrawCommand>& commands);

private:
    std::vector<DrawCommand> pending_;
    std::vector<DrawCommand>* ordered_ = nullptr;  // the list render() is building
    std::vector<DrawCommand> lastFrame_;
    uint64_t totalCommands_ = 0;
    uint64_t frames_ = 0;
};

}  // namespace engine
