#pragma once
// Drawing helpers shared by the match screens: the kit's palette under short
// names, rectangles laid out on the canvas, labels, rounded panels, rings and
// discs, a coin and a bag, and the two pictures drawn from primitives (a
// character's face for the turn banner and the hand of the swipe hint). Main thread only.
#include <cstddef>
#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Text.h"
#include "ui/UiKit.h"

namespace engine {
class GameObject;
struct Image;
class RectTransform;
class UIImage;
}  // namespace engine

namespace Vantor::Scene::MainScene::UI::Art {

// The style kit's palette, fonts and sizes, under the names the match screens use.
using Vantor::UI::Kit::Hex;
namespace Palette = Vantor::UI::Kit::Palette;
inline constexpr glm::vec4 kPlayerBlue = Palette::PlayerBlue;
inline constexpr glm::vec4 kOpponentRed = Palette::OpponentRed;
// A side's team colour: blue for the player; the opponent's red, or purple
// when the player's equipped bag is reddish (decided when asked).
glm::vec4 SideColor(bool isPlayer);
inline constexpr glm::vec4 kGold = Palette::Gold;
inline constexpr glm::vec4 kGoldShadow = Palette::GoldShadow;
inline constexpr glm::vec4 kPanel = Palette::Panel;
inline constexpr glm::vec4 kInk = Palette::Ink;
inline constexpr glm::vec4 kMuted = Palette::Disabled;
inline constexpr glm::vec4 kWhite = Palette::White;

inline constexpr const char* kTitleFont = Vantor::UI::Kit::Font::Black;
inline constexpr const char* kNumberFont = Vantor::UI::Kit::Font::Bold;
inline constexpr const char* kLabelFont = Vantor::UI::Kit::Font::Label;
inline constexpr float kBannerSize = Vantor::UI::Kit::Size::Banner;
inline constexpr float kTitleSize = Vantor::UI::Kit::Size::Title;
inline constexpr float kLabelSize = Vantor::UI::Kit::Size::Label;
inline constexpr float kSmallSize = Vantor::UI::Kit::Size::Small;

// The kit's builders in the argument order of the match screens.
// A child object with a RectTransform placed at `anchor` (pivot there too).
engine::RectTransform& Rect(engine::GameObject* parent, std::string name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size);
// A child stretched over its parent.
engine::RectTransform& Fill(engine::GameObject* parent, std::string name);

engine::Text* Label(engine::GameObject& object, const std::string& text, const char* font, float size,
                    const glm::vec4& color, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A rounded rectangle (radius in canvas units) tinted `color`, optionally with the soft drop shadow.
engine::UIImage* Rounded(engine::GameObject& object, float radius, const glm::vec4& color,
                         bool shadow = false);
// A disc (a pill on a long rectangle) tinted `color`.
engine::UIImage* Disc(engine::GameObject& object, const glm::vec4& color);

// The sprite of a picture drawn in code, one texture per `key` and texture
// store: `draw` runs the first time, and again when the cached texture is no
// longer live in the current store or holds a picture of another size. At
// most kMaxCachedSprites pictures stay cached (well above the coin, rings and
// badges all the screens using them hold at once); past that the one used longest ago is released
// (engine/ui/SpriteCache.h).
constexpr std::size_t kMaxCachedSprites = 128;
engine::Sprite CachedSprite(const std::string& key, const std::function<engine::Image()>& draw);
// How many pictures CachedSprite keeps now.
std::size_t CachedSpriteCount();

// A white ring (the band between `inner` and 1 of the radius) filling `object`'s rectangle, tinted `color`.
engine::UIImage* Ring(engine::GameObject& object, float inner, const glm::vec4& color);

// The coin picture (rim, face, lighter inner ring) and an image of it filling `object`'s rectangle.
engine::Sprite CoinSprite();
engine::UIImage* Coin(engine::GameObject& object);
// A cornhole bag seen from above, filling `object`'s rectangle: a rounded
// square of `color` with a light seam inside its edge.
void Bag(engine::GameObject& object, const glm::vec4& color);

// A friendly face inside `parent`'s rectangle: a head disc (the returned image,
// whose colour is the character's), two eyes and a smile.
engine::UIImage* Face(engine::GameObject* parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                      float size);
// A pointing hand (palm, fingers, raised index) about `size` tall, drawn from rounded rectangles.
engine::GameObject* Hand(engine::GameObject* parent, std::string name, float size);

}  // namespace Vantor::Scene::MainScene::UI::Art
