"""The game's sounds: synthesiser clips (audio/clips), their definitions (audio/sounds) and the
catalogue the audio service plays them from by name (audio/Category.json).

The mix, as rendered on the 22.05 kHz loopback device (peaks in dBFS, before any other sound):
footfall and crush about -4, stings about -7, the crowd's scream at a person crush about -8,
a button click about -12, throws and landings well under a footfall; the music about -21 dBFS
RMS, some 8 dB over the street ambience. A definition's volume scales the clip; the mixer
(audio/Main.mixer.json, hand-written) sets the groups.
"""
from common import write

RATE = 22050
NOTE = {"C3": 130.81, "D3": 146.83, "E3": 164.81, "F3": 174.61, "G3": 196.0, "A3": 220.0, "B3": 246.94,
        "C4": 261.63, "D4": 293.66, "E4": 329.63, "F4": 349.23, "Fs4": 369.99, "G4": 392.0, "A4": 440.0,
        "B4": 493.88, "C5": 523.25, "D5": 587.33, "E5": 659.25, "G5": 783.99, "C6": 1046.5}


def voice(wave, start, duration, gain, pitch, attack=0.005, decay=0.05, sustain=0.7, release=0.05,
          pitch_end=None, tremolo=None):
    v = {"wave": wave, "start": round(start, 4), "duration": round(duration, 4), "attack": attack, "decay": decay,
         "sustain": sustain, "release": release, "gain": gain, "pitch": pitch}
    if pitch_end is not None:
        v["pitchEnd"] = pitch_end
    if tremolo is not None:
        v["tremoloRate"], v["tremoloDepth"] = tremolo
    return v


def music_voices():
    """Two bars at 120 beats a minute: a triangle bass on the beat, an arpeggio on the
    half-beats an octave and more above it, and a soft tick between them, all in the range a
    phone's speaker plays."""
    bass = ["C3", "C3", "F3", "F3", "G3", "G3", "D3", "G3"]
    arp = ["C4", "E4", "G4", "E4", "F4", "A4", "C5", "A4", "G4", "B4", "D5", "B4", "D4", "Fs4", "D5", "B4"]
    out = []
    for i, n in enumerate(bass):
        out.append(voice("Triangle", i * 0.5, 0.44, 0.3, NOTE[n], attack=0.01, decay=0.1, sustain=0.8,
                         release=0.06))
    for i, n in enumerate(arp):
        out.append(voice("Triangle", i * 0.25, 0.19, 0.34, NOTE[n], decay=0.06, sustain=0.7, release=0.06))
    for i in range(8):
        out.append(voice("Noise", i * 0.5 + 0.25, 0.02, 0.07, 6000, attack=0.001, decay=0.02, sustain=0.0,
                         release=0.02))
    return out


def fail_voices():
    """Four falling notes, the last one wobbling down."""
    out = []
    for i, hz in enumerate((392.0, 369.99, 349.23)):
        out.append(voice("Saw", i * 0.25, 0.22, 0.45, hz, attack=0.01, decay=0.1, sustain=0.5, release=0.2))
    out.append(voice("Saw", 0.75, 0.6, 0.45, 329.63, attack=0.01, decay=0.1, sustain=0.5, release=0.2,
                     pitch_end=300, tremolo=(6, 0.3)))
    return out


def scream_voices():
    """A crowd screaming: five rising voices one after the other over a hiss. Its body lies
    after the footfall that set it off, so that it is heard over it."""
    out = []
    for start, lo, hi, trem in ((0.0, 520, 760, 7), (0.08, 610, 900, 8), (0.15, 450, 700, 9), (0.3, 700, 980, 10),
                                (0.4, 560, 820, 11)):
        out.append(voice("Saw", start, 0.55, 0.19, lo, attack=0.05, decay=0.1, sustain=0.7, release=0.25,
                         pitch_end=hi, tremolo=(trem, 0.5)))
    out.append(voice("Noise", 0.0, 1.0, 0.22, 1500, attack=0.1, decay=0.2, sustain=0.6, release=0.2))
    return out


