"""Word search, spelling, colouring and tracing pictures, and the two plain sprites
the game tints: the white highlight square and the soft brush dot."""

import math
import os

import numpy as np

from . import draw as D
from . import palette as P
from .motifs import draw_motif, heart_at

W, H = D.SCREEN_W, D.SCREEN_H
Y = D.Y


def _out(out, name):
    return os.path.join(out, name)


# --- word search ------------------------------------------------------------------------

WS_COLS = [37, 93, 150, 209, 265, 323, 379, 437, 496, 552, 610, 666, 726]
WS_ROWS = [808, 748, 686, 626, 564, 503, 442, 382, 321, 261, 200]
# At scale 0.64 it is 55 wide, under the 56-unit column step; at 0.6 it is the
# spelling keys' box, 51.6 of the 52 between the keyboard's rows.
SQUARE = 86


def wordsearch_screen(out):
    c = D.Canvas(W, H)
    # The grid panel's top edge is 182 px down: the clouds stay in the sky above it,
    # between the back and hint buttons.
    D.day_backdrop(c, P.rgb("8fd3c2"), P.rgb("e9f7ef"), clouds=[(255, 80, 0.55), (525, 66, 0.5)])
    c.save(_out(out, "Level2_Bg.png"))

    # Grid panel at (386, 504), behind the 13 x 11 letters. Its rim stays outside
    # every found-word square, even the bars that join two cells (0.67 x 0.78 of
    # the square): from x 1 on the left edge to 763, y 158 to 850, the picture
    # running past the right edge of the screen.
    pw, ph = 772, 720
    left, right, bottom, top = 1, 763, 158, 850
    x0, y0 = 386 - pw / 2, Y(504) - ph / 2
    p = D.Canvas(pw, ph)
    D.panel(p, left - x0, Y(top) - y0, right - left, top - bottom, 14, P.CREAM, P.TEAL, 5, inner=False,
            shadow=(0, 5, 6, 0.3))
    ctx = p.ctx
    for r, y in enumerate(WS_ROWS):
        for col, x in enumerate(WS_COLS):
            D.circle(ctx, x - x0, Y(y) - y0 + 26, 2.2)
            D.src(ctx, P.alpha(P.TEAL, 0.18))
            ctx.fill()
    p.save(_out(out, "Level2_panel.png"))

    # Word list panel at (386, 65): four rows of four words at y 112, 82, 51, 21. Small
    # corners, so that the words in the outer columns of the top row (JUMUAH) keep
    # clear of the rim.
    a = D.Canvas(764, 136)
    D.panel(a, 4, 3, 756, 127, 16, P.SAND, P.GOLD, 5, inner=False, shadow=(0, 4, 5, 0.25))
    a.save(_out(out, "Level2_AnsPanel.png"))


def square(out):
    c = D.Canvas(SQUARE, SQUARE)
    D.rrect(c.ctx, 0, 0, SQUARE, SQUARE, 16)
    D.src(c.ctx, P.WHITE)
    c.ctx.fill()
    c.save(_out(out, "square.png"))


def hint_bulb(c, cx, cy, r):
    D.candy_circle(c, cx, cy, r, P.GOLD)
    ctx = c.ctx
    D.glow(c, lambda k: (D.bulb_icon(k, cx, cy + 2, r * 0.62), D.src(k, P.WHITE), k.fill()), 5, P.WHITE, 0.6)
    ctx.move_to(cx - r * 0.15, cy + r * 0.35)
    ctx.line_to(cx + r * 0.15, cy + r * 0.35)
    D.src(ctx, P.GOLD_DARK)
    ctx.set_line_width(2.5)
    ctx.stroke()


