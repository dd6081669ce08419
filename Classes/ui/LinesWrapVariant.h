#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}  // namespace engine

namespace zv {

// One candidate breaking of a rich label's units into lines. The units are
// shared with the label, not owned. Every line but the current one has its
// length recorded; end() records the current one too.
class LinesWrapVariant {
public:
    using Line = std::vector<engine::Node*>;

    // One empty line of length 0.
    LinesWrapVariant();
    LinesWrapVariant(const LinesWrapVariant& other) = default;
    LinesWrapVariant& operator=(const LinesWrapVariant& other) = default;

    // The scaled width: X scale times content width.
    static float scaledWidth(const engine::Node* node);

    void addNewLine();
    void addRenderer(engine::Node* unit);
    void end();

    size_t getLinesCount() const { return lines.size(); }
    // The longest minus the shortest recorded length; 0 when none is recorded.
    float getLineLengthGap() const;
    const std::vector<Line>& getLines() const { return lines; }
    const std::vector<float>& getLineLengths() const { return lineLengths; }
    // Appends a copy of each line.
    void fill(std::vector<Line>& out) const;
    // "gap: <gap>", then a row per line: its length and the texts of its
    // labels.
    std::string toString() const;

private:
    std::vector<Line> lines;
    std::vector<float> lineLengths;
    float currentLength = 0;
};

}  // namespace zv