# name: (length in seconds, voices, definition fields besides the clip)
SOUNDS = {
    "Footfall": (0.45, [
        voice("Sine", 0, 0.25, 0.9, 70, attack=0.003, decay=0.15, sustain=0.2, release=0.15, pitch_end=35),
        voice("Noise", 0, 0.08, 0.06, 220, attack=0.001, decay=0.06, sustain=0.1, release=0.08)],
        {"volume": 0.98, "volumeVariant": 0.02, "pitchVariant": 0.06, "mixerGroup": "SoundFX", "duckMusic": 0.3, "spatialBlend": 0}),
    "CarCrush": (0.8, [
        voice("Noise", 0, 0.5, 0.7, 2500, attack=0.002, decay=0.3, sustain=0.3, release=0.25, pitch_end=300),
        voice("Square", 0, 0.3, 0.25, 90, attack=0.002, decay=0.2, sustain=0.2, release=0.1, pitch_end=40),
        voice("Noise", 0.05, 0.1, 0.3, 0, attack=0.001, decay=0.05, sustain=0.4, release=0.1),
        voice("Triangle", 0.02, 0.25, 0.15, 1900, attack=0.001, decay=0.1, sustain=0.3, release=0.2,
              pitch_end=1300)],
        {"volume": 0.9, "pitchVariant": 0.1, "mixerGroup": "SoundFX", "duckMusic": 0.3, "spatialBlend": 0}),
    "ScaredCrowd": (1.2, scream_voices(),
                    {"volume": 0.9, "volumeVariant": 0.08, "pitchVariant": 0.12, "mixerGroup": "SoundFX",
                     "delay": [0, 0.1], "duckMusic": 0.4, "spatialBlend": 0}),
    "UIClick": (0.06, [
        voice("Square", 0, 0.015, 0.45, 1800, attack=0.001, decay=0.012, sustain=0.0, release=0.01, pitch_end=1200),
        voice("Sine", 0, 0.03, 0.45, 420, attack=0.001, decay=0.03, sustain=0.0, release=0.02, pitch_end=260)],
        {"volume": 0.5, "pitchVariant": 0.05, "mixerGroup": "UI", "spatialBlend": 0}),
    "NearMiss": (0.28, [
        voice("Sine", 0, 0.07, 0.35, 987.77, attack=0.004, decay=0.05, sustain=0.5, release=0.06),
        voice("Sine", 0.07, 0.12, 0.35, 1318.51, attack=0.004, decay=0.06, sustain=0.5, release=0.08,
              pitch_end=1396.91)],
        {"volume": 0.7, "pitchVariant": 0.03, "mixerGroup": "UI", "spatialBlend": 0}),
    "WinSting": (1.1, [
        voice("Triangle", i * 0.12, 0.5 if i == 3 else 0.15, 0.4, NOTE[n], decay=0.08, sustain=0.6, release=0.2)
        for i, n in enumerate(("C5", "E5", "G5", "C6"))],
        {"volume": 0.85, "mixerGroup": "UI", "duckMusic": 0.4, "spatialBlend": 0}),
    "FailSting": (1.6, fail_voices(), {"volume": 1.0, "mixerGroup": "UI", "duckMusic": 0.4, "spatialBlend": 0}),
    "MusicLoop": (4.0, music_voices(),
                  {"volume": 0.5, "mixerGroup": "Music", "loop": True, "fade": [1.0, 1.0], "spatialBlend": 0}),
    "StreetAmbience": (6.0, [
        voice("Noise", 0, 6.0, 0.3, 400, attack=0.0, decay=0.0, sustain=1.0, release=0.0, tremolo=(0.1667, 0.4)),
        voice("Sine", 0, 6.0, 0.1, 50, attack=0.0, decay=0.0, sustain=1.0, release=0.0, tremolo=(0.5, 0.3)),
        voice("Square", 2.2, 0.3, 0.04, 415, attack=0.02, decay=0.05, sustain=0.8, release=0.1),
        voice("Square", 2.2, 0.3, 0.04, 494, attack=0.02, decay=0.05, sustain=0.8, release=0.1)],
        {"volume": 0.3, "mixerGroup": "Env", "loop": True, "randomStartPos": True, "fade": [2.0, 1.0],
         "spatialBlend": 0}),
    # A thrown car: the tyres squeal as it leaves the ground...
    "TyreSqueal": (0.6, [
        voice("Saw", 0, 0.4, 0.16, 1150, attack=0.02, decay=0.1, sustain=0.8, release=0.15, pitch_end=900,
              tremolo=(28, 0.5)),
        voice("Square", 0.02, 0.36, 0.07, 1370, attack=0.02, decay=0.1, sustain=0.7, release=0.15, pitch_end=1080),
        voice("Noise", 0, 0.45, 0.2, 3000, attack=0.01, decay=0.1, sustain=0.6, release=0.12)],
        {"volume": 0.5, "volumeVariant": 0.1, "pitchVariant": 0.12, "mixerGroup": "SoundFX", "spatialBlend": 0.1}),
    # ... and lands with a dull thud.
    "CarThud": (0.4, [
        voice("Sine", 0, 0.15, 0.8, 95, attack=0.002, decay=0.12, sustain=0.2, release=0.15, pitch_end=45),
        voice("Noise", 0, 0.06, 0.45, 350, attack=0.001, decay=0.05, sustain=0.2, release=0.1)],
        {"volume": 0.45, "volumeVariant": 0.1, "pitchVariant": 0.1, "mixerGroup": "SoundFX", "spatialBlend": 0.1}),
    # A person pushed aside stumbles with a short cry, up and down again.
    "Yelp": (0.32, [
        voice("Triangle", 0, 0.1, 0.45, 640, attack=0.01, decay=0.04, sustain=0.8, release=0.02, pitch_end=1050),
        voice("Triangle", 0.1, 0.12, 0.45, 1050, attack=0.005, decay=0.05, sustain=0.6, release=0.08,
              pitch_end=620),
        voice("Saw", 0, 0.2, 0.08, 320, attack=0.01, decay=0.05, sustain=0.6, release=0.08, pitch_end=420)],
        {"volume": 0.6, "volumeVariant": 0.1, "pitchVariant": 0.15, "mixerGroup": "SoundFX", "spatialBlend": 0.1}),
}

# The names the game asks the audio service for, and the sound each one plays.
CATALOGUE = [("Footfall", "Footfall"), ("CarCrush", "CarCrush"), ("ScaredCrowd", "ScaredCrowd"),
             ("Click", "UIClick"), ("NearMiss", "NearMiss"), ("Win", "WinSting"), ("Fail", "FailSting"),
             ("Music", "MusicLoop"), ("Street", "StreetAmbience"), ("TyreSqueal", "TyreSqueal"),
             ("CarThud", "CarThud"), ("Yelp", "Yelp")]


def make_all():
    for name, (length, voices, fields) in SOUNDS.items():
        write("audio/clips/%s.json" % name,
              {"type": "AudioClip", "name": name, "frequency": RATE, "length": length, "voices": voices})
        write("audio/sounds/%s.json" % name,
              {"type": "AudioData", "name": name, "clips": [{"asset": "audio/clips/%s.json" % name}], **fields})
    write("audio/Category.json", {
        "type": "AudioCategory", "name": "Sounds",
        "audioDataList": [{"asset": "audio/sounds/%s.json" % sound} for _, sound in CATALOGUE],
        "audioDataDictionary": {key: {"asset": "audio/sounds/%s.json" % sound} for key, sound in CATALOGUE}})
