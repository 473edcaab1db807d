/*
 * Checks how text becomes pictures and quads: UTF-8 decoding, upper-casing, font choice, wrapping,
 * fitting, caching and alignment. Tests that call TextRenderer's static functions need no scene,
 * while label tests build a Text on a canvas object and read back its measurements or the vertices
 * the canvas emits. Those label tests share a fixture whose texture store keeps sizes and call
 * counts instead of pixels, so creating, updating and releasing a picture can each be observed.
 * The store has to be installed before the first draw, because drawing is what asks it for
 * textures.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRenderer.h"
#include "support/UiTestSupport.h"

using engine::GameObject;
using engine::Text;
using engine::TextAnchor;
using engine::TextRenderer;
using uitest::UiFixture;

namespace {

// Remembers sizes like the headless store and counts what the text asks of it.
class CountingStore final : public engine::TextureStore {
  public:
    // The call is counted before the empty check, so a request with an empty image still shows up
    // in creates. Such an image gets id 0 and no entry. Otherwise last is raised first, so the
    // first id handed out is 101.
    engine::TextureId Create(const engine::Image& image) override {
        ++creates;
        if (image.empty()) return 0;
        sizes[++last] = {image.width, image.height};
        return last;
    }
    // Overwrites the size under the same id, which lets a test compare a texture's width before
    // and after a redraw.
    void Update(engine::TextureId id, const engine::Image& image) override {
        ++updates;
        sizes[id] = {image.width, image.height};
    }
    // Erasing the entry makes an empty map mean that every created texture was given back.
    void Release(engine::TextureId id) override { sizes.erase(id); }
    // An unknown or released id answers 0; at() alone would throw for it.
    int width(engine::TextureId id) const override { return sizes.count(id) ? sizes.at(id).first : 0; }
    int height(engine::TextureId id) const override { return sizes.count(id) ? sizes.at(id).second : 0; }

    int creates = 0, updates = 0;
    engine::TextureId last = 100;
    std::map<engine::TextureId, std::pair<int, int>> sizes;
};

}  // namespace

// Fixture for tests that need a label on a canvas. It owns the counting store, so each test starts
// with zero counters and no textures.
class TextLabel : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // At this size one canvas unit is one pixel, which the alignment test relies on when it
        // compares quad sizes with texture sizes.
        engine::Screen::SetSize(1242, 2688);
        engine::TextureStore::Install(&store);
    }
    // The base tears down while the store is still installed, so releases made at that point still
    // reach it. The global pointer is then cleared before the store member is destroyed with the
    // fixture.
    void TearDown() override {
        UiFixture::TearDown();
        engine::TextureStore::Install(nullptr);
    }
    // The box is centred on {621, 1344}, the middle of the 1242 x 2688 screen, so a size of {600,
    // 300} spans 321 to 921 across and 1194 to 1494 upwards. The alignment test has those edges
    // written in.
    Text* Label(const std::string& s, glm::vec2 size, float fontSize = 56) {
        GameObject* o = Box("label", nullptr, {621, 1344}, size);
        auto* t = o->AddComponent<Text>();
        t->SetText(s);
        t->SetFontSize(fontSize);
        return t;
    }
    // Emits all canvases into a fresh list, so the result holds one frame's vertices and nothing
    // from an earlier call. They are returned by value because the list ends with this function.
    std::vector<engine::OverlayVertex> Draw() {
        engine::OverlayList list;
        engine::Canvas::EmitAll(list);
        return list.vertices();
    }
    CountingStore store;
};

TEST_F(TextLabel, MeasuredWidthGrowsWithTheString) {
    Text* t = Label("", {2000, 200});
    t->SetWordWrap(false);
    // The height starts negative so that the first string has nothing to be compared with; from
    // the second on, all heights must match, as each string is a single line.
    float previous = 0.0f, height = -1.0f;
    // Each string extends the one before it, so the width must grow strictly, including across the
    // spaces.
    for (const char* s : {"A", "AB", "ABCDEF", "ABCDEF GHIJ", "ABCDEF GHIJ KLMNOP"}) {
        t->SetText(s);
        const glm::vec2 size = t->preferredSize();
        EXPECT_GT(size.x, previous) << s;
        if (height >= 0) {
            EXPECT_FLOAT_EQ(size.y, height) << s;
        }
        previous = size.x;
        height = size.y;
    }
    // Double size, double width (within rounding of the glyph metrics).
    t->SetFontSize(112);
    // After the loop, previous holds the width of the longest string at size 56. If that were 600,
    // the width at 112 would have to lie within 30 of 1200.
    EXPECT_NEAR(t->preferredSize().x, 2 * previous, previous * 0.05f);
}

// Wrapping is checked twice: through the label's line count and size, then through
// TextRenderer::Layout, which exposes the single lines.
TEST_F(TextLabel, WrapsInsideTheRectangle) {
    const std::string sentence = "Throw the bag into the hole to score three points";
    Text* t = Label(sentence, {400, 1000});
    EXPECT_GT(t->lineCount(), 2);
    const glm::vec2 wrapped = t->preferredSize();
    t->SetWordWrap(false);
    EXPECT_EQ(t->lineCount(), 1);
    const glm::vec2 single = t->preferredSize();
    // More than two wrapped lines must also make the block more than twice as high as the single
    // line.
    EXPECT_GT(wrapped.y, 2 * single.y);

    engine::TextLayoutRequest request;
    request.text = sentence;
    request.family = "Lato";
    request.pixelSize = 56;
    request.wrapWidth = 400;
    // Uses the same sentence, pixel size and 400 limit as the label, but returns each line's width
    // and its start index into the codepoints.
    const engine::TextLayout layout = TextRenderer::Layout(request);
    for (const auto& line : layout.lines) EXPECT_LE(line.width, 400);
    // Lines break between words: every line starts at a word.
    for (const auto& line : layout.lines) EXPECT_NE(layout.codepoints[line.begin], U' ');

    // A word longer than the line is cut; a newline always breaks.
    request.text = "Supercalifragilisticexpialidocious";
    request.wrapWidth = 200;
    const engine::TextLayout cut = TextRenderer::Layout(request);
    EXPECT_GT(cut.lines.size(), 1u);
    for (const auto& line : cut.lines) EXPECT_LE(line.width, 200);
    request.text = "YOU\nWIN";
    // With a wrap width of 0 the width sets no limit, so the two lines here come from the newline
    // alone.
    request.wrapWidth = 0;
    EXPECT_EQ(TextRenderer::Layout(request).lines.size(), 2u);
}

namespace {

struct UpperCase {
    const char* in;
    const char* out;
};

}  // namespace

class TextUpperCase : public ::testing::TestWithParam<UpperCase> {};

// Compares whole UTF-8 strings, since a mapping may change the length: the six letters of "straße"
// become the seven of "STRASSE".
TEST_P(TextUpperCase, FollowsUnicodeRules) {
    EXPECT_EQ(TextRenderer::ToUpper(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Strings, TextUpperCase,
                         ::testing::Values(UpperCase{"start", "START"}, UpperCase{"straße", "STRASSE"},
                                           UpperCase{"élan vital", "ÉLAN VITAL"},
                                           UpperCase{"istanbul", "ISTANBUL"},  // no locale-specific dotted I
                                           UpperCase{"жук 42", "ЖУК 42"}, UpperCase{"", ""}));

// The text that was set stays as it is and only the displayed string is converted. Measuring
// follows the displayed string, so the preferred width shrinks again once the option is off.
TEST_F(TextLabel, UpperCaseChangesOnlyTheShownString) {
    Text* t = Label("you win", {1000, 200});
    t->SetUpperCase(true);
    EXPECT_EQ(t->text(), "you win");
    EXPECT_EQ(t->displayedText(), "YOU WIN");
    const float upper = t->preferredSize().x;
    t->SetUpperCase(false);
    EXPECT_LT(t->preferredSize().x, upper);
}

// FontPath resolves a family name to a file, and "lato-bold" shows that lower case and a hyphen
// are accepted. FontPathFor also takes a codepoint and moves on to another font when the named one
// has no glyph for it. The paths are absolute, so the test depends on these fonts being installed
// there.
TEST(TextFonts, MissingGlyphsComeFromTheFallbacks) {
    EXPECT_EQ(TextRenderer::FontPath("League Spartan Black"),
              "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf");
    EXPECT_EQ(TextRenderer::FontPath("lato-bold"), "/usr/share/fonts/truetype/lato/Lato-Bold.ttf");
    EXPECT_EQ(TextRenderer::FontPathFor("League Spartan Black", U'A'),
              "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf");
    // Cyrillic is not in League Spartan: Noto Sans draws it.
    EXPECT_EQ(TextRenderer::FontPathFor("League Spartan Black", U'Ж'),
              "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
    // The snowman is in neither League Spartan nor Noto Sans: DejaVu has it.
    EXPECT_EQ(TextRenderer::FontPathFor("League Spartan Black", U'☃'),
              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // Emoji the others lack (a target, a rocket) come from the outline emoji font.
    EXPECT_EQ(TextRenderer::FontPathFor("League Spartan Black", U'\U0001F3AF'),
              "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf");
    // The capture has to exist before the lookup, as the warning is logged during that call. An
    // unknown family still yields a usable font, Lato Regular.
    engine::LogCapture logs;
    EXPECT_EQ(TextRenderer::FontPath("Comic Whatever"), "/usr/share/fonts/truetype/lato/Lato-Regular.ttf");
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "Comic Whatever"));
}

// Measures the same visible symbols without and then with U+200D and U+FE0F. Both width and height
// must match exactly, so an invisible codepoint may neither advance the pen nor bring in a taller
// font's line.
TEST(TextFonts, JoinersAndSelectorsTakeNoRoom) {
    engine::TextLayoutRequest request;
    request.family = "League Spartan Bold";
    request.pixelSize = 40;
    // A family emoji: three faces joined by zero-width joiners, a heart with its selector.
    request.text = "\U0001F468\U0001F469\U0001F467 \u2764";
    const glm::ivec2 pieces = TextRenderer::Measure(request);
    request.text = "\U0001F468\u200D\U0001F469\u200D\U0001F467 \u2764\uFE0F";
    EXPECT_EQ(TextRenderer::Measure(request), pieces);
}

TEST(TextFonts, AnyPlayerNameRenders) {
    engine::TextLayoutRequest request;
    request.family = "League Spartan Bold";
    request.pixelSize = 40;
    request.text = "Zoe";
    const glm::ivec2 latin = TextRenderer::Measure(request);
    // The names mix scripts that need fallback fonts, bytes that are not valid UTF-8, a combining
    // diaeresis (U+0308) after a plain letter, and emoji outside the 16-bit range.
    for (const char* name :
         {"Zoë Жуков ☃", "Ελένη", "\xff\xfe broken", "Zoe\xcc\x88", "ACE \U0001F680\U0001F3AF"}) {
        request.text = name;
        const engine::Image picture = TextRenderer::Render(request, engine::HorizontalAlign::Left);
        // Stops the test on an empty picture, since the checks below read its width and pixels.
        ASSERT_FALSE(picture.empty()) << name;
        EXPECT_GT(picture.width, latin.x / 2) << name;
        bool ink = false;
        // Pixels are four bytes each with alpha last, so the loop reads bytes 3, 7, 11 and so on.
        // One alpha above 128 proves that something was drawn and not just that space was
        // reserved.
        for (std::size_t i = 3; i < picture.rgba.size(); i += 4) ink = ink || picture.rgba[i] > 128;
        EXPECT_TRUE(ink) << name;
    }
}

namespace {

struct Utf8Case {
    std::string bytes;
    std::vector<char32_t> codepoints;
};

}  // namespace

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

// Encoding back is checked only when no U+FFFD was produced, because a replacement no longer tells
// which bytes it stood for.
TEST_P(Utf8Decoding, ValidTextRoundTripsAndBadBytesBecomeReplacements) {
    const auto& c = GetParam();
    const auto decoded = TextRenderer::DecodeUtf8(c.bytes);
    EXPECT_EQ(decoded, c.codepoints);
    if (std::find(decoded.begin(), decoded.end(), 0xFFFD) == decoded.end()) {
        EXPECT_EQ(TextRenderer::EncodeUtf8(decoded, 0, decoded.size()), c.bytes);
    }
}

// Each rejected byte gives its own replacement, so the three surrogate bytes give three, and
// decoding resumes at the next byte, as the z after \x80 shows. A valid case: e2 82 ac carries the
// bits 0x2000 + 0x80 + 0x2C, which is 0x20AC.
INSTANTIATE_TEST_SUITE_P(Bytes, Utf8Decoding,
                         ::testing::Values(Utf8Case{"A", {0x41}}, Utf8Case{"\xc3\xa9", {0xE9}},
                                           Utf8Case{"\xe2\x82\xac", {0x20AC}},
                                           Utf8Case{"\xf0\x9f\x98\x80", {0x1F600}},
                                           Utf8Case{"\xc3", {0xFFFD}},                          // cut short
                                           Utf8Case{"\xc0\xaf", {0xFFFD, 0xFFFD}},              // overlong
                                           Utf8Case{"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
                                           Utf8Case{"a\x80z", {U'a', 0xFFFD, U'z'}}));

// Wrapping is off, so the word can only fit by getting smaller. Without best fit the asked size of
// 140 stands even though the word is wider than its 300 unit box.
TEST_F(TextLabel, BestFitShrinksUntilTheTextFits) {
    Text* t = Label("CONGRATULATIONS", {300, 200}, 140);
    t->SetWordWrap(false);
    EXPECT_FLOAT_EQ(t->resolvedFontSize(), 140);
    t->SetBestFit(true, 10);
    const float size = t->resolvedFontSize();
    EXPECT_LT(size, 140);
    // Half a unit of slack over the 300 wide box absorbs rounding. Together with the next check it
    // pins the result: this size fits and one unit more does not.
    EXPECT_LE(t->Measure(size, 0).x, 300.5f);
    EXPECT_GT(t->Measure(size + 1, 0).x, 300.5f);  // the largest size that fits
    t->SetText("OK");
    EXPECT_FLOAT_EQ(t->resolvedFontSize(), 140);  // short texts keep the asked size
}

// Follows one label through its life and reads the store's counters after each step. Redrawing and
// recolouring must cost no texture work, while new text or a new screen size must redo the picture
// under the same id.
TEST_F(TextLabel, PictureIsCachedUntilTheTextChanges) {
    Text* t = Label("Score 12", {600, 200});
    Draw();
    EXPECT_EQ(store.creates, 1);
    const engine::TextureId id = t->texture();
    ASSERT_NE(id, 0u);
    Draw();
    // The colour travels with the vertices and not in the picture, so changing it leaves both
    // counters alone.
    t->SetColor({1, 0, 0, 0.5f});
    Draw();
    EXPECT_EQ(store.creates, 1);
    EXPECT_EQ(store.updates, 0);

    t->SetText("Score 123");
    Draw();
    EXPECT_EQ(store.updates, 1);
    EXPECT_EQ(t->texture(), id);
    engine::Screen::SetSize(621, 1344);  // a smaller window renders a smaller picture
    // Read before drawing, because the update replaces the stored size under the same id.
    const int before = store.width(id);
    Draw();
    EXPECT_EQ(store.updates, 2);
    EXPECT_LT(store.width(id), before);

    t->SetOutline({0, 0, 0, 1}, 6);
    Draw();
    EXPECT_EQ(store.creates, 2);  // the outline picture
    // The object goes away during the next frame, so Frame has to run before the store is checked.
    // By then both the text and the outline picture must have been released, and t may no longer
    // be used.
    runtime->Destroy(&t->gameObject());
    runtime->Frame(1.0 / 60);
    EXPECT_TRUE(store.sizes.empty());  // released with the label
}

namespace {

struct AlignCase {
    TextAnchor anchor;
    int column, row;  // 0 left/top, 1 centre, 2 right/bottom
};

}  // namespace

// TextLabel is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class TextAlignment : public TextLabel, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, BlockSitsInTheRectangleByItsAnchor) {
    const AlignCase& c = GetParam();
    Text* t = Label("Hi", {600, 300});
    t->SetAlignment(c.anchor);
    const auto v = Draw();
    // One quad is expected. The size is asserted first because corners 0 (lower left) and 2 (upper
    // right) are indexed next.
    ASSERT_EQ(v.size(), 4u);
    const glm::vec2 lo = v[0].position, hi = v[2].position;
    const glm::vec2 rectLo{321, 1194}, rectHi{921, 1494};
    // For a picture 80 wide, the left edge is 321 for column 0, (321 + 921 - 80) / 2 = 581 for
    // column 1 and 921 - 80 = 841 for column 2.
    const float expectedX = c.column == 0   ? rectLo.x
                            : c.column == 1 ? (rectLo.x + rectHi.x - (hi.x - lo.x)) / 2
                                            : rectHi.x - (hi.x - lo.x);
    // Y grows upwards, so the upper row touches rectHi.y. For a picture 60 high, the lower edge is
    // 1434, 1314 or 1194 for rows 0, 1 and 2.
    const float expectedY = c.row == 0   ? rectHi.y - (hi.y - lo.y)
                            : c.row == 1 ? (rectLo.y + rectHi.y - (hi.y - lo.y)) / 2
                                         : rectLo.y;
    EXPECT_NEAR(lo.x, expectedX, 0.01f);
    EXPECT_NEAR(lo.y, expectedY, 0.01f);
    EXPECT_NEAR(hi.x - lo.x, static_cast<float>(t->textureSize().x), 0.01f);  // one pixel per unit here
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, TextAlignment,
    ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 0}, AlignCase{TextAnchor::UpperCenter, 1, 0},
                      AlignCase{TextAnchor::UpperRight, 2, 0}, AlignCase{TextAnchor::MiddleLeft, 0, 1},
                      AlignCase{TextAnchor::MiddleCenter, 1, 1}, AlignCase{TextAnchor::MiddleRight, 2, 1},
                      AlignCase{TextAnchor::LowerLeft, 0, 2}, AlignCase{TextAnchor::LowerCenter, 1, 2},
                      AlignCase{TextAnchor::LowerRight, 2, 2}));

// Quads are drawn in list order, so the ones behind come first: vertices 0 to 3 are the shadow, 4
// to 7 the outline and 8 to 11 the text. The shadow's own alpha is multiplied by the text's, 0.4 *
// 0.5 = 0.2.
TEST_F(TextLabel, ShadowAndOutlineDrawBehindTheText) {
    Text* t = Label("GO", {600, 300});
    t->SetColor({1, 1, 1, 0.5f});
    t->SetShadow({0, 0, 0, 0.4f}, {0, -10});
    t->SetOutline({0.2f, 0.3f, 0.4f, 1}, 4);
    const auto v = Draw();
    ASSERT_EQ(v.size(), 12u);
    // Shadow: the outline picture moved down, with the text's alpha applied.
    EXPECT_NEAR(v[0].color.a, 0.2f, 1e-5f);
    // Compared with the outline's quad and not the text's, as the shadow reuses the larger outline
    // picture.
    EXPECT_NEAR(v[0].position.y, v[4].position.y - 10, 1e-3f);
    // Outline: four units larger on every side than the text.
    EXPECT_NEAR(v[4].color.b, 0.4f, 1e-5f);
    // Corner 0 must lie four units further left and corner 2, on the next line, four units higher,
    // which covers opposite sides of the border.
    EXPECT_NEAR(v[4].position.x, v[8].position.x - 4, 1e-3f);
    EXPECT_NEAR(v[6].position.y, v[10].position.y + 4, 1e-3f);
    EXPECT_NEAR(v[8].color.a, 0.5f, 1e-5f);
}
