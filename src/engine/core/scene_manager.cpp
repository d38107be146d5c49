/*
 * Queues, runs and announces scene loads and unloads, and owns the resulting scenes. A synchronous
 * load runs at once outside a frame; inside one it waits in m_deferred for ProcessDeferred, while
 * asynchronous requests wait in m_pending for ProcessAsync. Loads from a file go through DoLoad,
 * which checks the document, unloads the old scenes in Single mode and hands over to Install to
 * build, wake and announce the new one. The persistent scene is kept outside m_scenes, so a Single
 * load leaves its entities alone.
 */
#include "engine/core/scene_manager.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object_lifecycle.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/template_library.hpp"
#include "engine/core/trace_log.hpp"
#include "engine/io/file_system.hpp"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> _callback) {
    // An empty function is dropped here, because calling it later in Complete would throw.
    if (!_callback) return;
    if (m_done) _callback(*this);
    else m_callbacks.push_back(std::move(_callback));
}

void AsyncOperation::Complete(bool _ok) {
    // The result is set before the callbacks run, so each of them sees the final state, and one
    // added from inside a callback runs at once instead of joining the list.
    m_done = true;
    m_succeeded = _ok;
    auto callbacks = std::move(m_callbacks);
    m_callbacks.clear();
    for (auto& cb : callbacks) cb(*this);
}

SceneManager::SceneManager(Engine& _engine) : m_engine(_engine) {
    // Handle 0 is used here and m_nextHandle starts at 1, so later scenes get other handles. Build
    // index -1 stands for a scene outside the build list.
    m_persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1, 0);
}

SceneManager::~SceneManager() = default;

bool SceneManager::LoadBuildList(const std::string& _path) {
    auto text = FileSystem::ReadFile(_path);
    if (!text) {
        Log::Error("build list '" + _path + "' cannot be read");
        return false;
    }
    // With exceptions off, bad JSON comes back as a discarded value. The test below must ask
    // contains() before it indexes, since operator[] on a const object needs the key to exist.
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        Log::Error("build list '" + _path + "' must be {\"scenes\": [names...]}");
        return false;
    }
    // Cleared only once the document has passed the test, so a failed reload keeps the previous
    // list.
    m_buildList.clear();
    for (const auto& s : j["scenes"]) {
        if (s.is_string()) m_buildList.push_back(s.get<std::string>());
        else {
            Log::Error("build list '" + _path + "': entry " + std::to_string(m_buildList.size()) + " is not a scene name");
            // An empty name holds the place so that later entries keep their index: in ["a", 5,
            // "b"], "b" stays at 2, and LoadScene(1) is refused because its name is empty.
            m_buildList.emplace_back();
        }
    }
    return true;
}

// The first match wins, so a name listed twice answers with its lower index.
int SceneManager::BuildIndexOf(const std::string& _name) const {
    for (std::size_t i = 0; i < m_buildList.size(); ++i)
        if (m_buildList[i] == _name) return static_cast<int>(i);
    return -1;
}

// The empty string covers both an index out of range and a placeholder entry, so callers need just
// one empty() test.
std::string SceneManager::NameOfBuildIndex(int _index) const {
    return _index >= 0 && static_cast<std::size_t>(_index) < m_buildList.size() ? m_buildList[_index] : std::string();
}

namespace {
// Leaves name and handle at their defaults; a caller that needs them fills them in afterwards.
SceneManager::Pending MakePending(int _index, LoadSceneMode _mode, bool _unload, Scene* _scene, std::uint64_t _frame,
                                  std::shared_ptr<AsyncOperation> _op) {
    SceneManager::Pending p;
    p.buildIndex = _index;
    p.mode = _mode;
    p.unload = _unload;
    p.scene = _scene;
    p.requestFrame = _frame;
    p.op = std::move(_op);
    return p;
}
std::string SceneFile(const FileSystem& _files, const std::string& _name) { return _files.AssetFile("scenes/" + _name + ".scene.json"); }
}  // namespace

bool SceneManager::LoadScene(const std::string& _name, LoadSceneMode _mode) {
    const int index = BuildIndexOf(_name);
    // The file is looked for only when the name is not listed. A listed scene whose file is
    // missing passes this test and fails later in DoLoad.
    if (index < 0 && !FileSystem::Exists(SceneFile(m_engine.files(), _name))) {
        Log::Error("scene '" + _name + "' is neither in the build list nor in the asset folder");
        return false;
    }
    if (index >= 0) return LoadScene(index, _mode);
    // A scene outside the build list (playgrounds, tests): loaded by file.
    Pending p = MakePending(-1, _mode, false, nullptr, m_engine.time().frameCount, nullptr);
    p.name = _name;
    if (m_engine.InFrame()) {
        m_deferred.push_back(std::move(p));
        return true;
    }
    return DoLoad(p) != nullptr;
}

