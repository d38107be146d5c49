/*
 * Drives the game: each Frame polls input, finishes scene work, runs pending Starts, fixed steps,
 * updates, routines, animation and late updates, then renders. Behaviours enter the per-hook lists
 * after their Start and leave them by having their slot nulled, so a running dispatch keeps valid
 * indices. Destroy mostly marks and queues, and EndPhase does the real destruction between phases.
 * Entities are created or copied into a scene first and only then activated, so their hooks see
 * them in place.
 */
#include "engine/core/engine.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/core/callback_list.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object_lifecycle.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/template_library.hpp"
#include "engine/io/file_system.hpp"
#include "engine/platform/event_pump.hpp"

namespace engine {

namespace {
// The engine made last. Each one remembers its predecessor and puts it back on destruction, so
// engines must be destroyed in the reverse order of their making.
Engine* g_current = nullptr;
constexpr int kFixedList = 0, kUpdateList = 1, kLateList = 2;
// Indexed by the list numbers above; AddToLists tests a behaviour's hook mask against these bits.
constexpr unsigned kListHooks[3] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate};

// An environment variable that is set but empty counts as not set.
std::string DefaultAssetPath() {
    if (const char* env = std::getenv("OZLA_ASSETS"); env && *env) return env;
    return FileSystem::ExecutableDirectory() + "/assets";
}
}  // namespace

Engine::Engine(EngineConfig _config) : m_config(std::move(_config)) {
    m_previous = g_current;
    // Set before the members are built, so code reached from their constructors can already use
    // Current().
    g_current = this;
    if (m_config.assetPath.empty()) m_config.assetPath = DefaultAssetPath();
    m_files = std::make_unique<FileSystem>(m_config.assetPath, m_config.dataPath);
    m_scenes = std::make_unique<SceneManager>(*this);
    m_templates = std::make_unique<TemplateLibrary>(*m_files);
    // The build list is optional; without the file the engine starts with none loaded.
    const std::string buildList = m_files->AssetFile("scenes/build.json");
    if (FileSystem::Exists(buildList)) m_scenes->LoadBuildList(buildList);
}

Engine::~Engine() {
    // Made current again so that hooks run by the unloading reach this engine. The scenes go
    // first, while the systems, templates and routines they may use still exist.
    g_current = this;
    m_scenes->UnloadAllNow();
    m_routines.clear();
    m_templates->Clear();
    m_scenes.reset();
    m_systems.clear();
    m_systemsByType.clear();
    g_current = m_previous;
}

Engine* Engine::Current() { return g_current; }

// ---- Frame loop ------------------------------------------------------------------------------------------

