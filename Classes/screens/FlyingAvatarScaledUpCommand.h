#pragma once

namespace zv {

class AppScreen;
class Command;

// A new show command on a new scaled-up state of the flying avatar (the
// frame grows over the wheel before it flies). Until that state is built,
// a command that is done at once keeps the flight's order.
Command* newFlyingAvatarScaledUpCommand(AppScreen* screen);

}  // namespace zv
