/*
 * Commands are queued by hand between beginFrame() and render(), and two traces are checked
 * afterwards: the labels that callbacks push into ran while they run, and the list the renderer
 * keeps in lastFrameCommands(). A scissor change that a callback makes on the director's view has
 * to turn up in that list as a command of its own, directly after the callback's. The fixture
 * makes the commands and turns the list into words for comparing.
 */
#include "support/EngineFixture.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/renderer/Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::DrawCommand;
using engine::Rect;
using testing_support::EngineFixture;

class RendererTest : public EngineFixture {
protected:
    // The callback runs later, inside render(), so it holds copies of label and also; it writes
    // the label before calling also.
    DrawCommand custom(float globalZ, const std::string& label, std::function<void()> also = nullptr) {
        DrawCommand command;
        command.kind = DrawCommand::Kind::Custom;
        command.globalZOrder = globalZ;
        command.callback = [this, label, also] {
            ran.push_back(label);
            if (also) also();
        };
        return command;
    }
    DrawCommand rect(float globalZ) {
        DrawCommand command;
        command.kind = DrawCommand::Kind::Rect;
        command.globalZOrder = globalZ;
        return command;
    }
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const DrawCommand& c : director().getRenderer()->lastFrameCommands()) {
            switch (c.kind) {
            case DrawCommand::Kind::Custom: out.push_back("custom"); break;
            case DrawCommand::Kind::Scissor: out.push_back(c.scissorEnabled ? "scissor on" : "scissor off"); break;
            case DrawCommand::Kind::Rect: out.push_back("rect"); break;
            // A kind the test does not expect still takes a place in the list, so it makes the
            // comparison fail.
            default: out.push_back("other"); break;
            }
        }
        return out;
    }

    std::vector<std::string> ran;
};

TEST_F(RendererTest, CustomCommandsRunInDrawingOrderWithTheirScissorChangesAfterThem) {
    director().setOpenGLView(engine::GLView::createWithRect("test", Rect(0, 0, 1080, 1920)));
    engine::GLView* view = director().getOpenGLView();
    engine::Renderer* renderer = director().getRenderer();
    renderer->beginFrame();
    renderer->addCommand(custom(5, "late", [view] { view->setScissorEnabled(false); }));
    renderer->addCommand(custom(0, "first", [view] {
        view->setScissorInPoints(10, 20, 30, 40);
        view->setScissorEnabled(true);
    }));
    renderer->addCommand(rect(0));
    renderer->addCommand(custom(-1, "below"));
    EXPECT_TRUE(ran.empty());  // not before the renderer reaches them
    renderer->render();
    EXPECT_EQ(ran, (std::vector<std::string>{"below", "first", "late"}));
    // Sorted by globalZ the commands run as -1, 0, 0, 5, and the two at 0 keep the order they were
    // added in. "first" leaves two records: setting the rectangle while the scissor is off gives
    // "scissor off", then enabling it gives "scissor on", both ahead of the rect. "late" adds the
    // last one.
    EXPECT_EQ(kinds(), (std::vector<std::string>{"custom", "custom", "scissor off", "scissor on", "rect", "custom",
                                                 "scissor off"}));
    const DrawCommand& on = renderer->lastFrameCommands()[3];
    EXPECT_EQ(Rect(on.origin, on.size), Rect(10, 20, 30, 40));
    // Turning the scissor off keeps its rectangle.
    EXPECT_FALSE(view->isScissorEnabled());
    EXPECT_EQ(view->getScissorRect(), Rect(10, 20, 30, 40));

    // Outside a frame, and on a view that is not the director's, the state
    // changes without a record.
    view->setScissorEnabled(true);
    engine::RefPtr<engine::GLView> other(engine::GLView::createWithRect("other", Rect(0, 0, 10, 10)));
    other->setScissorEnabled(true);
    EXPECT_TRUE(other->isScissorEnabled());
    step();
    EXPECT_TRUE(kinds().empty());
}

}  // namespace