void Engine::Frame(double _realDelta) {
    // While this is set, Destroy only queues; the objects go at the next EndPhase.
    m_inFrame = true;
    TimeState& t = m_time;
    // Lockstep ignores the measured time, so every frame has the same length. Otherwise a negative
    // delta counts as 0.
    const double real = m_config.lockstep ? m_config.lockstepFrame : std::max(0.0, _realDelta);
    t.unscaledDeltaTime = static_cast<float>(real);
    t.unscaledTime += real;
    ++t.frameCount;

    // 1. platform events and input
    EventPump::PollAll();
    for (auto& s : m_systems) s->OnFrameBegin();
    EndPhase();
    // 2. completed asynchronous scene work
    m_scenes->ProcessAsync();
    EndPhase();
    // The frame's game time is taken once the finished loads and unloads are in: a scene that went away with a
    // hold on time (a stage's end panel) lets the next stage's first frame run, step and count as one opened on
    // its own does.
    const float scaled = std::min(static_cast<float>(real), t.maximumDeltaTime) * t.timeScale;
    // The cap applies before the scale: a real delta of 0.5 with a maximum of 0.1 and a scale of 2
    // gives 0.2, while the unscaled time still moves on by 0.5.
    t.deltaTime = scaled;
    t.time += scaled;
    // 3. pending Starts
    RunStarts();
    EndPhase();
    // 4. fixed steps on game time
    t.fixedAccumulator += scaled;
    const double step = t.fixedDeltaTime;
    // With 0.05 gathered and a step of 0.02, two steps run and 0.01 stays for later frames. The
    // small tolerance keeps rounding from putting off a step that is due. A step of zero or less
    // runs none instead of looping forever.
    while (step > 0 && t.fixedAccumulator + 1e-7 >= step) {
        t.fixedAccumulator -= step;
        RunFixedStep();
    }
    // A step taken thanks to the tolerance can leave a tiny negative rest.
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;
    // 5. updates, then routines waiting for a frame or a time
    RunStarts();
    // Starts ran again just before this, so components activated during the fixed steps are
    // started before their first Update.
    DispatchPhase(kUpdateList, &Behaviour::Update);
    EndPhase();
    RunRoutines(RoutineWait::Kind::NextFrame);
    EndPhase();
    // Deadlines are in game time, so these delays stand still while the time scale is 0. After an
    // erase the next entry moves into slot i, hence i advances only when nothing was removed.
    for (std::size_t i = 0; i < m_delayedDestroy.size();) {
        if (m_delayedDestroy[i].first <= t.time) {
            Ref<Object> r = m_delayedDestroy[i].second;
            m_delayedDestroy.erase(m_delayedDestroy.begin() + static_cast<long>(i));
            if (Object* o = r.get()) Destroy(o);
        } else {
            ++i;
        }
    }
    EndPhase();
    // 6. animators
    for (auto& s : m_systems) s->OnAnimate(t.deltaTime);
    EndPhase();
    // 7. late updates
    DispatchPhase(kLateList, &Behaviour::LateUpdate);
    // 8. deferred destruction
    EndPhase();
    // Moves entries to new slots, so it must stay outside any dispatch, which relies on fixed
    // indices.
    CompactLists();
    // 9. rendering and present
    for (auto& s : m_systems) s->OnRender();
    for (auto& s : m_systems) s->OnFrameEnd();
    // Destroys what rendering and the frame's end queued, before Destroy goes back to flushing at
    // once.
    EndPhase();
    m_inFrame = false;
}

// Passes the lockstep length as the real delta, so the frames are equally long even with lockstep
// off.
void Engine::RunFrames(int _count) {
    for (int i = 0; i < _count; ++i) Frame(m_config.lockstepFrame);
}

void Engine::RunFixedStep() {
    TimeState& t = m_time;
    // During a step deltaTime holds the fixed step, so shared code can read one field; the frame's
    // own value is put back for Update.
    const float frameDelta = t.deltaTime;
    t.inFixedStep = true;
    // Counted before any hook runs, because RunRoutines compares this count with the step a
    // routine began to wait at.
    ++t.fixedStepCount;
    t.fixedTime += t.fixedDeltaTime;
    t.deltaTime = t.fixedDeltaTime;
    RunStarts();
    DispatchPhase(kFixedList, &Behaviour::FixedUpdate);
    EndPhase();
    RunRoutines(RoutineWait::Kind::FixedStep);
    EndPhase();
    // Physics moves after FixedUpdate and the fixed-step routines, so it works with what they set
    // in this same step.
    for (auto& s : m_systems) s->OnPhysicsStep(t.fixedDeltaTime);
    EndPhase();
    t.deltaTime = frameDelta;
    t.inFixedStep = false;
}

void Engine::DispatchPhase(int _list, void (Behaviour::*_hook)()) {
    auto& list = m_lists[_list];
    // New behaviours join lists only after their Start, never during this loop; indices stay valid.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        // Read at each one's turn: a behaviour disabled or removed by an earlier one is skipped in
        // this very phase.
        if (b && b->m_activeAndEnabled) (b->*_hook)();
    }
}

// Deferred scene work may destroy objects or defer more work, so both are repeated until nothing
// is deferred.
void Engine::EndPhase() {
    FlushDestroyed();
    while (m_scenes->HasDeferred()) {
        m_scenes->ProcessDeferred();
        FlushDestroyed();
    }
}

