"""Effect templates: footprint, car crush bloom and fire, the crush mark, reaction bubbles."""
from common import material, obj, write


SOUND = lambda name: {"asset": "audio/sounds/%s.json" % name}
# Vibration types of the haptics service, by number as stored.
HAPTIC = {"Success": 1, "Failure": 3, "LightImpact": 4, "HeavyImpact": 6}
PARTICLE = {"asset": "materials/fx_particle.json"}


def sprite_flat(name, tex, size, color=(1, 1, 1, 1), y=0.03):
    return obj(name, pos=(0, y, 0), rot=(90, 0, 0), comps=[
        {"type": "SpriteRenderer", "sprite": {"asset": tex}, "size": size, "color": list(color)}])


def dust(count, speed, size, color, lifetime=0.9, gravity=-0.2, radius=1.0):
    return {"type": "ParticleSystem", "sharedMaterial": PARTICLE,
            "main": {"duration": 0.5, "loop": False, "startLifetime": lifetime, "startSpeed": speed,
                     "startSize": size, "startColor": color, "gravityModifier": gravity, "playOnAwake": True,
                     "maxParticles": 200},
            "emission": {"enabled": True, "rateOverTime": 0, "bursts": [{"time": 0, "count": count}]},
            "shape": {"shape": "Cone", "radius": radius, "angle": 70},
            "colorOverLifetime": {"enabled": True, "start": color, "end": [color[0], color[1], color[2], 0]}}


def make_all():
    out = {}
    write("materials/fx_particle.json", {"type": "Material", "shader": "Transparent", "color": "#ffffff",
                                         "mainTexture": {"asset": "textures/dot.json"}})
    write("templates/fx/footprint.json", obj("Footprint", children=[
        sprite_flat("Mark", "textures/footprint.json", [1.6, 2.4], (1, 1, 1, 0.8)),
        obj("Dust", rot=(-90, 0, 0), comps=[dust(26, 4.0, 0.9, [0.75, 0.7, 0.62, 0.8])]),
    ], comps=[{"type": "ImpulseSource", "shape": "Bump", "amplitude": 0.35, "duration": 0.14},
              {"type": "SoundCue", "sound": SOUND("Footfall")},
              {"type": "FeelCue", "haptic": HAPTIC["LightImpact"]}]))
    out["footprint"] = "templates/fx/footprint.json"
    # The impact frame of a crush: one white flash (a single burst, far under three a second),
    # fire, debris falling back, smoke, and the camera punched towards the wreck.
    write("templates/fx/car_bloom.json", obj("CarBloom", children=[
        obj("Glare", rot=(-90, 0, 0), comps=[dust(1, 0.0, 9.0, [1.0, 0.97, 0.85, 0.95], 0.12, 0.0, 0.01)]),
        obj("Flash", rot=(-90, 0, 0), comps=[dust(40, 7.0, 1.4, [1.0, 0.6, 0.15, 1.0], 0.7, 0.3, 0.5)]),
        obj("Debris", rot=(-90, 0, 0), comps=[dust(28, 9.0, 0.35, [0.2, 0.2, 0.22, 1.0], 1.3, 1.6, 0.6)]),
        obj("Smoke", rot=(-90, 0, 0), comps=[dust(30, 2.5, 2.0, [0.25, 0.25, 0.25, 0.8], 2.0, -0.4, 1.0)]),
    ], comps=[{"type": "ImpulseSource", "shape": "Recoil", "amplitude": 1.0, "duration": 0.45},
              {"type": "SoundCue", "sound": SOUND("CarCrush")},
              {"type": "FeelCue", "cue": "impact", "punch": True, "haptic": HAPTIC["HeavyImpact"]}]))
    out["carBloom"] = "templates/fx/car_bloom.json"
    write("templates/fx/car_fire.json", obj("CarFire", comps=[
        {"type": "PositionCon"},
        {"type": "ParticleSystem", "sharedMaterial": PARTICLE,
         "main": {"duration": 1, "loop": True, "startLifetime": 0.8, "startSpeed": 2.0, "startSize": 0.8,
                  "startColor": [1.0, 0.45, 0.1, 0.9], "gravityModifier": -0.3, "playOnAwake": True, "maxParticles": 80},
         "emission": {"enabled": True, "rateOverTime": 30},
         "shape": {"shape": "Cone", "radius": 0.4, "angle": 15},
         "colorOverLifetime": {"enabled": True, "start": [1, 0.8, 0.2, 1], "end": [0.6, 0.1, 0.05, 0]}},
    ], rot=(-90, 0, 0)))
    out["carFire"] = "templates/fx/car_fire.json"
    write("templates/fx/enemy_mark.json", obj("CrushMark", comps=[
        {"type": "SpriteRenderer", "sprite": {"asset": "textures/splat.json"}, "size": [1.6, 1.6]},
        {"type": "BloodSizeChange"}, {"type": "SoundCue", "sound": SOUND("ScaredCrowd")},
        {"type": "ImpulseSource", "shape": "Recoil", "amplitude": 0.8, "duration": 0.4},
        {"type": "FeelCue", "cue": "impact", "punch": True, "haptic": HAPTIC["HeavyImpact"]}],
        children=[obj("Glare", rot=(-90, 0, 0), comps=[dust(1, 0.0, 6.0, [1.0, 0.95, 0.9, 0.9], 0.12, 0.0, 0.01)])]))
    out["enemyBloom"] = "templates/fx/enemy_mark.json"
    # A thrown car: two dark tyre streaks where it was, along the push, and dust where it lands.
    write("templates/fx/skid.json", obj("Skid", children=[
        obj("Mark%d" % i, pos=(x, 0.025, 1.4), rot=(90, 0, 0), comps=[
            {"type": "SpriteRenderer", "sprite": {"asset": "textures/dot.json"}, "size": [0.28, 3.0],
             "color": [0.06, 0.06, 0.07, 0.75], "castShadows": False}]) for i, x in enumerate((-0.6, 0.6))]))
    out["skid"] = "templates/fx/skid.json"
    write("templates/fx/car_dust.json", obj("CarDust", rot=(-90, 0, 0), comps=[
        dust(30, 3.5, 1.1, [0.72, 0.68, 0.6, 0.85], lifetime=1.0, gravity=-0.1, radius=1.4)]))
    out["carDust"] = "templates/fx/car_dust.json"
    # Confetti over the giant at the finish: squares of paper in four colours, thrown up, tumbling
    # down.
    write("templates/fx/confetti.json", obj("Confetti", comps=[{
        "type": "PaperConfetti", "count": 90, "material": material("confetti", "#ffffff", "Unlit"),
        "colors": [[0.95, 0.25, 0.3, 1], [1.0, 0.85, 0.2, 1], [0.25, 0.6, 1.0, 1], [0.35, 0.9, 0.45, 1]]}]))
    out["confetti"] = "templates/fx/confetti.json"
    for name, tex in (("Angry", "textures/angry.json"), ("JingKong", "textures/scared.json")):
        write("resources/%s.json" % name, obj(name, comps=[
            {"type": "SpriteRenderer", "sprite": {"asset": tex}, "size": [6, 6], "sortingOrder": 10},
            {"type": "Emoji"}]))
    return out
