"""What a player chases: the stop budget of each level's stop star, and the giant's
outfits the stars unlock.

A level's budget is the bot's mean number of stops on it (the larger of the bot's and of
the bot with a reaction time of 0.2 s, over seeds 1 to 5, rounded up) plus a margin of
two, so a careful player who stops a little more often than the bot still earns the star,
and one who stops at every car does not."""

BOT_STOPS = [1, 2, 3, 2, 3, 2, 2, 5, 3, 4, 5, 4, 6, 6, 7, 11, 7, 7, 7, 10, 7, 7]
MARGIN = 2


def max_stops(level):
    """At most this many stops on `level` (from 1) earn its stop star."""
    bot = BOT_STOPS[level - 1] if 1 <= level <= len(BOT_STOPS) else max(BOT_STOPS)
    return bot + MARGIN


# [SECTION] the giant's outfits

# The giant's clothes in models/giant.glb (tools/art/giant.py): shirt, collar, trousers and
# their knee patches, as the art writes them.
CLOTHES = ("#2f8f57", "#23704a", "#34507a", "#283f62")

# Name (a term of the string table), the total stars that unlock it, and the colours that
# take the places of CLOTHES, in the art's palette. The first is his own clothes; the
# second comes with the first star, so the first win already brings a new outfit.
OUTFITS = [("CLASSIC", 0, None),
           ("SUNNY", 1, ("#d9480f", "#a8360b", "#10306a", "#0b2452")),
           ("SPORTY", 9, ("#a80d14", "#7a090e", "#bcbcbc", "#8f8f8f")),
           ("BEACH", 24, ("#0b7f99", "#075d70", "#b89a52", "#8f7638"))]


def unlocks():
    """The totals of stars that unlock an outfit."""
    return [stars for _, stars, _ in OUTFITS if stars > 0]


def as_drawn(hex_colour):
    """The colour the engine draws for a colour of the art's palette: the model file holds
    the art's numbers as linear light, and the model reader encodes them to sRGB."""
    out = "#"
    for i in (1, 3, 5):
        v = int(hex_colour[i:i + 2], 16) / 255.0
        s = v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
        out += "%02x" % int(min(max(s, 0.0), 1.0) * 255.0 + 0.5)
    return out


def outfit_component(renderers):
    """The giant's outfits, worn by the skinned meshes `renderers` (refs)."""
    from strings import term
    outfits = []
    for name, stars, colours in OUTFITS:
        swaps = [{"from": as_drawn(a), "to": as_drawn(b)} for a, b in zip(CLOTHES, colours or ())]
        outfits.append({"name": term(name), "stars": stars, "colors": swaps})
    return {"type": "GiantOutfit", "outfits": outfits, "renderers": renderers}
