"""The interface font: DejaVu Sans, copied from the system's fonts-dejavu-core package into
data/fonts together with its licence, so the game (and the web page's packed data) carries
the exact face it draws with."""
import os
import shutil

from common import DATA

SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
LICENCE = "/usr/share/doc/fonts-dejavu-core/copyright"


def copy_font():
    for path in (SOURCE, LICENCE):
        if not os.path.isfile(path):
            raise SystemExit("levelgen: %s is missing; install fonts-dejavu-core (scripts/setup.sh)" % path)
    out = os.path.join(DATA, "fonts")
    os.makedirs(out, exist_ok=True)
    shutil.copyfile(SOURCE, os.path.join(out, "DejaVuSans.ttf"))
    shutil.copyfile(LICENCE, os.path.join(out, "DejaVuSans.LICENSE"))
