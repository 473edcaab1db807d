// Names too long for their box: best fit stops at its minimum size and the
// end gives way to "…", cut between characters of any script, so the label
// stays readable and valid UTF-8.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/TextRenderer.h"
#include "support/UiTestSupport.h"

using engine::Text;
using engine::TextOverflow;
using engine::TextRenderer;

namespace {

const std::string kEllipsis = "\u2026";

// Keeps picture sizes like the headless store, so the drawn width can be read.
class SizeStore final : public engine::TextureStore {
  public:
    engine::TextureId Create(const engine::Image& image) override {
        if (image.empty()) return 0;
        sizes[++last] = {image.width, image.height};
        return last;
    }
    void Update(engine::TextureId id, const engine::Image& image) override {
        sizes[id] = {image.width, image.height};
    }
    void Release(engine::TextureId id) override { sizes.erase(id); }
    int width(engine::TextureId id) const override { return sizes.count(id) ? sizes.at(id).first : 0; }
    int height(engine::TextureId id) const override { return sizes.count(id) ? sizes.at(id).second : 0; }

    engine::TextureId last = 0;
    std::map<engine::TextureId, std::pair<int, int>> sizes;
};

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Code points that belong to the one before them in these names.
bool Joins(char32_t c) {
    return c == 0x0301 || c == 0x0308 || c == 0x200D || c == 0xFE0F || (c >= 0x1F3FB && c <= 0x1F3FF);
}

struct NameCase {
    const char* what;
    const char* name;
    float boxWidth;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.what;
}

class LongName : public uitest::UiFixture, public ::testing::WithParamInterface<NameCase> {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine::Screen::SetSize(1242, 2688);  // one pixel per canvas unit
        engine::TextureStore::Install(&store);
    }
    void TearDown() override {
        UiFixture::TearDown();
        engine::TextureStore::Install(nullptr);
    }
    Text* NameLabel(const std::string& s, float width) {
        engine::GameObject* o = Box("name", nullptr, {621, 1344}, {width, 100});
        auto* t = o->AddComponent<Text>();
        t->SetText(s);
        t->SetFont("League Spartan Bold");
        t->SetFontSize(56);
        t->SetWordWrap(false);
        t->SetAlignment(engine::TextAnchor::MiddleLeft);
        t->SetFitWithEllipsis(kMin);
        return t;
    }
    void Draw() {
        engine::OverlayList list;
        engine::Canvas::EmitAll(list);
    }
    static constexpr float kMin = 40.0f;
    SizeStore store;
};

TEST_P(LongName, StopsShrinkingAtTheMinimumAndEndsInAnEllipsis) {
    const NameCase& c = GetParam();
    Text* t = NameLabel(c.name, c.boxWidth);
    EXPECT_EQ(t->text(), c.name) << "the string itself is kept";
    EXPECT_FLOAT_EQ(t->resolvedFontSize(), kMin);
    ASSERT_TRUE(t->isTruncated());
    const std::string shown = t->shownText();
    ASSERT_TRUE(EndsWith(shown, kEllipsis)) << shown;
    const std::string head = shown.substr(0, shown.size() - kEllipsis.size());
    EXPECT_FALSE(head.empty()) << "room for more than the ellipsis";

    // Valid UTF-8, cut at a code point of the whole name and between characters.
    const std::vector<char32_t> full = TextRenderer::DecodeUtf8(c.name);
    const std::vector<char32_t> kept = TextRenderer::DecodeUtf8(head);
    EXPECT_EQ(TextRenderer::EncodeUtf8(kept, 0, kept.size()), head);
    ASSERT_LT(kept.size(), full.size());
    EXPECT_EQ(std::string(c.name).compare(0, head.size(), head), 0) << "the head is the name's start";
    EXPECT_FALSE(Joins(full[kept.size()])) << "a mark or joiner cut off its letter";
    EXPECT_NE(kept.back(), U'\u200D');
    EXPECT_NE(kept.back(), U' ') << "no space before the ellipsis";

    // It fits at the minimum size, and is the longest head that does.
    Text* probe = NameLabel(shown, 5000);
    EXPECT_LE(probe->Measure(kMin, 0).x, c.boxWidth + 0.5f);
    // The next place a cut could fall: after the next character, its marks and
    // joined pieces, and not right after a space (trimmed before the ellipsis).
    std::size_t next = kept.size() + 1;
    while (next < full.size() && (Joins(full[next]) || full[next - 1] == U'\u200D' || full[next - 1] == U' '))
        ++next;
    probe->SetText(TextRenderer::EncodeUtf8(full, 0, next) + kEllipsis);
    EXPECT_GT(probe->Measure(kMin, 0).x, c.boxWidth + 0.5f) << "one more character would have fitted";

    // The drawn picture is the cut text at the minimum size, inside the box.
    Draw();
    ASSERT_NE(t->texture(), 0u);
    EXPECT_LE(t->textureSize().x, static_cast<int>(c.boxWidth) + 2);
    EXPECT_GT(t->textureSize().y, static_cast<int>(kMin * 0.8f)) << "drawn at a readable size";
}

