/*
 * Registers a scene's panels, popups and top canvases by class and switches them on and off. Awake
 * fills the maps, so it has to run before a look-up can find a screen. OpenPanel updates
 * m_currentPanel and the history in m_previousPanels, which Back walks in reverse. Popups take a
 * detour: opening one only activates its object, while m_activePopup is set from the onPopupOpened
 * event that Awake subscribes to. Calls that take a screen pointer continue with its type, so the
 * registered instance is the one used.
 */
#include "ui/AUIManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "core/ASceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace Vantor::UI {

// Demangles the type name and cuts it after the last "::" outside template arguments. For
// "Vantor::UI::MainPanel" start moves to 8, then to 12, which leaves "MainPanel".
std::string ClassNameOf(std::type_index type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free has to release it. If
    // demangling fails, the raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop the namespaces (outside template arguments).
    std::size_t start = 0;
    int depth = 0;
    // Testing i + 1 keeps name[i + 1] in range and also copes with an empty name, where size() - 1
    // would wrap around.
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        // At depth 0 only: "A::Box<B::C>" becomes "Box<B::C>", not "C>".
        if (depth == 0 && name[i] == ':' && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

namespace {

void SetObjectActive(engine::Component& component, bool active) {
    if (component.gameObject().activeSelf() != active) component.gameObject().SetActive(active);
}

// The live screen registered under `type`, or null.
template <typename T>
T* Registered(const std::unordered_map<std::type_index, engine::Ref<T>>& screens, std::type_index type) {
    auto it = screens.find(type);
    return it != screens.end() ? it->second.Get() : nullptr;
}

}  // namespace

// m_lists is declared before m_processingPopup, so it is already filled when the second
// initializer reads from it. Swapping the two members would break this.
AUIManager::AUIManager(Screens screens)
    : m_lists(std::move(screens)), m_processingPopup(m_lists.processingPopup) {}

AUIManager::~AUIManager() = default;

std::string AUIManager::ClassName() const {
    return ClassNameOf(typeid(*this));
}

void AUIManager::SetSceneManager(Scene::ASceneManager* manager) {
    m_sceneManager = manager;
}
Scene::ASceneManager* AUIManager::sceneManager() const {
    return m_sceneManager.Get();
}
engine::Canvas* AUIManager::canvas() const {
    return m_canvas.Get();
}

void AUIManager::Awake() {
    m_panels.clear();
    m_previousPanels.Clear();
    for (const auto& ref : m_lists.panels) {
        AUIPanel* panel = ref.Get();
        if (!panel) continue;
        const std::type_index type = panel->GetType();
        // emplace keeps the first panel of a type. A duplicate is logged and skipped, so it gets
        // no manager and its active state is left alone.
        if (!m_panels.emplace(type, panel).second) {
            engine::Log::Error(ClassName() + " - Panel [" + ClassNameOf(type) + "] is registered twice.");
            continue;
        }
        panel->SetUIManager(this);
        SetObjectActive(*panel, false);
    }

    m_popups.clear();
    for (const auto& ref : m_lists.popups) {
        AUIPopup* popup = ref.Get();
        if (!popup) continue;
        // typeid on the dereferenced pointer gives the popup's concrete class, the same key that
        // OpenPopup<T> builds from T.
        const std::type_index type(typeid(*popup));
        if (!m_popups.emplace(type, popup).second) {
            engine::Log::Error(ClassName() + " - Popup [" + ClassNameOf(type) + "] is registered twice.");
            continue;
        }
        popup->SetUIManager(this);
        SetObjectActive(*popup, false);
    }
    // Both events are static and shared by all popups, so popups that are not in this manager's
    // map can arrive here too; SetActivePopup filters them out.
    m_popupOpened = AUIPopup::onPopupOpened.Subscribe([this](AUIPopup* popup) { SetActivePopup(popup); });
    m_popupClosed = AUIPopup::onPopupClosed.Subscribe([this](AUIPopup* popup) { OnPopupClosed(popup); });

    m_topCanvases.clear();
    for (const auto& ref : m_lists.topCanvases) {
        AUITopCanvas* topCanvas = ref.Get();
        if (!topCanvas) continue;
        const std::type_index type = topCanvas->GetType();
        if (!m_topCanvases.emplace(type, topCanvas).second) {
            engine::Log::Error(ClassName() + " - TopCanvas [" + ClassNameOf(type) + "] is registered twice.");
            continue;
        }
        // Unlike panels and popups, a top canvas keeps the visibility it was built with.
        topCanvas->SetUIManager(this);
    }

    m_canvas = gameObject().GetComponent<engine::Canvas>();
}

void AUIManager::OnDestroy() {
    // The handlers capture this, and the static events can outlive the manager, so the
    // subscriptions must end here.
    m_popupOpened.Reset();
    m_popupClosed.Reset();
}

// ---- look-ups ----

void AUIManager::LogMissing(std::string_view kind, std::type_index type) const {
    engine::Log::Error(ClassName() + " - Do not have " + std::string(kind) + " [" + ClassNameOf(type) + "].");
}

AUIPanel* AUIManager::FindPanel(std::type_index type) const {
    AUIPanel* panel = Registered(m_panels, type);
    if (!panel) LogMissing("panel", type);
    return panel;
}

AUIPopup* AUIManager::FindPopup(std::type_index type) const {
    AUIPopup* popup = Registered(m_popups, type);
    if (!popup) LogMissing("popup", type);
    return popup;
}

AUITopCanvas* AUIManager::FindTopCanvas(std::type_index type) const {
    AUITopCanvas* topCanvas = Registered(m_topCanvases, type);
    if (!topCanvas) LogMissing("topCanvas", type);
    return topCanvas;
}

bool AUIManager::IsRegistered(const AUIPopup* popup) const {
    // Compares the instance as well as the class: a second popup of a registered class does not
    // count.
    return popup && Registered(m_popups, std::type_index(typeid(*popup))) == popup;
}

// ---- panels ----

AUIPanel* AUIManager::OpenPanel(AUIPanel* panel, bool pushHistory, bool additive) {
    if (!panel) {
        engine::Log::Error(ClassName() + " - OpenPanel was given no panel.");
        return nullptr;
    }
    return OpenPanel(panel->GetType(), pushHistory, additive);
}

// With A current, opening B by default hides A, pushes A and shows B. With additive, A is pushed
// but stays visible. Without pushHistory, A stays visible and is not recorded, so Back will not
// return to it. The first panel opened becomes the root and pushes nothing.
AUIPanel* AUIManager::OpenPanel(std::type_index type, bool pushHistory, bool additive) {
    AUIPanel* panel = FindPanel(type);
    if (!panel) return nullptr;
    if (AUIPanel* current = m_currentPanel.Get()) {
        if (!additive && pushHistory) SetObjectActive(*current, false);
        if (pushHistory) m_previousPanels.Push(current->GetType());
    } else {
        m_rootPanel = panel;
    }
    SetObjectActive(*panel, true);
    m_currentPanel = panel;
    return panel;
}

AUIPanel* AUIManager::OpenPanelAllTime(std::type_index type) {
    AUIPanel* panel = FindPanel(type);
    if (!panel) return nullptr;
    // The history and m_currentPanel stay untouched, so Back does not close this panel as a page
    // of its own.
    SetObjectActive(*panel, true);
    return panel;
}

void AUIManager::ClosePanel(std::type_index type) {
    AUIPanel* panel = FindPanel(type);
    if (!panel) return;
    // An empty history means the current panel is the root; closing it would leave no page to go
    // back to, so the call is refused.
    if (m_previousPanels.Count() == 0 && panel == m_currentPanel.Get()) {
        engine::Log::Warning(ClassName() + " - You attempting to close manually the root panel");
        return;
    }
    SetObjectActive(*panel, false);
    // Removes only the oldest entry of this type; later ones remain. m_currentPanel is not changed
    // here, even when it is the panel being closed.
    m_previousPanels.Remove(type);
}

void AUIManager::SetCurrentPanelAsRoot() {
    // With the history empty, the next Back past this panel goes to OnLeaveRootPanel.
    m_previousPanels.Clear();
    m_rootPanel = m_currentPanel;
}

void AUIManager::Back(bool force) {
    if (ProcessingPopup* processing = m_processingPopup.Get();
        processing && processing->gameObject().activeSelf()) {
        CloseProcessingPopup();
        return;
    }
    if (m_activePopup.Get()) {
        // An active popup that is not closable still uses up the back action: nothing closes, and
        // the panels below do not react.
        CloseActivePopup(false);
        return;
    }
    AUIPanel* current = m_currentPanel.Get();
    // OnBackAction runs even when force is set; force only overrides its refusal.
    if (current && !current->OnBackAction() && !force) return;
    if (m_previousPanels.Count() == 0)
        OnLeaveRootPanel();
    else
        OnBackPreviousPanel();
}

void AUIManager::OnLeaveRootPanel() {
    if (Scene::ASceneManager* manager = m_sceneManager.Get()) manager->OnQuit();
}

void AUIManager::OnBackPreviousPanel() {
    ReOpenPreviousPanel();
}

void AUIManager::ReOpenPreviousPanel() {
    AUIPanel* current = m_currentPanel.Get();
    // Closing has to come before Pop. With history [A] and B current, the count is 1, so B closes
    // and Pop then yields A. Popping first would empty the history, and ClosePanel would refuse B
    // as the root.
    if (current) ClosePanel(current->GetType());
    const std::optional<std::type_index> previous = m_previousPanels.Pop();
    AUIPanel* panel = previous ? Registered(m_panels, *previous) : nullptr;
    if (!panel) {
        // Only the current panel's own entry was left (it had been reopened
        // over itself): nothing to return to, so it stays and the back action
        // counts as leaving the root.
        if (current) SetObjectActive(*current, true);
        OnLeaveRootPanel();
        return;
    }
    SetObjectActive(*panel, true);
    m_currentPanel = panel;
}

// ---- popups ----

AUIPopup* AUIManager::OpenPopup(AUIPopup* popup) {
    if (!popup) {
        engine::Log::Error(ClassName() + " - OpenPopup was given no popup.");
        return nullptr;
    }
    return OpenPopup(std::type_index(typeid(*popup)));
}

AUIPopup* AUIManager::OpenPopup(std::type_index type) {
    AUIPopup* popup = FindPopup(type);
    if (!popup) return nullptr;
    SetObjectActive(*popup, true);
    return popup;
}

void AUIManager::ClosePopup(std::type_index type) {
    AUIPopup* popup = FindPopup(type);
    if (!popup) return;
    if (popup->gameObject().activeSelf()) popup->Close();
    // Comparing first keeps another popup active if one was opened during the close.
    if (popup == m_activePopup.Get()) m_activePopup.Reset();
}

void AUIManager::CloseActivePopup(bool forceClose) {
    AUIPopup* popup = m_activePopup.Get();
    if (!popup || !(forceClose || popup->IsClosable())) return;
    popup->Close();
    m_activePopup.Reset();
}

void AUIManager::SetActivePopup(AUIPopup* popup) {
    if (!IsRegistered(popup) || popup == m_activePopup.Get()) return;
    // Closing the previous popup can reach OnPopupClosed, which resets m_activePopup. The new
    // popup is therefore stored only afterwards, or the reference could be lost.
    if (AUIPopup* previous = m_activePopup.Get()) previous->Close();
    m_activePopup = popup;
}

void AUIManager::OnPopupClosed(AUIPopup* popup) {
    if (!popup) return;
    // Done before the teardown check, so the reference is dropped even when the objects are left
    // alone.
    if (popup == m_activePopup.Get()) m_activePopup.Reset();
    // Tearing the scene down: leave the objects as they are.
    if (isDestroying() || popup->isDestroying() || popup->gameObject().isDestroying()) return;
    SetObjectActive(*popup, false);
    // Brings the current panel back if it was inactive while the popup was open, so that closing
    // the popup does not reveal an empty screen.
    if (AUIPanel* current = m_currentPanel.Get();
        current && !current->gameObject().activeSelf() && !current->gameObject().isDestroying())
        SetObjectActive(*current, true);
}

// ---- the wait overlay ----

void AUIManager::OpenProcessingPopup(const std::string& message) {
    ProcessingPopup* processing = m_processingPopup.Get();
    if (!processing) {
        engine::Log::Error(ClassName() + " - Do not have processingPopup.");
        return;
    }
    SetObjectActive(*processing, true);
    processing->SetMessage(message);
}

void AUIManager::CloseProcessingPopup() {
    engine::Log::Debug("processingPopup must close !!!");
    if (ProcessingPopup* processing = m_processingPopup.Get()) SetObjectActive(*processing, false);
    engine::Log::Debug("processingPopup closed !!!");
}

// ---- top canvases ----

AUITopCanvas* AUIManager::ShowTopCanvas(AUITopCanvas* topCanvas) {
    if (!topCanvas) {
        engine::Log::Error(ClassName() + " - ShowTopCanvas was given no topCanvas.");
        return nullptr;
    }
    return ShowTopCanvas(topCanvas->GetType());
}

AUITopCanvas* AUIManager::ShowTopCanvas(std::type_index type) {
    AUITopCanvas* topCanvas = FindTopCanvas(type);
    // Visibility is all that changes: neither the panel history nor the active popup is involved,
    // so Back does not hide a top canvas.
    if (topCanvas) topCanvas->SetVisible(true);
    return topCanvas;
}

void AUIManager::HideTopCanvas(std::type_index type) {
    if (AUITopCanvas* topCanvas = FindTopCanvas(type)) topCanvas->SetVisible(false);
}

}  // namespace Vantor::UI
