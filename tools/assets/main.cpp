// Generates the placeholder assets of the game into the build's res/
// folder from the list in assets.txt.
//   assetgen <asset list> <output folder>

#include "AssetList.h"
#include "AssetMaker.h"

#include "engine/storage/FileUtils.h"
#include "engine/base/Log.h"

#include <cstdio>
#include <string>
#include <vector>

// Returns 2 for a wrong call, 1 when the list cannot be used or an asset fails, and 0 only when
// every asset was made, so a calling build can stop on it.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <asset list> <output folder>\n", argv[0]);
        return 2;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string text;
    if (!files->readFile(argv[1], text)) {
        std::fprintf(stderr, "assetgen: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<assets::AssetEntry> entries;
    std::string error;
    // A list with an error ends the run before the maker exists, so no asset is made from part of
    // a list.
    if (!assets::readAssetList(text, entries, error)) {
        std::fprintf(stderr, "assetgen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // Sources named relative to the list lie beside it.
    std::string listFolder = argv[1];
    // The slash is kept so that a source can be appended directly: "data/assets.txt" gives
    // "data/", and a bare "assets.txt" gives an empty folder.
    listFolder = listFolder.find('/') == std::string::npos ? "" : listFolder.substr(0, listFolder.rfind('/') + 1);
    for (assets::AssetEntry& entry : entries)
        if (!entry.source.empty() && entry.source[0] != '/') entry.source = listFolder + entry.source;
    assets::AssetMaker maker(argv[2]);
    int failed = 0;
    for (const assets::AssetEntry& entry : entries) {
        // A failure is counted and the loop goes on, so one run reports all the failing entries.
        if (!maker.make(entry)) {
            std::fprintf(stderr, "assetgen: %s (line %d) not made\n", entry.path.c_str(), entry.line);
            ++failed;
        }
    }
    std::string root = argv[2];
    if (root.back() != '/') root += '/';
    // The stamp comes after the loop and only without failures, so writing it marks a complete
    // set.
    if (failed == 0) files->writeStringToFile(std::to_string(entries.size()) + " assets\n", root + ".assets-stamp");
    engine::FileUtils::destroyInstance();
    std::printf("assetgen: %zu assets, %d failed\n", entries.size(), failed);
    return failed == 0 ? 0 : 1;
}