INSTANTIATE_TEST_SUITE_P(
    Names, LongName,
    ::testing::Values(
        NameCase{"Ascii", "Bartholomew-Alexandros the Magnificent", 320},
        NameCase{"Accented", "\u00C9l\u00E9onore-Zo\u00EB \u00C5ngstr\u00F6m de la Fontaine", 300},
        NameCase{"Decomposed", "Zoe\u0308 Rene\u0301e Cle\u0301ment-Ame\u0301lie", 260},
        // Han and kana beside Latin: the cut stays valid whichever script it falls in.
        NameCase{"Cjk",
                 "\u5C71\u7530\u592A\u90CE Yamada-Suzuki \u9234\u6728\u82B1\u5B50\u306E\u5927\u5192\u967A "
                 "Champion",
                 300},
        NameCase{"Emoji",
                 "\U0001F525\U0001F3C6 Champ \U0001F44D\U0001F3FD\U0001F468\u200D\U0001F469\u200D"
                 "\U0001F467\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F468\u200D\U0001F469"
                 "\u200D\U0001F467",
                 330}),
    [](const auto& p) { return std::string(p.param.what); });

class ShortName : public LongName {};

TEST_F(ShortName, AFittingNameIsShownWholeAtItsSize) {
    Text* t = NameLabel("ZOË", 320);
    EXPECT_FALSE(t->isTruncated());
    EXPECT_EQ(t->shownText(), "ZOË");
    EXPECT_FLOAT_EQ(t->resolvedFontSize(), 56);
}

TEST_F(ShortName, ANameThatFitsSmallerShrinksBeforeAnyCut) {
    Text* t = NameLabel("QUIETSTORM", 320);
    const float full = t->Measure(56, 0).x;
    ASSERT_GT(full, 320.0f) << "too wide at the asked size";
    ASSERT_LT(t->Measure(kMin, 0).x, 320.0f) << "fits at the minimum";
    EXPECT_FALSE(t->isTruncated());
    EXPECT_LT(t->resolvedFontSize(), 56);
    EXPECT_GE(t->resolvedFontSize(), kMin);
}

TEST_F(ShortName, WithoutTheEllipsisTheTextOverflowsAsBefore) {
    Text* t = NameLabel("Bartholomew-Alexandros the Magnificent", 320);
    t->SetOverflow(TextOverflow::Overflow);
    EXPECT_EQ(t->shownText(), t->text());
    EXPECT_FLOAT_EQ(t->resolvedFontSize(), kMin);
    Draw();
    EXPECT_GT(t->textureSize().x, 320);
}

TEST_F(ShortName, TheCutFollowsTheBoxAndTheCase) {
    Text* t = NameLabel("Bartholomew-Alexandros the Magnificent", 320);
    const std::string narrow = t->shownText();
    engine::RectTransform::Of(t->gameObject()).SetSizeDelta({600, 100});
    const std::string wide = t->shownText();
    EXPECT_GT(wide.size(), narrow.size());
    t->SetUpperCase(true);
    const std::string upper = t->shownText();
    EXPECT_EQ(upper.compare(0, 5, "BARTH"), 0) << upper;
    EXPECT_TRUE(EndsWith(upper, kEllipsis));
    // A box narrower than the ellipsis still shows just it.
    engine::RectTransform::Of(t->gameObject()).SetSizeDelta({5, 100});
    EXPECT_EQ(t->shownText(), kEllipsis);
}

}  // namespace
