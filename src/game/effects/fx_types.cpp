/*
 * Describes the fade, blink, cinematic and sequence components to the type registry, giving each a
 * name, its fields and the operations that can be called by name. The strings are independent of
 * the C++ identifiers: renaming a member leaves its registered name as it was, and changing a
 * string changes the name that data must use. Running state such as routine handles is not
 * registered.
 */
#include "game/effects/fx_types.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/effects/blink_image.hpp"
#include "game/effects/blink_text.hpp"
#include "game/effects/color_controller.hpp"
#include "game/effects/fade_to_black.hpp"
#include "game/effects/sequences/cinematic.hpp"
#include "game/effects/sequences/instantiate_prefab_event.hpp"
#include "game/effects/sequences/on_start_event.hpp"
#include "game/effects/sequences/on_touch_event.hpp"
#include "game/effects/sequences/sequence_animation.hpp"
#include "game/effects/sequences/sequence_controller.hpp"

namespace ozla {

void RegisterFxTypes() {
    auto& r = engine::TypeRegistry::Get();
    // StartFade's bool picks the direction: true runs opacity from 1 to 0, false from 0 to 1.
    r.AddComponent<FadeToBlack>("FadeToBlack")
        .Field("m_Image", &FadeToBlack::m_Image)
        .Field("m_Time", &FadeToBlack::m_Time)
        .Op("StartFade", &FadeToBlack::StartFade);
    // FadeIn needs only a duration because it fixes the target opacity at 1; ChangeAlpha, which
    // takes both values, is not registered.
    r.AddComponent<ColorController>("ColorController")
        .Field("m_SpriteRenderer", &ColorController::m_SpriteRenderer)
        .Op("SetAlpha", &ColorController::SetAlpha)
        .Op("FadeIn", &ColorController::FadeIn)
        .Op("StopChangeAlphaCoroutine", &ColorController::StopChangeAlphaCoroutine);
    // BlinkImage and BlinkText register the same offset, velocity and alpha fields and the same
    // operation; they differ in the image or text they refer to.
    r.AddComponent<BlinkImage>("BlinkImage")
        .Field("m_Image", &BlinkImage::m_Image)
        .Field("m_Offset", &BlinkImage::m_Offset)
        .Field("m_Velocity", &BlinkImage::m_Velocity)
        .Field("m_Alpha", &BlinkImage::m_Alpha)
        .Op("ChangeAlpha", &BlinkImage::ChangeAlpha);
    r.AddComponent<BlinkText>("BlinkText")
        .Field("m_Text", &BlinkText::m_Text)
        .Field("m_Offset", &BlinkText::m_Offset)
        .Field("m_Velocity", &BlinkText::m_Velocity)
        .Field("m_Alpha", &BlinkText::m_Alpha)
        .Op("ChangeAlpha", &BlinkText::ChangeAlpha);

    r.AddStruct<CinematicEvent>("CinematicEvent").Field("m_Time", &CinematicEvent::m_Time).Field("m_Event", &CinematicEvent::m_Event);
    // The sorted flag is not registered, so it starts false and the first StartCinematic orders
    // the list, unless SortEvents was called before. After that, only another SortEvents call puts
    // changed times in order.
    r.AddComponent<Cinematic>("Cinematic")
        .Field("m_CinematicEvents", &Cinematic::m_CinematicEvents)
        .Field("m_Condition", &Cinematic::m_Condition)
        .Field("m_Else", &Cinematic::m_Else)
        .Field("m_useUnscaledTime", &Cinematic::m_useUnscaledTime)
        .Op("StartCinematic", &Cinematic::StartCinematic)
        .Op("SortEvents", &Cinematic::SortEvents);
    r.AddComponent<SequenceAnimation>("SequenceAnimation")
        .Field("m_AnimatorController", &SequenceAnimation::m_AnimatorController)
        .Field("m_SequenceController", &SequenceAnimation::m_SequenceController)
        .Op("EndSequence", &SequenceAnimation::EndSequence);
    // The registered name StartSequence leads to StartSequenceFromList, so a search for the string
    // alone will not find the method that runs.
    r.AddComponent<SequenceController>("SequenceController")
        .Field("m_SequenceAnimatioin", &SequenceController::m_SequenceAnimatioin)
        .Field("m_BlockPlayerControl", &SequenceController::m_BlockPlayerControl)
        .Field("m_Condition", &SequenceController::m_Condition)
        .Field("m_OnEndEvent", &SequenceController::m_OnEndEvent)
        // Bound with a trigger name or without one ("Start").
        .Op("StartSequence", &SequenceController::StartSequenceFromList)
        .Op("EndSequence", &SequenceController::EndSequence);
    r.AddComponent<OnStartEvent>("OnStartEvent")
        .Field("m_OnInitEvent", &OnStartEvent::m_OnInitEvent)
        .Field("m_OnEnableEvent", &OnStartEvent::m_OnEnableEvent)
        .Field("m_Destory", &OnStartEvent::m_Destory);
    r.AddComponent<OnTouchEvent>("OnTouchEvent");
    // This type and OnTouchDoEvent name OnTouchEvent as their base, which itself registers no
    // fields; each adds only its own.
    r.AddComponent<OnTouchActiveSequence>("OnTouchActiveSequence")
        .Base<OnTouchEvent>()
        .Field("m_SequenceToStart", &OnTouchActiveSequence::m_SequenceToStart);
    r.AddComponent<OnTouchDoEvent>("OnTouchDoEvent")
        .Base<OnTouchEvent>()
        .Field("m_EventsToDo", &OnTouchDoEvent::m_EventsToDo)
        .Field("m_DestroyAtEnd", &OnTouchDoEvent::m_DestroyAtEnd);
    // The operation's argument is a position in m_PrefabList, so reordering the list changes which
    // template an existing call copies.
    r.AddComponent<InstantiatePrefabEvent>("InstantiatePrefabEvent")
        .Field("m_PrefabList", &InstantiatePrefabEvent::m_PrefabList)
        .Op("InstantiatePrefab", &InstantiatePrefabEvent::InstantiatePrefab);
}

}  // namespace ozla
