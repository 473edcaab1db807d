/*
 * Connects the game to the social SDK and plays the bag sounds as one-shots on a single audio
 * source. CreateAuthored() builds the object and fills in the clips, and Awake() finds the source
 * and claims the shared instance. The play methods do nothing once the source is gone.
 */
#include "core/Sounds.h"

#include "core/ApplicationManager.h"
#include "core/SoundBank.h"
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
        // The callback checks IsInitialized() because being called does not by itself mean that
        // the start succeeded.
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

// Only the current instance clears the pointer, so the end of a later copy leaves it alone. Copies
// already awake do not take over; the next Sounds to awake does.
void Sounds::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Sounds::SlidePlay() {
    if (engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(Slide);
}

namespace {

void Shot(const engine::Ref<engine::AudioSource>& audioSource, const engine::AudioClipPtr& clip) {
    if (engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(clip);
}

}  // namespace

void Sounds::HitSound() {
    Shot(audioSource, Hit);
}

void Sounds::GrassSound() {
    Shot(audioSource, GrassHit);
}

void Sounds::RimSound() {
    Shot(audioSource, Rim);
}

void Sounds::HoleSound() {
    Shot(audioSource, Hole);
}

void Sounds::ThrowSound() {
    Shot(audioSource, Throw);
}

void Sounds::StopAudio() {
    if (engine::AudioSource* source = audioSource.Get()) source->Stop();
}

Sounds* Sounds::CreateAuthored(engine::GameObject* parent) {
    auto* object = engine::GameObject::Create("Sounds", parent);
    // Added before the Sounds component, whose Awake() looks for an audio source on this object.
    auto* source = object->AddComponent<engine::AudioSource>();
    source->outputGroup = "Sfx";
    if (Vantor::ApplicationManager::isInitialized())
        source->outputMixer = &Vantor::ApplicationManager::assets().audioMixer;
    auto* sounds = object->AddComponent<Sounds>();
    // The clips are made once and shared by every copy.
    sounds->Slide = Vantor::SoundBank::Effect("Slide");
    sounds->Hit = Vantor::SoundBank::Effect("Hit");
    sounds->GrassHit = Vantor::SoundBank::Effect("GrassHit");
    sounds->Rim = Vantor::SoundBank::Effect("Rim");
    sounds->Hole = Vantor::SoundBank::Effect("Hole");
    // The one clip whose bank name differs from its field. A name the bank does not know would
    // give a null clip here, not an error.
    sounds->Throw = Vantor::SoundBank::Effect("Whoosh");
    return sounds;
}
