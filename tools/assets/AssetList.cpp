/*
 * Reads the text list of assets to generate and turns it into entries, one per output file. The
 * first pass splits each line into tokens and checks them by the kind named in the first token; it
 * collects device lines apart from the asset lines. The second pass copies each entry whose path
 * holds {D} once per device, with the folder filled in and image sizes scaled. Reading stops at
 * the first error, which is reported with its line number.
 */
#include "AssetList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>

namespace assets {
namespace {

// Splits at blanks, tabs and carriage returns, so Windows line ends do no harm. A quote counts
// only at the start of a token; it allows blanks inside, and "" gives an empty token. False means
// that a quote is not closed.
bool tokenize(const std::string& line, std::vector<std::string>& tokens) {
    tokens.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            tokens.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            const size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            tokens.push_back(line.substr(start, i - start));
        }
    }
    return true;
}

// The whole text has to be the number: "12px", a leading plus or a value too large for an int is
// refused. On failure out may already hold the leading digits, so callers must not use it.
bool toInt(const std::string& text, int& out) {
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool toDouble(const std::string& text, double& out) {
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Turns "walk%d.png:1-3" into walk1.png, walk2.png and walk3.png. The numbers are written without
// padding, so 01-03 gives the same names. A token without a colon or without %d is a plain name
// and is added as it stands.
bool expandFrames(const std::string& token, std::vector<std::string>& frames) {
    const size_t colon = token.rfind(':');
    if (colon == std::string::npos || token.find("%d") == std::string::npos) {
        frames.push_back(token);
        return true;
    }
    const std::string pattern = token.substr(0, colon);
    const std::string range = token.substr(colon + 1);
    const size_t dash = range.find('-');
    int first = 0, last = 0;
    // The first number ends at the first dash, so it can't be negative, and last - first can't
    // overflow once first > last is ruled out. The limit keeps a mistyped range from filling the
    // list; both ends count, so up to 10001 frames pass.
    if (dash == std::string::npos || !toInt(range.substr(0, dash), first) || !toInt(range.substr(dash + 1), last) ||
        first > last || last - first > 10000)
        return false;
    const size_t at = pattern.find("%d");
    for (int n = first; n <= last; ++n)
        frames.push_back(pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2));
    return true;
}

// "clear", "frame", "frame:<rim percent>[:<panel percent>]", "round" or
// "band:<top>-<bottom>".
bool readShape(const std::string& token, AssetShape& shape, std::string& why) {
    // Starts from the defaults, so that a part left out, such as the panel in "frame:10", keeps
    // its default value.
    shape = AssetShape();
    if (token == "clear") {
        shape.clear = true;
    } else if (token == "frame") {
        shape.frame = true;
    } else if (token == "round") {
        shape.round = true;
    } else if (token.rfind("frame:", 0) == 0) {
        shape.frame = true;
        const std::string sizes = token.substr(6);
        const size_t colon = sizes.find(':');
        const bool panel = colon != std::string::npos;
        // Without a second colon, colon is npos and substr takes the whole rest as the rim.
        // "frame:10:50" gives a rim of 10 and a panel of 50.
        if (!toInt(sizes.substr(0, colon), shape.rimPercent) || shape.rimPercent <= 0 || shape.rimPercent >= 50 ||
            (panel && (!toInt(sizes.substr(colon + 1), shape.panelPercent) || shape.panelPercent <= 0 ||
                       shape.panelPercent >= 90))) {
            why = "frame:<rim percent>[:<panel percent>] needs a rim from 1 to 49 and a panel from 1 to 89";
            return false;
        }
    } else if (token.rfind("band:", 0) == 0) {
        const std::string range = token.substr(5);
        const size_t dash = range.find('-');
        if (dash == std::string::npos || !toInt(range.substr(0, dash), shape.bandTop) ||
            !toInt(range.substr(dash + 1), shape.bandBottom) || shape.bandTop < 0 ||
            shape.bandBottom > 100 || shape.bandTop >= shape.bandBottom) {
            why = "band:<top>-<bottom> needs percents with 0 <= top < bottom <= 100";
            return false;
        }
    } else {
        why = "unknown shape " + token + " (clear, frame, frame:<rim>[:<panel>], round, band:<top>-<bottom>)";
        return false;
    }
    return true;
}

// Never gives 0, as an image needs at least one pixel: 3 at scale 0.1 rounds to 0 and becomes 1.
// Halves round up, so 5 at 0.5 gives 3.
int scaled(int size, double scale) { return std::max(1, static_cast<int>(std::lround(size * scale))); }

std::string replaceDevice(const std::string& path, const std::string& device) {
    std::string out = path;
    // Goes on behind the inserted name, so a device name that itself holds {D} can't make the loop
    // run for ever.
    for (size_t at = out.find("{D}"); at != std::string::npos; at = out.find("{D}", at + device.size()))
        out.replace(at, 3, device);
    return out;
}

}  // namespace

