/*
 * Draws a scene with several thread counts and band heights and expects the frame that a single
 * thread gives. The scene is built once per test and then drawn ten times, by a new renderer each
 * time, so it must come out alike on repeated visits. drawWith puts its renderer in the director's
 * place for one drawing and then restores the former one.
 */
#include "support/EngineFixture.h"

#include "renderer/RendererScenes.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/renderer/SoftwareRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using engine::FrameBuffer;
using engine::SoftwareRenderer;
using renderer_scenes::kHeight;
using renderer_scenes::kWidth;
using renderer_scenes::sameFrame;
using testing_support::EngineFixture;

struct Drawing {
    const char* name;
    int workers;
    int bandRows;  // 0: the renderer's choice
};

class BandDrawingTest : public EngineFixture, public ::testing::WithParamInterface<renderer_scenes::SceneCase> {
protected:
    BandDrawingTest() : EngineFixture(engine::Size(kWidth, kHeight)) {}

    // The running scene drawn once by a new renderer set up by `setUp`,
    // the director's while it draws (render textures and scissors reach it).
    FrameBuffer drawWith(const std::function<void(SoftwareRenderer&)>& setUp) {
        auto renderer = std::make_unique<SoftwareRenderer>();
        setUp(*renderer);
        // Ownership moves to the director in the next statement, so a plain pointer is kept to
        // reach the renderer afterwards.
        SoftwareRenderer* drawing = renderer.get();
        std::unique_ptr<engine::Renderer> previous = director().setRenderer(std::move(renderer));
        drawing->beginFrame();
        scene()->visit(drawing, engine::AffineTransform::identity(), 0);
        drawing->render();
        // The frame is copied before the former renderer goes back, because this renderer is given
        // up at that point and its own frame with it.
        FrameBuffer frame = drawing->frame();
        director().setRenderer(std::move(previous));
        return frame;
    }
};

TEST_P(BandDrawingTest, BandsOnSeveralThreadsDrawWhatOneThreadDraws) {
    GetParam().build(scene());
    const Drawing drawings[] = {{"two threads, bands of one row", 2, 1},
                                {"four threads, bands of five rows", 4, 5},
                                {"three threads, bands of the renderer's choice", 3, 0},
                                {"the default threads", SoftwareRenderer::defaultWorkers(), 3}};
    // Twice each, over a view that scales design points to the frame too.
    for (bool scaled : {false, true}) {
        if (scaled) {
            // The width is a little over twice the design's and the height exactly twice, so the
            // two shapes differ. The view stays set, which is why the unscaled pass comes first.
            engine::GLView* view = engine::GLView::createWithRect("test", engine::Rect(0, 0, 2 * kWidth + 7, 2 * kHeight));
            view->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::SHOW_ALL);
            director().setOpenGLView(view);
        }
        // The reference is drawn again in each pass, as the view changes what the frame should
        // hold.
        const FrameBuffer one = drawWith([](SoftwareRenderer& r) {
            r.setWorkers(1);
            r.setPartialRedraw(false);
        });
        // Two empty frames could pass as equal.
        ASSERT_FALSE(one.empty());
        for (const Drawing& d : drawings) {
            const FrameBuffer banded = drawWith([&](SoftwareRenderer& r) {
                r.setWorkers(d.workers);
                r.setBandRows(d.bandRows);
                r.setPartialRedraw(false);
            });
            EXPECT_TRUE(sameFrame(banded, one)) << d.name << (scaled ? ", scaled view" : "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, BandDrawingTest, ::testing::ValuesIn(renderer_scenes::allScenes()),
                         [](const ::testing::TestParamInfo<renderer_scenes::SceneCase>& info) {
                             // GoogleTest makes the test's name from this, so scene names must be
                             // unique and hold just letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
