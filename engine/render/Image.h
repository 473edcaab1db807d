#pragma once
// A picture in memory: 8-bit RGBA, straight (not premultiplied) alpha, rows
// from the top of the picture down. Text rendering, procedural sprites and
// screenshots all pass pictures around in this form.
#include <cstdint>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace engine
