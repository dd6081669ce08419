#pragma once

#include <string>
#include <vector>

namespace zv::newclass {

// One downloaded body, handed to the downloader's item callback.
struct DownloadedItem {
    // Position of the item in the current pass's list.
    int index = 0;
    // The response's body; valid during the callback only.
    const std::vector<char>* data = nullptr;
    // The item's URL in the current pass's list; with resolution levels the
    // level-0 URL, whatever level was downloaded.
    std::string url;
};

}  // namespace zv::newclass
