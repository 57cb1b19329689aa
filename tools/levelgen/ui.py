"""Interface of the levels (HUD, level tip, result pages with buttons) and the title screen,
on a 1080 x 1920 reference canvas."""
from common import obj, part, write
from pages import localized

SND = lambda name: {"asset": "audio/sounds/%s.json" % name}
WHITE = [1, 1, 1, 1]


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def centered(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def image(color, raycast=False):
    return {"type": "Image", "color": color, "raycastTarget": raycast}


def text(s, size, color=WHITE, align="MiddleCenter"):
    return {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}


def label(name, s, pos, size, font, color=WHITE, **kw):
    return obj(name, comps=[centered(pos, size), text(s, font, color), localized(s)], **kw)


def button(name, caption, pos, color, clicks, bid=None):
    return obj(name, id=bid or name, comps=[
        centered(pos, (620, 150)), image(color, True),
        {"type": "UIButton", "PointerClick": clicks, "audioClick": SND("UIClick"), "hapticType": 4},
        {"type": "TweenScale", "valueIn": [1, 1, 1], "valueOut": [0.6, 0.6, 1], "timeIn": 0.35, "easeIn": "OutBack",
         "startState": False, "ignoreTimeScale": True}],
        children=[label("Caption", caption, (0, 0), (600, 140), 64)])


def page(pid, name, title, subtitle, color, buttons, sound, camera, feel, delay=0.6):
    """A result page: fades in (canvas group), its panel pops in, its buttons follow. Its
    sting and vibration come with it at once (its feel cue); the pause button goes."""
    panel_tweens = [{"type": "TweenScale", "valueIn": [1, 1, 1], "valueOut": [0.3, 0.3, 1], "timeIn": 0.45,
                     "easeIn": "OutBack", "startState": False, "ignoreTimeScale": True}]
    btn_in = [{"ref": b["id"], "component": "TweenScale", "method": "ForceIn"} for b in buttons]
    on_in = [{"ref": pid + "Panel", "component": "TweenScale", "method": "ForceIn"},
             {"ref": pid, "component": "TweenAlpha", "method": "ForceIn"},
             {"ref": "camrig", "component": "CameraManager", "method": "CurVCamName", "arg": camera},
             {"ref": "hint", "method": "SetActive", "arg": False},
             {"ref": "pauseButton", "method": "SetActive", "arg": False}] + btn_in
    # The panel sits in the upper part of the screen so that the giant stays in view below it.
    panel = obj("Panel", id=pid + "Panel", comps=[centered((0, 250), (900, 960)), image(color)] + panel_tweens,
                children=[label("Title", title, (0, 330), (860, 160), 96),
                          label("Subtitle", subtitle, (0, 190), (860, 100), 46, [1, 1, 1, 0.9])] + buttons)
    return obj(name, id=pid, active=False, comps=[
        rect((0, 0), (1, 1)),
        image([0, 0, 0, 0.2], True),
        {"type": "CanvasGroup", "alpha": 0},
        {"type": "TweenAlpha", "valueIn": 1, "valueOut": 0, "timeIn": 0.4, "startState": False,
         "ignoreTimeScale": True},
        {"type": "UIPage", "activeWhenIn": True, "disactiveWhenOut": True, "delayIn": delay, "onIn": on_in},
        dict(feel, sound=SND(sound))], children=[panel])


def hud(index, name):
    bar = obj("Progress", id="progress", comps=[
        rect((0.5, 1), (0.5, 1), (0, -230), (760, 44)),
        image([0.1, 0.1, 0.12, 0.75]),
        {"type": "Slider", "minValue": 0, "maxValue": 1, "fillRect": {"ref": "progressFill", "component": "RectTransform"}}],
        children=[obj("Fill", id="progressFill", comps=[rect((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5)),
                                                        image([0.98, 0.76, 0.18, 1])])])
    start = obj("StartFlag", comps=[rect((0.5, 1), (0.5, 1), (-410, -230), (44, 44)), image([0.3, 0.8, 0.4, 1])])
    goal = obj("GoalFlag", comps=[rect((0.5, 1), (0.5, 1), (410, -230), (44, 44)), image([0.9, 0.2, 0.2, 1])])
    top = obj("TopBar", comps=[rect((0, 1), (1, 1), (0, 0), (0, 300), (0.5, 1)), image([0.08, 0.1, 0.16, 0.55])])
    level_name = obj("LevelName", id="levelName", comps=[rect((0.5, 1), (0.5, 1), (0, -120), (800, 90)),
                                                          text(name, 64, WHITE)])
    hint = obj("Hint", id="hint", comps=[
        rect((0.5, 0), (0.5, 0), (0, 240), (900, 110)), text("Hold to walk", 62, [1, 1, 1, 1]), localized("Hold to walk"),
        {"type": "TweenAlpha", "valueIn": 1, "valueOut": 0.25, "timeIn": 0.7, "timeOut": 0.7, "easeIn": "InOutSine",
         "easeOut": "InOutSine", "startState": True, "triggerOutWhenInComplete": True,
         "onOutComplete": [{"ref": "hint", "component": "TweenAlpha", "method": "In"}]}])
    return obj("PageGame", id="pageGame", comps=[rect((0, 0), (1, 1)), {"type": "UIPage"},
                                                 {"type": "HoldHint", "hint": {"ref": "hint"}}],
               children=[top, level_name, part(bar), start, goal, part(hint)])


def poptip_item():
    item = obj("PopTipItem", comps=[
        centered((0, 0), (1000, 140)),
        {"type": "CanvasGroup", "alpha": 0},
        {"type": "TweenAlpha", "timeIn": 0.3, "timeOut": 0.3, "startState": False},
        {"type": "TweenPosition", "timeIn": 0.3, "timeOut": 0.3, "startState": False},
        {"type": "TweenScale", "timeIn": 0.3, "timeOut": 0.3, "startState": False},
        {"type": "UIPopTipItem", "text": {"ref": "tipText", "component": "Text"}}],
        children=[obj("Back", comps=[rect((0, 0), (1, 1)), image([0.05, 0.05, 0.1, 0.6])]),
                  obj("Text", id="tipText", comps=[rect((0, 0), (1, 1)), text("", 76, [1, 0.9, 0.3, 1])])])
    write("templates/ui/poptip_item.json", item)
    return "templates/ui/poptip_item.json"


def new_thing_tip(index):
    """The tip of a level that brings something new, for LevelIntro."""
    import design
    from strings import term
    return {"tip": term(design.TIPS[index])} if index in design.TIPS else {}


def level_ui(index, name, last=False):
    item = poptip_item()
    tip = obj("PopTip", id="popTip", comps=[centered((0, 420), (1000, 400)), {
        "type": "UIPopTip", "addTime": 0.5, "timeStep": 0.35, "popTipItemTemplate": {"template": item},
        "stepInfos": [{"alpha": 0, "scale": 0.6, "offset": [0, -80], "stayTime": 0},
                      {"alpha": 1, "scale": 1.0, "offset": [0, 0], "stayTime": 2.2},
                      {"alpha": 0, "scale": 1.2, "offset": [0, 120], "stayTime": 0}]}])
    failed = page("pageFailed", "PageFailed", "SQUASHED!", "Watch your step", [0.62, 0.13, 0.16, 0.95], [
        button("Retry", "RETRY", (0, -20), [0.95, 0.55, 0.15, 1], [{"ref": "canvas", "component": "LevelNavigator", "method": "Retry"}], "failedRetry"),
        button("Title", "MENU", (0, -220), [0.25, 0.3, 0.4, 1], [{"ref": "finish", "component": "GameManager", "method": "ReturnScene"}], "failedTitle"),
    ], "FailSting", "Failed", {"type": "FeelCue", "haptic": 3}, delay=0.05)
    import pages
    # The last level's page is the end of the levels: it says so and leads to the endless street.
    subtitle = "All %d levels done!" % index if last else "The street survived you"
    succeeded = page("pageSucceeded", "PageSucceeded", "LEVEL COMPLETE!", subtitle,
                     [0.13, 0.5, 0.3, 0.95], pages.succeeded_buttons(button, last), "WinSting", "Won",
                     {"type": "FeelCue", "haptic": 1, "spawn": {"template": "templates/fx/confetti.json"},
                      "spawnOffset": [0, 9, 3]})
    pages.add_result_line(succeeded)
    extra_comps, extra_kids = pages.level_extras(index, hint=index <= 2)
    canvas = obj("Canvas", id="canvas", layer="UI", comps=[
        rect((0, 0), (1, 1)),
        {"type": "Canvas", "referenceResolution": [1080, 1920], "scaleWithScreenSize": True, "matchWidthOrHeight": 0.5,
         "fitReference": True},
        {"type": "UIGame", "pageGame": {"ref": "pageGame", "component": "UIPage"},
         "pageFailed": {"ref": "pageFailed", "component": "UIPage"},
         "pageSucceeded": {"ref": "pageSucceeded", "component": "UIPage"},
         "popTipGeneral": {"ref": "popTip", "component": "UIPopTip"}},
        dict({"type": "LevelIntro", "level": index, "popTip": {"ref": "popTip", "component": "UIPopTip"},
         "levelName": {"ref": "levelName", "component": "Text"}}, **new_thing_tip(index)),
        {"type": "LevelNavigator"}] + extra_comps, children=[hud(index, name), part(tip), part(failed), succeeded if last else part(succeeded)] + extra_kids)
    audio = obj("Soundscape", comps=[{"type": "SoundCue", "sound": SND("MusicLoop"), "atPosition": False}],
                children=[obj("Ambience", comps=[{"type": "SoundCue", "sound": SND("StreetAmbience"), "atPosition": False}])])
    return [canvas, part(audio, "soundscape")]


def title_scene(levels):
    import pages
    home, picker, select = pages.level_picker(len(levels))
    import streetui
    street_kids, street_menu = streetui.title_buttons()
    home["children"] += street_kids
    tap = obj("TapToPlay", id="tap", comps=[
        rect((0, 0), (1, 1)), image([0, 0, 0, 0], True),
        {"type": "UIButton", "PointerClick": [{"ref": "canvas", "component": "LevelSelect", "method": "PlayNext"}],
         "audioClick": SND("UIClick"), "hapticType": 4}])
    canvas = obj("Canvas", id="canvas", layer="UI", comps=[
        rect((0, 0), (1, 1)),
        {"type": "Canvas", "referenceResolution": [1080, 1920], "scaleWithScreenSize": True, "matchWidthOrHeight": 0.5,
         "fitReference": True},
        {"type": "LevelNavigator"}, {"type": "BackKey"}, select, pages.settings_menu_component("home"),
        street_menu], children=[
        tap, home, picker, part(pages.settings_page())])
    import street
    from common import material
    world = [
        obj("Sun", rot=(50, -35, 0), comps=[{"type": "Light", "lightType": "Directional", "intensity": 1.1}]),
        obj("Main Camera", tag="MainCamera", pos=(0, 16, -14), rot=(35, 0, 0), comps=[
            {"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.5, "farClipPlane": 300,
             "backgroundColor": [0.55, 0.75, 0.95, 1]}]),
        obj("Giant", template="templates/giant_title.json", pos=(0, 0, 2), rot=(0, 160, 0)),
        street.ground(40.0), street.lane_marks([{"lanes": [(18.0, True)]}], 40.0, "title"),
        street.buildings(40.0, [{"lanes": [(18.0, True)]}], __import__("random").Random(7)),
        obj("Music", comps=[{"type": "SoundCue", "sound": SND("MusicLoop"), "atPosition": False}]),
    ]
    write("scenes/title.json", {"name": "Title", "objects": world + [canvas]})
