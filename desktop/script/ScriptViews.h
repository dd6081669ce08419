#pragma once

#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace engine {
class Node;
}  // namespace engine

namespace zv {
class AppScreen;
class ScreenView;
}  // namespace zv

namespace desktop {

// The root screen's views by their ids ("HomeScreen", "Header", ...), and
// where a script's taps land on their registered widgets.
class ScriptViews {
public:
    // Null for an id no view has.
    static zv::ScreenView* find(zv::AppScreen& root, const std::string& id);
    static std::vector<std::string> ids(zv::AppScreen& root);
    // The widget's centre in design coordinates: the centre of its content,
    // or, for a node without a size, of its children's boxes together. False
    // when neither has a size.
    static bool centreOf(const engine::Node& node, engine::Vec2& centre);
    // Whether the node and every parent are visible, up to the running scene.
    static bool isOnScreen(const engine::Node& node);
    // False for a control that is switched off, where a tap does nothing (a
    // menu with none of its items on); true for any other node.
    static bool isEnabled(const engine::Node& node);
};

}  // namespace desktop
