#pragma once

#include "engine/renderer/BlendFunc.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Texture2D;

// A parent for sprites that share one texture, so that a renderer may draw
// them together. Only sprites of that texture are taken as children; any
// other node is refused with a log line. The children draw themselves in
// the usual order.
class SpriteBatchNode : public Node {
public:
    static constexpr int kDefaultCapacity = 29;

    // Null when the file cannot be had.
    static SpriteBatchNode* create(const std::string& filename, int capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = kDefaultCapacity);

    bool initWithFile(const std::string& filename, int capacity);
    bool initWithTexture(Texture2D* texture, int capacity);

    Texture2D* getTexture() const { return texture_; }
    // Sprites already added keep their own texture.
    void setTexture(Texture2D* texture);
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    int getCapacity() const { return capacity_; }

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

protected:
    SpriteBatchNode() = default;
    ~SpriteBatchNode() override;

private:
    bool accepts(Node* child) const;

    Texture2D* texture_ = nullptr;
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
    int capacity_ = kDefaultCapacity;
};

}  // namespace engine
