#pragma once

#include "AssetList.h"
#include "Canvas.h"

#include <string>

namespace assets {

// The one look of every generated picture (README.md, "The theme"): a few
// colours with fixed roles, rounded panels and buttons with a soft shade,
// drawn symbols where a picture says what it does. A picture is chosen by
// its file name; a name the theme does not know gets a plain panel.
class PictureTheme {
public:
    // The picture of that file name (no folder) cut to the list's shape.
    static void paint(Canvas& canvas, const std::string& name, const AssetShape& shape);
    // A question picture of an asset quiz: a small landscape tinted by name.
    static void paintQuizPicture(Canvas& canvas, const std::string& name);
};

}  // namespace assets
