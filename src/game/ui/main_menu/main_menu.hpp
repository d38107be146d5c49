#pragma once
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/callback_list.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace ozla {

class LocalizationText;

/// The main menu's actions: start or continue the story, the extra stages, the album, the credits and the
/// congratulations, each through the dissolve overlay. Shared instance, taken by the first menu created.
class MainMenu : public engine::Behaviour {
public:
    static MainMenu* sharedInstance;

    /// The start/continue button's label.
    engine::Ref<LocalizationText> m_EmpezarAventuraButton;
    // Scene data the menu's code does not use.
    engine::Ref<engine::Text> m_DeruzeBoxText;
    engine::Ref<engine::Button> m_deruzeBoxButton;
    engine::Ref<engine::Entity> m_historyCompletePanel;
    /// Padlock on the extra-stage button; optional.
    engine::Ref<engine::Entity> m_CandadoDeruzesBox;
    /// Shown when the extra stages are still locked.
    engine::Ref<engine::Entity> m_DeruzeBoxInactivePanel;
    engine::CallbackList m_OnStartEvent;
    /// The start button begins a new story instead of continuing on the map.
    bool m_NewAventure = true;

    /// New story from world 0, stage 0, or the map when there is progress past the tutorial.
    void ContinuarAventura();
    /// The extra-stage screen once the story is complete; the locked panel (and "Cancel") before.
    void CajonDeSastre();
    void AlbumDeFotos();
    void ShowCredits();
    void ShowCongrats();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Real-time sweep to `_scene`; without an overlay the scene loads at once.
    static void SweepToScene(const std::string& _scene);
};

}  // namespace ozla