bool SceneManager::LoadScene(int _buildIndex, LoadSceneMode _mode) {
    if (NameOfBuildIndex(_buildIndex).empty()) {
        Log::Error("no scene with build index " + std::to_string(_buildIndex));
        return false;
    }
    Pending p = MakePending(_buildIndex, _mode, false, nullptr, m_engine.time().frameCount, nullptr);
    // Inside a frame, true means only that the load is queued; a file that then proves unreadable
    // shows up in the log, not in this result.
    if (m_engine.InFrame()) {
        m_deferred.push_back(std::move(p));
        return true;
    }
    return DoLoad(p) != nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& _name, LoadSceneMode _mode) {
    auto op = std::make_shared<AsyncOperation>();
    Pending p = MakePending(BuildIndexOf(_name), _mode, false, nullptr, m_engine.time().frameCount, op);
    // An unknown name is not refused here. It travels with the request, DoLoad fails to read its
    // file, and the operation completes with succeeded() false, so the caller gets an operation
    // either way.
    if (p.buildIndex < 0) p.name = _name;
    m_pending.push_back(std::move(p));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int _buildIndex, LoadSceneMode _mode) {
    auto op = std::make_shared<AsyncOperation>();
    Pending p = MakePending(_buildIndex, _mode, false, nullptr, m_engine.time().frameCount, op);
    if (NameOfBuildIndex(_buildIndex).empty()) p.name = "#" + std::to_string(_buildIndex);
    m_pending.push_back(std::move(p));
    return op;
}

// A lookup that finds nothing passes null on, which the overload below answers with null.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& _name) { return UnloadSceneAsync(GetSceneByName(_name)); }
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int _buildIndex) { return UnloadSceneAsync(GetSceneByBuildIndex(_buildIndex)); }

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* _scene) {
    if (!_scene || _scene == m_persistent.get() || _scene->m_unloading || !_scene->m_loaded) return nullptr;
    // Set at request time, so a second request for the same scene gets null instead of a second
    // queue entry.
    _scene->m_unloading = true;
    auto op = std::make_shared<AsyncOperation>();
    Pending p = MakePending(-1, LoadSceneMode::Additive, true, _scene, m_engine.time().frameCount, op);
    // The scene may be destroyed before the queue runs, for example by a Single load. ProcessAsync
    // therefore searches by handle and leaves the stored pointer alone; a new scene at the same
    // address has a different handle.
    p.handle = _scene->m_handle;
    m_pending.push_back(std::move(p));
    return op;
}

void SceneManager::ProcessAsync() {
    const std::uint64_t frame = m_engine.time().frameCount;
    // Due requests are moved out before any of them runs, because a load or a completion callback
    // may queue more and so reallocate m_pending.
    std::vector<Pending> due;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        // A request made in frame 10 is passed over while frameCount is 10 and runs at the first
        // call with 11 or more.
        if (it->requestFrame < frame) {
            due.push_back(std::move(*it));
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) {
        bool ok = true;
        if (p.unload) {
            auto alive = std::find_if(m_scenes.begin(), m_scenes.end(), [&](const auto& _s) { return _s->m_handle == p.handle; });
            // A scene that has gone in the meantime makes the operation complete as failed.
            ok = alive != m_scenes.end();
            if (ok) DoUnload(alive->get());
        } else {
            ok = DoLoad(p) != nullptr;
        }
        if (p.op) p.op->Complete(ok);
    }
}

// Takes the whole queue before running it, so a load deferred by an Awake during this loop lands
// in the emptied m_deferred and waits for the next call.
void SceneManager::ProcessDeferred() {
    auto work = std::move(m_deferred);
    m_deferred.clear();
    for (auto& p : work) DoLoad(p);
}

