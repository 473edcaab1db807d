#pragma once
// Animation tracks for UI properties, to add to an AnimationClip:
//   clip.AddTrack(UiTracks::RectScale("", {{0.0f, {0.8f, 0.8f}}, {0.25f, {1.0f, 1.0f}}}))
//       .AddTrack(UiTracks::GroupAlpha("", {{0.0f, 0.0f}, {0.25f, 1.0f}}));
// The tracks write the RectTransform, CanvasGroup or Graphic (image, text) of
// the object at `path`; an object without that component is left alone.
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine::UiTracks {

using Interpolation = AnimationCurve::Interpolation;
using Points2 = std::vector<std::pair<float, glm::vec2>>;

AnimationTrack AnchoredPosition(std::string path, const Points2& keys,
                                Interpolation mode = Interpolation::Linear);
AnimationTrack SizeDelta(std::string path, const Points2& keys, Interpolation mode = Interpolation::Linear);
AnimationTrack RectScale(std::string path, const Points2& keys, Interpolation mode = Interpolation::Linear);
AnimationTrack RectRotation(std::string path, const std::vector<std::pair<float, float>>& keys,
                            Interpolation mode = Interpolation::Linear);
AnimationTrack GroupAlpha(std::string path, const std::vector<std::pair<float, float>>& keys,
                          Interpolation mode = Interpolation::Linear);
AnimationTrack GraphicColor(std::string path, const std::vector<std::pair<float, glm::vec4>>& keys,
                            Interpolation mode = Interpolation::Linear);
AnimationTrack GraphicAlpha(std::string path, const std::vector<std::pair<float, float>>& keys,
                            Interpolation mode = Interpolation::Linear);

}  // namespace engine::UiTracks
