// Feeds arbitrary bytes to the scene/template loader as a scene and as a template, then runs a frame.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/callback_list.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/template_library.hpp"

namespace {

// Gives the loader a behaviour whose fields cover numbers, text, vectors, colours, references,
// lists, callbacks and templates, so input that names it can reach the handling of each kind. The
// type is registered once per process, while every input gets a new engine. The same text is added
// as a template and loaded as a scene, and if the template exists a copy is made before the frames
// run.
class FuzzThing : public engine::Behaviour {
public:
    int m_Int = 0;
    float m_Float = 0;
    bool m_Bool = false;
    std::string m_Text;
    glm::vec3 m_Vec{0};
    engine::Color m_Color;
    engine::Ref<engine::Entity> m_Entity;
    engine::Ref<FuzzThing> m_Peer;
    std::vector<engine::Ref<engine::Entity>> m_List;
    engine::CallbackList m_Calls;
    engine::TemplateRef m_Template;
    void Ping() { ++m_Int; }
    void Update() override {
        // The input decides through m_Bool whether its own callbacks are fired; Ping is registered
        // as an operation they can name.
        if (m_Bool) m_Calls.Invoke();
    }
};

bool Init() {
    engine::Log::SetEcho(false);
    engine::TypeRegistry::Get()
        .AddComponent<FuzzThing>("FuzzThing")
        .Field("m_Int", &FuzzThing::m_Int)
        .Field("m_Float", &FuzzThing::m_Float)
        .Field("m_Bool", &FuzzThing::m_Bool)
        .Field("m_Text", &FuzzThing::m_Text)
        .Field("m_Vec", &FuzzThing::m_Vec)
        .Field("m_Color", &FuzzThing::m_Color)
        .Field("m_Entity", &FuzzThing::m_Entity)
        .Field("m_Peer", &FuzzThing::m_Peer)
        .Field("m_List", &FuzzThing::m_List)
        .Field("m_Calls", &FuzzThing::m_Calls)
        .Field("m_Template", &FuzzThing::m_Template)
        .Op("Ping", &FuzzThing::Ping);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* _data, std::size_t _size) {
    // A static initialiser runs on the first call only, so the type is registered once and before
    // any engine exists.
    static bool ready = Init();
    (void)ready;
    static const std::string data = (std::filesystem::temp_directory_path() / "ozla-fuzz").string();
    const std::string text(reinterpret_cast<const char*>(_data), _size);
    engine::Engine e(engine::EngineConfig{.assetPath = "/nonexistent", .dataPath = data, .lockstep = true, .headless = true});
    e.templates().AddFromText("templates/fuzz.json", text);
    e.scenes().LoadSceneFromText("Fuzz", text, engine::LoadSceneMode::Single, "fuzz.scene.json");
    // The path must match the one given to AddFromText. Text that yields no template gives null
    // here, and only the scene is run.
    if (const engine::Entity* proto = e.templates().Get("templates/fuzz.json")) e.Instantiate(*proto);
    e.RunFrames(2);
    return 0;
}