void Engine::RunStarts() {
    // The size is read again each time round, so a component queued by another's Start is started
    // in this same pass. Indexing also stays valid when the vector grows.
    for (std::size_t i = 0; i < m_pendingStarts.size(); ++i) {
        Component* c = m_pendingStarts[i].get();
        if (!c) continue;
        c->m_startQueued = false;
        // An inactive component leaves the queue with its queued flag cleared, so it can be queued
        // again once it becomes active.
        if (c->m_started || !c->m_activeAndEnabled) continue;
        c->m_started = true;
        c->Start();
        // A behaviour that asked for its own destruction in Start is not alive here and never
        // joins the lists.
        if (auto* b = dynamic_cast<Behaviour*>(c); b && b->IsAlive()) AddToLists(*b);
    }
    m_pendingStarts.clear();
}

void Engine::QueueStart(Component& _c) {
    _c.m_startQueued = true;
    m_pendingStarts.emplace_back(&_c);
}

// A behaviour with Update and LateUpdate gets a slot in lists 1 and 2 and none in list 0. A slot
// of 0 or more means it is already listed, which prevents a second call per phase.
void Engine::AddToLists(Behaviour& _b) {
    for (int l = 0; l < 3; ++l) {
        if (!(_b.m_hooks & kListHooks[l]) || _b.m_slot[l] >= 0) continue;
        _b.m_slot[l] = static_cast<std::int32_t>(m_lists[l].size());
        m_lists[l].push_back(&_b);
    }
}

// Nulls the entry instead of erasing it, as this may happen in the middle of DispatchPhase.
// CompactLists closes the gaps later.
void Engine::RemoveBehaviour(Behaviour& _b) {
    for (int l = 0; l < 3; ++l) {
        if (_b.m_slot[l] >= 0 && static_cast<std::size_t>(_b.m_slot[l]) < m_lists[l].size() && m_lists[l][_b.m_slot[l]] == &_b) {
            m_lists[l][_b.m_slot[l]] = nullptr;
            m_listsDirty = true;
        }
        _b.m_slot[l] = -1;
    }
}

// Keeps the call order and updates the stored slots: [A, null, C] becomes [A, C], and C's slot
// goes from 2 to 1. Without the update RemoveBehaviour would miss C and leave a dangling pointer.
void Engine::CompactLists() {
    if (!m_listsDirty) return;
    for (auto& list : m_lists) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[w] = list[r];
            const int l = static_cast<int>(&list - m_lists);
            list[w]->m_slot[l] = static_cast<std::int32_t>(w);
            ++w;
        }
        list.resize(w);
    }
    m_listsDirty = false;
}

// ---- Routines ----------------------------------------------------------------------------------------------

void Engine::RegisterRoutine(std::shared_ptr<RoutineState> _state) { m_routines.push_back(std::move(_state)); }

void Engine::StopRoutinesOf(Behaviour& _owner) {
    for (auto& r : m_routines)
        if (r->owner == &_owner && r->running) RoutineHandle(r).Stop();
}

// The NextFrame phase also serves routines waiting for game time, real time or a predicate. The
// count is fixed at the start, so a routine registered by another one waits for a later pass.
void Engine::RunRoutines(RoutineWait::Kind _phase) {
    const TimeState& t = m_time;
    const std::size_t n = m_routines.size();
    for (std::size_t i = 0; i < n && i < m_routines.size(); ++i) {
        // An own reference keeps the state alive if the resumed code makes the list grow.
        std::shared_ptr<RoutineState> r = m_routines[i];
        if (!r->running || !r->handle) continue;
        const RoutineWait& w = r->handle.promise().wait;
        bool ready = false;
        if (_phase == RoutineWait::Kind::FixedStep) {
            ready = w.kind == RoutineWait::Kind::FixedStep && t.fixedStepCount > w.afterStep;
        } else if (t.frameCount > w.afterFrame) {
            switch (w.kind) {
                case RoutineWait::Kind::NextFrame: ready = true; break;
                case RoutineWait::Kind::GameTime: ready = t.time >= w.until; break;
                case RoutineWait::Kind::RealTime: ready = t.unscaledTime >= w.until; break;
                // A missing predicate counts as fulfilled. The predicate is outside code and may
                // stop the routine, hence the second look at `running` below.
                case RoutineWait::Kind::Until: ready = !w.predicate || w.predicate(); break;
                default: break;
            }
        }
        if (!ready || !r->running) continue;
        r->resuming = true;
        r->handle.resume();
        r->resuming = false;
        // A coroutine frame may be destroyed only while suspended, so a routine stopped from
        // inside its own body is freed here, once control has come back.
        if (r->handle.promise().finished || !r->running) {
            r->running = false;
            r->handle.destroy();
            r->handle = {};
        }
    }
    // Also drops the routines that were stopped outside this pass.
    std::erase_if(m_routines, [](const std::shared_ptr<RoutineState>& _r) { return !_r->running; });
}

