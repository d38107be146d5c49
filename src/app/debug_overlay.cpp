/*
 * Draws a developer window over the game's picture and gathers what it shows. Attach registers
 * three callbacks: a log sink, an event handler for F3 and the renderer's overlay hook, which
 * calls Draw. Draw times the frames even while hidden and calls Init the first time the window has
 * to appear. The log lines are shared with the sink under a mutex.
 */
#include "debug_overlay.hpp"

#include <chrono>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/event_pump.hpp"
#include "engine/render/render_system.hpp"
#include "game/lighting/light_source.hpp"

#ifdef OZLA_HAVE_IMGUI
#include <SDL2/SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#endif

namespace ozla {

namespace {
// Older lines are dropped from the front once the log holds more than this.
constexpr std::size_t kLogLines = 100;

double NowMs() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
}  // namespace

bool DebugOverlay::Available() {
#ifdef OZLA_HAVE_IMGUI
    return true;
#else
    return false;
#endif
}

DebugOverlay::~DebugOverlay() {
    // The callbacks capture this, so they are unhooked before the toolkit and the members go away.
    // A null renderer or an id of -1 means that hook was never made.
    if (m_render) m_render->SetOverlay(nullptr);
    if (m_eventToken >= 0) engine::EventPump::RemoveHandler(m_eventToken);
    if (m_sink >= 0) engine::Log::RemoveSink(m_sink);
#ifdef OZLA_HAVE_IMGUI
    if (m_initialised) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
#endif
}

void DebugOverlay::Attach(engine::Engine& _engine, engine::RenderSystem& _render, bool _visible) {
    m_visible = _visible;
    if (!Available()) {
        if (_visible) engine::Log::Warning("debug overlay: this build has no Dear ImGui; --debug-overlay does nothing");
        return;
    }
    // Returning before anything is stored leaves the destructor nothing to undo.
    if (!_render.hasGL()) return;
    m_engine = &_engine;
    m_render = &_render;
    m_sink = engine::Log::AddSink([this](engine::LogLevel, const std::string& _line) {
        std::lock_guard lock(m_logMutex);
        m_log.push_back(_line);
        if (m_log.size() > kLogLines) m_log.pop_front();
    });
#ifdef OZLA_HAVE_IMGUI
    m_eventToken = engine::EventPump::AddHandler([this](const SDL_Event& _e) {
        // Key repeats are ignored, otherwise holding F3 would make the window flicker. The toolkit
        // gets events only while it is set up and showing.
        if (_e.type == SDL_KEYDOWN && !_e.key.repeat && _e.key.keysym.sym == SDLK_F3) m_visible = !m_visible;
        if (m_initialised && m_visible) ImGui_ImplSDL2_ProcessEvent(&_e);
    });
#endif
    _render.SetOverlay([this] { Draw(); });
}

bool DebugOverlay::Init() {
#ifdef OZLA_HAVE_IMGUI
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the game
    ImGui::StyleColorsDark();
    auto* window = static_cast<SDL_Window*>(m_render->nativeWindow());
    // The version string heads the shaders the backend compiles, so the GL context has to accept
    // GLSL ES 3.00.
    if (!ImGui_ImplSDL2_InitForOpenGL(window, m_render->nativeContext()) || !ImGui_ImplOpenGL3_Init("#version 300 es")) {
        engine::Log::Error("debug overlay: Dear ImGui could not start on this window");
        ImGui::DestroyContext();
        return false;
    }
    m_initialised = true;
    return true;
#else
    return false;
#endif
}

void DebugOverlay::Draw() {
    const double now = NowMs();
    // Zero means no earlier call, so the first one only sets the start time. After that the index
    // wraps: slot 119 is followed by slot 0.
    if (m_lastTime > 0.0) {
        m_frameMs[m_frameIndex] = now - m_lastTime;
        m_frameIndex = (m_frameIndex + 1) % 120;
    }
    m_lastTime = now;
    if (!m_visible) return;
    // A failed start hides the window, so Init is not tried again on every frame; showing it again
    // makes a new attempt.
    if (!m_initialised && !Init()) {
        m_visible = false;
        return;
    }
#ifdef OZLA_HAVE_IMGUI
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(430, 520), ImGuiCond_FirstUseEver);
    ImGui::Begin("Ozla debug (F3)");
    double sum = 0.0, worst = 0.0;
    int n = 0;
    // Slots not yet filled are zero and are left out. With only 10 and 20 ms recorded, the text
    // shows an average of 15, a worst of 20 and 2 frames.
    for (double ms : m_frameMs)
        if (ms > 0.0) {
            sum += ms;
            worst = ms > worst ? ms : worst;
            ++n;
        }
    ImGui::Text("frame %.2f ms (worst %.2f) over %d frames", n ? sum / n : 0.0, worst, n);
    float plot[120];
    // m_frameIndex is the next slot to overwrite, so the oldest one. At 5, the plot starts with
    // slot 5 and ends with slot 4, the newest.
    for (int i = 0; i < 120; ++i) plot[i] = static_cast<float>(m_frameMs[(m_frameIndex + i) % 120]);
    ImGui::PlotLines("##frames", plot, 120, 0, nullptr, 0.f, 50.f, ImVec2(0, 40));
    const engine::RenderStats& st = m_render->stats();
    ImGui::Text("draw calls %d, sprites %d, particles %d, cameras %d", st.drawCalls, st.sprites, st.particles, st.cameras);
    ImGui::Text("time scale %.2f", engine::Time::timeScale());
    if (ImGui::CollapsingHeader("Scenes", ImGuiTreeNodeFlags_DefaultOpen)) {
        engine::SceneManager& sm = m_engine->scenes();
        for (int i = 0; i < sm.sceneCount(); ++i)
            if (const engine::Scene* s = sm.GetSceneAt(i))
                ImGui::BulletText("%s%s", s->name().c_str(), s == sm.GetActiveScene() ? " (active)" : "");
    }
    if (ImGui::CollapsingHeader("Lights", ImGuiTreeNodeFlags_DefaultOpen)) {
        const auto& lights = LightSource::Active();
        ImGui::Text("%d active", static_cast<int>(lights.size()));
        for (LightSource* l : lights) {
            const glm::vec3 p = l->transform().position();
            ImGui::BulletText("%s at (%.1f, %.1f): %s, %d units, %.0f deg", l->entity().name().c_str(), p.x, p.y, l->on ? "on" : "off", l->size,
                              l->angle);
        }
    }
    if (ImGui::CollapsingHeader("Log", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::BeginChild("log", ImVec2(0, 0), true);
        {
            // The lock covers just the listing, since the sink may push or pop lines from another
            // thread meanwhile.
            std::lock_guard lock(m_logMutex);
            for (const std::string& line : m_log) ImGui::TextUnformatted(line.c_str());
        }
        // Follows new lines only when the view is already at the bottom, so a reader who has
        // scrolled up stays there.
        if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.f);
        ImGui::EndChild();
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
#endif
}

}  // namespace ozla
