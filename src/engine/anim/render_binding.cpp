// The one place where animation meets the renderer: clips write sprite frames and tint through these setters.
#include "engine/anim/anim_property_binder.hpp"
#include "engine/anim/animation_clip.hpp"

#if defined(OZLA_ANIM_WITH_RENDER)
#include "engine/core/entity.hpp"
#include "engine/render/sprite_renderer.hpp"
#endif

namespace engine {

void RegisterRenderAnimProperties() {
#if defined(OZLA_ANIM_WITH_RENDER)
    AnimPropertyBinder::RegisterSprite("SpriteRenderer", [](Entity& _e, const SpriteFrame& _frame) {
        if (auto* r = _e.GetComponent<SpriteRenderer>()) {
            // Reused so a frame change copies into existing string storage instead of allocating (main thread only).
            static SpriteRef ref;
            ref.asset = _frame.asset;
            ref.region = _frame.region;
            r->SetSprite(ref);
        }
    });
    static const char* const kChannels[] = {"color.r", "color.g", "color.b", "alpha"};
    for (int ch = 0; ch < 4; ++ch)
        AnimPropertyBinder::Register(kChannels[ch], "SpriteRenderer", [ch](Entity& _e, float _v) {
            if (auto* r = _e.GetComponent<SpriteRenderer>()) {
                Color c = r->color();
                float* parts[] = {&c.r, &c.g, &c.b, &c.a};
                *parts[ch] = _v;
                r->SetColor(c);
            }
        });
#endif
}

}  // namespace engine
