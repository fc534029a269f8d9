"""The one palette every screen draws from: warm night blues, sand, gold and teal."""


def rgb(hexstr, a=1.0):
    hexstr = hexstr.lstrip("#")
    return (int(hexstr[0:2], 16) / 255.0, int(hexstr[2:4], 16) / 255.0, int(hexstr[4:6], 16) / 255.0, a)


def mix(c1, c2, t):
    return tuple(c1[i] * (1 - t) + c2[i] * t for i in range(4))


def lighter(c, t=0.3):
    return mix(c, (1, 1, 1, c[3]), t)


def darker(c, t=0.3):
    return mix(c, (0, 0, 0, c[3]), t)


def alpha(c, a):
    return (c[0], c[1], c[2], a)


NIGHT = rgb("1f3a5f")
NIGHT_DEEP = rgb("14263f")
DUSK = rgb("5b4b8a")
SKY = rgb("8ecdf0")
SKY_LIGHT = rgb("d4effa")
TEAL = rgb("2a9d8f")
TEAL_DARK = rgb("1d6f66")
MINT = rgb("a8e6cf")
SAND = rgb("fff3dc")
SAND_DARK = rgb("f2d9a9")
CREAM = rgb("fffaf0")
GOLD = rgb("f4b942")
GOLD_DARK = rgb("c98b1b")
SUN = rgb("ffd166")
CORAL = rgb("ef6f6c")
CORAL_DARK = rgb("c4474a")
PEACH = rgb("f7a072")
PLUM = rgb("7b4b94")
PLUM_DARK = rgb("573369")
PINK = rgb("f7b7c3")
LEAF = rgb("6bbf59")
LEAF_DARK = rgb("3f8f3a")
GRASS = rgb("9bd770")
BROWN = rgb("8d5b3a")
BROWN_LIGHT = rgb("c48b5c")
INK = rgb("3a3a3a")
WHITE = (1.0, 1.0, 1.0, 1.0)
BLACK = (0.0, 0.0, 0.0, 1.0)
GREY = rgb("9aa3ad")
STONE = rgb("e8e1d3")

# Accent colours for the ten activity buttons and the card pages, in order.
ACCENTS = [TEAL, CORAL, PLUM, GOLD, LEAF, rgb("3d8fd1"), PEACH, rgb("d35f8d"), rgb("4bb3a5"), rgb("8a6fd1")]


def luminance(c):
    """Relative luminance of an sRGB colour (channels 0 ... 1)."""
    lin = [v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4 for v in c[:3]]
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]


def contrast(c1, c2):
    a, b = sorted((luminance(c1), luminance(c2)))
    return (b + 0.05) / (a + 0.05)


def legible(size):
    """The contrast a text of this size needs, with a little room: 3:1 for titles
    of 24 and more, 4.5:1 for smaller text."""
    return 3.3 if size >= 24 else 4.8


def deepen(c, ratio, text=WHITE, lift=0.0):
    """c darkened just enough that text reaches ratio on it, also where the face's
    gradient lightens it by lift."""
    for step in range(51):
        d = darker(c, step * 0.02)
        if contrast(lighter(d, lift), text) >= ratio:
            return d
    return darker(c, 1.0)
