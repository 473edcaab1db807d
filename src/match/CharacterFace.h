#pragma once
// The painted face of a character: eyes, brows, mouth and details on the
// skin, one picture per mood, shown on the front of the head. The pictures
// are painted and uploaded only when a renderer that draws is installed
// (engine::SnapshotRenderer::Current()); headless runs keep the mood and
// leave the face plain skin. Pictures are cached per texture store, look and
// mood, and reused while their texture is live. Main thread only.
#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/render/TextureStore.h"

namespace Vantor {

enum class CharacterMood : std::int8_t { Neutral, Focused, Happy, Sad };

// What a face shows besides the mood.
struct FaceStyle {
    glm::vec4 skin{1.0f};
    glm::vec4 hair{0.2f, 0.15f, 0.1f, 1.0f};  // brows, moustache, beard
    glm::vec4 lips{0.55f, 0.2f, 0.2f, 1.0f};  // the mouth line and the open mouth
    bool lashes = false;
    bool freckles = false;
    bool blush = false;
    bool moustache = false;
    bool beard = false;
    bool stubble = false;
    float browWeight = 1.0f;  // thickness of the brows, 1 = regular

    // Tells looks apart for the picture cache.
    std::string Key() const;
};

// The face picture, kFaceSize square: skin all over (so its edge melts into
// the head) with the features in the middle. Rows from the top; the left of
// the picture is the character's right.
constexpr int kFaceSize = 128;
engine::Image PaintFace(const FaceStyle& style, CharacterMood mood);

// On the object whose MeshRenderer draws the face patch: keeps the mood and
// puts its picture on the renderer's first material (white over the
// picture; the skin colour when there is no picture).
class CharacterFace : public engine::Component {
  public:
    FaceStyle style;

    void SetMood(CharacterMood mood);
    CharacterMood mood() const { return m_mood; }
    // The picture shown now; 0 while nothing draws.
    engine::TextureId texture() const { return m_texture; }

    void OnEnable() override;

  private:
    void Apply();

    CharacterMood m_mood = CharacterMood::Neutral;
    engine::TextureId m_texture = 0;
};

}  // namespace Vantor
