/*
 * Runs the sentence sequence as a small state machine. TriggerEffect arms a dissolve; FixedUpdate
 * moves the mask offset from m_initialValue to m_finalValue, puts up the next sentence and runs
 * the end action. The panel and text fades are routines that share m_PanelVisible and
 * m_SentenceVisible with FixedUpdate, so an armed dissolve waits, its timer standing still, until
 * both are shown.
 */
#include "game/ui/pause/sentence_dissolve.hpp"

#include <algorithm>
#include <string>

#include <glm/common.hpp>

#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/localization_text.hpp"

namespace ozla {

namespace {

// Built once: a name this long would be a fresh heap string at every step.
const std::string kMask = "_DissolveMaskOffset";

// Progress of a fade or dissolve of `_length` seconds at `_t`; a length of 0 (or less) is a cut to the end.
float Fraction(float _t, float _length) { return _length > 0.f ? std::clamp(_t / _length, 0.f, 1.f) : 1.f; }

}  // namespace

void SentenceDissolve::Awake() {
    m_ozlaSentencePanel = GetComponent<engine::Image>();
    m_ozlaSentenceText = GetComponentInChildren<engine::Text>(true);
    m_ozlaLocalizationText = GetComponentInChildren<LocalizationText>(true);
}

void SentenceDissolve::Start() {
    SetMaskOffset(m_initialValue);
    if (engine::Text* t = m_ozlaSentenceText.get()) t->SetAlpha(0.f);
    if (engine::Image* p = m_ozlaSentencePanel.get()) p->SetAlpha(0.f);
}

void SentenceDissolve::SetMaskOffset(float _value) {
    m_currentValue = _value;
    if (engine::Text* t = m_ozlaSentenceText.get()) t->material().SetFloat(kMask, _value);
}

bool SentenceDissolve::TriggerEffect(const std::string& _nextFrase, engine::Color _color, float _dissolveTime,
                                     std::function<void()> _Continue) {
    m_EndAction = std::move(_Continue);
    if (m_start) return false;
    m_NextFrase = _nextFrase;
    // The next sentence goes up fully transparent, so it stays unseen through the wait before its
    // fade-in.
    _color.a = 0.f;
    m_NextColor = _color;
    m_timeToDisappearText = _dissolveTime;
    m_start = true;
    m_timer = 0.f;
    return true;
}

void SentenceDissolve::ShowNextPhrase() {
    // With no next key the mask stays at m_finalValue, which keeps the old sentence dissolved
    // instead of bringing it back.
    if (m_NextFrase.empty()) return;
    if (LocalizationText* l = m_ozlaLocalizationText.get()) l->SetNewKey(m_NextFrase);
    if (engine::Text* t = m_ozlaSentenceText.get()) t->SetColor(m_NextColor);
    SetMaskOffset(m_initialValue);
    ShowSentenceText(true);
}

void SentenceDissolve::FixedUpdate() {
    if (!m_start || !m_PanelVisible || !m_SentenceVisible) return;
    // With the default range and a length of 1 s, the offset is -490 at 0.25 s and 0 at 0.5 s. A
    // length of 0 goes straight to the last step.
    if (m_timer <= m_timeToDisappearText && m_timeToDisappearText > 0.f) {
        SetMaskOffset(glm::mix(m_initialValue, m_finalValue, Fraction(m_timer, m_timeToDisappearText)));
    } else {
        // The last step always lands on the fully dissolved value, whatever the length.
        SetMaskOffset(m_finalValue);
        ShowNextPhrase();
        // The call below goes through a local copy of m_EndAction, because a TriggerEffect made
        // inside it overwrites the member while the action is still running.
        m_start = false;
        // The end action may trigger the next dissolve at once, so it runs with the state already cleared.
        if (auto end = m_EndAction) end();
        return;
    }
    m_timer += engine::Time::deltaTime();
}

void SentenceDissolve::ShowSentencePanel(bool _value) { ShowSentencePanel(_value, nullptr); }

void SentenceDissolve::ShowSentencePanel(bool _value, std::function<void()> _OnEnd) {
    StartRoutine(ShowSentencePanelCoroutine(_value, std::move(_OnEnd)));
}

void SentenceDissolve::ShowSentenceText(bool _value) {
    // Two fades running together would both write the text's alpha.
    m_ShowSentenceTextCoroutine.Stop();
    m_ShowSentenceTextCoroutine = StartRoutine(ShowSentenceTextCoroutine(_value));
}

void SentenceDissolve::StopShowSentenceTextCoroutine() {
    // Stopping midway leaves the alpha where it was and m_SentenceVisible at its value during the
    // fade, so a stopped fade-in keeps dissolves waiting.
    m_ShowSentenceTextCoroutine.Stop();
    m_ShowSentenceTextCoroutine = {};
}

engine::Routine SentenceDissolve::ShowSentencePanelCoroutine(bool _value, std::function<void()> _OnEnd) {
    // The flag changes over only when the fade ends: false during a fade-in, so a dissolve waits
    // for the panel, and true during a fade-out, so a running one can go on.
    m_PanelVisible = !_value;
    const float from = _value ? 0.f : 1.f, to = _value ? 1.f : 0.f;
    for (float t = 0.f; t < m_timeToAppearPanel; t += engine::Time::deltaTime()) {
        if (engine::Image* p = m_ozlaSentencePanel.get()) p->SetAlpha(glm::mix(from, to, Fraction(t, m_timeToAppearPanel)));
        co_await engine::NextFixedStep{};
    }
    if (engine::Image* p = m_ozlaSentencePanel.get()) p->SetAlpha(to);
    // m_PanelVisible is still the old value while the callback runs; a dissolve triggered there
    // after a fade-in stays armed until the flag is set below.
    if (_OnEnd) _OnEnd();
    m_PanelVisible = _value;
}

engine::Routine SentenceDissolve::ShowSentenceTextCoroutine(bool _value) {
    m_SentenceVisible = !_value;
    // With the defaults a sentence is fully in after about 1.5 s: 0.5 s of waiting, then 1 s of
    // fade.
    for (float t = 0.f; t < m_timeOffset; t += engine::Time::deltaTime()) co_await engine::NextFixedStep{};
    const float from = _value ? 0.f : 1.f, to = _value ? 1.f : 0.f;
    for (float t = 0.f; t < m_timeToAppearText; t += engine::Time::deltaTime()) {
        if (engine::Text* x = m_ozlaSentenceText.get()) x->SetAlpha(glm::mix(from, to, Fraction(t, m_timeToAppearText)));
        co_await engine::NextFixedStep{};
    }
    // The loop ends before writing a full fraction, so the end alpha is set here; it also makes a
    // fade of length 0 a cut.
    if (engine::Text* x = m_ozlaSentenceText.get()) x->SetAlpha(to);
    m_SentenceVisible = _value;
    m_ShowSentenceTextCoroutine = {};
}

}  // namespace ozla
