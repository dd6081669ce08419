#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Shows its children only where its stencil node (a sprite, a draw node,
// any node) has drawn, or only outside it when inverted.
//
// A stencil pixel counts when its alpha is above the alpha threshold; the
// default 1 counts the whole shape, whatever its alpha. The stencil is
// placed in the clipping node's space; it may also be one of the children,
// so that it shows as well. Clipping nodes inside one another intersect
// their clips. Without a (visible) stencil nothing is shown, or everything
// when inverted.
//
// Drawing emits a clip begin, the stencil's commands marked stencil-only,
// the node's own commands and its children's, and a clip end.
class ClippingNode : public Node {
public:
    ENGINE_CREATE_FUNC(ClippingNode)
    static ClippingNode* create(Node* stencil);

    bool init() override;
    virtual bool init(Node* stencil);

    // Retained. A stencil without a parent enters, leaves and is cleaned up
    // with the clipping node.
    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    using Node::visit;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    std::string getDescription() const override;

protected:
    ClippingNode() = default;
    ~ClippingNode() override;

private:
    // The stencil's life follows this node's only when nobody else holds it in a tree.
    bool ownsStencilLife() const { return stencil_ && !stencil_->getParent(); }

    Node* stencil_ = nullptr;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

}  // namespace engine
