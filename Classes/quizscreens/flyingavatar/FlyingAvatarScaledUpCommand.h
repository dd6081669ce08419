#pragma once

namespace zv {

class AppScreen;
class Command;

// A new show command on a new scaled-up state of the flying avatar (the
// frame grows over the wheel before it flies).
Command* newFlyingAvatarScaledUpCommand(AppScreen* screen);

}  // namespace zv