Scene* SceneManager::DoLoad(const Pending& _p) {
    // A build index is turned into a name when the load runs, not when it was requested, so a
    // build list read in between decides the file.
    const std::string name = _p.buildIndex >= 0 ? NameOfBuildIndex(_p.buildIndex) : _p.name;
    const std::string file = SceneFile(m_engine.files(), name);
    auto text = FileSystem::ReadFile(file);
    if (!text) {
        Log::Error("scene '" + name + "' not found (" + file + ")");
        return nullptr;
    }
    // Checked before anything is unloaded: a damaged file must not leave an empty world behind a reported success.
    // Parsed once: the check and the build read the same document.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (std::string why; !SceneLoader::IsParsedDocument(doc, &why)) {
        Log::Error("scene '" + name + "' cannot be loaded: " + file + " is " + (why == "not valid JSON" ? why : "not a scene (" + why + ")"));
        return nullptr;
    }
    if (_p.mode == LoadSceneMode::Single) {
        // Walks a separate list of pointers, since each DoUnload erases from m_scenes.
        for (auto& s : std::vector<Scene*>(AllLoaded())) DoUnload(s);
    }
    return Install(name, _p.buildIndex, doc, file, _p.mode);
}

Scene* SceneManager::Install(const std::string& _name, int _buildIndex, const nlohmann::json& _doc, const std::string& _file, LoadSceneMode _mode) {
    TraceLog::Post(TraceEvent::SceneLoaded, _name);
    auto scene = std::make_unique<Scene>(_name, _buildIndex, m_nextHandle++);
    Scene* raw = scene.get();
    // Listed before its entities exist, so code that runs during the wake below already finds it
    // through AllScenes. The raw pointer survives growth of the vector, which moves only the
    // owning pointers.
    m_scenes.push_back(std::move(scene));
    auto roots = SceneLoader::BuildDocument(_doc, _file, &m_engine.templates());
    for (auto& r : roots) {
        ObjectLifecycle::SetSceneRecursive(*r, raw, false);
        raw->m_roots.push_back(std::move(r));
    }
    // Chosen before the wake, so an Awake sees the new scene as active after a Single load. An
    // Additive load takes over only when no scene is active.
    if (_mode == LoadSceneMode::Single || !m_active) m_active = raw;
    // Wake in file order; an Awake may load or destroy things, so walk a snapshot.
    std::vector<Ref<Entity>> wake;
    for (auto& r : raw->m_roots) wake.emplace_back(r.get());
    m_engine.BeginLifecycleDispatch();
    for (auto& w : wake)
        if (Entity* e = w.get()) ObjectLifecycle::RefreshActivation(*e);
    m_engine.EndLifecycleDispatch();
    RaiseLoaded(*raw, _mode);
    return raw;
}

// Unlike DoLoad, this unloads in Single mode without checking the text first, so even invalid JSON
// replaces the old scenes with a new one.
Scene* SceneManager::LoadSceneFromText(const std::string& _name, const std::string& _json, LoadSceneMode _mode, const std::string& _file) {
    if (_mode == LoadSceneMode::Single)
        for (auto& s : std::vector<Scene*>(AllLoaded())) DoUnload(s);
    return Install(_name, -1, nlohmann::json::parse(_json, nullptr, false), _file, _mode);
}

// Raises no loaded notification and posts no trace event; the scene becomes active only if none
// is.
Scene* SceneManager::CreateScene(const std::string& _name) {
    m_scenes.push_back(std::make_unique<Scene>(_name, -1, m_nextHandle++));
    Scene* raw = m_scenes.back().get();
    if (!m_active) m_active = raw;
    return raw;
}

void SceneManager::DoUnload(Scene* _scene) {
    // Copied because the scene is destroyed by the erase below, before the listeners receive these
    // values.
    const std::string name = _scene->m_name;
    const int index = _scene->m_buildIndex;
    TraceLog::Post(TraceEvent::SceneUnloaded, name);
    // Cleared first, so an OnDestroy can no longer find the scene by name, make it active or
    // request its unload.
    _scene->m_loaded = false;
    while (!_scene->m_roots.empty()) {
        Entity* e = _scene->m_roots.back().get();
        ObjectLifecycle::DestroyEntityNow(*e);
        // DestroyEntityNow detaches; guard against an OnDestroy that re-added the same root.
        if (!_scene->m_roots.empty() && _scene->m_roots.back().get() == e) _scene->m_roots.pop_back();
    }
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](const auto& _s) { return _s.get() == _scene; });
    if (it != m_scenes.end()) m_scenes.erase(it);
    // The active role passes to the oldest scene left: with A, B and C loaded and C active,
    // unloading C makes A active.
    if (m_active == _scene) m_active = m_scenes.empty() ? nullptr : m_scenes.front().get();
    // A copy, so a listener may add or remove listeners while the loop runs.
    auto listeners = m_unloadedListeners;
    for (auto& [t, l] : listeners) l(name, index);
}

