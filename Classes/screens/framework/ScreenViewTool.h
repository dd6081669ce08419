#pragma once

#include "engine/base/Vec2.h"

#include <vector>

namespace engine {
class Node;
}  // namespace engine

namespace zv {

class AppScreen;

// A view's widgets with their main positions and main scales, index for
// index. The nodes are retained while listed. A view registers one position
// per node and either no scale or one per node. Main thread only.
class ScreenViewTool {
public:
    ScreenViewTool() = default;
    // Releases the nodes still listed.
    ~ScreenViewTool();
    ScreenViewTool(const ScreenViewTool&) = delete;
    ScreenViewTool& operator=(const ScreenViewTool&) = delete;

    // Retains the node and appends it; null is ignored.
    void addNode(engine::Node* node);
    void addPosition(const engine::Vec2& position);
    void addScale(float scale);

    const std::vector<engine::Node*>& getNodes() const { return nodes; }
    const std::vector<engine::Vec2>& getPositions() const { return positions; }
    const std::vector<float>& getScales() const { return scales; }

    // Every node, in list order, becomes a child of the root layer at its
    // own local z-order.
    void addToScreen(AppScreen* screen);
    // Every node, in list order: its actions stop, then it leaves the root
    // layer with clean-up.
    void removeFromScreen(AppScreen* screen);
    // Drops the last node, position and scale.
    void removeLast();
    // Releases every node and empties the three lists.
    void clear();

private:
    std::vector<engine::Node*> nodes;
    std::vector<engine::Vec2> positions;
    std::vector<float> scales;
};

}  // namespace zv
