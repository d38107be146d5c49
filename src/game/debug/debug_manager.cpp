/*
 * Collects text lines from direct calls and from the engine log, and shows the latest ones in a
 * label. Lines sent before a manager exists gather in m_InitText, and Start puts them in front.
 * Log lines arrive through a sink into m_pending under a mutex; Update moves them to m_lines and
 * rebuilds the label if something changed. Finger counts run through two sequences that switch the
 * label on and off. Awake and Start register the sink and scene listeners, which OnDestroy must
 * remove because they capture this object.
 */
#include "game/debug/debug_manager.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/io/file_system.hpp"
#include "engine/ui/text.hpp"
#include "game/player/triple_touch_detection.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/scenes.hpp"
#include "game/support/shared_instance.hpp"

namespace ozla {

std::string DebugManager::m_InitText;
DebugManager* DebugManager::sharedInstance = nullptr;

namespace {
// Set while the bridge writes, so that its own lines do not come back into the label through the log.
thread_local bool t_bridgeWriting = false;
}  // namespace

void DebugManager::SetText(const std::string& _Text, bool) {
    // The newline separates entries here, because Start later splits the gathered text back into
    // lines.
    if (sharedInstance && sharedInstance->IsAlive()) sharedInstance->SetTextNoS(_Text);
    else m_InitText += _Text + "\n";
}

void DebugManager::SetTextNoS(const std::string& _Text) {
    // Without a label the line is dropped, not kept for later.
    if (!m_DebugText) return;
    Append(_Text);
}

void DebugManager::Append(const std::string& _Text) {
    // A line may hold several (the start-up text): each counts towards the limit; a final newline ends the last.
    std::size_t from = 0;
    // "a\nb\n" becomes the two lines "a" and "b", while an empty text adds one blank line.
    for (;;) {
        const std::size_t nl = _Text.find('\n', from);
        if (nl == std::string::npos) {
            m_lines.emplace_back(_Text.substr(from));
            break;
        }
        m_lines.emplace_back(_Text.substr(from, nl - from));
        from = nl + 1;
        if (from == _Text.size()) break;
    }
    while (m_lines.size() > kMaxLines) m_lines.pop_front();
    m_dirty = true;
}

void DebugManager::ClearText() {
    if (!m_ClearActive || !m_DebugText) return;
    m_lines.clear();
    m_dirty = true;
    // Redrawn at once, so the label empties without waiting for the next Update.
    RefreshLabel();
}

int DebugManager::AndroidLogI(const std::string& _Msg) { return AndroidLogI(TAG, _Msg); }

int DebugManager::AndroidLogI(const std::string& _Tag, const std::string& _Msg) {
    t_bridgeWriting = true;
    engine::Log::Info(_Tag + ": " + _Msg);
    t_bridgeWriting = false;
    return 1;
}

void DebugManager::Awake() {
    // A second copy leaves before it registers a sink, so its m_sink stays -1 and OnDestroy has
    // nothing to remove.
    if (!ClaimSharedInstance(sharedInstance, *this)) return;
    m_sink = engine::Log::AddSink([this](engine::LogLevel, const std::string& _line) {
        if (t_bridgeWriting) return;
        std::lock_guard lock(m_pendingMutex);
        // Bounded even if no frame drains it for a while.
        if (m_pending.size() >= kMaxLines) m_pending.erase(m_pending.begin());
        m_pending.push_back(_line);
    });
}

void DebugManager::OnDestroy() {
    // The ids start at -1, so only what was really registered is removed.
    if (m_sink >= 0) engine::Log::RemoveSink(m_sink);
    m_sink = -1;
    if (engine::Engine* e = engine::Engine::Current()) {
        if (m_loadedListener >= 0) e->scenes().RemoveSceneLoadedListener(m_loadedListener);
        if (m_fondoListener >= 0) e->scenes().RemoveSceneLoadedListener(m_fondoListener);
    }
    m_loadedListener = m_fondoListener = -1;
    ReleaseSharedInstance(sharedInstance, *this);
}

void DebugManager::Start() {
    engine::Engine* e = engine::Engine::Current();
    if (m_LoadFondo && e) {
        e->scenes().LoadSceneAsync(m_FondoSceneBuildIndex, engine::LoadSceneMode::Additive);
        // Reacts to the first scene load reported after this point, then unregisters itself so
        // that later loads do not repeat the update.
        m_fondoListener = e->scenes().AddSceneLoadedListener([this](engine::Scene&, engine::LoadSceneMode) {
            UpdateFondo();
            if (engine::Engine* en = engine::Engine::Current()) en->scenes().RemoveSceneLoadedListener(m_fondoListener);
            m_fondoListener = -1;
        });
    }
    // Newly loaded scenes bring their own stage labels, so an active debug state is applied again
    // after each load.
    if (e)
        m_loadedListener = e->scenes().AddSceneLoadedListener([this](engine::Scene&, engine::LoadSceneMode) {
            if (debugOn()) ActiveDebug();
        });
    // Runs before the start-up text is merged, so on the shared manager its results count as later
    // lines.
    Test();
    if (sharedInstance == this && !m_InitText.empty()) {
        // Before the lines logged since: the start-up text comes first.
        std::deque<std::string> later;
        // The lines already collected are set aside so the start-up text can go in first. With 150
        // start-up and 100 later lines the total is 250, and the 50 oldest start-up lines are
        // dropped.
        later.swap(m_lines);
        std::string init;
        init.swap(m_InitText);
        if (init.back() == '\n') init.pop_back();
        Append(init);
        for (auto& l : later) m_lines.push_back(std::move(l));
        while (m_lines.size() > kMaxLines) m_lines.pop_front();
    }
    m_ActivationCombinationSequence.ClearSequence();
    m_ActivationCombinationSequence.AddItems(m_ActiveCombination);
    m_DeactivationCombinationSequence.ClearSequence();
    m_DeactivationCombinationSequence.AddItems(m_DeactiveCombination);
    if (auto* fingers = entity().GetComponent<TripleTouchDetection>()) fingers->SetAction([this](int _n) { OnFingers(_n); });
}

void DebugManager::OnFingers(int _count) {
    // Lifting the last finger is not a step, so a combination may be entered with full releases
    // between its counts.
    if (_count == 0) return;
    if (m_ActivationCombinationSequence.EnterState(_count)) ActiveDebug();
    // Both sequences see every count above. If one count completes both, debug ends up off because
    // this check runs last.
    if (m_DeactivationCombinationSequence.EnterState(_count)) DeactiveDebug();
}

bool DebugManager::debugOn() const { return m_DebugText && m_DebugText->enabled(); }

void DebugManager::TakePendingLog() {
    std::vector<std::string> taken;
    {
        std::lock_guard lock(m_pendingMutex);
        // Swapping keeps the lock short: threads that log do not wait while the lines are split
        // and appended.
        taken.swap(m_pending);
    }
    for (const std::string& l : taken) SetTextNoS(l);
}

void DebugManager::RefreshLabel() {
    // Without a label m_dirty stays set, so the text is built once a label is there.
    if (!m_dirty || !m_DebugText) return;
    m_dirty = false;
    std::string text;
    for (const std::string& l : m_lines) {
        text += l;
        text += '\n';
    }
    m_DebugText->SetText(text);
}

void DebugManager::Update() {
    if (m_TriggerPhotoUnlockTrue) {
        if (Scenes::sharedInstance) Scenes::sharedInstance->SetPhotoUnlock(true);
        // Cleared even when there is no Scenes instance, so the request is not kept for a later
        // frame.
        m_TriggerPhotoUnlockTrue = false;
    }
    if (m_AutoStart) {
        m_AutoStart = false;
        if (Scenes::sharedInstance) Scenes::sharedInstance->LoadWorld(0, 0);
    }
    // Taken before the redraw, so log lines waiting now appear in this same frame.
    TakePendingLog();
    RefreshLabel();
}

namespace {
void EnableStageLabel(const char* _name, bool _on) {
    // A scene without an entity of this name, or one with no text on it, is left alone.
    if (engine::Entity* e = engine::FindEntity(_name))
        if (auto* t = e->GetComponent<engine::Text>()) t->SetEnabled(_on);
}
}  // namespace

void DebugManager::ActiveDebug() {
    if (m_DebugText) m_DebugText->SetEnabled(true);
    EnableStageLabel("WorldLevelTextHorizontal", true);
    EnableStageLabel("WorldLevelTextVertical", true);
}

void DebugManager::DeactiveDebug() {
    if (m_DebugText) m_DebugText->SetEnabled(false);
    EnableStageLabel("WorldLevelTextHorizontal", false);
    EnableStageLabel("WorldLevelTextVertical", false);
}

void DebugManager::UpdateFondo() {
    if (LevelProperties::sharedInstance) LevelProperties::sharedInstance->UpdateFondo();
}

void DebugManager::Test() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    const std::string data = e->files().dataPath();
    // Two path forms times three probes give six lines, each ending in "True" or "False".
    for (const char* form : {"!assets/", "!/assets/"})
        for (const char* probe : {"sample.json", "Audio", "Audio/Music"}) {
            const std::string path = "jar:file://" + data + form + probe;
            SetText(path + " " + (engine::FileSystem::Exists(path) ? "True" : "False"));
        }
}

}  // namespace ozla
