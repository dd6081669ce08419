/*
 * Maps a picture URL to a file in the writable folder. The constructor keeps the URL's last part
 * only when isSafeName accepts it, so an empty name marks an unusable file, and getPath and remove
 * test for that first.
 */
#include "menus/gallery/GalleryPictureFile.h"

#include "core/Lib.h"

#include "engine/storage/FileUtils.h"

#include <filesystem>
#include <system_error>

namespace zv {

GalleryPictureFile::GalleryPictureFile(const std::string& url) {
    const std::string last = getFileNameFromUrl(url);
    if (isSafeName(last)) name = last;
}

std::string GalleryPictureFile::getPath() const {
    if (!isUsable()) return "";
    return engine::FileUtils::getInstance()->getWritablePath() + name;
}

bool GalleryPictureFile::remove() const {
    if (!isUsable()) return false;
    std::error_code error;
    const std::filesystem::path path(getPath());
    // Never follow a link out of the folder, never touch a folder.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) return false;
    return std::filesystem::remove(path, error);
}

bool GalleryPictureFile::isSafeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the NUL in the set; without it the string would end there.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace zv
