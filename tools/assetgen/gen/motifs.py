"""Pictures of things: mosque, lantern, Ka'bah, prayer mat, camel ... each drawn as
paths in a 1000 x 1000 box, in one of two styles: coloured with a soft dark outline
(cards, illustrations, buttons) or black outline only with the inside left
transparent (colouring pages). No person and no face is drawn in detail.

    draw_motif(canvas, "lantern", x, y, size, line=False)
"""

import math

import cairo

from . import draw as D
from . import palette as P

INK = (0.23, 0.17, 0.25, 1.0)


class Style:
    def __init__(self, line=False, lw=None):
        self.line = line
        self.lw = lw or (15 if line else 11)

    def fill(self, ctx, color, lw=None):
        """Fills (coloured style) and outlines the current path."""
        w = lw or self.lw
        if self.line:
            # The shape hides the lines of what lies behind it, as paint would.
            ctx.save()
            ctx.set_operator(cairo.OPERATOR_CLEAR)
            ctx.fill_preserve()
            ctx.restore()
            D.src(ctx, P.BLACK)
            ctx.set_line_width(w)
            ctx.stroke()
        else:
            if isinstance(color, cairo.Pattern):
                ctx.set_source(color)
            else:
                D.src(ctx, color)
            ctx.fill_preserve()
            D.src(ctx, INK)
            ctx.set_line_width(w)
            ctx.stroke()

    def flat(self, ctx, color):
        """Decoration without outline: filled in colour, outlined thinly in line style."""
        if self.line:
            ctx.save()
            ctx.set_operator(cairo.OPERATOR_CLEAR)
            ctx.fill_preserve()
            ctx.restore()
            D.src(ctx, P.BLACK)
            ctx.set_line_width(self.lw * 0.7)
            ctx.stroke()
        else:
            D.src(ctx, color)
            ctx.fill()

    def line_(self, ctx, color=None, lw=None):
        """An open stroke (detail line)."""
        D.src(ctx, P.BLACK if self.line else (color or INK))
        ctx.set_line_width(lw or self.lw)
        ctx.stroke()

    def solid(self, ctx, color=None):
        """Small solid marks (eyes, seeds): black in line style."""
        D.src(ctx, P.BLACK if self.line else (color or INK))
        ctx.fill()

    def text(self, ctx, s, x, y, size, color, family=D.ARABIC, weight=700, max_w=None):
        if self.line:
            lay = D.make_layout(ctx, s, size, family, weight)
            ink, _ = lay.get_pixel_extents()
            if max_w and ink.width > max_w:
                size *= max_w / ink.width
                lay = D.make_layout(ctx, s, size, family, weight)
                ink, _ = lay.get_pixel_extents()
            ctx.move_to(x - ink.x - ink.width / 2, y - ink.y - ink.height / 2)
            from .draw import PangoCairo
            PangoCairo.layout_path(ctx, lay)
            D.src(ctx, P.BLACK)
            ctx.set_line_width(self.lw * 0.6)
            ctx.stroke()
        else:
            D.text(ctx, s, x, y, size, color, family=family, weight=weight, max_w=max_w)


MOTIFS = {}


def motif(fn):
    MOTIFS[fn.__name__] = fn
    return fn


def draw_motif(canvas, name, x, y, size, line=False, lw=None):
    """Draws motif `name` into the square (x, y, size, size) of the canvas."""
    ctx = canvas.ctx
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(size / 1000.0, size / 1000.0)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    MOTIFS[name](ctx, Style(line, lw))
    ctx.restore()


def V(y0, y1, c, t=0.3):
    return D.vgrad(y0, y1, [(0, P.lighter(c, t)), (1, c)])


# --- buildings and places -------------------------------------------------------------

@motif
def mosque(ctx, s):
    ctx.rectangle(60, 870, 880, 60)
    s.fill(ctx, P.GRASS)
    for x in (95, 825):
        ctx.rectangle(x, 330, 80, 545)
        s.fill(ctx, P.STONE)
        ctx.rectangle(x - 15, 470, 110, 34)
        s.fill(ctx, P.SAND_DARK)
        D.polygon(ctx, [(x - 5, 332), (x + 40, 215), (x + 85, 332)])
        s.fill(ctx, P.TEAL)
        D.arch(ctx, x + 22, 610, 36, 80)
        s.fill(ctx, P.SKY)
    ctx.rectangle(215, 530, 570, 345)
    s.fill(ctx, V(530, 875, P.SAND))
    D.dome(ctx, 500, 532, 400, 330)
    s.fill(ctx, V(200, 532, P.TEAL, 0.35))
    ctx.rectangle(330, 515, 340, 30)
    s.fill(ctx, P.GOLD)
    D.crescent(ctx, 500, 150, 42, 0.55, 0.85, -0.6)
    s.fill(ctx, P.GOLD)
    ctx.move_to(500, 200)
    ctx.line_to(500, 176)
    s.line_(ctx, P.GOLD_DARK)
    D.arch(ctx, 440, 875, 120, 210)
    s.fill(ctx, P.BROWN)
    for x in (270, 650):
        D.arch(ctx, x, 760, 80, 130)
        s.fill(ctx, P.SKY)


@motif
def minaret(ctx, s):
    ctx.rectangle(250, 880, 500, 60)
    s.fill(ctx, P.GRASS)
    ctx.rectangle(395, 330, 210, 560)
    s.fill(ctx, V(330, 890, P.STONE))
    for y in (330, 600):
        D.rrect(ctx, 350, y, 300, 44, 14)
        s.fill(ctx, P.GOLD)
    ctx.rectangle(420, 200, 160, 132)
    s.fill(ctx, P.SAND)
    D.dome(ctx, 500, 202, 200, 150)
    s.fill(ctx, P.TEAL)
    D.crescent(ctx, 500, 10 + 20, 32, 0.55, 0.85, -0.6)
    s.fill(ctx, P.GOLD)
    for y in (470, 740):
        D.arch(ctx, 470, y, 60, 100)
        s.fill(ctx, P.SKY)
    D.arch(ctx, 460, 890, 80, 120)
    s.fill(ctx, P.BROWN)


@motif
def kaaba(ctx, s):
    D.ellipse(ctx, 500, 850, 430, 95)
    s.fill(ctx, P.STONE)
    front = [(180, 330), (640, 380), (640, 860), (180, 800)]
    side = [(640, 380), (830, 310), (830, 770), (640, 860)]
    top = [(180, 330), (380, 265), (830, 310), (640, 380)]
    D.polygon(ctx, top)
    s.fill(ctx, P.rgb("4a4a4a"))
    D.polygon(ctx, front)
    s.fill(ctx, P.rgb("2c2c2c"))
    D.polygon(ctx, side)
    s.fill(ctx, P.rgb("1d1d1d"))
    D.polygon(ctx, [(180, 420), (640, 470), (640, 530), (180, 480)])
    s.fill(ctx, P.GOLD)
    D.polygon(ctx, [(640, 470), (830, 400), (830, 460), (640, 530)])
    s.fill(ctx, P.GOLD_DARK)
    D.polygon(ctx, [(470, 600), (580, 612), (580, 800), (470, 788)])
    s.fill(ctx, P.GOLD)
    for i in range(6):
        x = 220 + i * 70
        ctx.move_to(x, 450 + (x - 180) * 0.11 - 4)
        ctx.line_to(x + 35, 450 + (x + 35 - 180) * 0.11 - 4)
        s.line_(ctx, P.GOLD_DARK, 8)


@motif
def house_moon(ctx, s):
    ctx.rectangle(80, 860, 840, 60)
    s.fill(ctx, P.GRASS)
    ctx.rectangle(240, 500, 520, 370)
    s.fill(ctx, V(500, 870, P.SAND))
    D.polygon(ctx, [(190, 510), (500, 270), (810, 510)])
    s.fill(ctx, P.CORAL)
    D.arch(ctx, 440, 865, 120, 200)
    s.fill(ctx, P.BROWN)
    for x in (300, 600):
        D.rrect(ctx, x, 580, 100, 100, 12)
        s.fill(ctx, P.SUN)
        ctx.move_to(x + 50, 580)
        ctx.line_to(x + 50, 680)
        ctx.move_to(x, 630)
        ctx.line_to(x + 100, 630)
        s.line_(ctx, INK, 7)
    D.crescent(ctx, 770, 180, 90, 0.55, 0.85, -0.6)
    s.fill(ctx, P.GOLD)
    D.star(ctx, 870, 300, 45, 20)
    s.fill(ctx, P.SUN)


