#pragma once

namespace engine {
class Label;
}

namespace zv {

// A label style applied in one call. Styles are held and copied by value,
// so the destructor is protected and not virtual: nothing deletes a style
// through this base.
class FontConfig {
public:
    virtual void configureLabel(engine::Label* label) const = 0;

protected:
    FontConfig() = default;
    FontConfig(const FontConfig&) = default;
    FontConfig& operator=(const FontConfig&) = default;
    ~FontConfig() = default;
};

}  // namespace zv
