#!/usr/bin/env python3
"""Writes the entity templates that stages are built from (assets/templates/...).

The heroine, her death ball, platforms of every dissolve direction and size, walls, traps and the particle
effects the game fires by name. Run from the repository root: python3 tools/templategen/templategen.py
The output is committed; the tuning values are explained in docs/game-feel.md.
"""
import json
import os

OUT = os.path.join("assets", "templates")
DIRECTIONS = ["left_to_right", "right_to_left", "bottom_to_top", "top_to_bottom"]
STYLE = "hills"  # stages override the sprite for other world styles


def write(rel, doc):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def ref(i, t):
    return {"component": [i, t]}


def dissolve_material(axis, invert):
    # Until the platform sets its own values, the line sits far outside on the kept side: fully visible.
    return {"shader": "shaders/dissolve", "floats": {"_DissolveAxis": axis, "_DissolveMaskInvert": invert,
            "_DissolveMaskOffset": -100.0 * invert, "_DissolveNoiseStrength": 0.0, "_Cull": 2, "_ApplyLight": 0}}


def heroine():
    trigger = lambda i, name, size, offset, comp: {
        "id": i, "name": name, "tag": "Player", "layer": "PlayerTriggers", "parent": 1,
        "components": [{"type": "BoxCollider2D", "fields": {"m_Size": size, "m_Offset": offset, "m_IsTrigger": True}}, comp]}
    return {"entities": [
        {"id": 1, "name": "Ozla", "tag": "Player", "layer": "Player", "components": [
            {"type": "SpriteRenderer", "fields": {"m_Sprite": {"sprite": "sprites/heroine.json#idle_0"}, "m_SortingOrder": 20}},
            {"type": "Rigidbody2D", "fields": {"m_GravityScale": 3.0, "m_Mass": 1.0, "m_Constraints": 4}},
            # Element 0 is the upper body (off while ducking), element 1 the lower body; her origin is at her feet.
            {"type": "BoxCollider2D", "fields": {"m_Size": [0.5, 0.55], "m_Offset": [0, 0.85], "m_Friction": 0}},
            {"type": "BoxCollider2D", "fields": {"m_Size": [0.5, 0.6], "m_Offset": [0, 0.3], "m_Friction": 0}},
            {"type": "Animator", "fields": {"m_Controller": {"controller": "animators/heroine.json"}}},
            {"type": "Player", "fields": {
                "m_JumpForce": 12.4,
                "m_PlayerPublicProperties": {"m_Velocity": 4.5, "m_StartRight": True, "m_SlideVelocity": 1.5,
                                             "m_ClimbSpeed": 3.0, "m_DuckVelocity": 7.0, "m_DuckTime": 0.4,
                                             "m_DuckSizeFactor": 0.5, "m_InverseDuckSizeFactor": 2.0,
                                             "m_GhostJumpTime": 0.2, "m_GhostSlideTime": 0.2},
                "m_TriggersAndColliders": {"m_GroundTrigger": ref(2, "GroundTrigger"), "m_RightTrigger": ref(3, "SideTrigger"),
                                           "m_LeftTrigger": ref(4, "SideTrigger"), "m_TopSlidingTrigger": ref(5, "TopSlidingTrigger")},
                # The intro leaves control blocked; its end hands it back.
                "m_IntroProperties": {"m_IntroPoint": {"entity": 6},
                                      "m_OnEndIntroEvent": [{"target": ref(1, "Player"), "op": "UnblockControl"}]},
                "m_DeathMovementPrefab": {"template": "templates/death_ball.json"},
                "m_IntroEvent": [{"target": ref(1, "Player"), "op": "WalkIntro"}]}}]},
        trigger(2, "GroundTrigger", [0.4, 0.1], [0, -0.02], {"type": "GroundTrigger"}),
        trigger(3, "RightTrigger", [0.1, 0.9], [0.3, 0.6], {"type": "SideTrigger", "fields": {"m_IsRight": True}}),
        trigger(4, "LeftTrigger", [0.1, 0.9], [-0.3, 0.6], {"type": "SideTrigger", "fields": {"m_IsRight": False, "m_SwitchedOn": False}}),
        trigger(5, "TopSlidingTrigger", [0.4, 0.35], [0, 0.9], {"type": "TopSlidingTrigger"}),
        {"id": 6, "name": "IntroPoint", "parent": 1, "position": [-3, 0, 0]},
    ]}