@motif
def tent_moon(ctx, s):
    ctx.new_path()
    ctx.move_to(40, 900)
    ctx.curve_to(250, 760, 500, 820, 960, 760)
    ctx.line_to(960, 950)
    ctx.line_to(40, 950)
    ctx.close_path()
    s.fill(ctx, P.SAND_DARK)
    D.polygon(ctx, [(170, 830), (470, 380), (770, 830)])
    s.fill(ctx, V(380, 830, P.CORAL))
    D.polygon(ctx, [(400, 830), (470, 560), (540, 830)])
    s.fill(ctx, P.PLUM)
    ctx.move_to(470, 380)
    ctx.line_to(470, 320)
    s.line_(ctx)
    D.crescent(ctx, 250, 210, 110, 0.55, 0.85, -0.6)
    s.fill(ctx, P.GOLD)
    for x, y, r in ((760, 200, 50), (880, 330, 30), (620, 120, 30)):
        D.star(ctx, x, y, r, r * 0.45)
        s.fill(ctx, P.SUN)


@motif
def tents(ctx, s):
    """The white tents of Mina below a hill: upright walls, a peaked roof whose sides
    dip as cloth hangs, an open door and a pole tip, so none reads as a pyramid."""
    D.polygon(ctx, [(60, 600), (330, 270), (560, 520), (700, 360), (960, 600)])
    s.fill(ctx, P.SAND_DARK)
    ctx.rectangle(40, 840, 920, 50)
    s.fill(ctx, P.SAND)
    for x, base, w in ((280, 620, 240), (720, 620, 240), (170, 850, 260), (500, 860, 280), (830, 850, 260)):
        wall = w * 0.36
        top = base - wall
        peak = top - w * 0.56
        ctx.move_to(x, peak - w * 0.12)
        ctx.line_to(x, peak)
        s.line_(ctx, INK, 8)
        ctx.new_path()
        ctx.move_to(x - w / 2, base)
        ctx.line_to(x - w / 2, top)
        ctx.line_to(x - w * 0.58, top)
        ctx.curve_to(x - w * 0.25, top - w * 0.04, x - w * 0.08, peak + w * 0.2, x, peak)
        ctx.curve_to(x + w * 0.08, peak + w * 0.2, x + w * 0.25, top - w * 0.04, x + w * 0.58, top)
        ctx.line_to(x + w / 2, top)
        ctx.line_to(x + w / 2, base)
        ctx.close_path()
        s.fill(ctx, V(peak, base, P.CREAM, 0.6))
        ctx.move_to(x - w * 0.58, top)
        ctx.line_to(x + w * 0.58, top)
        s.line_(ctx, INK, 6)
        ctx.new_path()
        ctx.move_to(x - w * 0.14, base)
        ctx.line_to(x - w * 0.14, base - wall * 0.55)
        ctx.curve_to(x - w * 0.14, base - wall * 0.85, x + w * 0.14, base - wall * 0.85, x + w * 0.14,
                     base - wall * 0.55)
        ctx.line_to(x + w * 0.14, base)
        ctx.close_path()
        s.fill(ctx, P.TEAL_DARK)


@motif
def garden(ctx, s):
    D.rrect(ctx, 60, 160, 880, 700, 90)
    s.fill(ctx, V(160, 860, P.SKY_LIGHT))
    ctx.new_path()
    ctx.move_to(60, 640)
    ctx.curve_to(300, 560, 600, 700, 940, 600)
    ctx.line_to(940, 860)
    ctx.line_to(60, 860)
    ctx.close_path()
    s.fill(ctx, P.GRASS)
    ctx.new_path()
    ctx.move_to(380, 860)
    ctx.curve_to(460, 760, 380, 700, 520, 640)
    ctx.line_to(600, 640)
    ctx.curve_to(470, 700, 560, 770, 500, 860)
    ctx.close_path()
    s.fill(ctx, P.SKY)
    for x, y, r in ((220, 470, 120), (760, 450, 130)):
        ctx.rectangle(x - 20, y + r * 0.6, 40, 180)
        s.fill(ctx, P.BROWN)
        D.circle(ctx, x, y, r)
        s.fill(ctx, V(y - r, y + r, P.LEAF))
        for dx, dy in ((-40, -30), (35, 10), (-5, 50)):
            D.circle(ctx, x + dx, y + dy, 16)
            s.flat(ctx, P.CORAL)
    for x in (150, 300, 680, 840):
        D.rounded_star(ctx, x, 780, 32, 16, 5)
        s.fill(ctx, P.PINK, 6)
    D.circle(ctx, 500, 280, 60)
    s.fill(ctx, P.SUN)


@motif
def night(ctx, s):
    D.rrect(ctx, 60, 120, 880, 760, 90)
    s.fill(ctx, D.vgrad(120, 880, [(0, P.NIGHT_DEEP), (1, P.DUSK)]) if not s.line else None)
    D.crescent(ctx, 700, 320, 120, 0.55, 0.85, -0.6)
    s.fill(ctx, P.GOLD)
    for x, y, r in ((220, 240, 40), (380, 360, 26), (520, 200, 30), (850, 520, 24), (180, 460, 22)):
        D.star(ctx, x, y, r, r * 0.45)
        s.fill(ctx, P.SUN, 6)
    ctx.save()
    D.rrect(ctx, 60, 120, 880, 760, 90)
    ctx.clip()
    ctx.rectangle(60, 760, 880, 130)
    s.fill(ctx, P.NIGHT)
    D.dome(ctx, 500, 765, 260, 220)
    s.fill(ctx, P.NIGHT)
    for x in (300, 680):
        ctx.rectangle(x, 560, 40, 210)
        s.fill(ctx, P.NIGHT)
    ctx.restore()


@motif
def window_arch(ctx, s):
    D.arch(ctx, 220, 900, 560, 800)
    s.fill(ctx, P.TEAL)
    D.arch(ctx, 270, 860, 460, 700)
    s.fill(ctx, P.SKY_LIGHT)
    ctx.save()
    D.arch(ctx, 270, 860, 460, 700)
    ctx.clip()
    for j in range(5):
        for i in range(4):
            cx = 290 + i * 140 + (70 if j % 2 else 0)
            cy = 270 + j * 140
            D.eight_star(ctx, cx, cy, 56)
            s.fill(ctx, P.SUN, 9)
    ctx.restore()
    ctx.rectangle(180, 880, 640, 50)
    s.fill(ctx, P.SAND_DARK)


@motif
def star_tile(ctx, s):
    D.rrect(ctx, 90, 90, 820, 820, 40)
    s.fill(ctx, P.TEAL)
    D.eight_star(ctx, 500, 500, 360)
    s.fill(ctx, P.SUN)
    D.eight_star(ctx, 500, 500, 230, math.pi / 8)
    s.fill(ctx, P.CORAL)
    D.circle(ctx, 500, 500, 100)
    s.fill(ctx, P.CREAM)
    D.eight_star(ctx, 500, 500, 70)
    s.fill(ctx, P.PLUM)
    for cx, cy in ((170, 170), (830, 170), (170, 830), (830, 830)):
        D.eight_star(ctx, cx, cy, 55)
        s.fill(ctx, P.MINT)


# --- objects ---------------------------------------------------------------------------

@motif
def crescent_star(ctx, s):
    D.crescent(ctx, 440, 520, 340, 0.5, 0.85, -0.45)
    s.fill(ctx, V(180, 860, P.GOLD))
    D.rounded_star(ctx, 700, 420, 130, 60, 5, round_=0.18)
    s.fill(ctx, P.SUN)


@motif
def ramadan(ctx, s):
    D.crescent(ctx, 420, 430, 300, 0.5, 0.85, -0.45)
    s.fill(ctx, V(130, 730, P.GOLD))
    ctx.move_to(640, 0)
    ctx.line_to(640, 420)
    s.line_(ctx, INK, 8)
    lantern_at(ctx, s, 640, 420, 0.5)
    D.star(ctx, 820, 200, 50, 22)
    s.fill(ctx, P.SUN, 6)


