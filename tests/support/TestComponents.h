/*
 * Appends "label.Event" to a journal the test owns, so the order of calls across several
 * components reads as one list. Frame updates are counted, and written down only on request.
 */
#pragma once
// Small components that record their lifecycle calls into a shared journal.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
  public:
    Recorder(Journal& journal, std::string label) : m_journal(journal), m_label(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // Counted only; logUpdates does not affect it.
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override {
        ++updates;
        if (logUpdates) Note("Update");
    }
    void LateUpdate() override {
        if (logUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause:true" : "Pause:false"); }
    void OnApplicationQuit() override { Note("Quit"); }

    int fixedSteps = 0;
    int updates = 0;
    // Set it to true to have Update and LateUpdate in the journal too.
    bool logUpdates = false;

  private:
    void Note(const std::string& what) { m_journal.push_back(m_label + "." + what); }
    // Must outlive the component, because OnDisable and OnDestroy still write to it.
    Journal& m_journal;
    std::string m_label;
};

}  // namespace enginetest