def particles(name, rate=0.0, bursts=None, lifetime=0.5, speed=1.0, size=0.15, color=(1, 1, 1, 1), gravity=0.0,
              shape="Cone", angle=25.0, radius=0.1, looping=False, duration=0.5, sprite=None, fade=True, world=True):
    ps = {"m_Duration": duration, "m_Looping": looping, "m_PlayOnAwake": False, "m_StartLifetime": lifetime,
          "m_StartSpeed": speed, "m_StartSize": size, "m_StartColor": list(color), "m_GravityModifier": gravity,
          "m_SimulationSpace": "World" if world else "Local", "m_RateOverTime": rate, "m_Bursts": bursts or [],
          "m_Shape": shape, "m_ShapeAngle": angle, "m_ShapeRadius": radius, "m_MaxParticles": 200,
          # The particle shader's default texture is the soft round dot; atlas regions cannot be particle textures.
          "m_Material": {"shader": "shaders/particle"},
          "m_SortingOrder": 30}
    if fade:
        ps["m_ColorOverLifetimeEnabled"] = True
        ps["m_ColorOverLifetime"] = {"colorKeys": [{"time": 0, "color": list(color)}, {"time": 1, "color": list(color)}],
                                     "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0}]}
    return {"entities": [{"id": 1, "name": name, "components": [{"type": "ParticleSystem", "fields": ps}]}]}


def effects():
    dust = (0.85, 0.78, 0.65, 0.8)
    write("fx/run.json", particles("Run", rate=14, lifetime=0.35, speed=0.8, size=0.12, color=dust, gravity=0.3, looping=True,
                                   duration=1.0, sprite="particle_dust", angle=35))
    write("fx/slide.json", particles("Slide", rate=40, lifetime=0.3, speed=1.6, size=0.1, color=(1, 0.9, 0.6, 1), gravity=0.5,
                                     looping=True, duration=1.0, sprite="particle_spark", angle=45))
    write("fx/slide_down.json", particles("SlideDown", rate=20, lifetime=0.4, speed=0.6, size=0.1, color=dust, looping=True,
                                          duration=1.0, sprite="particle_dust", angle=60))
    write("fx/climb.json", particles("Climb", rate=10, lifetime=0.5, speed=0.4, size=0.1, color=(0.6, 0.85, 0.5, 1), gravity=0.6,
                                     looping=True, duration=1.0, sprite="particle_leaf", angle=70))
    write("fx/jump.json", particles("Jump", bursts=[{"time": 0, "count": 12}], lifetime=0.4, speed=1.8, size=0.13, color=dust,
                                    gravity=0.4, sprite="particle_dust", angle=70, shape="Cone"))
    write("fx/double_jump.json", particles("DoubleJump", bursts=[{"time": 0, "count": 18}], lifetime=0.5, speed=2.2, size=0.12,
                                           color=(0.75, 0.9, 1, 1), sprite="particle_spark", shape="Circle", radius=0.2))
    write("fx/jumpoff_wall.json", particles("JumpoffWall", bursts=[{"time": 0, "count": 10}], lifetime=0.35, speed=1.5, size=0.12,
                                            color=dust, gravity=0.3, sprite="particle_dust", angle=40))
    write("fx/lose_power.json", particles("LosePower", bursts=[{"time": 0, "count": 30}], lifetime=0.8, speed=2.5, size=0.15,
                                          color=(1, 0.55, 0.35, 1), sprite="particle_spark", shape="Circle", radius=0.3))
    write("fx/touch.json", particles("TouchSparkles", rate=30, lifetime=0.4, speed=0.5, size=0.12, color=(1, 0.95, 0.7, 1),
                                     looping=True, duration=1.0, sprite="particle_spark", shape="Circle", radius=0.15))
    # The list an effect manager carries: every name the code and the animation hooks fire.
    return [("Run", "fx/run.json"), ("Slide", "fx/slide.json"), ("SlideDown", "fx/slide_down.json"), ("Climb", "fx/climb.json"),
            ("Jump", "fx/jump.json"), ("DoubleJump", "fx/double_jump.json"), ("JumpoffWall", "fx/jumpoff_wall.json"),
            ("LosePower", "fx/lose_power.json")]


def abilities_sphere():
    """The sphere of an ability a stage takes away: a glow with the ability's icon and a trail of sparks."""
    trail = particles("SphereTrail", rate=30, lifetime=0.5, speed=0.3, size=0.14, color=(1, 0.8, 0.45, 1), looping=True,
                      duration=1.0, sprite="particle_spark", shape="Circle", radius=0.15)["entities"][0]
    trail.update({"id": 3, "parent": 1})
    icons = ["gesture_tap", "gesture_tap", "icon_doublejump", "icon_climb", "icon_skid"]
    return {"entities": [
        {"id": 1, "name": "AbilitiesSphere", "components": [
            {"type": "SpriteRenderer", "fields": {"m_Sprite": {"sprite": "sprites/common.json#death_ball"},
                                                  "m_Color": "#ffd27aff", "m_SortingOrder": 38}},
            {"type": "AbilitiesSphere", "fields": {
                "m_PossiblePowersSprites": [{"sprite": f"sprites/ui.json#{n}"} for n in icons],
                "m_ParticleSystemRenderer": ref(3, "ParticleSystem"),
                "GoUpDistance": 1.5, "GoUpTime": 0.8, "WaitTime": 0.6, "GoToPointTime": 1.2}}]},
        {"id": 2, "parent": 1, "name": "Icon", "scale": [0.5, 0.5, 1], "components": [
            {"type": "SpriteRenderer", "fields": {"m_SortingOrder": 39}}]},
        trail]}


def death_ball():
    trail = particles("BallTrail", rate=40, lifetime=0.6, speed=0.2, size=0.25, color=(1, 0.85, 0.5, 1), looping=True,
                      duration=1.0, sprite="particle_soft", shape="Circle", radius=0.05)["entities"][0]
    trail.update({"id": 2, "parent": 1})
    return {"entities": [
        {"id": 1, "name": "DeathBall", "active": False, "components": [
            {"type": "SpriteRenderer", "fields": {"m_Sprite": {"sprite": "sprites/common.json#death_ball"}, "m_SortingOrder": 40}},
            {"type": "DeathMovement", "fields": {"m_TimeUp": 0.45, "m_TimeStandBye": 0.05, "m_GoToPlayerTime": 0.5,
                                                 "m_FirstTranslationDistance": 1.0, "m_Particles": ref(2, "ParticleSystem")}}]},
        trail]}


def platform(direction, n):
    horizontal = direction in ("left_to_right", "right_to_left")
    w, h = (n, 0.5) if horizontal else (1, n)
    sprite = f"sprites/level_{STYLE}.json#" + (f"platform_{n}" if horizontal else f"wall_climb_{n}")
    invert = 1 if direction in ("left_to_right", "bottom_to_top") else -1
    edge = {"id": 2, "name": "Edge", "parent": 1, "components": [
        {"type": "SpriteRenderer", "fields": {"m_Sprite": {"sprite": f"sprites/level_{STYLE}.json#" + ("edge_h" if horizontal else "edge_v")},
                                              "m_SortingOrder": 6}}]}
    comps = [
        {"type": "SpriteRenderer", "fields": {"m_Sprite": {"sprite": sprite}, "m_SortingOrder": 5,
                                              "m_Material": dissolve_material(0 if horizontal else 1, invert)}},
        {"type": "BoxCollider2D", "fields": {"m_Size": [w, h], "m_Offset": [w / 2, h / 2], "m_Friction": 0}},
        {"type": "DissolveEffectTriggerNew", "fields": {"m_dissolveDirection": direction, "m_DissolveSpeed": 3.0,
                                                        "m_NoiseStrengths": 0.6, "m_childTransform": ref(2, "SpriteRenderer")}}]
    if not horizontal:
        comps.append({"type": "DragObject"})  # a dissolving wall can be slid down and climbed
    return {"entities": [{"id": 1, "name": f"Platform_{direction}_{n}", "tag": "Platform", "layer": "Platform", "components": comps},
                         edge]}


def wall(n, climbable):
    comps = [{"type": "SpriteRenderer", "fields": {"m_Sprite": {"sprite": f"sprites/level_{STYLE}.json#wall_{'climb' if climbable else 'plain'}_{n}"},
                                                   "m_SortingOrder": 4}},
             {"type": "BoxCollider2D", "fields": {"m_Size": [1, n], "m_Offset": [0.5, n / 2], "m_Friction": 0}}]
    if climbable:
        comps.append({"type": "DragObject"})
    return {"entities": [{"id": 1, "name": f"Wall_{'climb' if climbable else 'plain'}_{n}", "components": comps}]}


def trap():
    return {"entities": [{"id": 1, "name": "Spikes", "tag": "Trap", "layer": "Trap", "components": [
        {"type": "SpriteRenderer", "fields": {"m_Sprite": {"sprite": "sprites/common.json#trap_spikes"}, "m_SortingOrder": 7,
                                              "m_Material": dissolve_material(0, 1)}},
        {"type": "BoxCollider2D", "fields": {"m_Size": [0.8, 0.3], "m_Offset": [0, 0.15], "m_Friction": 0}},
        {"type": "Trap", "fields": {"m_TrapBoxColliders": [{"m_BoxCollider": ref(1, "BoxCollider2D"), "m_Offset": 0,
                                                            "m_ColliderSizeDiference": 0.2, "m_YPropOffset": 0.3,
                                                            "m_ColliderYSizeProportion": 0.6}]}},
        {"type": "TrapsDissolveEffect", "fields": {"m_DissolveSpeed": 5.0, "m_NoiseStrengths": 0.6}}]}]}


def managers(effect_list):
    """The persistent managers a stage needs when it runs outside the full game flow."""
    return {"entities": [
        {"id": 1, "name": "GameManagers", "components": [
            {"type": "OwnInputManager"}, {"type": "LogicGame", "fields": {"m_InitLives": 3}},
            {"type": "EffectPool"},
            {"type": "EffectManager", "fields": {"m_Effects": [{"Key": k, "Value": {"template": "templates/" + t}} for k, t in effect_list]}}]},
        {"id": 2, "name": "TouchParticles", "parent": 1, "components": [
            {"type": "TouchParticles", "fields": {"m_ParticleSystem": [ref(3, "ParticleSystem")]}}]},
        {"id": 3, "parent": 2, "template": "templates/fx/touch.json"},
        {"id": 4, "parent": 1, "template": "templates/audio_managers.json"}]}


def main():
    write("heroine.json", heroine())
    write("death_ball.json", death_ball())
    fx = effects()
    for d in DIRECTIONS:
        for n in range(1, 9):
            write(f"platforms/platform_{d}_{n}.json", platform(d, n))
    for n in range(1, 9):
        write(f"walls/wall_plain_{n}.json", wall(n, False))
        write(f"walls/wall_climb_{n}.json", wall(n, True))
    write("traps/spikes.json", trap())
    write("fx/abilities_sphere.json", abilities_sphere())
    write("stage_managers.json", managers(fx))


if __name__ == "__main__":
    main()
