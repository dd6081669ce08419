#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace engine {

class FontFreeType;

// TrueType faces by (requested path, size). The cache holds one reference
// to each; a missing font file is cached as the default font under the
// name that was asked for, so the fallback is logged once.
class FontCache {
public:
    static FontCache* getInstance();
    static void destroyInstance();

    FontFreeType* getFont(const std::string& fontPath, float size);
    void removeUnusedFonts();
    void removeAllFonts();
    size_t getFontCount() const;

private:
    FontCache() = default;
    ~FontCache();

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, float>, FontFreeType*> fonts_;
};

}  // namespace engine
