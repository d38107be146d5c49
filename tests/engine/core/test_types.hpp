#pragma once
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/callback_list.hpp"
#include "engine/core/entity.hpp"

namespace core_test {

/// Shared journal the recording behaviours write to.
std::vector<std::string>& Journal();
void ClearJournal();

/// Writes "<hook> <entity name>" for every lifecycle hook.
class Recorder : public engine::Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        // A copy: the callback may replace itself.
        if (auto f = onUpdate) f(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    std::function<void(Recorder&)> onUpdate;

private:
    void Note(const char* _hook) { Journal().push_back(std::string(_hook) + " " + name()); }
};

/// A component with reference, list and callback fields, for scene-data tests.
class Linker : public engine::Behaviour {
public:
    int m_Count = 0;
    float m_Speed = 1.f;
    bool m_Flag = false;
    std::string m_Label;
    engine::Ref<engine::Entity> m_Target;
    engine::Ref<Linker> m_Peer;
    std::vector<int> m_Numbers;
    engine::CallbackList m_OnFire;
    int m_Received = 0;
    std::string m_LastText;

    void Fire() { m_OnFire.Invoke(); }
    void Bump() { ++m_Received; }
    void Add(int _n) { m_Received += _n; }
    void SetText(std::string _t) { m_LastText = std::move(_t); }
};

/// Registers the test component types (idempotent).
void RegisterTestTypes();

}  // namespace core_test
