#pragma once
// A scripted player: a finger driven through the engine's input path
// (engine::Input::InjectFingerDown / Move / Up, one step per frame), so the
// player's bag reads it exactly as it reads a person's swipe.
//
// It swipes only while the player's bag is the current one (active, listening,
// not yet thrown) and the game manager allows input; a swipe under way when
// that stops holding is ended at once where the finger is. One swipe per turn:
// after lifting the finger it waits a frame, so the bag has read the release
// before the swiper looks again; a swipe the bag rejected (too short) is
// followed by a new one.
//
// The aim is given as the throw the game reads from the swipe, in pixels of
// the 1242 × 2688 reference screen: the forward length and the sideways
// offset after the game's swipe scale (the values its swipe rules clamp to
// 350..800 and ±400), and the duration in frames. The finger's travel in
// window pixels follows from the control variant: the classic variant reads
// reference-screen pixels (travel = value ÷ 0.8 ÷ the reference pixels per
// window pixel, so the same fraction of the view in any window), the swipe-control variant
// reads fractions of the window (travel = value ÷ reference size × window
// size ÷ 0.6). The finger goes down at a point near the bottom middle of the
// reference screen, mapped to the window through engine::Screen.
//
// Each swipe draws its noise from engine::Random (Gaussian or uniform, on the
// forward length and the sideways offset), so a seed fixes every swipe.
// Main thread only.
#include <cstdint>
#include <deque>
#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Vantor {

class PlayerCornbagScript;

struct SwipeAim {
    float forward = 0.0f;      // forward length read by the game, reference pixels
    float sideways = 0.0f;     // sideways offset read by the game, reference pixels (+ right)
    std::int32_t frames = 12;  // finger-down to finger-up, in frames
};

struct SwipeSpread {
    enum class Shape { Gaussian, Uniform };
    Shape shape = Shape::Gaussian;
    float forward = 0.0f;   // standard deviation (Gaussian) or half-width (uniform), reference pixels
    float sideways = 0.0f;  // the same for the sideways offset
};

class ScriptedSwiper : public engine::Component {
  public:
    // The straight classic throw that most often ends in the hole of the
    // standard board (measured on the level lane, see match/BagTemplates.h).
    static constexpr float kBestForward = 540.0f;
    // Where the finger goes down, in reference-screen pixels (origin bottom-left).
    static constexpr glm::vec2 kStartReference{621.0f, 400.0f};

    // A steady hand: a few pixels of wobble.
    static SwipeSpread HumanJitter();
    // The mid-skill player: aimed at the best length, with a spread that ends
    // on the board or in the hole most of the time but not always.
    static SwipeAim MidSkillAim();
    static SwipeSpread MidSkillSpread();
    // A mid-skill swiper on a new object named "ScriptedSwiper".
    static ScriptedSwiper* CreateMidSkill();

    // Finger travel in window pixels (+y up the window) that the game reads as
    // the throw (sideways, forward) under a control variant, on a window of
    // `window` pixels.
    static glm::vec2 WindowTravel(glm::vec2 throwReference, std::int32_t controlType, glm::vec2 window);
    // kStartReference on a window of `window` pixels.
    static glm::vec2 WindowStart(glm::vec2 window);

    SwipeAim aim;
    SwipeSpread spread;
    std::int64_t fingerId = 0;
    // Frames to wait once the bag is ready before the finger goes down.
    std::int32_t reactionFrames = 0;
    // The bag whose turn it is, or null. Unset: the current level's current
    // bag when it is the player's.
    std::function<PlayerCornbagScript*()> currentBag;

    // The aim with this swipe's noise drawn from engine::Random.
    SwipeAim DrawSwipe() const;
    // Draws the noise of the next `count` swipes now, so they do not depend
    // on what else draws from engine::Random during the match (matches of a
    // tool that start from the same seed then get the same swipes). The
    // aim and spread in place when a prepared swipe is taken still apply.
    void PrepareSwipes(std::int32_t count);
    std::size_t preparedSwipes() const { return m_prepared.size(); }

    bool swiping() const { return m_step >= 0; }
    // Swipes begun, and swipes ended early because the bag stopped listening.
    std::int32_t swipesStarted() const { return m_started; }
    std::int32_t swipesAborted() const { return m_aborted; }
    // The throw (reference pixels, after noise) of the latest swipe.
    const SwipeAim& lastSwipe() const { return m_swipe; }

    void Update() override;
    void OnDisable() override;

  private:
    // Unit noise (before the spread's sizes) of one swipe: forward, sideways.
    glm::vec2 DrawUnitNoise() const;
    SwipeAim Apply(glm::vec2 unitNoise) const;
    // The current bag when it is ready for a swipe, else null.
    PlayerCornbagScript* ReadyBag() const;
    glm::vec2 PointAt(std::int32_t step) const;
    void Lift(glm::vec2 where);

    SwipeAim m_swipe;
    std::deque<glm::vec2> m_prepared;        // unit noise of swipes drawn ahead
    engine::Ref<PlayerCornbagScript> m_bag;  // the bag being swiped, or waited for
    glm::vec2 m_start{0.0f};
    glm::vec2 m_travel{0.0f};
    std::int32_t m_step = -1;  // frames into the swipe; -1 when the finger is up
    std::int32_t m_waited = 0;
    bool m_cooling = false;  // the finger was lifted last frame
    std::int32_t m_started = 0;
    std::int32_t m_aborted = 0;
};

}  // namespace Vantor