def wordsearch_hints(out):
    # Hint button at (729, 887), 96 across for a small finger; the badge with the
    # hints left sits over its left edge at (702, 886).
    c = D.Canvas(96, 96)
    hint_bulb(c, 48, 45, 36)
    c.save(_out(out, "Level2_Hint.png"))
    for k in range(1, 5):
        left = 4 - k
        b = D.Canvas(36, 36)
        D.ringed_disc(b, 18, 17, 15.5, 12.5, P.WHITE, P.CORAL_DARK if left else P.GREY, (0, 1.5, 1.5, 0.35))
        D.text(b.ctx, str(left), 18, 17, 19, P.WHITE, weight=800)
        b.save(_out(out, "Level2_HintNo_%d.png" % k))
    bg = D.Canvas(W, H)
    D.src(bg.ctx, P.alpha(P.NIGHT_DEEP, 0.55))
    bg.ctx.paint()
    bg.save(_out(out, "MoreHintBg.png"))
    # Centred on the screen; its buttons stand at y 409, rows 249 ... 319 of it.
    more_hints_panel(374, 4, 356, (62, 132, 180)).save(_out(out, "MoreHintPop.png"))


def more_hints_panel(canvas_h, top, h, lines):
    """The popup card: drawn rows top ... top + h of a 600 x canvas_h picture, with
    the bulb, the question and the offer at the rows in `lines`; the screen puts
    the two buttons on it below them."""
    c = D.Canvas(600, canvas_h)
    D.panel(c, 6, top, 588, h, 40, P.SAND, P.GOLD, 8)
    bulb, title, offer = lines
    hint_bulb(c, 300, bulb, 38)
    D.text(c.ctx, "Need more hints?", 300, title, 44, P.TEAL_DARK, weight=800, max_w=520)
    D.text(c.ctx, "Watch a short video to get 2 more!", 300, offer, 28, P.INK, weight=700, max_w=520)
    return c


def popup_button(color, label, icon):
    # Inset from the picture's edges so that the shadow fades out inside it; 100
    # tall for a small finger.
    b = D.Canvas(190, 100)
    color = D.label_face(color, 32)
    D.candy_rect(b, 10, 9, 170, 70, color, r=26, gloss=0.14)
    b.ctx.translate(0, 5)
    D.icon_shadowed(b, icon)
    D.text(b.ctx, label, 120, 39, 32, P.WHITE, weight=800, max_w=104,
           shadow=(0, 2, P.alpha(P.darker(color, 0.4), 0.9)))
    b.ctx.translate(0, -5)
    return b


# --- spelling ---------------------------------------------------------------------------

SPELL_CELLS = [
    [(46, 727), (44, 678), (45, 635), (45, 592), (43, 545)],
    [(146, 724), (148, 682), (148, 636), (148, 591)],
    [(201, 816), (202, 772), (202, 728), (201, 681), (201, 635), (202, 590), (200, 545), (201, 500), (201, 455)],
    [(97, 544), (97, 500), (96, 454), (96, 411)],
    [(305, 727), (355, 726), (410, 726), (459, 727), (515, 728), (564, 726), (616, 727), (669, 725)],
    [(306, 681), (355, 680), (409, 680), (458, 680), (515, 681)],
    [(304, 589), (359, 589), (409, 590), (461, 590), (511, 590), (566, 591), (617, 590)],
    [(256, 544), (307, 547), (356, 545), (406, 545), (459, 546), (517, 547), (567, 546)],
    [(723, 683), (724, 636), (719, 590), (720, 547), (721, 499)],
    [(669, 499), (670, 457), (670, 409), (670, 365), (669, 320)],
    [(461, 321), (516, 322), (563, 321), (615, 321), (668, 319)],
    [(463, 500), (463, 457), (461, 411), (463, 365), (461, 321)],
    [(201, 321), (250, 320), (302, 321), (357, 321)],
    [(148, 365), (200, 366), (251, 365), (305, 366), (358, 366)],
    [(44, 456), (46, 411), (46, 365), (44, 321)],
]
KEY_ROWS = [
    (135, [57, 114, 175, 234, 291, 351, 416, 475, 530, 597, 654, 708]),
    (83, [171, 235, 292, 352, 413, 473, 533, 593]),
    (29, [234, 291, 351, 415, 475, 531]),
]


# Key colours: each carries a white letter clearly, and none is the tray's violet.
KEY_COLOURS = [P.TEAL, P.CORAL_DARK, P.rgb("d0703a"), P.rgb("2f7fc1"), P.LEAF_DARK, P.rgb("c04f7f")]