def lantern_at(ctx, s, cx, top, k):
    """A lantern hanging from (cx, top), k = scale."""
    def p(x, y):
        return (cx + x * k, top + y * k)
    ctx.new_path()
    ctx.arc(cx, top + 30 * k, 30 * k, 0, 2 * math.pi)
    s.line_(ctx, P.GOLD_DARK, 10 * k + 2)
    D.polygon(ctx, [p(-90, 60), p(90, 60), p(150, 150), p(-150, 150)])
    s.fill(ctx, P.GOLD)
    D.polygon(ctx, [p(-150, 150), p(150, 150), p(180, 330), p(120, 560), p(-120, 560), p(-180, 330)])
    s.fill(ctx, V(top + 150 * k, top + 560 * k, P.SUN, 0.5))
    for x in (-60, 60):
        ctx.move_to(*p(x, 155))
        ctx.line_to(*p(x * 1.25, 330))
        ctx.line_to(*p(x, 555))
        s.line_(ctx, P.GOLD_DARK, 9 * k + 2)
    D.polygon(ctx, [p(-120, 560), p(120, 560), p(70, 650), p(-70, 650)])
    s.fill(ctx, P.GOLD)
    D.polygon(ctx, [p(-20, 650), p(20, 650), p(0, 730)])
    s.fill(ctx, P.GOLD_DARK)
    if not s.line:
        D.circle(ctx, *p(0, 360), 60 * k)
        ctx.set_source(D.rgrad(cx, top + 360 * k, 0, 90 * k, [(0, P.alpha(P.WHITE, 0.9)), (1, P.alpha(P.WHITE, 0))]))
        ctx.fill()


@motif
def lantern(ctx, s):
    ctx.move_to(500, 0)
    ctx.line_to(500, 90)
    s.line_(ctx, INK, 10)
    lantern_at(ctx, s, 500, 90, 1.2)


@motif
def lanterns3(ctx, s):
    ctx.move_to(40, 60)
    ctx.curve_to(300, 140, 700, 140, 960, 60)
    s.line_(ctx, INK, 10)
    for x, drop, k in ((220, 140, 0.75), (500, 260, 0.9), (780, 140, 0.75)):
        ctx.move_to(x, 110)
        ctx.line_to(x, 110 + drop)
        s.line_(ctx, INK, 8)
        lantern_at(ctx, s, x, 110 + drop, k)


@motif
def prayer_mat(ctx, s):
    ctx.save()
    for x in range(300, 720, 40):
        for y0, y1 in ((110, 150), (850, 890)):
            ctx.move_to(x, y0)
            ctx.line_to(x, y1)
    s.line_(ctx, P.GOLD_DARK, 9)
    ctx.restore()
    D.rrect(ctx, 260, 140, 480, 720, 30)
    s.fill(ctx, V(140, 860, P.CORAL))
    D.rrect(ctx, 300, 180, 400, 640, 20)
    s.fill(ctx, P.CORAL_DARK)
    D.arch(ctx, 350, 770, 300, 480)
    s.fill(ctx, P.PLUM)
    D.eight_star(ctx, 500, 440, 50)
    s.fill(ctx, P.GOLD)
    for y in (790, 210):
        for x in (350, 425, 500, 575, 650):
            D.polygon(ctx, [(x, y - 18), (x + 18, y), (x, y + 18), (x - 18, y)])
            s.flat(ctx, P.GOLD)


@motif
def quran_stand(ctx, s):
    D.polygon(ctx, [(250, 900), (330, 900), (700, 470), (620, 470)])
    s.fill(ctx, P.BROWN)
    D.polygon(ctx, [(750, 900), (670, 900), (300, 470), (380, 470)])
    s.fill(ctx, P.BROWN_LIGHT)
    # open book resting on the stand
    ctx.new_path()
    ctx.move_to(500, 560)
    ctx.curve_to(400, 500, 250, 500, 130, 540)
    ctx.line_to(170, 250)
    ctx.curve_to(290, 210, 420, 220, 500, 280)
    ctx.close_path()
    s.fill(ctx, P.CREAM)
    ctx.new_path()
    ctx.move_to(500, 560)
    ctx.curve_to(600, 500, 750, 500, 870, 540)
    ctx.line_to(830, 250)
    ctx.curve_to(710, 210, 580, 220, 500, 280)
    ctx.close_path()
    s.fill(ctx, P.CREAM)
    for i in range(4):
        y = 300 + i * 55
        ctx.move_to(220, y + 10)
        ctx.curve_to(300, y - 10, 400, y - 5, 460, y + 20)
        ctx.move_to(780, y + 10)
        ctx.curve_to(700, y - 10, 600, y - 5, 540, y + 20)
    s.line_(ctx, P.TEAL, 8)
    ctx.move_to(500, 280)
    ctx.line_to(500, 560)
    s.line_(ctx, INK, 8)
    ctx.new_path()
    ctx.move_to(120, 545)
    ctx.line_to(500, 600)
    ctx.line_to(880, 545)
    ctx.line_to(870, 580)
    ctx.line_to(500, 640)
    ctx.line_to(130, 580)
    ctx.close_path()
    s.fill(ctx, P.LEAF_DARK)


def date_heap(ctx, s, dates, rx, ry, shade):
    """Dates at (x, y, angle), each an ellipse rx by ry, shaded over 2 * shade."""
    for (x, y, a) in dates:
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(a)
        D.ellipse(ctx, 0, 0, rx, ry)
        ctx.restore()
        s.fill(ctx, V(y - shade, y + shade, P.BROWN, 0.25))


@motif
def dates_bowl(ctx, s):
    date_heap(ctx, s, ((330, 470, -0.5), (450, 420, 0.2), (570, 440, -0.2), (680, 480, 0.5), (390, 540, 0.1),
                       (520, 520, -0.4), (630, 550, 0.3)), 85, 52, 50)
    ctx.new_path()
    ctx.move_to(150, 560)
    ctx.line_to(850, 560)
    ctx.curve_to(850, 760, 700, 840, 500, 840)
    ctx.curve_to(300, 840, 150, 760, 150, 560)
    ctx.close_path()
    s.fill(ctx, V(560, 840, P.TEAL))
    D.ellipse(ctx, 500, 560, 350, 40)
    s.fill(ctx, P.MINT)
    ctx.rectangle(420, 840, 160, 40)
    s.fill(ctx, P.TEAL_DARK)
    for x in range(230, 800, 90):
        D.eight_star(ctx, x, 680, 22)
        s.flat(ctx, P.GOLD)


@motif
def iftar(ctx, s):
    dates_bowl_small(ctx, s, 80, 380, 0.62)
    D.polygon(ctx, [(640, 420), (860, 420), (830, 860), (670, 860)])
    s.fill(ctx, P.alpha(P.SKY_LIGHT, 1.0))
    D.polygon(ctx, [(652, 560), (848, 560), (830, 860), (670, 860)])
    s.fill(ctx, P.SKY)
    D.crescent(ctx, 300, 200, 110, 0.55, 0.85, -0.6)
    s.fill(ctx, P.GOLD)


def dates_bowl_small(ctx, s, x, y, k):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(k, k)
    dates_bowl(ctx, s)
    ctx.restore()


@motif
def camel(ctx, s):
    for x, lean in ((300, -10), (380, 10), (620, -10), (700, 10)):
        D.rrect(ctx, x, 620, 46, 250, 20)
        s.fill(ctx, P.BROWN_LIGHT)
        D.rrect(ctx, x - 8, 850, 62, 34, 12)
        s.fill(ctx, P.BROWN)
    ctx.new_path()
    ctx.move_to(260, 520)
    ctx.curve_to(280, 330, 420, 300, 470, 420)
    ctx.curve_to(520, 300, 640, 300, 680, 470)
    ctx.curve_to(720, 470, 740, 420, 760, 330)
    ctx.curve_to(760, 250, 790, 200, 850, 210)
    ctx.curve_to(910, 215, 930, 250, 920, 280)
    ctx.curve_to(900, 300, 870, 290, 850, 300)
    ctx.curve_to(830, 400, 820, 520, 760, 600)
    ctx.curve_to(700, 660, 330, 660, 270, 610)
    ctx.curve_to(240, 590, 220, 560, 230, 530)
    ctx.close_path()
    s.fill(ctx, V(300, 660, P.BROWN_LIGHT))
    ctx.new_path()
    ctx.move_to(250, 540)
    ctx.curve_to(190, 560, 180, 640, 200, 700)
    s.line_(ctx, INK, 12)
    D.polygon(ctx, [(380, 470), (620, 470), (600, 600), (400, 600)])
    s.fill(ctx, P.CORAL)
    for x in range(410, 600, 48):
        D.circle(ctx, x, 620, 14)
        s.flat(ctx, P.GOLD)
    D.circle(ctx, 868, 245, 12)
    s.solid(ctx)


