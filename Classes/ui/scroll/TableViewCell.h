#pragma once

#include "engine/base/Create.h"
#include "engine/scroll/TableViewCell.h"

namespace zv {

// A cell of the game's table view: a node with its row index.
class TableViewCell : public engine::TableViewCell {
public:
    ENGINE_CREATE_FUNC(TableViewCell)

protected:
    TableViewCell() = default;
};

}  // namespace zv