# The board's letters come in three colours on the same cells: dark teal (30, 74, 70)
# while a word is open, darker (13, 49, 46) once it is complete, and white for a
# letter shown by a hint. A flat apricot of relative luminance 0.289 sits where white
# and the dark teal read about equally well (3.1:1 and 3.2:1, the complete words
# 4.5:1); the violet board behind it keeps the white letter that is being dragged
# visible between the cells. The face stays flat: a shine would cost the white
# letters contrast.
CELL_FILL = P.rgb("d77a4c")
CELL_W, CELL_H = 46, 42
# The board font's capitals stand about 5 points above the middle of their label,
# so each cell is drawn that much higher than the label's position.
CELL_RAISE = 5
BOARD_TOP, BOARD_BOTTOM = 858, 288          # design y of the board's outer edge
BOARD_FILL = (P.rgb("7a5db4"), P.rgb("634a9a"))
TRAY_FILL = (P.rgb("6a4fa3"), P.rgb("573f8a"))


def spelling_cells():
    """One place per board cell: a shared cell (two labels within 10 points) once."""
    cells = []
    for word in SPELL_CELLS:
        for p in word:
            if not any(abs(p[0] - q[0]) <= 10 and abs(p[1] - q[1]) <= 10 for q in cells):
                cells.append(p)
    return cells


def spelling_screen(out):
    c = D.Canvas(W, H)
    D.day_backdrop(c, P.rgb("c7b8ea"), P.rgb("f3eefc"), clouds=[(245, 74, 0.55), (520, 84, 0.5)])
    ctx = c.ctx
    # board: 10 points clear of the outermost cells on every side
    top, bottom = Y(BOARD_TOP), Y(BOARD_BOTTOM)
    D.panel(c, 4, top, W - 8, bottom - top, 34, D.vgrad(top, bottom, [(0, BOARD_FILL[0]), (1, BOARD_FILL[1])]),
            P.GOLD, 6, inner=False, shadow=(0, 6, 8, 0.25))
    ctx.save()
    D.rrect(ctx, 10, top + 6, W - 20, bottom - top - 12, 28)
    ctx.clip()
    D.pattern_stars(ctx, 10, top + 6, W - 20, bottom - top - 12, 72, P.alpha(P.WHITE, 0.07), 1.5)
    ctx.restore()

    def tiles(k):
        for x, y in spelling_cells():
            x0, y0 = x - CELL_W / 2, Y(y + CELL_RAISE) - CELL_H / 2
            # a darker lip under the tile, then the flat face the letter stands on
            D.rrect(k, x0, y0 + 3, CELL_W, CELL_H, 9)
            D.src(k, P.darker(CELL_FILL, 0.3))
            k.fill()
            D.rrect(k, x0, y0, CELL_W, CELL_H, 9)
            D.src(k, CELL_FILL)
            k.fill()
    D.compose(c, tiles, (0, 3, 3, 0.3))
    # word list strip: nearly the full width, so that the longest words in the outer
    # columns (MUHAMMAD, BASIRAH) keep clear of its rim
    D.panel(c, 2, Y(282), W - 4, 110, 24, P.SAND, P.GOLD, 4, inner=False, shadow=(0, 4, 5, 0.2))
    # keyboard tray, running off the bottom edge so that the lowest keys have room;
    # its rim stays clear of the top row of keys
    tt = Y(170)
    D.panel(c, 4, tt, W - 8, H - tt + 40, 30, D.vgrad(tt, H, [(0, TRAY_FILL[0]), (1, TRAY_FILL[1])]),
            P.GOLD, 5, inner=False, shadow=(0, 4, 5, 0.2))

    def keys(k):
        for i, (y, xs) in enumerate(KEY_ROWS):
            for j, x in enumerate(xs):
                col = KEY_COLOURS[(i * 5 + j) % len(KEY_COLOURS)]
                # 48 x 44 round each key's own place: the places stand 54 to 67
                # apart, so every key keeps a gap to its neighbours
                D.rrect(k, x - 24, Y(y) - 22 + 3, 48, 44, 11)
                D.src(k, P.darker(col, 0.35))
                k.fill()
                D.rrect(k, x - 24, Y(y) - 22, 48, 44, 11)
                k.set_source(D.vgrad(Y(y) - 21, Y(y) + 21, [(0, P.lighter(col, 0.1)), (1, P.darker(col, 0.08))]))
                k.fill()
                D.rrect(k, x - 16, Y(y) - 19.5, 32, 4, 2)
                D.src(k, P.alpha(P.WHITE, 0.35))
                k.fill()
    D.compose(c, keys, (0, 3, 3, 0.3))
    c.save(_out(out, "Level6_Bg.png"))