@motif
def sheep(ctx, s):
    for x, lean in ((330, 0), (420, 0), (590, 0), (680, 0)):
        D.rrect(ctx, x, 600, 44, 230, 18)
        s.fill(ctx, P.INK if not s.line else None)
    ctx.new_path()
    pts = [(300, 420), (380, 340), (480, 320), (580, 330), (680, 360), (760, 450), (760, 560), (680, 640),
           (560, 660), (440, 660), (330, 640), (260, 560)]
    for i, (x, y) in enumerate(pts):
        nx, ny = pts[(i + 1) % len(pts)]
        mx, my = (x + nx) / 2, (y + ny) / 2
        dx, dy = mx - 510, my - 490
        d = math.hypot(dx, dy)
        cx, cy = mx + dx / d * 60, my + dy / d * 60
        if i == 0:
            ctx.move_to(x, y)
        ctx.curve_to(cx, cy, cx, cy, nx, ny)
    ctx.close_path()
    s.fill(ctx, P.CREAM)
    D.ellipse(ctx, 790, 420, 95, 120)
    s.fill(ctx, P.rgb("5a4a4a"))
    D.ellipse(ctx, 720, 350, 55, 30)
    s.fill(ctx, P.rgb("5a4a4a"))
    D.circle(ctx, 815, 400, 13)
    s.solid(ctx, P.WHITE)


def palm_tree(ctx, s):
    """A palm's trunk, fronds and dates, its foot at (490, 900)."""
    ctx.new_path()
    ctx.move_to(440, 900)
    ctx.curve_to(470, 700, 470, 500, 430, 330)
    ctx.line_to(510, 330)
    ctx.curve_to(550, 500, 550, 700, 540, 900)
    ctx.close_path()
    s.fill(ctx, V(330, 900, P.BROWN_LIGHT))
    for y in range(400, 880, 60):
        ctx.move_to(452, y)
        ctx.curve_to(480, y + 15, 510, y + 15, 535, y)
    s.line_(ctx, P.BROWN, 8)
    for ang, ln in ((-2.7, 330), (-2.2, 300), (-1.6, 260), (-1.0, 300), (-0.45, 330), (-3.2, 260), (0.1, 260)):
        ex, ey = 470 + ln * math.cos(ang), 320 + ln * math.sin(ang) + 60
        nx, ny = -math.sin(ang), math.cos(ang)
        mx, my = (470 + ex) / 2, (320 + ey) / 2 - 60
        ctx.new_path()
        ctx.move_to(470, 320)
        ctx.curve_to(mx + nx * 70, my + ny * 70, mx + nx * 40, my + ny * 40, ex, ey)
        ctx.curve_to(mx - nx * 20, my - ny * 20, mx - nx * 30, my - ny * 30, 470, 320)
        ctx.close_path()
        s.fill(ctx, V(0, 600, P.LEAF))
    for dx, dy in ((-40, 20), (0, 40), (40, 20), (-20, 70), (25, 75)):
        D.circle(ctx, 470 + dx, 340 + dy, 22)
        s.fill(ctx, P.BROWN, 7)


@motif
def palm(ctx, s):
    """A palm on its patch of ground (a shape to colour on its own)."""
    palm_tree(ctx, s)
    D.ellipse(ctx, 490, 905, 230, 40)
    s.fill(ctx, P.SAND_DARK)


@motif
def palm_in_sand(ctx, s):
    """A palm rooted in a low mound of sand, for a picture with the ground drawn."""
    ctx.new_path()
    ctx.move_to(330, 915)
    ctx.curve_to(400, 880, 440, 872, 490, 872)
    ctx.curve_to(540, 872, 580, 880, 650, 915)
    ctx.close_path()
    D.src(ctx, P.alpha(P.BROWN, 0.22))
    ctx.fill()
    palm_tree(ctx, s)
    ctx.new_path()
    ctx.move_to(360, 912)
    ctx.curve_to(420, 890, 450, 886, 490, 886)
    ctx.curve_to(530, 886, 560, 890, 620, 912)
    ctx.close_path()
    D.src(ctx, P.SAND_DARK)
    ctx.fill()


@motif
def beads(ctx, s):
    n = 33
    for i in range(n):
        a = -math.pi / 2 + (i + 0.5) / n * 2 * math.pi * 0.94 + 0.1
        x, y = 500 + 300 * math.cos(a), 420 + 300 * math.sin(a)
        D.circle(ctx, x, y, 30)
        s.fill(ctx, V(y - 30, y + 30, P.TEAL if i % 11 else P.GOLD), 8)
    D.rrect(ctx, 460, 700, 80, 70, 20)
    s.fill(ctx, P.GOLD)
    D.polygon(ctx, [(470, 770), (530, 770), (590, 940), (410, 940)])
    s.fill(ctx, P.CORAL)
    for x in range(430, 590, 30):
        ctx.move_to(x, 800)
        ctx.line_to(x, 930)
    s.line_(ctx, P.CORAL_DARK, 6)


@motif
def jug(ctx, s):
    ctx.new_path()
    ctx.move_to(320, 480)
    ctx.curve_to(160, 470, 160, 700, 330, 700)
    s.line_(ctx, P.TEAL_DARK, 34 if not s.line else 15)
    ctx.new_path()
    ctx.move_to(430, 260)
    ctx.curve_to(420, 360, 300, 420, 300, 600)
    ctx.curve_to(300, 760, 400, 840, 500, 840)
    ctx.curve_to(600, 840, 700, 760, 700, 600)
    ctx.curve_to(700, 420, 580, 360, 570, 260)
    ctx.close_path()
    s.fill(ctx, V(260, 840, P.TEAL))
    ctx.new_path()
    ctx.move_to(680, 560)
    ctx.curve_to(800, 520, 820, 360, 900, 300)
    ctx.line_to(920, 330)
    ctx.curve_to(860, 420, 840, 590, 700, 660)
    ctx.close_path()
    s.fill(ctx, P.TEAL_DARK)
    D.rrect(ctx, 400, 220, 200, 50, 20)
    s.fill(ctx, P.GOLD)
    D.circle(ctx, 500, 200, 30)
    s.fill(ctx, P.GOLD)
    ctx.rectangle(330, 620, 340, 40)
    s.fill(ctx, P.GOLD)
    for x, y in ((930, 420), (900, 540), (950, 640)):
        drop(ctx, x, y, 30)
        s.fill(ctx, P.SKY, 7)


def drop(ctx, x, y, r):
    ctx.new_path()
    ctx.move_to(x, y - r * 1.8)
    ctx.curve_to(x + r * 0.4, y - r, x + r, y - r * 0.4, x + r, y + r * 0.1)
    ctx.arc(x, y + r * 0.1, r, 0, math.pi)
    ctx.curve_to(x - r, y - r * 0.4, x - r * 0.4, y - r, x, y - r * 1.8)
    ctx.close_path()


@motif
def zamzam(ctx, s):
    D.ellipse(ctx, 500, 480, 300, 80)
    s.fill(ctx, P.SKY)
    ctx.new_path()
    ctx.move_to(200, 480)
    ctx.line_to(200, 800)
    ctx.curve_to(200, 880, 800, 880, 800, 800)
    ctx.line_to(800, 480)
    ctx.curve_to(800, 560, 200, 560, 200, 480)
    ctx.close_path()
    s.fill(ctx, V(480, 880, P.STONE))
    for y in (620, 740):
        ctx.move_to(200, y)
        ctx.curve_to(300, y + 50, 700, y + 50, 800, y)
    for x in (350, 500, 650):
        ctx.move_to(x, 560)
        ctx.line_to(x, 640)
        ctx.move_to(x - 75, 680)
        ctx.line_to(x - 75, 760)
    s.line_(ctx, INK, 7)
    for x, y, r in ((420, 250, 60), (580, 300, 45), (500, 120, 40)):
        drop(ctx, x, y, r)
        s.fill(ctx, V(y - 2 * r, y + r, P.SKY))


@motif
def gift(ctx, s):
    D.rrect(ctx, 200, 420, 600, 440, 24)
    s.fill(ctx, V(420, 860, P.CORAL))
    D.rrect(ctx, 160, 330, 680, 120, 24)
    s.fill(ctx, P.CORAL_DARK)
    ctx.rectangle(450, 330, 100, 530)
    s.fill(ctx, P.GOLD)
    for side in (-1, 1):
        ctx.new_path()
        ctx.move_to(500, 330)
        ctx.curve_to(500 + side * 60, 160, 500 + side * 260, 160, 500 + side * 200, 300)
        ctx.curve_to(500 + side * 160, 340, 500 + side * 60, 340, 500, 330)
        ctx.close_path()
        s.fill(ctx, P.GOLD)
    D.circle(ctx, 500, 320, 40)
    s.fill(ctx, P.SUN)
    for x, y in ((300, 600), (700, 560), (320, 760), (690, 760)):
        D.star(ctx, x, y, 34, 15)
        s.flat(ctx, P.SUN)