// ---- Activation hooks -----------------------------------------------------------------------------------

void Engine::OnComponentAttached(Component& _c, unsigned _hooks) {
    // Only stores the mask; the behaviour joins the lists later, after its Start.
    if (auto* b = dynamic_cast<Behaviour*>(&_c)) b->m_hooks = _hooks;
}

void Engine::OnActivationChanged(Entity& _root) { ObjectLifecycle::RefreshActivation(_root); }

void Engine::OnComponentEnabledChanged(Component& _c) { ObjectLifecycle::RefreshComponent(_c); }

// ---- Entities --------------------------------------------------------------------------------------------

Entity* Engine::CreateEntity(const std::string& _name, Scene* _scene) {
    Scene* scene = _scene ? _scene : m_scenes->GetActiveScene();
    if (!scene) scene = m_scenes->CreateScene("Untitled");
    auto e = std::make_unique<Entity>(_name);
    Entity* raw = e.get();
    raw->m_scene = scene;
    scene->m_roots.push_back(std::move(e));
    // Comes last, so Awake and OnEnable find the entity in its scene.
    ObjectLifecycle::RefreshActivation(*raw);
    return raw;
}

// Clones the whole tree before remapping, since a reference may point to an entity that is cloned
// later. The copy is returned without being woken; the caller must call RefreshActivation once it
// is set up.
Entity* Engine::PlaceCopy(const Entity& _original, Transform* _parent, bool _active) {
    RemapContext map;
    std::unique_ptr<Entity> copy = ObjectLifecycle::CloneTree(_original, map);
    ObjectLifecycle::RemapTree(*copy, map);
    Entity* raw = copy.get();
    if (!_active) raw->m_activeSelf = false;
    Scene* scene = _parent ? _parent->entity().scene() : m_scenes->GetActiveScene();
    if (!scene) scene = m_scenes->CreateScene("Untitled");
    if (_parent) {
        raw->transform().m_parent = _parent;
        _parent->m_children.push_back(std::move(copy));
        _parent->MarkChanged();
    } else {
        scene->m_roots.push_back(std::move(copy));
    }
    // The prototype mark follows the new parent, so a copy of a template becomes an ordinary
    // entity unless it is placed under a prototype.
    ObjectLifecycle::SetSceneRecursive(*raw, scene, _parent ? _parent->entity().IsPrototype() : false);
    return raw;
}

Entity* Engine::Instantiate(const Entity& _original, Transform* _parent, bool _active) {
    Entity* raw = PlaceCopy(_original, _parent, _active);
    ObjectLifecycle::RefreshActivation(*raw);
    return raw;
}

Entity* Engine::Instantiate(const Entity& _original, const glm::vec3& _position, const glm::quat& _rotation, Transform* _parent, bool _active) {
    // Place before waking so Awake and OnEnable see the final pose.
    Entity* raw = PlaceCopy(_original, _parent, _active);
    raw->transform().SetPosition(_position);
    raw->transform().SetRotation(_rotation);
    ObjectLifecycle::RefreshActivation(*raw);
    return raw;
}

Entity* Engine::Instantiate(const TemplateRef& _template, Transform* _parent, bool _active) {
    const Entity* proto = m_templates->Get(_template.path);
    if (!proto) return nullptr;
    return Instantiate(*proto, _parent, _active);
}

