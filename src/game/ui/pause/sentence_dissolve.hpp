#pragma once
#include <functional>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace ozla {

class LocalizationText;

/// The memory-sentence panel: fades the panel and its text in and out, dissolves the sentence on screen and puts
/// up the next one. The dissolve and the fades advance at physics steps on game time, so a pause stops them.
class SentenceDissolve : public engine::Behaviour {
public:
    bool m_PanelVisible = false;
    bool m_SentenceVisible = false;
    bool m_start = false;
    float m_initialValue = -980.f;
    float m_finalValue = 980.f;
    float m_timeToAppearPanel = 1.f;
    float m_timeToAppearText = 1.f;
    float m_timeToDisappearText = 1.f;
    float m_timeOffset = 0.5f;
    float m_currentValue = 0.f;
    float m_timer = 0.f;
    std::string m_NextFrase;
    engine::Color m_NextColor = engine::Color::White();
    engine::Ref<engine::Image> m_ozlaSentencePanel;
    engine::Ref<engine::Text> m_ozlaSentenceText;
    engine::Ref<LocalizationText> m_ozlaLocalizationText;
    std::function<void()> m_EndAction;
    engine::RoutineHandle m_ShowSentenceTextCoroutine;

    /// Starts the dissolve of the sentence on screen; `_nextFrase` (a key, empty for none) comes up in `_color`
    /// when it ends, then `_Continue` runs. Refused (false) while a dissolve runs, though `_Continue` replaces the
    /// end action of the running one.
    bool TriggerEffect(const std::string& _nextFrase, engine::Color _color, float _dissolveTime, std::function<void()> _Continue);
    /// Puts up the stored next sentence and fades it in; nothing when there is none.
    void ShowNextPhrase();
    /// Fades the panel in (true) or out (false).
    void ShowSentencePanel(bool _value);
    /// As ShowSentencePanel(bool), then runs `_OnEnd`.
    void ShowSentencePanel(bool _value, std::function<void()> _OnEnd);
    /// Fades the text in (true) or out (false), replacing a running text fade.
    void ShowSentenceText(bool _value);
    void StopShowSentenceTextCoroutine();
    /// The mask offset the dissolve writes on the text's material.
    void SetMaskOffset(float _value);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Routine ShowSentencePanelCoroutine(bool _value, std::function<void()> _OnEnd);
    engine::Routine ShowSentenceTextCoroutine(bool _value);
};

}  // namespace ozla
