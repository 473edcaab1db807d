/*
 * Drives one black image through a single tween slot shared by Show and Hide. Both static calls
 * look up the live instance and go through FadeTo, which finds the image on demand, so a Show
 * before Start also works.
 */
#include "ui/BlackScreen.h"

#include "engine/core/GameObject.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

namespace Vantor::UI {

engine::UIImage* BlackScreen::FindImage() {
    // First use only: the image is made transparent and disabled here, so a later lookup doesn't
    // reset a fade in progress.
    if (!m_image) {
        engine::UIImage* found = gameObject().GetComponentInChildren<engine::UIImage>();
        if (!found) return nullptr;
        m_image = found;
        found->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        found->SetEnabled(false);
    }
    return m_image.Get();
}

void BlackScreen::Start() {
    if (isInstance()) FindImage();
}

void BlackScreen::FadeTo(float alpha, float fadeTime, bool hideAtEnd) {
    engine::UIImage* image = FindImage();
    if (!image) return;
    m_fade.Kill();
    // The callback resolves this reference again when the fade ends, instead of keeping a raw
    // pointer.
    engine::Ref<engine::UIImage> target = image;
    m_fade = engine::UiTweens::Fade(*image, alpha, fadeTime).OnComplete([target, hideAtEnd] {
        if (hideAtEnd) {
            if (engine::UIImage* live = target.Get()) live->SetEnabled(false);
        } else if (onShowComplete.HasSubscribers()) {
            onShowComplete.InvokeOnce();
        }
    });
}

void BlackScreen::Show(float fadeTime) {
    BlackScreen* screen = Instance();
    if (!screen) return;
    // FindImage and a finished Hide both leave the image disabled, so it must be enabled before
    // fading in.
    if (engine::UIImage* image = screen->FindImage()) image->SetEnabled(true);
    screen->FadeTo(1.0f, fadeTime, false);
}

void BlackScreen::Hide(float fadeTime) {
    if (BlackScreen* screen = Instance()) screen->FadeTo(0.0f, fadeTime, true);
}

BlackScreen* BlackScreen::CreateAuthored(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create("BlackScreen", parent);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortOrder(900);
    if (parent) canvas->SetOverrideSorting(true);
    engine::RectTransform::Of(*root).Stretch();
    engine::GameObject* imageObject = engine::GameObject::Create("Black", root);
    engine::RectTransform::Of(*imageObject).Stretch();
    imageObject->AddComponent<engine::UIImage>();
    auto* screen = root->AddComponent<BlackScreen>();
    // Null when another black screen already holds the instance.
    return Instance() == screen ? screen : nullptr;
}

}  // namespace Vantor::UI
