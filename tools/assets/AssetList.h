#pragma once

#include <string>
#include <vector>

namespace assets {

// How a picture is cut out of its filled box: `clear` leaves nothing,
// `frame` only the rim, `round` the disc inside the box, a band only the
// rows between two heights (percent from the top).
struct AssetShape {
    bool clear = false;
    bool frame = false;
    int rimPercent = 10;  // frame: the rim, in percent of the shorter side
    int panelPercent = 0; // frame: a deeper lower rim, in percent of the height
    bool round = false;
    int bandTop = 0;      // band: kept rows, from bandTop to bandBottom percent
    int bandBottom = 0;   // 0 and 0: no band
    bool isBand() const { return bandBottom > bandTop; }
};

// One line of the asset list, with "{D}" already replaced by a device
// folder and the sizes scaled for it.
struct AssetEntry {
    enum class Kind { IMAGE, SHEET, SOUND, FONT, BMFONT, QUIZ };
    Kind kind = Kind::IMAGE;
    std::string path;  // under res/
    int width = 0;
    int height = 0;
    AssetShape shape;                  // image
    std::string textureName;           // sheet, bitmap font: texture file beside the list
    int fontSize = 0;                  // bitmap font: size in pixels
    std::vector<std::string> frames;   // sheet: frame names
    std::vector<AssetShape> frameShapes;  // sheet: the shape of each frame
    int milliseconds = 0;              // sound
    std::string source;                // font, quiz: file to copy
    int line = 0;
};

// Reads the asset list. Lines: a kind and its fields, separated by spaces;
// fields with spaces in double quotes; "#" starts a comment line.
//   device <folder> <scale>
//   image <path> <width> <height> [<shape>]
//         shapes: clear, frame, frame:<rim percent>[:<panel percent>], round,
//         band:<top>-<bottom> (panel: the lower rim that deep, in percent of
//         the height; band: only the rows from top to bottom percent of the
//         height)
//   sheet <list path> <texture name> <frame width> <frame height> <frame name>...
//         (a name "Pattern-%d.png:1-98" stands for the numbers 1 to 98; a
//         name "name.png[<shape>]" gives that frame a shape)
//   sound <path> <milliseconds>
//   font <path> <source file>
//   bmfont <.fnt path> <page name> <size>  (printable ASCII, AngelCode text format)
//   quiz <path> <source file>  (an asset quiz {"result": game reply}, beside
//         it a picture for every one it names; a relative source is found
//         beside the list)
// A path with "{D}" is repeated for every device folder, its sizes scaled
// by the folder's scale; other sizes are taken as they are.
bool readAssetList(const std::string& text, std::vector<AssetEntry>& entries, std::string& error);

}  // namespace assets