void SceneManager::UnloadAllNow() {
    for (auto& s : std::vector<Scene*>(AllLoaded())) DoUnload(s);
    // The persistent scene is not in AllLoaded, so its roots are destroyed here; the scene object
    // itself stays.
    while (!m_persistent->m_roots.empty()) {
        Entity* e = m_persistent->m_roots.back().get();
        ObjectLifecycle::DestroyEntityNow(*e);
        if (!m_persistent->m_roots.empty() && m_persistent->m_roots.back().get() == e) m_persistent->m_roots.pop_back();
    }
    // Emptied last, so requests queued by an OnDestroy during the teardown are dropped too.
    m_pending.clear();
    m_deferred.clear();
}

void SceneManager::RaiseLoaded(Scene& _scene, LoadSceneMode _mode) {
    auto listeners = m_loadedListeners;
    for (auto& entry : listeners) {
        const int token = entry.first;
        // The copy keeps a running listener alive even if it removes itself. Looking the token up
        // in the live list skips one that an earlier listener removed; one added meanwhile waits
        // for the next load.
        const bool stillRegistered = std::any_of(m_loadedListeners.begin(), m_loadedListeners.end(), [&](const auto& _p) { return _p.first == token; });
        if (stillRegistered) entry.second(_scene, _mode);
    }
}

bool SceneManager::SetActiveScene(Scene* _scene) {
    if (!_scene || _scene == m_persistent.get() || !_scene->m_loaded) return false;
    m_active = _scene;
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& _name) const {
    // When the same scene is loaded twice, the one loaded first is found. The persistent scene is
    // not searched.
    for (const auto& s : m_scenes)
        if (s->m_name == _name && s->m_loaded) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int _index) const {
    for (const auto& s : m_scenes)
        if (s->m_buildIndex == _index && s->m_loaded) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() const { return static_cast<int>(m_scenes.size()); }

Scene* SceneManager::GetSceneAt(int _index) const {
    return _index >= 0 && static_cast<std::size_t>(_index) < m_scenes.size() ? m_scenes[_index].get() : nullptr;
}

std::vector<Scene*> SceneManager::AllLoaded() const {
    std::vector<Scene*> out;
    for (const auto& s : m_scenes) out.push_back(s.get());
    return out;
}

std::vector<Scene*> SceneManager::AllScenes() const {
    std::vector<Scene*> out = AllLoaded();
    out.push_back(m_persistent.get());
    return out;
}

void SceneManager::DontDestroyOnLoad(Entity& _entity) {
    Entity* root = &_entity.transform().root()->entity();
    MoveGameObjectToScene(*root, *m_persistent);
}

void SceneManager::MoveGameObjectToScene(Entity& _entity, Scene& _scene) {
    // A child already in the target scene returns here and keeps its parent.
    if (_entity.IsPrototype() || _entity.scene() == &_scene) return;
    if (_entity.transform().parent()) _entity.transform().SetParent(nullptr, true);
    // Ownership leaves the old holder before the new root list takes it, so the entity has one
    // owner throughout.
    std::unique_ptr<Entity> owned = ObjectLifecycle::Detach(_entity);
    if (!owned) return;
    ObjectLifecycle::SetSceneRecursive(*owned, &_scene, false);
    _scene.m_roots.push_back(std::move(owned));
}

int SceneManager::AddSceneLoadedListener(LoadedListener _l) {
    // Both listener lists draw from one counter, so a token belongs to one list only, and removing
    // it from the other does nothing.
    m_loadedListeners.emplace_back(m_nextToken, std::move(_l));
    return m_nextToken++;
}
void SceneManager::RemoveSceneLoadedListener(int _t) {
    std::erase_if(m_loadedListeners, [&](const auto& _p) { return _p.first == _t; });
}
int SceneManager::AddSceneUnloadedListener(UnloadedListener _l) {
    m_unloadedListeners.emplace_back(m_nextToken, std::move(_l));
    return m_nextToken++;
}
void SceneManager::RemoveSceneUnloadedListener(int _t) {
    std::erase_if(m_unloadedListeners, [&](const auto& _p) { return _p.first == _t; });
}

}  // namespace engine