@motif
def gift_heart(ctx, s):
    D.rrect(ctx, 170, 500, 440, 360, 24)
    s.fill(ctx, V(500, 860, P.TEAL))
    ctx.rectangle(360, 500, 60, 360)
    s.fill(ctx, P.GOLD)
    D.rrect(ctx, 140, 430, 500, 90, 20)
    s.fill(ctx, P.TEAL_DARK)
    heart_at(ctx, 680, 330, 230)
    s.fill(ctx, V(150, 560, P.CORAL))


def heart_at(ctx, cx, cy, r):
    ctx.new_path()
    ctx.move_to(cx, cy + r * 0.95)
    ctx.curve_to(cx - r * 1.4, cy + r * 0.05, cx - r * 0.9, cy - r * 1.05, cx, cy - r * 0.45)
    ctx.curve_to(cx + r * 0.9, cy - r * 1.05, cx + r * 1.4, cy + r * 0.05, cx, cy + r * 0.95)
    ctx.close_path()


@motif
def heart(ctx, s):
    heart_at(ctx, 500, 540, 380)
    s.fill(ctx, V(160, 900, P.CORAL))
    if not s.line:
        D.ellipse(ctx, 330, 380, 70, 40)
        D.src(ctx, P.alpha(P.WHITE, 0.5))
        ctx.fill()
    for x, y, r in ((160, 200, 55), (850, 180, 45), (860, 760, 35)):
        D.sparkle(ctx, x, y, r, P.GOLD) if not s.line else (D.star(ctx, x, y, r, r * 0.4, 4), s.line_(ctx, None, 8))


@motif
def teapot(ctx, s):
    ctx.new_path()
    ctx.move_to(200, 480)
    ctx.curve_to(60, 470, 70, 700, 210, 690)
    s.line_(ctx, P.PLUM_DARK, 34 if not s.line else 15)
    D.ellipse(ctx, 430, 580, 250, 220)
    s.fill(ctx, V(360, 800, P.PLUM))
    ctx.new_path()
    ctx.move_to(660, 600)
    ctx.curve_to(760, 560, 780, 430, 850, 400)
    ctx.line_to(870, 430)
    ctx.curve_to(820, 480, 820, 640, 670, 680)
    ctx.close_path()
    s.fill(ctx, P.PLUM_DARK)
    D.dome(ctx, 430, 380, 240, 120)
    s.fill(ctx, P.GOLD)
    D.circle(ctx, 430, 250, 24)
    s.fill(ctx, P.GOLD)
    ctx.rectangle(200, 600, 460, 40)
    s.fill(ctx, P.GOLD)
    for x in (690, 840):
        D.polygon(ctx, [(x - 60, 760), (x + 60, 760), (x + 40, 880), (x - 40, 880)])
        s.fill(ctx, P.SKY_LIGHT)
        D.polygon(ctx, [(x - 52, 800), (x + 52, 800), (x + 40, 880), (x - 40, 880)])
        s.fill(ctx, P.CORAL)
    D.ellipse(ctx, 430, 905, 420, 30)
    s.fill(ctx, P.SAND_DARK)


@motif
def dates_box(ctx, s):
    """An open wooden box heaped with dates, its lid leaning behind."""
    ctx.save()
    ctx.translate(500, 470)
    ctx.rotate(-0.12)
    D.rrect(ctx, -350, -330, 700, 300, 30)
    ctx.restore()
    s.fill(ctx, V(140, 440, P.BROWN_LIGHT))
    date_heap(ctx, s, ((260, 470, -0.6), (360, 430, 0.3), (470, 410, -0.2), (580, 420, 0.4), (690, 460, -0.4),
                       (310, 530, 0.2), (420, 500, -0.5), (530, 490, 0.1), (640, 510, -0.3), (740, 540, 0.5)),
              78, 46, 46)
    D.rrect(ctx, 150, 540, 700, 320, 36)
    s.fill(ctx, V(540, 860, P.BROWN_LIGHT))
    D.rrect(ctx, 200, 590, 600, 220, 24)
    s.line_(ctx, P.BROWN, 10)
    for x in range(290, 760, 140):
        D.eight_star(ctx, x, 700, 30)
        s.flat(ctx, P.GOLD)


@motif
def flower(ctx, s):
    ctx.new_path()
    ctx.move_to(500, 560)
    ctx.curve_to(520, 700, 470, 800, 500, 940)
    s.line_(ctx, P.LEAF_DARK, 40 if not s.line else 15)
    for side in (-1, 1):
        ctx.new_path()
        ctx.move_to(500, 780)
        ctx.curve_to(500 + side * 120, 680, 500 + side * 250, 720, 500 + side * 260, 760)
        ctx.curve_to(500 + side * 200, 830, 500 + side * 80, 830, 500, 780)
        ctx.close_path()
        s.fill(ctx, P.LEAF)
    for i in range(10):
        a = i / 10 * 2 * math.pi
        ctx.save()
        ctx.translate(500, 380)
        ctx.rotate(a)
        D.ellipse(ctx, 0, -190, 70, 130)
        ctx.restore()
        s.fill(ctx, V(100, 700, P.SUN if i % 2 else P.GOLD))
    D.circle(ctx, 500, 380, 130)
    s.fill(ctx, V(250, 510, P.BROWN))
    for dx, dy in ((-50, -40), (30, -60), (60, 20), (-30, 50), (10, 0)):
        D.circle(ctx, 500 + dx, 380 + dy, 14)
        s.solid(ctx, P.BROWN_LIGHT)


@motif
def globe(ctx, s):
    D.circle(ctx, 500, 520, 360)
    s.fill(ctx, V(160, 880, P.SKY))
    ctx.save()
    D.circle(ctx, 500, 520, 360)
    ctx.clip()
    for pts in ([(230, 300), (420, 240), (480, 360), (380, 470), (300, 560), (200, 470)],
                [(560, 420), (740, 380), (840, 520), (760, 700), (620, 760), (560, 600)],
                [(300, 700), (420, 680), (450, 800), (330, 860)]):
        ctx.new_path()
        ctx.move_to(*pts[0])
        for i in range(1, len(pts) + 1):
            a, b = pts[i - 1], pts[i % len(pts)]
            ctx.curve_to(a[0] + (b[0] - a[0]) * 0.3 + 20, a[1] + (b[1] - a[1]) * 0.3 - 20,
                         a[0] + (b[0] - a[0]) * 0.7 - 20, a[1] + (b[1] - a[1]) * 0.7 + 20, b[0], b[1])
        ctx.close_path()
        s.fill(ctx, P.LEAF)
    ctx.restore()
    D.circle(ctx, 500, 520, 360)
    s.line_(ctx)
    for x, y, r in ((130, 170, 70), (860, 160, 60), (880, 860, 55), (120, 860, 60)):
        heart_at(ctx, x, y, r)
        s.fill(ctx, P.CORAL, 8)


@motif
def calendar(ctx, s):
    D.rrect(ctx, 170, 200, 660, 680, 50)
    s.fill(ctx, P.CREAM)
    ctx.save()
    D.rrect(ctx, 170, 200, 660, 680, 50)
    ctx.clip()
    ctx.rectangle(170, 200, 660, 190)
    s.fill(ctx, P.TEAL)
    ctx.restore()
    D.rrect(ctx, 170, 200, 660, 680, 50)
    s.line_(ctx)
    for x in (320, 680):
        D.rrect(ctx, x - 25, 140, 50, 130, 25)
        s.fill(ctx, P.GOLD)
    s.text(ctx, "FRIDAY", 500, 300, 100, P.WHITE, family=D.ROUND, weight=800, max_w=520)
    D.crescent(ctx, 500, 620, 170, 0.55, 0.85, -0.6)
    s.fill(ctx, P.GOLD)
    D.star(ctx, 630, 560, 50, 22)
    s.fill(ctx, P.SUN, 8)


@motif
def charity_box(ctx, s):
    D.rrect(ctx, 220, 420, 560, 440, 40)
    s.fill(ctx, V(420, 860, P.TEAL))
    D.rrect(ctx, 380, 440, 240, 36, 18)
    s.solid(ctx, P.TEAL_DARK)
    heart_at(ctx, 500, 660, 120)
    s.fill(ctx, P.CORAL)
    for x, y in ((430, 220), (560, 320), (470, 360)):
        D.ellipse(ctx, x, y, 70, 70)
        s.fill(ctx, V(y - 70, y + 70, P.GOLD))
        D.ellipse(ctx, x, y, 40, 40)
        s.line_(ctx, P.GOLD_DARK, 8)


