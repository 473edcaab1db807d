#pragma once
// Pictures saved as PNG files, and where screenshots go.
#include <filesystem>

#include "engine/render/Image.h"

namespace engine {

// Writes `image` as an 8-bit RGBA PNG; false (and a logged error) when the
// image is empty or the file cannot be written.
[[nodiscard]] bool WritePng(const Image& image, const std::filesystem::path& path);

// A fresh file name in `folder`: screenshot-YYYYMMDD-HHMMSS.png from the UTC
// wall clock, with -2, -3... added when that name is taken.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder);

}  // namespace engine
