#pragma once
// Pictures saved as PNG files and read back, and where screenshots go.
#include <filesystem>

#include "engine/render/Image.h"

namespace engine {

// Writes `image` as an 8-bit RGBA PNG; false (and a logged error) when the
// image is empty or the file cannot be written.
[[nodiscard]] bool WritePng(const Image& image, const std::filesystem::path& path);

// Reads an image file (PNG, or any format stb_image knows) as 8-bit RGBA;
// an empty image (and a logged warning) when it cannot be read.
Image ReadImage(const std::filesystem::path& path);

// A fresh file name in `folder`: screenshot-YYYYMMDD-HHMMSS.png from the UTC
// wall clock, with -2, -3... added when that name is taken.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder);

}  // namespace engine