def spelling_hints(out):
    # Hint button at (729, 887), 96 across; the game writes the hints left, in black
    # and 35 tall, at (710, 885): 19 units left of the centre. A white badge with a
    # coral ring holds the digit whole, as the word search's badge holds its own.
    c = D.Canvas(96, 96)
    D.candy_rect(c, 6, 14, 78, 66, P.GOLD, r=26)     # ends at the screen's right edge
    D.glow(c, lambda k: (D.bulb_icon(k, 63, 46, 17), D.src(k, P.WHITE), k.fill()), 4, P.WHITE, 0.6)
    D.ringed_disc(c, 29, 50, 24, 20, P.CORAL, P.WHITE, (0, 2, 2, 0.35))
    c.save(_out(out, "Img_Hint_1.png"))
    # Centred on the screen; its buttons stand higher here, at y 459 (rows 209 ... 279
    # of it), so the card ends 43 rows under them instead of leaving a wide empty band.
    more_hints_panel(394, 12, 310, (64, 124, 170)).save(_out(out, "MoreHintBg_1.png"))
    popup_button(P.CORAL, "Close", lambda k: D.cross_icon(k, 48, 39, 18)).save(_out(out, "MoreHintBtn_1.png"))
    popup_button(P.LEAF, "Watch", lambda k: D.play_icon(k, 47, 39, 20)).save(_out(out, "MoreHintBtn_2.png"))


# --- colouring --------------------------------------------------------------------------

# Where the outline pictures are painted: left of the size slider and the next button,
# above the colour panels. In screen pixels (y down).
PAINT_WINDOW = (40, Y(862), 616, 690)
SLIDER_SLOT = (686, Y(776), 44, 386)
COLOURS = [(148, 61, 140), (33, 117, 173), (255, 146, 173), (25, 130, 74), (25, 162, 156), (255, 190, 0),
           (230, 77, 58), (148, 40, 25), (189, 85, 239), (247, 36, 16), (255, 235, 49), (49, 215, 181),
           (33, 192, 134), (25, 182, 255), (165, 198, 58), (255, 154, 99)]


def colouring_screen(out):
    c = D.Canvas(W, H)
    ctx = c.ctx
    ctx.set_source(D.vgrad(0, H, [(0, P.rgb("ffd8b5")), (1, P.rgb("ffeedd"))]))
    ctx.paint()
    x, top, w, h = PAINT_WINDOW
    ctx.rectangle(x, top, w, h)
    D.src(ctx, P.WHITE)
    ctx.fill()
    x, top, w, h = SLIDER_SLOT
    D.rrect(ctx, x, top, w, h, 22)
    D.src(ctx, P.rgb("f4e3cf"))
    ctx.fill()
    c.save(_out(out, "Level8_Bg.png"))

    def windows(k):
        x, top, w, h = PAINT_WINDOW
        D.rrect(k, x, top, w, h, 30)
        x, top, w, h = SLIDER_SLOT
        D.rrect(k, x, top, w, h, 22)

    def fill(fc):
        k = fc.ctx
        k.set_source(D.vgrad(0, H, [(0, P.rgb("f29e6d")), (1, P.rgb("e9795a"))]))
        k.paint()
        D.pattern_stars(k, 0, 0, W, H, 84, P.alpha(P.WHITE, 0.14), 2)
        D.rrect(k, 4, Y(168), W - 8, 164, 30)
        D.src(k, P.alpha(P.rgb("8a3d2d"), 0.35))
        k.fill()
    # The painting shows through in its true colours: no inner shadow in the window.
    D.frame_with_window(W, H, windows, fill, shadow=False).save(_out(out, "Level8_Bg1.png"))

    p = D.Canvas(504, 76)
    D.panel(p, 2, 2, 500, 70, 30, P.CREAM, P.GOLD, 4, inner=False, shadow=None)
    p.save(_out(out, "Level8_panel.png"))


