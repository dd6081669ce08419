#pragma once

#include <functional>
#include <vector>

namespace assets {

struct Colour {
    float r = 0, g = 0, b = 0;  // 0 to 255
};

// A shape as a signed distance in pixels: negative inside, positive outside.
using Shape = std::function<float(float x, float y)>;
// The colour of a shape at a pixel.
using Paint = std::function<Colour(float x, float y)>;

// One picture's box inside an RGBA buffer (a sheet holds several), drawn
// on with shapes whose edges are smoothed over one pixel. Coordinates are
// pixels of the box from its top left; pixel centres lie at +0.5.
class Canvas {
public:
    Canvas(std::vector<unsigned char>& rgba, int stride, int x0, int y0, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    float shorter() const { return static_cast<float>(width_ < height_ ? width_ : height_); }

    // The shape laid over what is drawn, at that opacity (0 to 1).
    void fill(const Shape& shape, const Paint& paint, float opacity = 1);
    void fill(const Shape& shape, Colour colour, float opacity = 1);
    // A soft dark shade around the shape, fading over `softness` pixels.
    void shade(const Shape& shape, float softness, float opacity);
    // Removes what lies inside the shape (a window, a cut corner).
    void cut(const Shape& shape);
    // Every pixel's opacity times the factor.
    void fade(float factor);

private:
    unsigned char* pixel(int x, int y);
    void blend(int x, int y, Colour colour, float alpha);

    std::vector<unsigned char>& rgba_;
    int stride_, x0_, y0_, width_, height_;
};

}  // namespace assets