@motif
def hands(ctx, s):
    for side in (-1, 1):
        ctx.save()
        if side > 0:
            ctx.translate(1000, 0)
            ctx.scale(-1, 1)
        ctx.new_path()
        ctx.move_to(480, 880)
        ctx.curve_to(470, 780, 480, 680, 470, 600)
        ctx.curve_to(465, 520, 420, 420, 400, 300)
        ctx.curve_to(390, 240, 330, 240, 330, 300)
        ctx.curve_to(330, 360, 350, 420, 350, 470)
        ctx.curve_to(320, 470, 260, 400, 220, 420)
        ctx.curve_to(170, 440, 190, 500, 220, 540)
        ctx.curve_to(280, 620, 330, 700, 330, 880)
        ctx.close_path()
        s.fill(ctx, V(250, 880, P.PEACH))
        ctx.move_to(360, 380)
        ctx.curve_to(380, 440, 390, 480, 420, 560)
        s.line_(ctx, P.darker(P.PEACH, 0.3), 7)
        ctx.restore()
    for x, y, r in ((500, 160, 60), (330, 120, 35), (680, 130, 35)):
        D.sparkle(ctx, x, y, r, P.GOLD) if not s.line else (D.star(ctx, x, y, r, r * 0.4, 4), s.line_(ctx, None, 8))


@motif
def helping(ctx, s):
    hands(ctx, s)
    heart_at(ctx, 500, 330, 150)
    s.fill(ctx, P.CORAL)


@motif
def sunrise(ctx, s):
    """Fajr: first light over the mosque, the sun still below the horizon (the
    prayer's time ends when the sun rises), the last stars and the moon still out."""
    D.rrect(ctx, 60, 140, 880, 740, 90)
    s.fill(ctx, D.vgrad(140, 660, [(0, P.rgb("26315f")), (0.55, P.rgb("6c5f9e")), (0.85, P.rgb("e9a08a")),
                                   (1, P.rgb("ffd49a"))]) if not s.line else None)
    ctx.save()
    D.rrect(ctx, 60, 140, 880, 740, 90)
    ctx.clip()
    if not s.line:
        # the glow of a sun that has not risen: its centre well under the ground
        glow = cairo.RadialGradient(560, 820, 60, 560, 820, 420)
        glow.add_color_stop_rgba(0, 1.0, 0.86, 0.55, 0.95)
        glow.add_color_stop_rgba(1, 1.0, 0.86, 0.55, 0.0)
        ctx.set_source(glow)
        ctx.rectangle(60, 140, 880, 520)
        ctx.fill()
        for x, y, r in ((200, 260, 12), (330, 210, 9), (700, 230, 10), (820, 330, 8), (470, 300, 7)):
            D.rounded_star(ctx, x, y, r * 1.6, r * 0.7)
            D.src(ctx, P.alpha(P.WHITE, 0.9))
            ctx.fill()
    D.crescent(ctx, 760, 420, 70, 0.5, 0.85, -0.4)
    s.fill(ctx, P.SAND)
    ctx.rectangle(60, 660, 880, 230)
    s.fill(ctx, P.TEAL_DARK)
    D.dome(ctx, 300, 665, 220, 190)
    s.fill(ctx, P.NIGHT_DEEP)
    ctx.rectangle(430, 440, 40, 230)
    s.fill(ctx, P.NIGHT_DEEP)
    ctx.restore()
    D.rrect(ctx, 60, 140, 880, 740, 90)
    s.line_(ctx)


@motif
def one(ctx, s):
    D.eight_star(ctx, 500, 500, 420)
    s.fill(ctx, V(80, 920, P.TEAL))
    D.circle(ctx, 500, 500, 270)
    s.fill(ctx, P.CREAM)
    s.text(ctx, "1", 500, 500, 380, P.TEAL_DARK, family=D.ROUND, weight=800)


@motif
def allah(ctx, s):
    D.eight_star(ctx, 500, 500, 430)
    s.fill(ctx, V(70, 930, P.GOLD))
    D.circle(ctx, 500, 500, 300)
    s.fill(ctx, P.CREAM)
    s.text(ctx, "ٱللَّٰه", 500, 500, 300, P.TEAL_DARK, max_w=420)


@motif
def shahadah(ctx, s):
    D.eight_star(ctx, 500, 500, 440)
    s.fill(ctx, V(60, 940, P.TEAL))
    D.circle(ctx, 500, 500, 320)
    s.fill(ctx, P.CREAM)
    # On two lines, so that it stays large enough to see on the small pillar card.
    s.text(ctx, "لَا إِلَٰهَ", 500, 405, 190, P.TEAL_DARK, max_w=470)
    s.text(ctx, "إِلَّا ٱللَّٰه", 500, 610, 190, P.TEAL_DARK, max_w=470)


@motif
def bismillah(ctx, s):
    for x in (130, 870):
        D.rrect(ctx, x - 60, 260, 120, 480, 60)
        s.fill(ctx, P.SAND_DARK)
    ctx.rectangle(130, 300, 740, 400)
    s.fill(ctx, V(300, 700, P.CREAM))
    s.text(ctx, "بِسْمِ ٱللَّٰهِ", 500, 500, 190, P.TEAL_DARK, max_w=620)


@motif
def bubble_salam(ctx, s):
    ctx.new_path()
    D.rrect(ctx, 90, 170, 820, 520, 160)
    s.fill(ctx, P.CREAM)
    D.polygon(ctx, [(270, 660), (230, 860), (440, 680)])
    s.fill(ctx, P.CREAM)
    ctx.rectangle(262, 640, 180, 50)
    s.flat(ctx, P.CREAM) if not s.line else None
    s.text(ctx, "As-salamu\nalaikum", 500, 430, 150, P.TEAL_DARK, family=D.ROUND, weight=800, max_w=700)


@motif
def plate_food(ctx, s):
    D.ellipse(ctx, 500, 640, 400, 220)
    s.fill(ctx, P.CREAM)
    D.ellipse(ctx, 500, 640, 300, 150)
    s.fill(ctx, P.SKY_LIGHT)
    ctx.new_path()
    ctx.move_to(300, 620)
    ctx.curve_to(300, 760, 700, 760, 700, 620)
    ctx.close_path()
    s.fill(ctx, V(600, 760, P.CORAL))
    D.ellipse(ctx, 500, 620, 200, 40)
    s.fill(ctx, P.SUN)
    for x in (420, 500, 580):
        ctx.move_to(x, 520)
        ctx.curve_to(x - 30, 470, x + 30, 430, x, 380)
    s.line_(ctx, P.GREY, 14 if not s.line else 12)
    D.rrect(ctx, 860, 360, 36, 420, 18)
    s.fill(ctx, P.GREY)
    D.ellipse(ctx, 878, 340, 50, 80)
    s.fill(ctx, P.GREY)


@motif
def plate_clean(ctx, s):
    D.ellipse(ctx, 500, 620, 400, 240)
    s.fill(ctx, P.CREAM)
    D.ellipse(ctx, 500, 620, 290, 160)
    s.fill(ctx, P.SKY_LIGHT)
    for x, y, r in ((380, 560, 50), (640, 650, 40), (820, 330, 60), (200, 330, 45)):
        D.sparkle(ctx, x, y, r, P.GOLD) if not s.line else (D.star(ctx, x, y, r, r * 0.4, 4), s.line_(ctx, None, 8))
    heart_at(ctx, 500, 250, 120)
    s.fill(ctx, P.CORAL)


@motif
def sun_smile(ctx, s):
    for i in range(12):
        a = i / 12 * 2 * math.pi
        ctx.save()
        ctx.translate(500, 500)
        ctx.rotate(a)
        D.polygon(ctx, [(-50, -300), (0, -440), (50, -300)])
        ctx.restore()
        s.fill(ctx, P.GOLD, 8)
    D.circle(ctx, 500, 500, 290)
    s.fill(ctx, V(210, 790, P.SUN))
    for x in (410, 590):
        D.circle(ctx, x, 450, 28)
        s.solid(ctx)
    ctx.new_path()
    ctx.arc(500, 520, 140, 0.25 * math.pi, 0.75 * math.pi)
    s.line_(ctx, INK, 26 if not s.line else 15)