def colouring_tools(out):
    # Tool buttons fill the 82 x 78 their neighbours leave (they stand 82 apart
    # across and 78 down); the round face is drawn in the middle.
    def tool(name, color, icon):
        c = D.Canvas(82, 78)
        c.ctx.translate(4, 2)
        D.candy_circle(c, 37, 35, 32, color)
        icon(c)
        c.ctx.translate(-4, -2)
        c.save(_out(out, name))

    def brush_round(c):
        k = c.ctx
        k.save()
        k.translate(37, 35)
        k.rotate(0.7)
        D.rrect(k, -5, -4, 10, 26, 4)
        D.src(k, P.BROWN)
        k.fill()
        D.rrect(k, -6, -10, 12, 8, 2)
        D.src(k, P.STONE)
        k.fill()
        k.new_path()
        k.move_to(-6, -10)
        k.curve_to(-7, -18, -2, -24, 0, -26)
        k.curve_to(2, -24, 7, -18, 6, -10)
        k.close_path()
        D.src(k, P.WHITE)
        k.fill()
        k.restore()

    def brush_spray(c):
        k = c.ctx
        rng = np.random.RandomState(5)
        for _ in range(40):
            a, r = rng.uniform(0, 2 * math.pi), rng.uniform(0, 16) ** 1.0
            D.circle(k, 37 + r * math.cos(a), 35 + r * math.sin(a), rng.uniform(1.2, 2.8))
            D.src(k, P.WHITE)
            k.fill()

    def eraser(c):
        k = c.ctx
        k.save()
        k.translate(37, 35)
        k.rotate(-0.6)
        D.rrect(k, -17, -10, 34, 20, 5)
        D.src(k, P.WHITE)
        k.fill()
        D.rrect(k, -17, -10, 13, 20, 5)
        D.src(k, P.PINK)
        k.fill()
        k.restore()

    def clear(c):
        k = c.ctx
        D.rrect(k, 26, 28, 22, 24, 4)
        D.src(k, P.WHITE)
        k.fill()
        D.rrect(k, 22, 22, 30, 5, 2)
        k.fill()
        D.rrect(k, 33, 18, 8, 5, 2)
        k.fill()
        for x in (31, 37, 43):
            k.move_to(x, 32)
            k.line_to(x, 48)
        D.src(k, P.PLUM)
        k.set_line_width(2)
        k.stroke()

    tool("Level8_Btn_1.png", P.rgb("3d8fd1"), brush_round)
    tool("Level8_Btn_2.png", P.LEAF, brush_spray)
    tool("Level8_Btn_3.png", P.CORAL, eraser)
    tool("Level8_Btn_4.png", P.PLUM, clear)

    ring = D.Canvas(70, 70)
    k = ring.ctx
    D.circle(k, 35, 35, 31)
    D.src(k, P.INK)
    k.set_line_width(5)
    k.stroke()
    D.circle(k, 35, 35, 31)
    D.src(k, P.WHITE)
    k.set_line_width(2.5)
    k.stroke()
    ring.save(_out(out, "choose_color.png"))

    badge = D.Canvas(34, 34)
    D.ringed_disc(badge, 17, 16, 14, 11.5, P.WHITE, P.LEAF_DARK, (0, 1.5, 1.5, 0.3))
    D.icon_shadowed(badge, lambda k: D.check_icon(k, 17, 16, 8), dy=0, soften=1.5)
    badge.save(_out(out, "ToolSelect.png"))

    # Brush footprints: white, their alpha is the shape the colour is stamped with.
    b1 = D.Canvas(48, 48)
    D.circle(b1.ctx, 24, 24, 22)
    D.src(b1.ctx, P.WHITE)
    b1.ctx.fill()
    b1.save(_out(out, "Level8_Bru_1.png"))
    rng = np.random.RandomState(17)
    b2 = D.Canvas(56, 56)
    for _ in range(140):
        a, r = rng.uniform(0, 2 * math.pi), 25 * math.sqrt(rng.uniform())
        D.circle(b2.ctx, 28 + r * math.cos(a), 28 + r * math.sin(a), rng.uniform(0.8, 2.2))
        D.src(b2.ctx, P.alpha(P.WHITE, rng.uniform(0.5, 1.0)))
        b2.ctx.fill()
    b2.save(_out(out, "Level8_Bru_2.png"))

    # Size slider: shown at 0.4 and tinted green, so the track is light grey (darker
    # green once tinted) and the filled part white.
    t = D.Canvas(900, 70)
    D.rrect(t.ctx, 4, 10, 892, 50, 25)
    D.src(t.ctx, (0.62, 0.62, 0.62, 1))
    t.ctx.fill()
    D.rrect(t.ctx, 12, 18, 876, 34, 17)
    D.src(t.ctx, (0.82, 0.82, 0.82, 1))
    t.ctx.fill()
    t.save(_out(out, "sliderProgress.png"))
    f = D.Canvas(900, 70)
    D.rrect(f.ctx, 12, 18, 876, 34, 17)
    D.src(f.ctx, P.WHITE)
    f.ctx.fill()
    f.save(_out(out, "sliderProgress2.png"))


