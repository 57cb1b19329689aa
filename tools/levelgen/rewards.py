"""What a player chases: the stop budget of each level's stop star, and the giant's
outfits the stars unlock.

A level's budget is the bot's mean number of stops on it (the level curve's figures,
rounded up) plus a margin of two, so a careful player who stops a little more often than
the bot still earns the star, and one who stops at every car does not."""

# The bot's mean stops per level (levels 1 to 22), rounded up.
BOT_STOPS = [1, 2, 3, 2, 2, 2, 2, 4, 3, 5, 4, 5, 5, 7, 8, 11, 7, 8, 7, 9, 9, 9]
MARGIN = 2


def max_stops(level):
    """At most this many stops on `level` (from 1) earn its stop star."""
    bot = BOT_STOPS[level - 1] if 1 <= level <= len(BOT_STOPS) else max(BOT_STOPS)
    return bot + MARGIN
