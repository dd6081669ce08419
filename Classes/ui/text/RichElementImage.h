/*
 * Holds the path of a picture for rich text; the constructor fixes the type tag as IMAGE, by which
 * RichText casts back to this class and builds a sprite from getFilePath.
 */
#pragma once

#include "ui/text/RichElement.h"

#include <string>

namespace zv {

// A picture, placed whole.
class RichElementImage : public RichElement {
public:
    static RichElementImage* create(int tag, const engine::Color3B& color, uint8_t opacity,
                                    const std::string& filePath);
    bool init(int tag, const engine::Color3B& color, uint8_t opacity, const std::string& filePath);

    const std::string& getFilePath() const { return filePath; }

protected:
    RichElementImage() : RichElement(Type::IMAGE) {}

private:
    std::string filePath;
};

}  // namespace zv