def colour_buttons(out):
    # A disc of the exact paint colour. 64 wide (the buttons are 61 apart) and 78
    # tall, the step between the two rows, so a finger need not hit the disc.
    for i, (r, g, b) in enumerate(COLOURS, 1):
        col = (r / 255.0, g / 255.0, b / 255.0, 1.0)
        c = D.Canvas(64, 78)
        cy = 38

        def disc(k):
            D.circle(k, 32, cy, 28)
            D.src(k, P.WHITE)
            k.fill()
            D.circle(k, 32, cy, 24)
            D.src(k, col)
            k.fill()
        D.compose(c, disc, (0, 2, 2.5, 0.35))
        D.ellipse(c.ctx, 26, cy - 9, 10, 6)
        D.src(c.ctx, P.alpha(P.WHITE, 0.45))
        c.ctx.fill()
        c.save(_out(out, "Level8_Colors_%d.png" % i))


DOT = 70        # at the tracing markers' 0.7 a start box of 49 units
DOT_R = 16      # the soft dot the brush and eraser stamp


def dot(out):
    """White with alpha falling off linearly from the centre over 16 pixels: the
    brush, eraser and start-marker sprite. The clear margin makes the hidden start
    markers' boxes big enough for a finger without a bigger brush or eraser."""
    yy, xx = np.mgrid[0:DOT, 0:DOT]
    d = np.hypot(xx + 0.5 - DOT / 2, yy + 0.5 - DOT / 2)
    a = np.floor(255 * np.maximum(0, 1 - d / DOT_R) + 0.5).astype(np.uint8)
    rgba = np.zeros((DOT, DOT, 4), np.uint8)
    rgba[..., :3] = 255
    rgba[..., 3] = a
    D.save_rgba(rgba, _out(out, "dot.png"))


# --- tracing ----------------------------------------------------------------------------

# Each path in screen design units (y up), from its start marker to the mosque.
# Each ends beside the mosque (its walls stand from x 518 and y 619), not on it.
TRACE_PATHS = {
    1: [(130, 224), (110, 320), (150, 410), (96, 500), (130, 600), (220, 680), (330, 755), (420, 785), (478, 768)],
    2: [(173, 259), (240, 330), (205, 420), (285, 490), (255, 570), (350, 615), (430, 640), (484, 652)],
    3: [(215, 228), (320, 262), (425, 228), (520, 285), (470, 380), (560, 440), (665, 470), (652, 545), (616, 580)],
}
START_R = 24        # the start badges stand 52 to 55 apart: they keep clear of each other
TRACE_CENTRES = {1: (357, 515), 2: (372, 406), 3: (362, 412)}
START_FILL = P.deepen(P.LEAF, 4.8)     # the white number reads on it
TRACE_WIDTH = 32    # the eraser dot's width (its soft dot, not the clear margin)


def catmull(points, steps=24):
    pts = [points[0]] + list(points) + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in range(2)))
    out.append(points[-1])
    return out