@motif
def share(ctx, s):
    """A cookie broken in two, one half for a friend."""
    for cx, a0, a1 in ((440, math.pi / 2, 3 * math.pi / 2), (560, -math.pi / 2, math.pi / 2)):
        ctx.new_path()
        ctx.arc(cx, 620, 250, a0, a1)
        ctx.close_path()
        s.fill(ctx, V(370, 870, P.rgb("e0a96d")))
    for x, y in ((330, 540), (380, 700), (300, 650), (640, 560), (680, 690), (600, 760), (420, 800)):
        D.circle(ctx, x, y, 22)
        s.solid(ctx, P.BROWN)
    heart_at(ctx, 500, 220, 120)
    s.fill(ctx, P.CORAL)


@motif
def house_heart(ctx, s):
    ctx.rectangle(230, 480, 540, 400)
    s.fill(ctx, V(480, 880, P.SAND))
    D.polygon(ctx, [(170, 500), (500, 220), (830, 500)])
    s.fill(ctx, P.TEAL)
    D.arch(ctx, 440, 880, 120, 190)
    s.fill(ctx, P.BROWN)
    heart_at(ctx, 500, 580, 110)
    s.fill(ctx, P.CORAL)


@motif
def star_check(ctx, s):
    D.rounded_star(ctx, 500, 530, 440, 210, 5, round_=0.14)
    s.fill(ctx, V(90, 970, P.SUN))
    D.check_icon(ctx, 500, 560, 180)
    s.fill(ctx, P.LEAF)


@motif
def scroll_check(ctx, s):
    for y in (200, 800):
        D.rrect(ctx, 170, y - 60, 660, 120, 60)
        s.fill(ctx, P.SAND_DARK)
    ctx.rectangle(220, 200, 560, 600)
    s.fill(ctx, V(200, 800, P.CREAM))
    for y in (320, 400, 480):
        ctx.move_to(300, y)
        ctx.line_to(700, y)
    s.line_(ctx, P.GREY, 14 if not s.line else 10)
    D.check_icon(ctx, 560, 640, 120)
    s.fill(ctx, P.LEAF)
    heart_at(ctx, 360, 640, 70)
    s.fill(ctx, P.CORAL)


@motif
def soap(ctx, s):
    D.rrect(ctx, 180, 560, 560, 280, 100)
    s.fill(ctx, V(560, 840, P.PINK))
    s.text(ctx, "SOAP", 460, 700, 110, P.WHITE, family=D.ROUND, weight=800)
    for x, y, r in ((700, 400, 110), (520, 320, 70), (800, 220, 60), (340, 420, 50), (640, 140, 40)):
        D.circle(ctx, x, y, r)
        s.fill(ctx, P.alpha(P.SKY_LIGHT, 0.9), 8)
        if not s.line:
            D.circle(ctx, x - r * 0.35, y - r * 0.35, r * 0.22)
            D.src(ctx, P.alpha(P.WHITE, 0.9))
            ctx.fill()


@motif
def hourglass(ctx, s):
    for y in (130, 870):
        D.rrect(ctx, 220, y - 40, 560, 80, 30)
        s.fill(ctx, P.BROWN)
    ctx.new_path()
    ctx.move_to(290, 170)
    ctx.line_to(710, 170)
    ctx.curve_to(710, 380, 540, 440, 540, 500)
    ctx.curve_to(540, 560, 710, 620, 710, 830)
    ctx.line_to(290, 830)
    ctx.curve_to(290, 620, 460, 560, 460, 500)
    ctx.curve_to(460, 440, 290, 380, 290, 170)
    ctx.close_path()
    s.fill(ctx, P.alpha(P.SKY_LIGHT, 1.0))
    ctx.new_path()
    ctx.move_to(360, 330)
    ctx.line_to(640, 330)
    ctx.curve_to(600, 420, 520, 450, 500, 490)
    ctx.curve_to(480, 450, 400, 420, 360, 330)
    ctx.close_path()
    s.fill(ctx, P.GOLD, 7)
    ctx.new_path()
    ctx.move_to(330, 820)
    ctx.curve_to(380, 700, 460, 660, 500, 650)
    ctx.curve_to(540, 660, 620, 700, 670, 820)
    ctx.close_path()
    s.fill(ctx, P.GOLD, 7)
    ctx.move_to(500, 500)
    ctx.line_to(500, 650)
    s.line_(ctx, P.GOLD_DARK, 8)


@motif
def cat(ctx, s):
    ctx.new_path()
    ctx.move_to(640, 860)
    ctx.curve_to(820, 860, 900, 760, 860, 640)
    s.line_(ctx, P.rgb("e3a25a"), 50 if not s.line else 15)
    ctx.new_path()
    ctx.move_to(330, 870)
    ctx.curve_to(280, 700, 330, 520, 440, 470)
    ctx.line_to(580, 470)
    ctx.curve_to(690, 520, 740, 700, 690, 870)
    ctx.close_path()
    s.fill(ctx, V(470, 870, P.rgb("f0b66e")))
    D.polygon(ctx, [(350, 330), (370, 160), (470, 260)])
    s.fill(ctx, P.rgb("f0b66e"))
    D.polygon(ctx, [(670, 330), (650, 160), (550, 260)])
    s.fill(ctx, P.rgb("f0b66e"))
    D.ellipse(ctx, 510, 340, 190, 160)
    s.fill(ctx, P.rgb("f0b66e"))
    for x in (440, 580):
        D.circle(ctx, x, 330, 18)
        s.solid(ctx)
    heart_at(ctx, 830, 250, 90)
    s.fill(ctx, P.CORAL)


@motif
def bed_moon(ctx, s):
    D.rrect(ctx, 560, 80, 360, 320, 30)
    s.fill(ctx, P.NIGHT if not s.line else None)
    D.crescent(ctx, 720, 240, 90, 0.55, 0.85, -0.6)
    s.fill(ctx, P.GOLD)
    D.star(ctx, 850, 150, 30, 13)
    s.fill(ctx, P.SUN, 6)
    D.rrect(ctx, 80, 460, 110, 440, 30)
    s.fill(ctx, P.BROWN)
    D.rrect(ctx, 150, 620, 770, 170, 30)
    s.fill(ctx, P.BROWN_LIGHT)
    D.rrect(ctx, 200, 520, 220, 120, 60)
    s.fill(ctx, P.CREAM)
    D.rrect(ctx, 380, 540, 540, 140, 40)
    s.fill(ctx, V(540, 680, P.PLUM))
    ctx.rectangle(880, 700, 40, 200)
    s.fill(ctx, P.BROWN)


@motif
def sunrise_window(ctx, s):
    D.rrect(ctx, 160, 120, 680, 760, 60)
    s.fill(ctx, P.TEAL)
    D.rrect(ctx, 210, 170, 580, 660, 40)
    s.fill(ctx, D.vgrad(170, 830, [(0, P.SKY_LIGHT), (1, P.rgb("ffd9a8"))]) if not s.line else None)
    ctx.save()
    D.rrect(ctx, 210, 170, 580, 660, 40)
    ctx.clip()
    D.circle(ctx, 500, 700, 170)
    s.fill(ctx, P.SUN)
    ctx.new_path()
    ctx.move_to(210, 720)
    ctx.curve_to(380, 640, 620, 700, 790, 650)
    ctx.line_to(790, 830)
    ctx.line_to(210, 830)
    ctx.close_path()
    s.fill(ctx, P.GRASS)
    ctx.restore()
    ctx.move_to(500, 170)
    ctx.line_to(500, 830)
    ctx.move_to(210, 470)
    ctx.line_to(790, 470)
    s.line_(ctx, P.TEAL, 28 if not s.line else 14)
    for x, y in ((330, 330), (400, 290)):
        ctx.new_path()
        ctx.move_to(x - 30, y)
        ctx.curve_to(x - 15, y - 20, x, y - 15, x, y)
        ctx.curve_to(x, y - 15, x + 15, y - 20, x + 30, y)
        s.line_(ctx, INK, 8)


def door_common(ctx, s):
    ctx.rectangle(180, 200, 640, 700)
    s.fill(ctx, V(200, 900, P.SAND))
    D.arch(ctx, 330, 900, 340, 560)
    s.fill(ctx, P.BROWN_LIGHT)


@motif
def door_in(ctx, s):
    door_common(ctx, s)
    D.arch(ctx, 360, 900, 280, 500)
    s.fill(ctx, P.SUN)
    D.arrow_left(ctx, 500, 700, 110)
    s.fill(ctx, P.LEAF)


@motif
def door_out(ctx, s):
    door_common(ctx, s)
    D.arch(ctx, 360, 900, 280, 500)
    s.fill(ctx, P.SKY_LIGHT)
    ctx.save()
    ctx.translate(1000, 0)
    ctx.scale(-1, 1)
    D.arrow_left(ctx, 500, 700, 110)
    ctx.restore()
    s.fill(ctx, P.CORAL)


