"""The stage-end section of the stage GUI: the stage-complete, photo-unlock and feather-unlock panels.

The complete panel names the stage just passed (world and number, the title in quotes) and offers next, retry and
the map; its map button's icon shows where it leads. A tenth story feather brings the photo panel up first; its
continue carries out the action it interrupted. The feather panel is the one the pause GUI shows when a photo is
waiting as the player leaves for the map.
"""
from kit import *  # noqa: F401,F403  the shared builders read best unqualified in a layout


def _entity(s, i):
    return next(e for e in s.entities if e["id"] == i)


def add(s, ctx):
    layer = ctx["layers"]["panels"]

    # ---- Stage complete.
    complete = s.panel(layer, "StageCompletePanel", (1160, 800))
    s.label(complete, "stage_complete_title", size=64, colour=TITLE, pos=(0, 250), box=(1000, 90), outline=False)
    # Both texts are written by the controller; their LocalizationText gives the group to look them up in.
    world_title = s.label(complete, "world_1_name", size=52, colour=BODY, pos=(0, 160), box=(1000, 70), outline=False,
                          name="WorldTitle")
    stage_title = s.label(complete, "stage_1_0_title", size=44, colour=BODY, pos=(0, 92), box=(1000, 62), outline=False,
                          name="StageTitle")
    for label in (world_title, stage_title):
        _entity(s, label)["overrides"][0]["fields"]["m_LocalizeOnStart"] = False

    def panel_call(op):
        return call(comp(complete, "StageCompletePanelController"), op)

    # Between the titles and Next, a row for the run's time and the best (the assist section writes it).
    next_button = s.button(complete, "NextButton", "stage_complete_next", (0, -98), [panel_call("LoadNextScene")],
                           size=(440, 116), panel="StageCompletePanel")
    s.button(complete, "RetryButton", "stage_complete_retry", (-240, -232), [panel_call("Retry")], size=(380, 100),
             panel="StageCompletePanel", font=40)
    map_button = s.button(complete, "MapButton", "stage_complete_map", (240, -232),
                          [panel_call("ReturnMapButton"), panel_call("ReturnToMap")], size=(380, 100),
                          panel="StageCompletePanel", font=40)
    map_icon = s.image(map_button, "MapIcon", UI + "icon_map", pos=(-135, 4), size=(60, 60))
    s.set_first_button(complete, next_button)
    # The dialog that carries out the return: never shown, it goes on with the story from a finished stage.
    leave = s.add("StageCompleteLeave", complete, active=False, components=[
        rect(), {"type": "ConfirmPanelController", "fields": {"m_isStageComplete": True}}])

    # ---- Photo unlocked: over the complete panel, holding the action chosen there.
    photo = s.panel(layer, "PhotoUnlockPanel", (1160, 820))
    s.label(photo, "photo_unlock_title", size=60, colour=TITLE, pos=(0, 320), box=(1000, 90), outline=False)
    s.image(photo, "PhotoFrame", UI + "photo_frame", pos=(-260, 20), size=(460, 360), preserve=False)
    photo_image = s.image(photo, "Photo", UI + "photo_0", pos=(-260, 20), size=(400, 300))
    s.image(photo, "Sparkle", UI + "sparkle", pos=(-60, 180), size=(100, 100))
    s.label(photo, "photo_unlock_text", size=40, colour=BODY, pos=(270, 20), box=(520, 300), outline=False)
    photo_continue = s.button(photo, "PhotoContinue", "photo_unlock_continue", (0, -300),
                              [call(comp(photo, "PhotoUnlockPanelController"), "Continue")], size=(440, 116),
                              panel="PhotoUnlockPanel")
    s.set_first_button(photo, photo_continue)

    # ---- Feather unlock: shown by the pause GUI, its accept goes on with what it was handed.
    feather = s.panel(layer, "FeatherUnlockPanel", (1060, 620), extra=[{"type": "FeatherUnlockPanel"}])
    s.label(feather, "feather_unlock_title", size=60, colour=TITLE, pos=(0, 220), box=(940, 90), outline=False)
    s.image(feather, "Feather", UI + "hud_feather", pos=(0, 90), size=(110, 110))
    s.label(feather, "feather_unlock_text", size=40, colour=BODY, pos=(0, -40), box=(900, 140), outline=False)
    feather_accept = s.button(feather, "FeatherAccept", "feather_unlock_accept", (0, -210),
                              [call(comp(feather, "FeatherUnlockPanel"), "AcceptButton")], size=(420, 112),
                              panel="FeatherUnlockPanel")
    s.set_first_button(feather, feather_accept)

    _entity(s, complete).setdefault("components", []).extend([
        {"type": "StageCompletePanelController", "fields": {
            "m_titleText": comp(world_title, "Text"), "m_nameText": comp(stage_title, "Text"), "m_isPausePanel": False,
            "m_mapButtonSprite": comp(map_icon, "Image"),
            "m_worldSprite": {"sprite": UI + "icon_map"}, "m_deruzeSprite": {"sprite": UI + "icon_extra"},
            "m_photoUnlockPanel": comp(photo, "PanelsAnimation"),
            "m_confirmPanel": comp(leave, "ConfirmPanelController")}},
        # The panel's sound, each time it comes up.
        {"type": "OnStartEvent", "fields": {"m_OnEnableEvent": [
            call(comp(complete, "StageCompletePanelController"), "PlayStageCompleteSound")]}}])
    _entity(s, photo).setdefault("components", []).append({"type": "PhotoUnlockPanelController", "fields": {
        "m_stagePanel": comp(complete, "StageCompletePanelController"), "m_confirmPanel": comp(leave, "ConfirmPanelController"),
        "m_photoImage": comp(photo_image, "Image"), "m_photoSprites": [{"sprite": UI + "photo_%d" % i} for i in range(5)]}})
    return {"complete_panel": complete, "feather_panel": feather, "photo_panel": photo}