// Marks the object so that refs to it read null at once, and leaves the freeing to a flush. A
// second call on the same object does nothing, as it is no longer alive.
void Engine::Destroy(Object* _object, float _delay) {
    if (!_object || !_object->IsAlive()) return;
    if (_delay > 0.f) {
        // The object stays alive until then: asked at time 10 with a delay of 2.5, it is destroyed
        // in the first frame whose time reaches 12.5.
        m_delayedDestroy.emplace_back(m_time.time + _delay, Ref<Object>(_object));
        return;
    }
    if (auto* e = dynamic_cast<Entity*>(_object)) {
        if (e->IsPrototype()) {
            Log::Warning("Destroy: '" + e->name() + "' is a template prototype; ignored");
            return;
        }
        ObjectLifecycle::MarkDestroyRequested(*e);
    } else if (auto* c = dynamic_cast<Component*>(_object)) {
        // An entity needs its transform for its whole life, so only destroying the entity removes
        // it.
        if (dynamic_cast<Transform*>(c)) {
            Log::Warning("Destroy: a transform cannot be destroyed on its own");
            return;
        }
        c->Life()->destroyRequested = true;
    }
    // Keep the object reachable for the flush even though refs now read null.
    m_destroyQueue.push_back(Ref<Object>(_object));
    if (!m_inFrame && m_lifecycleDepth == 0) FlushDestroyed();
}

// Only the outermost dispatch flushes, so no object is freed while a hook further up the stack may
// still be using it.
void Engine::EndLifecycleDispatch() {
    if (--m_lifecycleDepth == 0 && !m_inFrame) FlushDestroyed();
}

// Bypasses the queue and destroys before returning, even in the middle of a frame.
void Engine::DestroyImmediate(Object* _object) {
    if (!_object) return;
    DestroyNow(_object);
}

void Engine::DestroyNow(Object* _object) {
    if (auto* e = dynamic_cast<Entity*>(_object)) ObjectLifecycle::DestroyEntityNow(*e);
    else if (auto* c = dynamic_cast<Component*>(_object)) ObjectLifecycle::DestroyComponentNow(*c);
}

void Engine::FlushDestroyed() {
    while (!m_destroyQueue.empty()) {
        // The two lists trade places, so both keep their room and destroying in play allocates nothing. A flush
        // inside this one (a destruction hook destroying more) finds the spare taken and uses a list of its own.
        std::vector<Ref<Object>> queue = std::move(m_destroySpare);
        queue.clear();
        queue.swap(m_destroyQueue);
        // An entity and its child may both be queued. If destroying the first frees the second,
        // the second's token holds no object any more and the entry is passed over.
        for (auto& r : queue) {
            // The ref reads null (destruction requested) but the token still knows the object until it is freed.
            if (Object* o = r.Token() && r.Token()->object ? r.Raw() : nullptr) DestroyNow(o);
        }
        queue.clear();
        m_destroySpare = std::move(queue);
    }
}

// ---- Look-ups ----------------------------------------------------------------------------------------------

namespace {
// Depth first, parents before children. An inactive entity, unless asked for, or one due for
// destruction hides its whole subtree.
void Visit(Entity& _e, const std::function<void(Entity&)>& _f, bool _inactive) {
    if (!_inactive && !_e.activeInHierarchy()) return;
    if (!_e.IsAlive()) return;
    _f(_e);
    Transform& t = _e.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) Visit(t.GetChild(i).entity(), _f, _inactive);
}
}  // namespace

void Engine::ForEachEntity(const std::function<void(Entity&)>& _visit, bool _includeInactive) const {
    for (Scene* s : m_scenes->AllScenes())
        for (Entity* root : s->GetRootGameObjects()) Visit(*root, _visit, _includeInactive);
}

Entity* Engine::FindWithTag(const std::string& _tag) const {
    Entity* found = nullptr;
    // The walk has no early exit, so the test on `found` is what keeps the first match.
    ForEachEntity([&](Entity& _e) { if (!found && _e.CompareTag(_tag)) found = &_e; }, false);
    return found;
}

