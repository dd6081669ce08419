#pragma once

#include "engine/scene/Node.h"

#include <cstdint>

namespace engine {

// A row of a table view: a node that knows its row index, -1 when it has
// none (a fresh or recycled cell).
class TableViewCell : public Node {
public:
    static constexpr int64_t kInvalidIndex = -1;

    ENGINE_CREATE_FUNC(TableViewCell)

    int64_t getIdx() const { return idx_; }
    void setIdx(int64_t idx) { idx_ = idx; }
    void reset() { idx_ = kInvalidIndex; }

protected:
    TableViewCell() = default;

private:
    int64_t idx_ = kInvalidIndex;
};

}  // namespace engine
