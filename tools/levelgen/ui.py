"""Interface of the levels and the title screen (filled in as the interface kit lands)."""
from common import obj, write


def level_ui(index, name):
    slider = obj("Progress", id="progress", comps=[{"type": "RectTransform"}, {"type": "Slider"}])
    return [obj("Canvas", comps=[{"type": "RectTransform"}, {"type": "Canvas"}], children=[slider])]


def title_scene(levels):
    write("scenes/title.json", {"name": "Title", "objects": [obj("Title")]})