@motif
def books(ctx, s):
    for i, (y, w, c) in enumerate(((780, 640, P.TEAL), (660, 580, P.CORAL), (540, 620, P.PLUM))):
        D.rrect(ctx, 500 - w / 2, y - 50, w, 110, 18)
        s.fill(ctx, V(y - 50, y + 60, c))
        ctx.rectangle(500 - w / 2 + 30, y - 30, 40, 70)
        s.flat(ctx, P.GOLD)
    ctx.save()
    ctx.translate(560, 300)
    ctx.rotate(-0.5)
    D.rrect(ctx, -260, -35, 420, 70, 20)
    s.fill(ctx, P.SUN)
    D.polygon(ctx, [(160, -35), (260, 0), (160, 35)])
    s.fill(ctx, P.SAND)
    D.rrect(ctx, -300, -35, 60, 70, 16)
    s.fill(ctx, P.PINK)
    ctx.restore()


@motif
def car(ctx, s):
    ctx.rectangle(40, 820, 920, 60)
    s.fill(ctx, P.GREY)
    for x in range(100, 950, 160):
        ctx.move_to(x, 850)
        ctx.line_to(x + 70, 850)
    s.line_(ctx, P.WHITE, 12)
    D.rrect(ctx, 120, 520, 760, 230, 80)
    s.fill(ctx, V(520, 750, P.CORAL))
    ctx.new_path()
    ctx.move_to(260, 530)
    ctx.curve_to(300, 330, 420, 320, 500, 320)
    ctx.curve_to(600, 320, 680, 340, 740, 530)
    ctx.close_path()
    s.fill(ctx, P.CORAL)
    ctx.new_path()
    ctx.move_to(320, 520)
    ctx.curve_to(350, 390, 420, 380, 480, 380)
    ctx.line_to(480, 520)
    ctx.close_path()
    s.fill(ctx, P.SKY_LIGHT)
    ctx.new_path()
    ctx.move_to(530, 520)
    ctx.line_to(530, 380)
    ctx.curve_to(600, 380, 650, 400, 680, 520)
    ctx.close_path()
    s.fill(ctx, P.SKY_LIGHT)
    for x in (300, 700):
        D.circle(ctx, x, 760, 85)
        s.fill(ctx, P.INK if not s.line else None)
        D.circle(ctx, x, 760, 35)
        s.fill(ctx, P.STONE)
    D.rrect(ctx, 840, 600, 50, 40, 12)
    s.fill(ctx, P.SUN)


# --- activity symbols --------------------------------------------------------------

@motif
def book(ctx, s):
    for side in (-1, 1):
        ctx.new_path()
        ctx.move_to(500, 820)
        ctx.curve_to(500 + side * 120, 740, 500 + side * 300, 740, 500 + side * 430, 790)
        ctx.line_to(500 + side * 430, 260)
        ctx.curve_to(500 + side * 300, 210, 500 + side * 120, 220, 500, 300)
        ctx.close_path()
        s.fill(ctx, P.CREAM)
        for i in range(5):
            y = 340 + i * 80
            ctx.move_to(500 + side * 80, y + 20)
            ctx.curve_to(500 + side * 180, y - 10, 500 + side * 280, y - 10, 500 + side * 360, y + 5)
        s.line_(ctx, P.GREY, 12)
    ctx.new_path()
    ctx.move_to(60, 800)
    ctx.line_to(500, 870)
    ctx.line_to(940, 800)
    ctx.line_to(930, 840)
    ctx.line_to(500, 910)
    ctx.line_to(70, 840)
    ctx.close_path()
    s.fill(ctx, P.TEAL)
    D.crescent(ctx, 500, 140, 70, 0.55, 0.85, -0.6)
    s.fill(ctx, P.GOLD)


@motif
def magnifier(ctx, s):
    D.rrect(ctx, 90, 90, 620, 620, 40)
    s.fill(ctx, P.CREAM)
    letters = "ALLAHNURIMAN"
    for j in range(3):
        for i in range(3):
            s.text(ctx, letters[(j * 3 + i) % len(letters)], 200 + i * 200, 200 + j * 200, 130,
                   P.TEAL_DARK, family=D.ROUND, weight=800)
    ctx.new_path()
    ctx.move_to(660, 660)
    ctx.line_to(900, 900)
    s.line_(ctx, P.BROWN, 90)
    D.circle(ctx, 520, 520, 210)
    s.fill(ctx, P.alpha(P.SKY_LIGHT, 0.55), 40)


@motif
def pillars(ctx, s):
    """Five columns carrying the arches of a mosque under its dome, numbered one to
    five: the pillars that Islam is built upon."""
    for i in range(5):
        x = 170 + i * 165
        D.rrect(ctx, x - 42, 440, 84, 370, 14)
        s.fill(ctx, V(440, 810, P.CREAM))
        s.text(ctx, str(i + 1), x, 660, 84, P.TEAL_DARK, family=D.ROUND, weight=800)
    # the arcade they carry: a band with a pointed arch between each two columns
    ctx.new_path()
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.rectangle(100, 300, 800, 190)
    for i in range(4):
        D.arch(ctx, 212 + i * 165, 490, 81, 150)
    s.fill(ctx, V(300, 490, P.TEAL))
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    D.dome(ctx, 500, 300, 360, 220)
    s.fill(ctx, V(80, 300, P.GOLD))
    ctx.move_to(500, 82)
    ctx.line_to(500, 50)
    s.line_(ctx, P.GOLD_DARK, 14)
    D.crescent(ctx, 500, 30, 30, 0.5, 0.85, -1.57)
    s.fill(ctx, P.GOLD, 8)
    D.rrect(ctx, 70, 800, 860, 90, 20)
    s.fill(ctx, P.TEAL)


@motif
def alif_ba(ctx, s):
    for i, (ch, c, x, y, a) in enumerate((("ا", P.CORAL, 280, 600, -0.12), ("ب", P.TEAL, 720, 600, 0.1),
                                          ("ت", P.PLUM, 500, 300, 0.0))):
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(a)
        D.rrect(ctx, -190, -190, 380, 380, 50)
        s.fill(ctx, V(-190, 190, c))
        ctx.restore()
        s.text(ctx, ch, x, y - 10, 240, P.WHITE)


@motif
def abc_blocks(ctx, s):
    for ch, c, x, y, a in (("A", P.CORAL, 280, 640, -0.1), ("B", P.TEAL, 720, 640, 0.08), ("C", P.GOLD, 500, 300, 0.0)):
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(a)
        D.rrect(ctx, -190, -190, 380, 380, 50)
        s.fill(ctx, V(-190, 190, c))
        ctx.restore()
        s.text(ctx, ch, x, y, 260, P.WHITE, family=D.ROUND, weight=800)


@motif
def palette(ctx, s):
    ctx.new_path()
    ctx.move_to(500, 120)
    ctx.curve_to(800, 120, 940, 330, 920, 520)
    ctx.curve_to(900, 700, 700, 700, 640, 660)
    ctx.curve_to(560, 620, 520, 700, 560, 780)
    ctx.curve_to(600, 880, 420, 900, 320, 860)
    ctx.curve_to(120, 780, 60, 600, 90, 440)
    ctx.curve_to(130, 240, 300, 120, 500, 120)
    ctx.close_path()
    s.fill(ctx, V(120, 900, P.SAND_DARK))
    for (x, y), c in zip(((260, 330), (460, 240), (680, 300), (780, 480), (250, 560), (400, 740)),
                         (P.CORAL, P.SUN, P.LEAF, P.SKY, P.PLUM, P.PINK)):
        D.circle(ctx, x, y, 70)
        s.fill(ctx, c)


@motif
def path(ctx, s):
    ctx.new_path()
    ctx.move_to(150, 880)
    ctx.curve_to(500, 880, 100, 600, 450, 560)
    ctx.curve_to(800, 520, 450, 250, 800, 180)
    s.line_(ctx, P.SAND_DARK, 110)
    ctx.new_path()
    ctx.move_to(150, 880)
    ctx.curve_to(500, 880, 100, 600, 450, 560)
    ctx.curve_to(800, 520, 450, 250, 800, 180)
    ctx.set_dash([30, 40])
    s.line_(ctx, P.CORAL, 24)
    ctx.set_dash([])
    D.circle(ctx, 150, 880, 60)
    s.fill(ctx, P.LEAF)
    D.rounded_star(ctx, 800, 170, 120, 55, 5)
    s.fill(ctx, P.SUN)
