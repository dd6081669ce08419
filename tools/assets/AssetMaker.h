#pragma once

#include "AssetList.h"

#include <string>

namespace assets {

// Writes placeholder assets below one output folder (the build's res/):
// pictures in the one theme (PictureTheme), sprite sheets with their
// property lists, silent sounds, copied fonts and bitmap fonts, and the
// asset quizzes with their pictures.
class AssetMaker {
public:
    explicit AssetMaker(std::string outputRoot);

    bool make(const AssetEntry& entry);

private:
    bool makeImage(const AssetEntry& entry);
    bool makeSheet(const AssetEntry& entry);
    bool makeSound(const AssetEntry& entry);
    bool copyFont(const AssetEntry& entry);
    bool makeBitmapFont(const AssetEntry& entry);
    bool makeQuiz(const AssetEntry& entry);
    std::string target(const std::string& path) const;

    std::string root_;
};

}  // namespace assets
