"""The assist section of the stage GUI: "show me" on the pause screens and, after three deaths, on the HUD; this
run's time and the best on the stage-complete panel.
"""
from kit import BODY, TITLE, call, comp, rect
from screens.assist_pages import value_text
from stage_gui.pause import CONTROLLERS


def _entity(s, i):
    return next(e for e in s.entities if e["id"] == i)


def add(s, ctx):
    pause = ctx["made"].get("pause", {})
    out = {}
    for flavour in ("touch", "desktop"):
        panel = pause.get("pause_panel_" + flavour)
        if panel is None:
            continue
        tag = "Touch" if flavour == "touch" else "Desktop"
        gui = comp(ctx["gui"][flavour], CONTROLLERS[flavour])
        button = s.button(panel, "ShowMeButton" + tag, "pause_show_me", (190, -325), [], size=(340, 108), panel="PausePanel" + tag,
                          flavour=flavour, components=[{"type": "ShowMeButton"}])
        # The route through the feather, beside it.
        feather = s.round_button(panel, "ShowMeFeatherButton" + tag, "hud_feather", (440, -325), [], panel="PausePanel" + tag,
                                 flavour=flavour, components=[{"type": "ShowMeButton", "fields": {"m_featherRoute": True}}],
                                 size=(110, 118))
        # The pause closes first, so time runs again for the shown solution.
        for b in (button, feather):
            _entity(s, b)["overrides"][1]["fields"]["m_OnClick"] = [call(gui, "ShowPausePanel", False), call(comp(b, "ShowMeButton"), "Play")]
        out["show_me_" + flavour] = button

    # The offer after three deaths, until her first tap: the component stays on, the button it shows comes and goes.
    hud = ctx["layers"]["hud"]
    # Under the top-right corner's row, where the desktop HUD names the pause key.
    holder = s.add("ShowMeOffer", hud, pos=(760, 320), components=[rect((760, 320), (360, 110))])
    offer = s.button(holder, "ShowMeOfferButton", "pause_show_me", (0, 0), [], size=(360, 110), panel="Stage", active=False,
                     font=40)
    _entity(s, holder)["components"].append({"type": "ShowMeButton", "fields": {"m_offer": {"entity": offer}}})
    _entity(s, offer)["overrides"][1]["fields"]["m_OnClick"] = [call(comp(holder, "ShowMeButton"), "Play")]
    out["show_me_offer"] = holder

    # While a solution plays: how to take the stage over (a tap on touch, any key or button on the desktop).
    watch = s.add("ShowMeTakeOver", hud, pos=(0, -465), components=[rect((0, -465), (1200, 90))])
    line = s.add("ShowMeTakeOverLine", watch, components=[rect(stretch=True)], active=False)
    touch_line = s.label(line, "show_me_take_over_touch", size=40, name="ShowMeTakeOverTouch")
    keys_line = s.label(line, "show_me_take_over_keys", size=40, name="ShowMeTakeOverKeys")
    ctx["touch_only"].append(touch_line)
    ctx["desktop_only"].append(keys_line)
    _entity(s, watch)["components"].append({"type": "ShowMeTakeOverLine", "fields": {"m_line": {"entity": line}}})
    out["show_me_take_over"] = watch

    complete = ctx["made"].get("stage_end", {}).get("complete_panel")
    if complete is not None:
        # One row between the stage's title and Next, each half inside the panel's frame; a long word shrinks its
        # text rather than wrapping the star away.
        time = value_text(s, complete, "RunTime", pos=(-250, 14), box=(480, 60), size=40, colour=BODY)
        best = value_text(s, complete, "BestTime", pos=(250, 14), box=(480, 60), size=40, colour=TITLE)
        for t in (time, best):
            _entity(s, t)["components"][1]["fields"].update({"m_BestFit": True, "m_MinSize": 26, "m_MaxSize": 40})
        _entity(s, complete).setdefault("components", []).append({"type": "StageTimeText", "fields": {
            "m_timeText": comp(time, "Text"), "m_bestText": comp(best, "Text")}})
    return out
