#pragma once

#include <string>
#include <vector>

namespace assets {

// One line of the asset list, with "{D}" already replaced by a device
// folder and the sizes scaled for it.
struct AssetEntry {
    enum class Kind { IMAGE, SHEET, SOUND, FONT, BMFONT, QUIZ };
    Kind kind = Kind::IMAGE;
    std::string path;  // under res/
    int width = 0;
    int height = 0;
    bool clear = false;                // image: fully transparent
    bool frame = false;                // image: only its rim, transparent inside
    int rimPercent = 10;               // frame: the rim, in percent of the shorter side
    bool round = false;                // image: a disc, transparent around it
    std::string textureName;           // sheet, bitmap font: texture file beside the list
    int fontSize = 0;                  // bitmap font: size in pixels
    std::vector<std::string> frames;   // sheet: frame names
    int milliseconds = 0;              // sound
    std::string source;                // font, quiz: file to copy
    int line = 0;
};

// Reads the asset list. Lines: a kind and its fields, separated by spaces;
// fields with spaces in double quotes; "#" starts a comment line.
//   device <folder> <scale>
//   image <path> <width> <height> [clear|frame|frame:<rim percent>|round]
//   sheet <list path> <texture name> <frame width> <frame height> <frame name>...
//         (a name "Pattern-%d.png:1-98" stands for the numbers 1 to 98)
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
