"""Pages around the levels: the succeeded page's buttons and result line, the title's level
picker (pages of level buttons, the reached ones playable), the settings and pause pages,
the pause button and the stop hint of the first levels."""
import rewards
from common import obj, part
from strings import term

SND = lambda name: {"asset": "audio/sounds/%s.json" % name}
WHITE = [1, 1, 1, 1]
YELLOW = [0.98, 0.76, 0.18, 1]
SLATE = [0.25, 0.3, 0.4, 1]
BLUE = [0.3, 0.55, 0.85, 1]
PER_PAGE = 20  # level buttons on one page of the title's picker (5 rows of 4)
# The settings page's rows: key, caption, the setting's number in SettingsMenu, switch width.
SETTINGS_ROWS = [("sound", "SOUND", 0, 260), ("music", "MUSIC", 1, 260), ("vibration", "VIBRATION", 2, 260),
                 ("language", "LANGUAGE", 3, 330), ("motion", "REDUCED MOTION", 4, 260)]


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def centered(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def text(s, size, color=WHITE):
    return {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": "MiddleCenter",
            "raycastTarget": False}


def localized(s):
    """The string table's term `s` on a fixed text, shown in the player's language."""
    return {"type": "UILocalizedText", "term": term(s)}


def label(name, s, pos, size, font, color=WHITE, loc=True, **kw):
    comps = [centered(pos, size), text(s, font, color)] + ([localized(s)] if loc else [])
    return obj(name, comps=comps, **kw)


def small_button(name, caption, pos, size, color, clicks, font=56, bid=None, caption_id=None):
    # A caption that code writes (caption_id) translates itself there.
    cap = obj("Caption", comps=[centered((0, 0), (size[0] - 10, size[1] - 10)), text(caption, font)] +
              ([] if caption_id or not any(ch.isalpha() for ch in caption) else [localized(caption)]))
    if caption_id:
        cap["id"] = caption_id
    return obj(name, id=bid or name, comps=[
        centered(pos, size), {"type": "Image", "color": color, "raycastTarget": True},
        {"type": "UIButton", "PointerClick": clicks, "audioClick": SND("UIClick"), "hapticType": 4}],
        children=[cap])


def call(ref, component, method, arg=None):
    c = {"ref": ref, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


# [SECTION] result pages


def succeeded_buttons(button, last):
    """The last level leads on to the endless street, every other one to the next level;
    both go home."""
    first = (button("Endless", "ENDLESS STREET", (0, -20), YELLOW, [call("canvas", "LevelNavigator", "Endless")],
                    "succeededEndless") if last else
             button("Next", "NEXT LEVEL", (0, -20), YELLOW, [call("canvas", "LevelNavigator", "Next")],
                    "succeededNext"))
    home = button("Title", "MENU", (0, -220), SLATE, [call("finish", "GameManager", "ReturnScene")],
                  "succeededTitle")
    return [first, home]


def add_result_line(page):
    """The level's time and near misses, and below the buttons the stars earned and the
    level's best time, written by the level's stats when it is won."""
    panel = page["children"][0]
    panel["children"].insert(2, obj("Result", id="resultLine", comps=[centered((0, 100), (760, 70)),
                                                                     text("", 44, [1, 0.95, 0.7, 1])]))
    panel["children"].append(obj("Stars", id="resultStars", comps=[centered((0, -346), (760, 86)),
                                                                  text("", 84, [1, 0.85, 0.2, 1])]))
    panel["children"].append(obj("Best", id="resultBest", comps=[centered((0, -414), (760, 50)),
                                                                text("", 38, [1, 0.95, 0.7, 1])]))
    panel["children"].append(obj("Unlock", id="resultUnlock", comps=[centered((0, -457), (820, 40)),
                                                                    text("", 34, [1, 0.85, 0.2, 1])]))


# [SECTION] in a level: stats, stop hint, pause button and page


def level_extras(index, hint):
    """Components for the level's canvas and children for it: the pause button and page, the
    settings page, and (on the first levels) the stop hint."""
    comps = [pause_menu_component(), settings_menu_component("pagePause"), {"type": "LevelStats", "popTip": {"ref": "popTip", "component": "UIPopTip"},
              "resultLine": {"ref": "resultLine", "component": "Text"}, "nearMissSound": SND("NearMiss"),
              "starsLine": {"ref": "resultStars", "component": "Text"}, "bestLine": {"ref": "resultBest", "component": "Text"},
              "maxStops": rewards.max_stops(index), "unlocks": rewards.unlocks(),
              "unlockLine": {"ref": "resultUnlock", "component": "Text"}}]
    kids = [part(pause_button()), part(pause_page()), part(settings_page())]
    if hint:
        kids.append(obj("StopHint", id="stopHint", comps=[
            rect((0.5, 0), (0.5, 0), (0, 420), (1000, 120)), text("Let go to stop!", 72, [1, 0.85, 0.2, 1]), localized("Let go to stop!"),
            {"type": "CanvasGroup", "alpha": 0},
            {"type": "StopHint", "group": {"ref": "stopHint", "component": "CanvasGroup"}}]))
    return comps, kids


def pause_button():
    return obj("PauseButton", id="pauseButton", comps=[
        rect((1, 1), (1, 1), (-90, -90), (130, 130)), {"type": "Image", "color": [0.1, 0.1, 0.15, 0.7], "raycastTarget": True},
        {"type": "UIButton", "PointerClick": [call("canvas", "PauseMenu", "Pause")], "audioClick": SND("UIClick"),
         "hapticType": 4}], children=[label("Caption", "II", (0, 0), (120, 120), 60, loc=False)])


def backdrop(pid, name, title, kids, height=1100):
    panel = obj("Panel", comps=[centered((0, 100), (900, height)), {"type": "Image", "color": [0.12, 0.16, 0.26, 0.96]}],
                children=[label("Title", title, (0, height / 2 - 130), (860, 150), 96)] + kids)
    return obj(name, id=pid, active=False, comps=[rect((0, 0), (1, 1)),
                                                   {"type": "Image", "color": [0, 0, 0, 0.55], "raycastTarget": True}],
               children=[panel])


def pause_page():
    return backdrop("pagePause", "PagePause", "PAUSED", [
        small_button("Resume", "RESUME", (0, 180), (620, 150), YELLOW, [call("canvas", "PauseMenu", "Resume")], 64),
        small_button("Settings", "SETTINGS", (0, 0), (620, 150), BLUE, [call("canvas", "PauseMenu", "OpenSettings")], 64),
        small_button("Retry", "RETRY", (0, -180), (620, 150), [0.95, 0.55, 0.15, 1],
                     [call("canvas", "PauseMenu", "Resume"), call("canvas", "LevelNavigator", "Retry")], 64),
        small_button("Title", "MENU", (0, -360), (620, 150), SLATE,
                     [call("canvas", "PauseMenu", "Resume"), call("finish", "GameManager", "ReturnScene")], 64)])


def settings_page(back=None):
    rows = []
    # The toggle's argument is the setting's number in SettingsMenu.
    for i, (key, caption, arg, width) in enumerate(SETTINGS_ROWS):
        y = 290 - 170 * i
        name = caption.title().replace(" ", "")
        rows.append(label(name, caption, (-170, y), (420, 120), 60 if len(caption) < 10 else 42))
        rows.append(small_button("Toggle" + name, "ON", (250 - (width - 260) / 2, y), (width, 130),
                                 [0.2, 0.65, 0.35, 1], [call("canvas", "SettingsMenu", "Toggle", arg)], 56,
                                 bid="toggle_" + key, caption_id="toggleText_" + key))
    rows.append(small_button("Back", "BACK", (0, -560), (620, 140), SLATE, [call("canvas", "SettingsMenu", "Close")], 64))
    page = backdrop("pageSettings", "PageSettings", "SETTINGS", rows, height=1300)
    return page


def settings_menu_component(back):
    toggles = {}
    for key, _, _, _ in SETTINGS_ROWS:
        toggles[key] = {"button": {"ref": "toggle_" + key, "component": "Image"},
                        "caption": {"ref": "toggleText_" + key, "component": "Text"}}
    c = {"type": "SettingsMenu", "page": {"ref": "pageSettings"},
            "soundButton": toggles["sound"]["button"], "soundText": toggles["sound"]["caption"],
            "musicButton": toggles["music"]["button"], "musicText": toggles["music"]["caption"],
            "vibrationButton": toggles["vibration"]["button"], "vibrationText": toggles["vibration"]["caption"],
            "languageText": toggles["language"]["caption"],
            "motionButton": toggles["motion"]["button"], "motionText": toggles["motion"]["caption"]}
    if back:
        c["back"] = {"ref": back}
    return c


def pause_menu_component():
    return {"type": "PauseMenu", "page": {"ref": "pagePause"}, "button": {"ref": "pauseButton"},
            "settings": {"ref": "pageSettings"}}


# [SECTION] title: level picker


def lock_icon(i):
    """The padlock in a level button's corner, shown by LevelSelect while the level is locked."""
    return obj("Lock", id="lock%d" % i, comps=[centered((60, 28), (64, 64)),
                                               {"type": "Image", "sprite": {"asset": "textures/lock.json"},
                                                "color": [0.95, 0.95, 1, 0.95], "raycastTarget": False}])


def outfit_button():
    """The title's outfit button: the outfit the giant wears, and the stars still wanting
    for the next one (both written by its OutfitButton)."""
    b = small_button("OutfitButton", "OUTFIT: CLASSIC", (0, -875), (760, 130), SLATE,
                     [call("outfitButton", "OutfitButton", "Next")], 50, bid="outfitButton", caption_id="outfitText")
    b["children"][0]["components"][0] = centered((0, 22), (740, 70))
    b["children"].append(obj("Hint", id="outfitHint", comps=[centered((0, -36), (740, 46)),
                                                            text("", 32, [1, 0.85, 0.2, 1])]))
    b["components"].append({"type": "OutfitButton", "caption": {"ref": "outfitText", "component": "Text"},
                            "hint": {"ref": "outfitHint", "component": "Text"}})
    return b


def level_picker(count):
    """The title's home group (one big PLAY, then LEVELS and SETTINGS below the giant) and
    the picker, a page of its own: pages of level buttons, a page turner when there are
    more than fit on one page, and BACK."""
    pages = []
    n_pages = (count + PER_PAGE - 1) // PER_PAGE
    for p in range(n_pages):
        kids = []
        for j in range(PER_PAGE):
            i = p * PER_PAGE + j + 1
            if i > count:
                break
            row, col = divmod(j, 4)
            b = small_button("Level%d" % i, str(i), (-330 + 220 * col, 300 - 150 * row), (190, 125), BLUE,
                             [call("canvas", "LevelSelect", "Pick", i)], 60, bid="pick%d" % i)
            b["children"][0]["components"][0] = centered((0, 14), (180, 90))  # the number, above the stars
            b["children"].append(lock_icon(i))
            b["children"].append(obj("Stars", id="stars%d" % i, comps=[centered((0, -38), (184, 48)),
                                                                      text("", 44, [1, 0.85, 0.2, 1])]))
            kids.append(b)
        pages.append(obj("PickPage%d" % (p + 1), id="pickPage%d" % (p + 1), active=(p == 0),
                         comps=[centered((0, 0), (1000, 800))], children=kids))
    turners = []
    if n_pages > 1:
        turners = [small_button("PrevPage", "<", (-480, 0), (110, 140), SLATE, [call("canvas", "LevelSelect", "Turn", -1)], 70),
                   small_button("NextPage", ">", (480, 0), (110, 140), SLATE, [call("canvas", "LevelSelect", "Turn", 1)], 70)]
    back = small_button("Back", "BACK", (0, -620), (520, 140), SLATE, [call("canvas", "LevelSelect", "ClosePicker")], 60,
                        bid="pickerBack")
    picker = obj("PagePicker", id="pagePicker", active=False,
                 comps=[rect((0, 0), (1, 1)), {"type": "Image", "color": [0.08, 0.1, 0.18, 0.9], "raycastTarget": True}],
                 children=[label("Title", "LEVELS", (0, 620), (900, 150), 110)] + pages + turners + [back])
    # Under the giant, top to bottom: PLAY, the streets' row (streetui.title_buttons), LEVELS
    # and SETTINGS, OUTFIT.
    play = small_button("Play", "PLAY LEVEL 1", (0, -440), (800, 180), YELLOW, [call("canvas", "LevelSelect", "PlayNext")],
                        84, bid="playNext", caption_id="playNextText")
    levels = small_button("LevelsButton", "LEVELS", (-215, -725), (370, 120), BLUE,
                          [call("canvas", "LevelSelect", "OpenPicker")], 56)
    gear = small_button("SettingsButton", "SETTINGS", (215, -725), (370, 120), SLATE,
                        [call("canvas", "SettingsMenu", "Open")], 56)
    name = label("Name", "STOMP", (0, 720), (1000, 260), 220, [1, 0.85, 0.2, 1], loc=False)
    tagline = label("Tagline", "Hold to walk. Don't squash anyone.", (0, 560), (1000, 100), 50)
    home = obj("Levels", id="home", comps=[centered((0, 0), (1080, 1920))],
               children=[name, tagline, play, levels, gear, outfit_button()])
    select = {"type": "LevelSelect", "play": {"ref": "playNextText", "component": "Text"},
              "pages": [{"ref": "pickPage%d" % (p + 1)} for p in range(n_pages)],
              "buttons": [{"ref": "pick%d" % i, "component": "Image"} for i in range(1, count + 1)],
              "locks": [{"ref": "lock%d" % i} for i in range(1, count + 1)],
              "stars": [{"ref": "stars%d" % i, "component": "Text"} for i in range(1, count + 1)],
              "picker": {"ref": "pagePicker"}, "home": {"ref": "home"}}
    return home, picker, select
