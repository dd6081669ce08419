/*
 * Draws its children through a mask made by another node. visit() puts the normal drawing between
 * a clip begin and a clip end command, and has the stencil visited ahead of it while the renderer
 * is recording a stencil. The stencil is retained. While it has no parent, the life cycle methods
 * here forward enter, exit and cleanup to it; once it sits in a tree, its parent does that.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/base/Log.h"
#include "engine/renderer/DrawCommand.h"
#include "engine/renderer/Renderer.h"

#include <new>

namespace engine {

ClippingNode::~ClippingNode() {
    if (stencil_) {
        if (ownsStencilLife() && stencil_->isRunning()) stencil_->onExit();
        stencil_->release();
    }
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new (std::nothrow) ClippingNode();
    return finishCreate(node, node && node->init(stencil));
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    // Retained before the old stencil goes, which matters when the new one is kept alive only by
    // the old one, for example as its child.
    if (stencil) stencil->retain();
    if (stencil_) {
        if (ownsStencilLife() && stencil_->isRunning()) stencil_->onExit();
        stencil_->release();
    }
    stencil_ = stencil;
    // A clipping node that is already running has had its own enter calls, so a new parentless
    // stencil gets both of them here.
    if (isRunning() && ownsStencilLife()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!isVisible() || !renderer) return;
    if (!stencil_ || !stencil_->isVisible()) {
        // Nothing to cut away from, or nothing to show.
        if (inverted_) Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    const AffineTransform world = parentTransform * getNodeToParentTransform();
    DrawCommand begin;
    begin.kind = DrawCommand::Kind::ClipBegin;
    begin.node = this;
    begin.globalZOrder = getGlobalZOrder();
    begin.transform = world;
    begin.size = getContentSize();
    begin.alphaThreshold = alphaThreshold_;
    begin.inverted = inverted_;
    // Copied while begin is still whole; the move below may empty it.
    DrawCommand end = begin;
    end.kind = DrawCommand::Kind::ClipEnd;
    renderer->addCommand(std::move(begin));

    renderer->beginStencil();
    // The dirty flag is forced because Node::visit(), which turns this node's own changes into
    // flags, runs only later.
    stencil_->visit(renderer, world, parentFlags | kTransformDirty);
    renderer->endStencil();

    Node::visit(renderer, parentTransform, parentFlags);
    renderer->addCommand(std::move(end));
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (ownsStencilLife()) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (ownsStencilLife()) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (ownsStencilLife()) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (ownsStencilLife()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (ownsStencilLife()) stencil_->cleanup();
    Node::cleanup();
}

std::string ClippingNode::getDescription() const { return format("<ClippingNode | tag %d>", getTag()); }

}  // namespace engine
