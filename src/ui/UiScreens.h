#pragma once
// Builders of the framework's own screens, called when the scene's UI canvas
// is assembled. Each returns the screen component with its object inactive
// and works before the UI manager exists.
//   BuildProcessingPopup: the full-screen wait overlay (veil, card with a
//     spinning indicator and the message, "Loading ad" by default).
//   BuildInformationPopup: a closable card with a title, a message and a close
//     button ("InformationCloseButton"), on the veil, popping in when shown.
// Main thread only.
namespace engine {
class GameObject;
}

namespace Vantor::UI {

class InformationPopup;
class ProcessingPopup;

ProcessingPopup* BuildProcessingPopup(engine::GameObject* parent);
InformationPopup* BuildInformationPopup(engine::GameObject* parent);

}  // namespace Vantor::UI
