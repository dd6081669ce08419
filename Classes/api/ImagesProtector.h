#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Image;
class Ref;
}  // namespace engine

namespace zv {

// Pins pictures in the engine's texture and sprite-frame caches: it holds
// one reference to a sprite frame (which holds its texture), or to a sprite
// of a sheet's frame, under a name,
// so the purge of unused cache entries after each transition leaves them in
// place until they are released here. The first picture pinned under a name
// stays until that name is released. Main thread only.
class ImagesProtector {
public:
    ImagesProtector() = default;
    // Copies hold their own references to the same objects.
    ImagesProtector(const ImagesProtector& other);
    ImagesProtector& operator=(const ImagesProtector& other);
    ImagesProtector(ImagesProtector&& other) noexcept;
    ImagesProtector& operator=(ImagesProtector&& other) noexcept;
    ~ImagesProtector();

    bool isProtected(const std::string& name) const;

    // A texture of the decoded image under the key name, and a sprite frame
    // of the whole texture under the same name. An image without pixels
    // pins nothing.
    void protectAndCacheImage(engine::Image* image, const std::string& name);
    // The texture cached under path, else the file found through the search
    // paths, else writable folder + path; pinned under path. A file found
    // nowhere pins nothing (and logs no missing-file notice).
    void protectAndCacheImageFromDisk(const std::string& path);
    void protectAndCacheImagesFromDisk(const std::vector<std::string>& paths);
    // Pins a frame already in the sprite-frame cache (a sheet's frame).
    void protectCachedSpriteFrameName(const std::string& name);

    void unprotectCachedImage(const std::string& name);
    void unprotectCachedImages(const std::vector<std::string>& names);
    void unprotectAll();

    size_t size() const { return held_.size(); }

private:
    void hold(const std::string& name, engine::Ref* object);

    std::unordered_map<std::string, engine::Ref*> held_;
};

}  // namespace zv
