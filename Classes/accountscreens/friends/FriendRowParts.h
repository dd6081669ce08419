#pragma once

#include "account/friends/FriendModel.h"
#include "core/flow/Callback.h"

#include <string>

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace zv {

class AvatarFrame;
class CommonButton;
class TableScrollViewItem;

// Pieces the friend rows share.
namespace FriendRowParts {

// The wood-bordered avatar at the left end of a row of height `rowHeight`;
// a touch logs `clickEvent`.
AvatarFrame* addAvatar(engine::Node& row, float rowHeight, const char* clickEvent);
// A label in the list font, left aligned, anchored at its left middle,
// holding one blank, at (x, y) and scaled to `share` of the row's height.
engine::Label* addLabel(engine::Node& row, float x, float y, float share);
// The row button: `widthShare` of the row's width (or, with 0, a uniform
// scale from half the row's height), half its height, its right edge 0.2
// of the height from the row's right edge.
CommonButton* addButton(engine::Node& row, float widthShare, const std::string& caption);
// Where the labels start, right of the avatar: `k` of its scaled width.
float textX(const AvatarFrame& avatar, float k);
// Calls `listener` with a pointer to the row's own copy of the record,
// unless the row's list is moving, refreshing or reloading.
Callback guarded(TableScrollViewItem& row, const Callback& listener, FriendModel* record);
void showAvatar(AvatarFrame& avatar, const FriendModel& record);

}  // namespace FriendRowParts

}  // namespace zv
