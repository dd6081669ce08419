/*
 * Walks one PresentPlan through a run of frames and checks, for each, which rectangle is uploaded
 * to the texture and whether the window is shown again. The plan remembers earlier frames, so the
 * rows build on one another and their order matters.
 */
#include "desktop/PresentPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using desktop::PresentPlan;
using Box = PresentPlan::Box;

// Boxes are compared as text, which makes a mismatch readable. The closing round bracket marks x1
// and y1 as lying just outside the box.
std::string describe(const Box& box) {
    return "[" + std::to_string(box.x0) + "," + std::to_string(box.y0) + " " + std::to_string(box.x1) + "," +
           std::to_string(box.y1) + ")";
}

}  // namespace

// Each row: what happened before the frame, the frame, and what the window does.
TEST(PresentPlanTest, OnlyWhatChangedGoesUpAndAnUnchangedFrameIsNotShownAgain) {
    enum class Before { Nothing, WindowExposed, TextureLost };
    struct Row {
        const char* what;
        Before before;
        int width, height;
        Box changed;
        Box upload;
        bool present;
    };
    // Clipping by numbers: in a 100 by 200 frame, -5,190 to 120,260 becomes 0,190 to 100,200. A
    // box that starts at x 100 is wholly outside, because the last column is 99. Inserting or
    // moving a row changes what the plan remembers for the rows after it.
    const std::vector<Row> rows = {
        {"the first frame goes up whole", Before::Nothing, 100, 200, {}, {0, 0, 100, 200}, true},
        {"an unchanged frame costs nothing", Before::Nothing, 100, 200, {}, {}, false},
        {"and again", Before::Nothing, 100, 200, {}, {}, false},
        {"a changed rectangle goes up alone", Before::Nothing, 100, 200, {10, 20, 30, 60}, {10, 20, 30, 60}, true},
        {"what lies outside the frame is dropped", Before::Nothing, 100, 200, {-5, 190, 120, 260},
         {0, 190, 100, 200}, true},
        {"a change wholly outside is none", Before::Nothing, 100, 200, {100, 0, 150, 10}, {}, false},
        {"an exposed window is shown again from its texture", Before::WindowExposed, 100, 200, {}, {}, true},
        {"once", Before::Nothing, 100, 200, {}, {}, false},
        {"a lost texture takes the whole frame", Before::TextureLost, 100, 200, {1, 1, 2, 2}, {0, 0, 100, 200},
         true},
        {"a frame of another size goes up whole", Before::Nothing, 120, 200, {}, {0, 0, 120, 200}, true},
        {"an empty frame does nothing", Before::WindowExposed, 0, 0, {0, 0, 10, 10}, {}, false},
    };
    // Kept outside the loop on purpose: a new plan for each row would treat every frame as the
    // first and upload it whole.
    PresentPlan plan;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Events are reported before the frame they affect. Exposure asks only for showing again,
        // while a lost texture needs a whole upload even if just one pixel changed.
        if (row.before == Before::WindowExposed) plan.redrawWindow();
        if (row.before == Before::TextureLost) plan.textureLost();
        const PresentPlan::Step step = plan.next(row.width, row.height, row.changed);
        // Only the expected box is brought to the default form when empty. The plan's own box is
        // taken as it is, so for no upload it must return exactly the default box.
        EXPECT_EQ(describe(step.upload), describe(row.upload.empty() ? Box() : row.upload));
        EXPECT_EQ(step.present, row.present);
    }
}
