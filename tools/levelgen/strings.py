"""The string table: every player-facing term of the interface in English (the term itself)
and its German translation, written as the catalogue data/localization/de.json. Terms with
"{0}" are filled in by the game (a level number, a count). The generator asks term() for
every fixed text it places, so a term without a translation stops the build."""
from common import write

GERMAN = {
    "Hold to walk. Don't squash anyone.": "Halten zum Gehen. Zertritt niemanden.",
    "PLAY LEVEL {0}": "LEVEL {0} SPIELEN",
    "LEVELS": "LEVEL",
    "SETTINGS": "EINSTELLUNGEN",
    "BACK": "ZURÜCK",
    "SOUND": "TON",
    "MUSIC": "MUSIK",
    "VIBRATION": "VIBRATION",
    "LANGUAGE": "SPRACHE",
    "REDUCED MOTION": "WENIGER BEWEGUNG",
    "ON": "AN",
    "OFF": "AUS",
    "PAUSED": "PAUSE",
    "RESUME": "WEITER",
    "RETRY": "NOCHMAL",
    "MENU": "MENÜ",
    "PLAY AGAIN": "NOCHMAL SPIELEN",
    "NEXT LEVEL": "NÄCHSTES LEVEL",
    "SQUASHED!": "ZERQUETSCHT!",
    "Watch your step": "Pass auf, wohin du trittst",
    "LEVEL COMPLETE!": "LEVEL GESCHAFFT!",
    "The street survived you": "Die Straße hat dich überlebt",
    "Hold to walk": "Halten zum Gehen",
    "Let go to stop!": "Loslassen zum Anhalten!",
    "Close one!": "Knapp!",
    "Close one! x{0}": "Knapp! x{0}",
    "Time": "Zeit",
    "Near misses": "Beinahe-Unfälle",
    "Best time {0} s": "Bestzeit {0} s",
    "OUTFIT: {0}": "OUTFIT: {0}",
    "{0} \u2605 more for a new outfit": "Noch {0} \u2605 bis zum neuen Outfit",
    "A new outfit waits in the menu!": "Ein neues Outfit wartet im Menü!",
    "CLASSIC": "KLASSISCH",
    "SUNNY": "SONNIG",
    "SPORTY": "SPORTLICH",
    "BEACH": "STRAND",
    "Level {0}": "Level {0}",
    "LEVEL {0} STARTS": "LEVEL {0} BEGINNT",
    "A bus! It is long: let it pass.": "Ein Bus! Er ist lang: lass ihn vorbei.",
    "DAILY STREET": "TAGESSTRASSE",
    "ENDLESS": "ENDLOS",
    "ENDLESS STREET": "ENDLOSE STRASSE",
    "All 22 levels done!": "Alle 22 Level geschafft!",
    "Today's best {0} m": "Heutige Bestweite {0} m",
    "Street of {0}": "Straße vom {0}",
    "Endless street": "Endlose Straße",
    "{0} m": "{0} m",
    "Distance {0} m": "Strecke {0} m",
    "Best {0} m": "Bestweite {0} m",
    "New best!": "Neue Bestweite!",
    "YOU MADE IT!": "GESCHAFFT!",
    "A new street tomorrow": "Morgen eine neue Straße",
    "A fast car! Stop early for it.": "Ein schnelles Auto! Halte früh an.",
    "Cyclists! Quick and narrow.": "Radfahrer! Schnell und schmal.",
    "Joggers run across. Wait for them.": "Jogger laufen quer. Warte auf sie.",
    "Traffic lights: on red the cars stop.": "Ampeln: Bei Rot halten die Autos.",
    "A group waits, then crosses together.": "Eine Gruppe wartet, dann geht sie los.",
    "A parked car pulls out as you come.": "Ein Auto parkt aus, wenn du kommst.",
    "Roadworks: one lane is closed.": "Baustelle: Eine Spur ist gesperrt.",
    "Night falls. Watch the lamps' light.": "Es wird Nacht. Achte aufs Laternenlicht.",
}

# The languages the settings offer, in the order of the settings' language number; each
# shows its own name.
LANGUAGES = [("en", "ENGLISH"), ("de", "DEUTSCH")]


def term(s):
    """A fixed interface text: checked against the table, then placed as it is."""
    assert s in GERMAN, "no German translation of the term %r (tools/levelgen/strings.py)" % s
    return s


def write_catalogues():
    write("localization/de.json", {"language": "de", "decimalSeparator": ",", "upperCase": "default",
                                   "terms": GERMAN})
