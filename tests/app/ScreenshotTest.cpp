// The demo scene drawn offscreen by the real program and checked by colour:
// sky at the top, the wooden board a third of the way down, the lawn, the
// white label and the green button where the layout puts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/PngFile.h"
#include "support/Screenshots.h"
#include "support/TestFolders.h"

namespace {

using testsupport::Rgb;
constexpr auto At = testsupport::PixelFromTop;  // y from the top, as in the file

}  // namespace

TEST(Screenshot, DemoSceneShowsItsPartsInTheirPlaces) {
    testsupport::ScratchFolder folder;
    const std::string png = (folder.path() / "demo.png").string();
    const std::string command = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen " +
                                std::string(CORNHOLE_BINARY) + " --demo --screenshot '" + png +
                                "' --frames 20 --data-dir '" + folder.path().string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const engine::Image image = engine::ReadImage(png);
    ASSERT_EQ(image.width, 414);
    ASSERT_EQ(image.height, 896);

    std::set<int> colours;
    for (int y = 0; y < image.height; y += 7)
        for (int x = 0; x < image.width; x += 7) {
            const Rgb c = At(image, x, y);
            colours.insert((c.r << 16) | (c.g << 8) | c.b);
        }
    EXPECT_GT(colours.size(), 50u) << "the picture is nearly blank";

    struct Probe {
        const char* what;
        int x, y;
        bool (*matches)(Rgb);
    };
    const Probe probes[] = {
        {"sky", 207, 20, [](Rgb c) { return c.b > 220 && c.b > c.r + 15; }},
        {"board", 207, 285, [](Rgb c) { return c.r > 160 && c.r > c.g + 30 && c.g > c.b + 20; }},
        {"lawn", 40, 420, [](Rgb c) { return c.g > c.r + 50 && c.g > c.b + 50; }},
        {"bag", 207, 620, [](Rgb c) { return c.b > 200 && c.b > c.r + 100; }},
        {"button", 120, 746, [](Rgb c) { return c.r < 70 && c.g > 140 && c.b < 130; }},
    };
    for (const Probe& p : probes) {
        const Rgb c = At(image, p.x, p.y);
        EXPECT_TRUE(p.matches(c)) << p.what << " at " << p.x << "," << p.y << " is " << c;
    }

    // The label: white letters in the band under the top margin.
    int white = 0;
    for (int y = 110; y < 145; ++y)
        for (int x = 60; x < 354; ++x) {
            const Rgb c = At(image, x, y);
            if (c.r > 240 && c.g > 240 && c.b > 240) ++white;
        }
    EXPECT_GT(white, 200);
}
