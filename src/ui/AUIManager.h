#pragma once
// The registry of a scene's screens and the protocol that opens and closes them.
//
// Three kinds of screen live under one manager: panels (full-screen pages, one
// of them current, with a history for the back action), popups (dialogs over
// the current panel, at most one registered popup active) and top canvases
// (overlays that are only shown or hidden). A processing popup (the blocking
// wait overlay) is driven besides them. Opening and closing only make objects
// active or inactive; a screen's own appear and disappear animations run from
// its own hooks.
//
// Classes are keyed by std::type_index: a panel or top canvas by its virtual
// GetType() (its own class unless it says otherwise), a popup by its concrete
// class. Asking for a class that is not registered logs an error naming the
// manager (ClassName()) and the class, and gives nullptr / does nothing; the
// game never throws.
//
// Assembly: the manager is a component on the UI canvas object. The scene
// builder builds the screens first (they may be active or inactive), then adds
// the concrete manager to the canvas object with the screen lists as its
// constructor argument:
//     canvasObject->AddComponent<MainSceneUIManager>(AUIManager::Screens{...});
// The creation hook (Awake) registers the screens and makes panels and popups
// inactive. Subclasses forward the constructor (using AUIManager::AUIManager).
// Main thread only.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ui/AUIPanel.h"
#include "ui/AUIPopup.h"
#include "ui/AUITopCanvas.h"
#include "ui/ProcessingPopup.h"

namespace engine {
class Canvas;
}

namespace Vantor::Scene {
class ASceneManager;
}

namespace Vantor::UI {

// The unqualified, readable name of a class ("MainPanel" for Vantor::...::MainPanel).
std::string ClassNameOf(std::type_index type);

class AUIManager : public engine::Component {
  public:
    // A small list-backed stack: index 0 is the oldest item, enumeration runs
    // oldest to newest, Pop and Peek on an empty stack give no item.
    template <typename T>
    class Stack {
      public:
        void Push(const T& item) { list.push_back(item); }
        std::optional<T> Pop() {
            if (list.empty()) return std::nullopt;
            T item = list.back();
            list.pop_back();
            return item;
        }
        std::optional<T> Peek() const {
            if (list.empty()) return std::nullopt;
            return list.back();
        }
        // Removes the first equal item, searching from the oldest.
        void Remove(const T& item) {
            for (auto it = list.begin(); it != list.end(); ++it)
                if (*it == item) {
                    list.erase(it);
                    return;
                }
        }
        void Clear() { list.clear(); }
        std::size_t Count() const { return list.size(); }
        const T& operator[](std::size_t index) const { return list[index]; }
        auto begin() const { return list.begin(); }
        auto end() const { return list.end(); }

        std::vector<T> list;
    };

    // The editor lists: every screen of the scene. Null entries are skipped.
    struct Screens {
        std::vector<engine::Ref<AUIPanel>> panels;
        std::vector<engine::Ref<AUIPopup>> popups;
        std::vector<engine::Ref<AUITopCanvas>> topCanvases;
        engine::Ref<ProcessingPopup> processingPopup;
    };

    explicit AUIManager(Screens screens = {});
    ~AUIManager() override;

    // The concrete manager's class name, used in every diagnostic.
    virtual std::string ClassName() const;

    void SetSceneManager(Scene::ASceneManager* manager);
    Scene::ASceneManager* sceneManager() const;
    AUIPanel* currentPanel() const { return m_currentPanel.Get(); }
    AUIPanel* rootPanel() const { return m_rootPanel.Get(); }
    engine::Canvas* canvas() const;
    // The panel history, oldest first.
    const Stack<std::type_index>& previousPanels() const { return m_previousPanels; }