def tracing_screen(out):
    c = D.Canvas(W, H)
    ctx = c.ctx
    ctx.set_source(D.vgrad(0, H, [(0, P.SKY), (0.35, P.SKY_LIGHT), (0.36, P.GRASS), (1, P.rgb("7cc46a"))]))
    ctx.paint()
    for x, y, k in ((120, 150, 0.9), (520, 110, 0.7), (330, 230, 0.6)):
        D.cloud(ctx, x, y, k)
    rng = np.random.RandomState(33)
    for _ in range(40):
        x, y = rng.uniform(20, W - 20), rng.uniform(Y(660), H - 20)
        D.rounded_star(ctx, x, y, 7, 3.5, 5)
        D.src(ctx, P.alpha([P.WHITE, P.SUN, P.PINK][rng.randint(3)], 0.85))
        ctx.fill()
        D.circle(ctx, x, y, 2)
        D.src(ctx, P.GOLD)
        ctx.fill()
    draw_motif(c, "palm", 620, 560, 170)
    draw_motif(c, "palm", 20, 150, 150)
    c.save(_out(out, "Level9_Bg.png"))
    ch1 = D.Canvas(190, 180)
    draw_motif(ch1, "house_moon", 5, 0, 180)
    ch1.save(_out(out, "Level9_Char_1.png"))
    ch2 = D.Canvas(230, 220)
    draw_motif(ch2, "mosque", 5, 0, 220)
    ch2.save(_out(out, "Level9_Char_2.png"))


def tracing_paths(out):
    """Full-canvas pictures (768 x 1024) centred where the screen puts them, so each
    path runs from exactly under its start marker to the mosque. The band is opaque
    and 32 wide; the screen tints one copy red (or green) and lays the plain copy on
    top, and the finger wipes the plain copy away."""
    for n, pts in TRACE_PATHS.items():
        cx, cy = TRACE_CENTRES[n]
        ox, oy = cx - W / 2, cy + H / 2            # screen position of the picture's top-left

        def L(p):
            return (p[0] - ox, oy - p[1])
        curve = [L(p) for p in catmull(pts)]
        c = D.Canvas(W, H)
        ctx = c.ctx

        def line(width, col, dash=None):
            ctx.new_path()
            ctx.move_to(*curve[0])
            for p in curve[1:]:
                ctx.line_to(*p)
            ctx.set_line_width(width)
            if dash:
                ctx.set_dash(dash)
            D.src(ctx, col)
            ctx.stroke()
            ctx.set_dash([])
        line(TRACE_WIDTH, P.rgb("c9c9c9"))
        line(TRACE_WIDTH - 8, P.WHITE)
        line(6, P.rgb("d8d8d8"), [14, 16])
        # The start: a bright badge with its number and an arrow along the path,
        # plain to see against the grass and the grey road.
        sx, sy = curve[0]
        nx, ny = curve[4]
        heading = math.atan2(ny - sy, nx - sx)
        D.circle(ctx, sx, sy, START_R)
        D.src(ctx, P.GOLD)
        ctx.fill()
        D.circle(ctx, sx, sy, START_R - 4)
        D.src(ctx, P.WHITE)
        ctx.fill()
        D.circle(ctx, sx, sy, START_R - 7)
        D.src(ctx, START_FILL)
        ctx.fill()
        D.text(ctx, str(n), sx, sy, 22, P.WHITE, weight=800)
        ctx.save()
        ctx.translate(sx + math.cos(heading) * (START_R + 9), sy + math.sin(heading) * (START_R + 9))
        ctx.rotate(heading)
        D.polygon(ctx, [(8, 0), (-5, -8), (-5, 8)])
        D.src(ctx, START_FILL)
        ctx.fill()
        ctx.restore()
        # The end: a gold star beside the mosque.
        ex, ey = curve[-1]
        D.rounded_star(ctx, ex, ey, 24, 11, 5)
        D.src(ctx, P.GOLD_DARK)
        ctx.fill()
        D.rounded_star(ctx, ex, ey, 18, 8, 5)
        D.src(ctx, P.SUN)
        ctx.fill()
        # Pixels are either fully opaque or fully clear, so the cover hides its
        # tinted twin exactly.
        rgba = c.rgba()
        rgba[..., 3] = np.where(rgba[..., 3] >= 128, 255, 0).astype(np.uint8)
        D.save_rgba(rgba, _out(out, "Level9_Line_%d.png" % n))
