#include "core/Sounds.h"

#include "core/ApplicationManager.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "services/KVSocial.h"

void Sounds::Awake() {
    // The game stands still while the SDK's own screens cover it.
    auto standStillWhileHidden = [](bool shown) { engine::Time::SetTimeScale(shown ? 1.0f : 0.0f); };
    if (Kelvo::KVSocial::IsInitialized()) {
        // The publisher layer may have started the SDK first: listen all the same.
        Kelvo::KVSocial::SetVisibilityHandler(standStillWhileHidden);
        Kelvo::KVSocial::ActivateApp();
    } else {
        Kelvo::KVSocial::Init(
            [] {
                if (Kelvo::KVSocial::IsInitialized())
                    Kelvo::KVSocial::ActivateApp();
                else
                    engine::Log::Error("Sounds - the social SDK failed to initialize");
            },
            standStillWhileHidden);
    }
    if (!instance) instance = this;
    audioSource = gameObject().GetComponent<engine::AudioSource>();
}

void Sounds::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Sounds::SlidePlay() {
    if (engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(Slide);
}

void Sounds::HitSound() {
    if (engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(Hit);
}

void Sounds::StopAudio() {
    if (engine::AudioSource* source = audioSource.Get()) source->Stop();
}

Sounds* Sounds::CreateAuthored(engine::GameObject* parent) {
    // The clips are made once and shared by every copy.
    static const engine::AudioClipPtr slide = engine::SoundSynth::WoodSlide();
    static const engine::AudioClipPtr hit = engine::SoundSynth::Thud();

    auto* object = engine::GameObject::Create("Sounds", parent);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->outputGroup = "Sfx";
    if (Vantor::ApplicationManager::isInitialized())
        source->outputMixer = &Vantor::ApplicationManager::assets().audioMixer;
    auto* sounds = object->AddComponent<Sounds>();
    sounds->Slide = slide;
    sounds->Hit = hit;
    return sounds;
}
