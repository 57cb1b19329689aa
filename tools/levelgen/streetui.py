"""Interface of the streets the game builds itself: the HUD with the street's name and the
metres walked, the failed page (and, for the street of the day, the succeeded page) with the
score line the game writes, and the title's buttons to them."""
import pages
import ui
from common import obj, part
from pages import call, small_button
from ui import WHITE, button, centered, image, page, rect, text

YELLOW = pages.YELLOW
SLATE = pages.SLATE
SCORE = [1, 0.95, 0.7, 1]


def score_line(pid, page_obj):
    """The line the game writes the distance and the best into, low on the page's panel."""
    panel = page_obj["children"][0]
    panel["children"].append(obj("Score", id=pid, comps=[centered((0, -370), (860, 80)), text("", 50, SCORE)]))


def hud(endless):
    top = obj("TopBar", comps=[rect((0, 1), (1, 1), (0, 0), (0, 300), (0.5, 1)), image([0.08, 0.1, 0.16, 0.55])])
    name = obj("StreetName", id="streetName", comps=[rect((0.5, 1), (0.5, 1), (0, -90), (860, 90)), text("", 58, WHITE)])
    metres = obj("Distance", id="distance", comps=[rect((0.5, 1), (0.5, 1), (0, -250 if not endless else -200),
                                                        (600, 80)), text("0 m", 60, [0.98, 0.76, 0.18, 1])])
    kids = [top, name, metres]
    if not endless:
        bar = obj("Progress", id="progress", comps=[
            rect((0.5, 1), (0.5, 1), (0, -170), (760, 44)), image([0.1, 0.1, 0.12, 0.75]),
            {"type": "Slider", "minValue": 0, "maxValue": 1,
             "fillRect": {"ref": "progressFill", "component": "RectTransform"}}],
            children=[obj("Fill", id="progressFill", comps=[rect((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5)),
                                                            image([0.98, 0.76, 0.18, 1])])])
        kids.append(bar)
    hint = obj("Hint", id="hint", comps=[
        rect((0.5, 0), (0.5, 0), (0, 240), (900, 110)), text("Hold to walk", 62, WHITE), pages.localized("Hold to walk")])
    kids.append(hint)
    return obj("PageGame", id="pageGame", comps=[rect((0, 0), (1, 1)), {"type": "UIPage"},
                                                 {"type": "HoldHint", "hint": {"ref": "hint"}}], children=kids)


def street_ui(endless):
    tip = obj("PopTip", id="popTip", comps=[centered((0, 420), (1000, 400)), {
        "type": "UIPopTip", "addTime": 0.5, "timeStep": 0.35,
        "popTipItemTemplate": {"template": ui.poptip_item()},
        "stepInfos": [{"alpha": 0, "scale": 0.6, "offset": [0, -80], "stayTime": 0},
                      {"alpha": 1, "scale": 1.0, "offset": [0, 0], "stayTime": 2.2},
                      {"alpha": 0, "scale": 1.2, "offset": [0, 120], "stayTime": 0}]}])
    again = lambda bid: button("Retry", "RETRY", (0, -20), [0.95, 0.55, 0.15, 1],
                               [call("canvas", "LevelNavigator", "Retry")], bid)
    home = lambda bid: button("Title", "MENU", (0, -220), SLATE, [call("finish", "GameManager", "ReturnScene")], bid)
    failed = page("pageFailed", "PageFailed", "SQUASHED!", "Watch your step", [0.62, 0.13, 0.16, 0.95],
                  [again("failedRetry"), home("failedTitle")], "FailSting", "Failed", {"type": "FeelCue", "haptic": 3},
                  delay=0.05)
    score_line("failedScore", failed)
    kids = [hud(endless), part(tip), failed]
    game = {"type": "UIGame", "pageGame": {"ref": "pageGame", "component": "UIPage"},
            "pageFailed": {"ref": "pageFailed", "component": "UIPage"},
            "popTipGeneral": {"ref": "popTip", "component": "UIPopTip"}}
    run = {"type": "StreetRun", "builder": {"ref": "street", "component": "StreetBuilder"},
           "distance": {"ref": "distance", "component": "Text"}, "name": {"ref": "streetName", "component": "Text"},
           "failedLine": {"ref": "failedScore", "component": "Text"}}
    # The pause button and page and the settings; not the level's stats: a street's score is
    # its distance (StreetRun), it earns no stars.
    extra_comps, extra_kids = pages.level_extras(0, hint=False)
    extra_comps = [c for c in extra_comps if c["type"] != "LevelStats"]
    if not endless:
        won = page("pageSucceeded", "PageSucceeded", "YOU MADE IT!", "A new street tomorrow", [0.13, 0.5, 0.3, 0.95],
                   [button("Again", "PLAY AGAIN", (0, -20), YELLOW, [call("canvas", "LevelNavigator", "Retry")],
                           "succeededAgain"), home("succeededTitle")], "WinSting", "Won",
                   {"type": "FeelCue", "haptic": 1, "spawn": {"template": "templates/fx/confetti.json"},
                    "spawnOffset": [0, 9, 3]})
        score_line("wonScore", won)
        kids.append(won)
        game["pageSucceeded"] = {"ref": "pageSucceeded", "component": "UIPage"}
        run["wonLine"] = {"ref": "wonScore", "component": "Text"}
    canvas = obj("Canvas", id="canvas", layer="UI", comps=[
        rect((0, 0), (1, 1)),
        {"type": "Canvas", "referenceResolution": [1080, 1920], "scaleWithScreenSize": True, "matchWidthOrHeight": 0.5,
         "fitReference": True},
        game, run, {"type": "LevelNavigator"}] + extra_comps, children=kids + extra_kids)
    audio = obj("Soundscape", comps=[{"type": "SoundCue", "sound": ui.SND("MusicLoop"), "atPosition": False}],
                children=[obj("Ambience", comps=[{"type": "SoundCue", "sound": ui.SND("StreetAmbience"),
                                                  "atPosition": False}])])
    return [canvas, part(audio, "soundscape")]


def title_buttons():
    """The title's row under PLAY, above LEVELS and SETTINGS: the street of the day and, once the last
    level is won, the endless street; today's best under the tagline."""
    daily = small_button("DailyButton", "DAILY STREET", (-215, -595), (370, 100), [0.85, 0.4, 0.2, 1],
                         [call("canvas", "LevelNavigator", "Daily")], 46, bid="dailyButton")
    endless = small_button("EndlessButton", "ENDLESS", (215, -595), (370, 100), [0.45, 0.3, 0.7, 1],
                           [call("canvas", "LevelNavigator", "Endless")], 46, bid="endlessButton")
    endless["active"] = False
    best = obj("DailyBest", id="dailyBest", comps=[centered((0, 480), (900, 70)), text("", 42, [1, 1, 1, 0.9])])
    menu = {"type": "StreetMenu", "daily": {"ref": "dailyButton"}, "endless": {"ref": "endlessButton"},
            "dailyBest": {"ref": "dailyBest", "component": "Text"}}
    return [daily, endless, best], menu