std::vector<Entity*> Engine::FindGameObjectsWithTag(const std::string& _tag) const {
    std::vector<Entity*> out;
    ForEachEntity([&](Entity& _e) { if (_e.CompareTag(_tag)) out.push_back(&_e); }, false);
    return out;
}

// A plain name matches at any depth. A path starts at a root: "Hud/Panel/Title" looks for a root
// "Hud" and searches "Panel/Title" below it. Either way only entities active in the hierarchy are
// found.
Entity* Engine::Find(const std::string& _name) const {
    const auto slash = _name.find('/');
    if (slash != std::string::npos) {
        const std::string head = _name.substr(0, slash);
        for (Scene* s : m_scenes->AllScenes())
            for (Entity* root : s->GetRootGameObjects())
                if (root->name() == head && root->activeInHierarchy())
                    if (Transform* t = root->transform().Find(_name.substr(slash + 1)); t && t->entity().activeInHierarchy()) return &t->entity();
        return nullptr;
    }
    Entity* found = nullptr;
    ForEachEntity([&](Entity& _e) { if (!found && _e.name() == _name) found = &_e; }, false);
    return found;
}

void Engine::Broadcast(const std::string& _name, const Value& _value) {
    // Receivers are gathered before any is called, because an operation may create or destroy
    // entities during the walk. The refs reveal those that have died or been disabled by their
    // turn.
    std::vector<Ref<Behaviour>> receivers;
    ForEachEntity(
        [&](Entity& _e) {
            for (const auto& c : _e.components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled() && b->Type() && b->Type()->FindOp(_name))
                    receivers.emplace_back(b);
        },
        false);
    // An empty value selects operations without a parameter, any other value those with one.
    const bool hasValue = !std::holds_alternative<std::monostate>(_value);
    for (auto& r : receivers) {
        Behaviour* b = r.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        const OpInfo* op = b->Type()->FindOp(_name);
        if (op->arity != (hasValue ? 1 : 0)) continue;  // a receiver with another argument count just misses it
        // One receiver's exception is logged and the remaining ones are still called.
        try {
            op->call(b, _value);
        } catch (const std::exception& _ex) {
            Log::Error("broadcast '" + _name + "' to '" + b->name() + "' failed: " + _ex.what());
        } catch (...) {
            Log::Error("broadcast '" + _name + "' to '" + b->name() + "' failed");
        }
    }
}

// ---- Shorthands --------------------------------------------------------------------------------------------

Entity* Instantiate(const TemplateRef& _t, Transform* _parent, bool _active) {
    // These free functions forward to the current engine; without one they answer null or an empty
    // list, or do nothing.
    return Engine::Current() ? Engine::Current()->Instantiate(_t, _parent, _active) : nullptr;
}
Entity* Instantiate(const Entity& _o, const glm::vec3& _p, const glm::quat& _r, Transform* _parent, bool _active) {
    return Engine::Current() ? Engine::Current()->Instantiate(_o, _p, _r, _parent, _active) : nullptr;
}
void Destroy(Object* _o, float _delay) {
    if (Engine::Current()) Engine::Current()->Destroy(_o, _delay);
}
void DestroyImmediate(Object* _o) {
    if (Engine::Current()) Engine::Current()->DestroyImmediate(_o);
}
Entity* FindWithTag(const std::string& _tag) { return Engine::Current() ? Engine::Current()->FindWithTag(_tag) : nullptr; }
std::vector<Entity*> FindGameObjectsWithTag(const std::string& _tag) {
    return Engine::Current() ? Engine::Current()->FindGameObjectsWithTag(_tag) : std::vector<Entity*>{};
}
Entity* FindEntity(const std::string& _name) { return Engine::Current() ? Engine::Current()->Find(_name) : nullptr; }
void DontDestroyOnLoad(Entity& _e) {
    if (Engine::Current()) Engine::Current()->scenes().DontDestroyOnLoad(_e);
}

}  // namespace engine
