/*
 * Turns a list of recorded draw commands into short text lines, so that a test can compare a whole
 * stream with a table of expected strings. One pass over the commands builds each line in a fixed
 * order: kind, node name, stencil mark, clip depth, target, then the details of a clip or target
 * beginning. Nothing is kept between calls.
 */
#pragma once

#include "engine/renderer/DrawCommand.h"
#include "engine/scene/Node.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace engine_tests {

// One line per recorded command, for comparing streams as tables:
//   "<kind> <node name> [stencil] [d<clip depth>] [@<target name>] [details]"
// `targets` names render-target textures.
inline std::vector<std::string> describeStream(const std::vector<engine::DrawCommand>& commands,
                                               const std::map<const void*, std::string>& targets = {}) {
    using Kind = engine::DrawCommand::Kind;
    std::vector<std::string> lines;
    for (const engine::DrawCommand& c : commands) {
        std::ostringstream line;
        switch (c.kind) {
            case Kind::Rect: line << "rect"; break;
            case Kind::Quad: line << "quad"; break;
            case Kind::Text: line << "text"; break;
            case Kind::Polygon: line << "polygon"; break;
            case Kind::Segment: line << "segment"; break;
            case Kind::ClipBegin: line << "clip-begin"; break;
            case Kind::ClipEnd: line << "clip-end"; break;
            case Kind::TargetBegin: line << "target-begin"; break;
            case Kind::TargetEnd: line << "target-end"; break;
            default: line << "other"; break;
        }
        if (c.node) line << ' ' << c.node->getName();
        if (c.stencilOnly) line << " stencil";
        // Depth 0 is left out: a rect on node "box" reads "rect box" at depth 0 and "rect box d2"
        // at depth 2.
        if (c.clipDepth > 0) line << " d" << c.clipDepth;
        // A target missing from the map prints as "@?", so an unnamed texture still shows in the
        // line.
        if (c.renderTarget) {
            auto it = targets.find(c.renderTarget);
            line << " @" << (it == targets.end() ? std::string("?") : it->second);
        }
        if (c.kind == Kind::ClipBegin) {
            line << " threshold=" << c.alphaThreshold;
            if (c.inverted) line << " inverted";
        }
        if (c.kind == Kind::TargetBegin) line << (c.targetClear ? " clear" : " keep");
        lines.push_back(line.str());
    }
    return lines;
}

}  // namespace engine_tests