    // ---- panels ----
    template <typename T>
    T* OpenPanel(bool pushHistory = true, bool additive = false) {
        return dynamic_cast<T*>(OpenPanel(std::type_index(typeid(T)), pushHistory, additive));
    }
    AUIPanel* OpenPanel(AUIPanel* panel, bool pushHistory = true, bool additive = false);
    // Shows panel T without making it current (it stays up under another).
    template <typename T>
    T* OpenPanelAllTime() {
        return dynamic_cast<T*>(OpenPanelAllTime(std::type_index(typeid(T))));
    }
    template <typename T>
    void ClosePanel() {
        ClosePanel(std::type_index(typeid(T)));
    }
    template <typename T>
    T* GetPanel() const {
        return dynamic_cast<T*>(FindPanel(std::type_index(typeid(T))));
    }
    void SetCurrentPanelAsRoot();
    // The back action: closes the processing popup, else the active popup
    // (when closable), else walks the panel history.
    void Back(bool force = false);

    // ---- popups ----
    template <typename T>
    T* OpenPopup() {
        return dynamic_cast<T*>(OpenPopup(std::type_index(typeid(T))));
    }
    AUIPopup* OpenPopup(AUIPopup* popup);
    template <typename T>
    void ClosePopup() {
        ClosePopup(std::type_index(typeid(T)));
    }
    template <typename T>
    T* GetPopup() const {
        return dynamic_cast<T*>(FindPopup(std::type_index(typeid(T))));
    }
    void CloseActivePopup(bool forceClose = false);
    // The popup open now, or null.
    AUIPopup* activePopup() const { return m_activePopup.Get(); }

    // ---- the wait overlay ----
    void OpenProcessingPopup(const std::string& message);
    void CloseProcessingPopup();
    ProcessingPopup* processingPopup() const { return m_processingPopup.Get(); }

    // ---- top canvases ----
    template <typename T>
    T* ShowTopCanvas() {
        return dynamic_cast<T*>(ShowTopCanvas(std::type_index(typeid(T))));
    }
    AUITopCanvas* ShowTopCanvas(AUITopCanvas* topCanvas);
    template <typename T>
    void HideTopCanvas() {
        HideTopCanvas(std::type_index(typeid(T)));
    }
    template <typename T>
    T* GetTopCanvas() const {
        return dynamic_cast<T*>(FindTopCanvas(std::type_index(typeid(T))));
    }

    // Creation: registers the screens (see the header comment).
    void Awake() override;
    void Start() override {}
    void Update() override {}
    void OnDestroy() override;

  protected:
    // Backing out of the root panel; the base asks the scene manager to quit.
    virtual void OnLeaveRootPanel();
    // Backing out of any other panel; the base reopens the previous one.
    virtual void OnBackPreviousPanel();
    void ReOpenPreviousPanel();

  private:
    AUIPanel* OpenPanel(std::type_index type, bool pushHistory, bool additive);
    AUIPanel* OpenPanelAllTime(std::type_index type);
    void ClosePanel(std::type_index type);
    AUIPopup* OpenPopup(std::type_index type);
    void ClosePopup(std::type_index type);
    AUITopCanvas* ShowTopCanvas(std::type_index type);
    void HideTopCanvas(std::type_index type);

    // Registry look-ups that log the "Do not have ..." error when missing.
    AUIPanel* FindPanel(std::type_index type) const;
    AUIPopup* FindPopup(std::type_index type) const;
    AUITopCanvas* FindTopCanvas(std::type_index type) const;
    void LogMissing(std::string_view kind, std::type_index type) const;
    bool IsRegistered(const AUIPopup* popup) const;

    void SetActivePopup(AUIPopup* popup);
    void OnPopupClosed(AUIPopup* popup);

    Screens m_lists;  // m_panels, m_popups, m_topCanvases as authored
    engine::Ref<ProcessingPopup> m_processingPopup;
    engine::Ref<Scene::ASceneManager> m_sceneManager;

    std::unordered_map<std::type_index, engine::Ref<AUIPanel>> m_panels;
    Stack<std::type_index> m_previousPanels;
    engine::Ref<AUIPanel> m_currentPanel;
    engine::Ref<AUIPanel> m_rootPanel;
    std::unordered_map<std::type_index, engine::Ref<AUIPopup>> m_popups;
    engine::Ref<AUIPopup> m_activePopup;
    engine::Ref<engine::Canvas> m_canvas;
    std::unordered_map<std::type_index, engine::Ref<AUITopCanvas>> m_topCanvases;

    engine::Subscription m_popupOpened;
    engine::Subscription m_popupClosed;
};

}  // namespace Vantor::UI