bool readAssetList(const std::string& text, std::vector<AssetEntry>& entries, std::string& error) {
    std::vector<std::pair<std::string, double>> devices;
    // Entries wait here with {D} still in their paths until the whole text is read, so a device
    // line counts wherever it stands.
    std::vector<AssetEntry> templates;
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> t;
    int number = 0;
    // Returns false so that a caller can report and leave in one statement. It reads number when
    // called, which the second pass uses to name an earlier line.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // The split comes before the test for a comment, so a quote that opens a token must be
        // closed on a # line too.
        if (!tokenize(line, t)) return fail("unclosed quote");
        if (t.empty() || t[0][0] == '#') continue;
        AssetEntry entry;
        entry.line = number;
        const std::string& kind = t[0];
        if (kind == "device") {
            double scale = 0;
            if (t.size() != 3 || !toDouble(t[2], scale) || scale <= 0) return fail("device <folder> <scale>");
            devices.emplace_back(t[1], scale);
            continue;
        }
        if (kind == "image") {
            entry.kind = AssetEntry::Kind::IMAGE;
            // The count is tested first, because t[2] and t[3] exist only if it is right; the
            // other kinds rely on the same order.
            if ((t.size() != 4 && t.size() != 5) || !toInt(t[2], entry.width) || !toInt(t[3], entry.height) ||
                entry.width <= 0 || entry.height <= 0)
                return fail("image <path> <width> <height> [<shape>]");
            std::string why;
            if (t.size() == 5 && !readShape(t[4], entry.shape, why)) return fail(why);
            entry.path = t[1];
        } else if (kind == "sheet") {
            entry.kind = AssetEntry::Kind::SHEET;
            if (t.size() < 6 || !toInt(t[3], entry.width) || !toInt(t[4], entry.height) || entry.width <= 0 ||
                entry.height <= 0)
                return fail("sheet <list path> <texture name> <frame width> <frame height> <frame name>...");
            entry.path = t[1];
            entry.textureName = t[2];
            for (size_t i = 5; i < t.size(); ++i) {
                // "name.png[band:30-40]": the frame's own shape.
                std::string name = t[i];
                AssetShape shape;
                // The shape is cut off before the range is expanded, so "hero%d.png:1-3[round]"
                // gives three frames that are all round.
                const size_t open = name.find('[');
                if (open != std::string::npos) {
                    std::string why;
                    // A missing bracket leaves why empty and gets the general message; a bad shape
                    // brings its own from readShape.
                    if (name.back() != ']' || !readShape(name.substr(open + 1, name.size() - open - 2), shape, why))
                        return fail(why.empty() ? "frame shape needs name[<shape>]" : why);
                    name.erase(open);
                }
                if (!expandFrames(name, entry.frames)) return fail("bad frame range " + t[i]);
                // Fills only the places added by this token, which keeps frameShapes in step with
                // frames: after one plain name, a range of three grows it from 1 to 4 and leaves
                // the first shape alone.
                entry.frameShapes.resize(entry.frames.size(), shape);
            }
        } else if (kind == "sound") {
            entry.kind = AssetEntry::Kind::SOUND;
            if (t.size() != 3 || !toInt(t[2], entry.milliseconds) || entry.milliseconds <= 0 ||
                entry.milliseconds > 600000)
                return fail("sound <path> <milliseconds>");
            entry.path = t[1];
        } else if (kind == "font") {
            entry.kind = AssetEntry::Kind::FONT;
            if (t.size() != 3) return fail("font <path> <source file>");
            entry.path = t[1];
            entry.source = t[2];
        } else if (kind == "quiz") {
            entry.kind = AssetEntry::Kind::QUIZ;
            if (t.size() != 3) return fail("quiz <path> <source file>");
            entry.path = t[1];
            entry.source = t[2];
        } else if (kind == "bmfont") {
            entry.kind = AssetEntry::Kind::BMFONT;
            if (t.size() != 4 || !toInt(t[3], entry.fontSize) || entry.fontSize < 4 || entry.fontSize > 256)
                return fail("bmfont <.fnt path> <page name> <size>");
            entry.path = t[1];
            entry.textureName = t[2];
        } else {
            return fail("unknown kind " + kind);
        }
        // Checked for every asset kind, after its path is set. Two dots in a row are refused
        // anywhere, so a name like a..b.png fails as well.
        if (entry.path.empty() || entry.path[0] == '/' || entry.path.find("..") != std::string::npos)
            return fail("paths stay inside res/");
        templates.push_back(entry);
    }
    // Up to here the caller's list is untouched, so an error in a line leaves it as it was.
    entries.clear();
    for (const AssetEntry& entry : templates) {
        // A path without {D} gives a single entry with its sizes as written; scales play no part
        // in it.
        if (entry.path.find("{D}") == std::string::npos) {
            entries.push_back(entry);
            continue;
        }
        if (devices.empty()) {
            // Reading has moved number to the last line, so it is set back for the message to name
            // the line that uses {D}.
            number = entry.line;
            return fail("{D} used before any device line");
        }
        for (const auto& [device, scale] : devices) {
            AssetEntry copy = entry;
            copy.path = replaceDevice(entry.path, device);
            // Only pixel sizes follow the scale: an image of 100 x 40 becomes 50 x 20 at 0.5,
            // while a bitmap font's size and a sound's length stay as written.
            if (copy.kind == AssetEntry::Kind::IMAGE || copy.kind == AssetEntry::Kind::SHEET) {
                copy.width = scaled(entry.width, scale);
                copy.height = scaled(entry.height, scale);
            }
            entries.push_back(copy);
        }
    }
    return true;
}

}  // namespace assets
