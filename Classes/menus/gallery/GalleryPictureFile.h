#pragma once

#include <string>

namespace zv {

// The writable-folder file of a gallery picture, named by the last part of
// its URL. A URL whose last part could leave the folder or name the folder
// itself (empty, ".", "..", a backslash or a NUL) has no file.
class GalleryPictureFile {
public:
    explicit GalleryPictureFile(const std::string& url);

    bool isUsable() const { return !name.empty(); }
    const std::string& getName() const { return name; }
    // The writable folder followed by the name; empty when not usable.
    std::string getPath() const;
    // Deletes the file when it is a regular file; true when it was deleted.
    bool remove() const;

    static bool isSafeName(const std::string& name);

private:
    std::string name;
};

}  // namespace zv
