#pragma once
// A headless lockstep game (60 frames a second) over scene files a test writes into its own asset folder, with
// injected keys and entities found by name. Shared by the screen tests that need a whole running scene.
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input_system.hpp"
#include "engine/io/file_system.hpp"
#include "support/temp_dir.hpp"

namespace ozla_test {

class SceneGame {
public:
    ~SceneGame() {
        m_engine.reset();
        engine::Time::SetTimeScale(1.f);
    }

    void Frame(int _n = 1) { m_engine->RunFrames(_n); }
    void Seconds(float _s) { Frame(static_cast<int>(_s * 60.f + 0.5f)); }
    void Press(engine::KeyCode _key) {
        m_input->InjectKey(_key, true);
        Frame();
        m_input->InjectKey(_key, false);
        Frame();
    }
    engine::Entity* Named(const std::string& _name) const {
        engine::Entity* found = nullptr;
        m_engine->ForEachEntity([&](engine::Entity& _e) {
            if (!found && _e.IsAlive() && _e.name() == _name) found = &_e;
        }, true);
        return found;
    }

protected:
    /// Starts the engine over the asset folder (its scene files already written) and loads `_scene` and one frame.
    /// Answers whether the scene loaded.
    bool Start(const std::string& _scene) {
        m_engine = std::make_unique<engine::Engine>(
            engine::EngineConfig{.assetPath = m_assets.path(), .dataPath = m_data.path(), .lockstep = true, .headless = true});
        m_input = m_engine->AddSystem(std::make_unique<engine::InputSystem>(engine::InputSettings{.useDevices = false}));
        const bool loaded = m_engine->scenes().LoadScene(_scene);
        Frame();
        return loaded;
    }

public:
    TempDir m_assets, m_data;
    std::unique_ptr<engine::Engine> m_engine;
    engine::InputSystem* m_input = nullptr;
};

}  // namespace ozla_test
