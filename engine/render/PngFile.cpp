/*
 * Moves Image pixels to and from picture files through stb and picks unused screenshot names.
 * Failures are logged and reported by the return value, false or an empty Image.
 */
#include "engine/render/PngFile.h"

#include <ctime>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"

namespace engine {

bool WritePng(const Image& image, const std::filesystem::path& path) {
    // The encoder reads width * height * 4 bytes without knowing the vector's length, so a
    // mismatched buffer is refused too.
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        Log::Error("PNG not written (empty picture): " + path.string());
        return false;
    }
    if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        Log::Error("PNG not written: " + path.string());
        return false;
    }
    return true;
}

Image ReadImage(const std::filesystem::path& path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last 4 forces four channels whatever the file holds; channels receives the file's own
    // count.
    stbi_uc* pixels = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        Log::Warning("Image not read: " + path.string() + " (" + stbi_failure_reason() + ")");
        return {};
    }
    Image image;
    image.width = width;
    image.height = height;
    // The pixels stay in stb's buffer until copied here, so the free has to come after.
    image.rgba.assign(pixels,
                      pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return image;
}

std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder) {
    const std::time_t now = static_cast<std::time_t>(WallClock::UtcSeconds());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = std::string("screenshot-") + stamp;
    std::filesystem::path path = folder / (base + ".png");
    // The plain name counts as the first, so a second shot within the same second gets -2.
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = folder / (base + "-" + std::to_string(n) + ".png");
    return path;
}

}  // namespace engine
