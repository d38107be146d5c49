#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/key_code.hpp"
#include "support/temp_dir.hpp"

namespace menu_test {

/// The shipped game headless in lockstep (the services `ozla --headless` runs, drawing nothing), with the
/// persistent managers of "ThingsToLoad" up and their tables and sounds loaded, on a temporary data folder.
class MenuGame {
public:
    explicit MenuGame(bool _touch = false);
    ~MenuGame();

    engine::Engine& engine() { return *m_engine; }
    engine::InputSystem& input() { return *m_input; }
    const std::string& dataDir() const { return m_data.path(); }

    /// Loads "MainMenu" in place of everything but the managers and lets it settle (its first fade ends).
    void OpenMenu();
    void Run(int _frames) { m_engine->RunFrames(_frames); }
    /// Runs until `_pred` holds or `_limit` frames pass; answers whether it held.
    template <class P>
    bool Until(P _pred, int _limit = 600) {
        for (int i = 0; i < _limit; ++i) {
            if (_pred()) return true;
            m_engine->RunFrames(1);
        }
        return _pred();
    }
    /// A tap at (`_x`, `_y`) on the 1920 × 1080 screen, y up from the bottom (as docs/screens.md gives centres).
    void Tap(float _x, float _y);
    /// Presses and releases a key over two frames.
    void Key(engine::KeyCode _key);

    /// Names of the loaded scenes, the persistent one left out.
    std::vector<std::string> Loaded() const;
    bool IsLoaded(const std::string& _scene) const;
    /// The entity of that name in the loaded scenes, shown or not, or null.
    engine::Entity* Find(const std::string& _name) const;
    bool Shown(const std::string& _name) const;
    /// The text of the first label under the named entity (the entity's own first).
    std::string LabelOf(const std::string& _name) const;

private:
    ozla_test::TempDir m_data;
    std::unique_ptr<engine::Engine> m_engine;
    engine::InputSystem* m_input = nullptr;
};

}  // namespace menu_test
