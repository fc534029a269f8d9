"""Splash, title menu, activity selection, settings panel and exit popup pictures.

Sizes follow the screens' layouts: see the notes at each picture for the places
it has to fit.
"""

import math
import os

import cairo
import numpy as np

from . import draw as D
from . import palette as P
from .motifs import draw_motif

W, H = D.SCREEN_W, D.SCREEN_H


def _out(out, name):
    return os.path.join(out, name)


# --- splash ----------------------------------------------------------------------------

def start_bg(out):
    c = D.Canvas(W, H)
    D.night_sky(c, P.NIGHT_DEEP, P.DUSK, stars=90, seed=11)
    ctx = c.ctx
    ctx.set_source(D.rgrad(384, 512, 20, 420, [(0, P.alpha(P.SUN, 0.35)), (1, P.alpha(P.SUN, 0.0))]))
    ctx.paint()
    D.skyline(ctx, W, 900, P.alpha(P.NIGHT, 1.0), 1.1, seed=4)
    D.hills(ctx, W, H, 930, 18, P.NIGHT_DEEP, 0.5, 1.2)
    c.save(_out(out, "StartScreen_BG.png"))


def start_timer(out):
    """Four frames of a little star clock whose hand goes round (0.1 s a frame)."""
    size = 170
    for k in range(4):
        c = D.Canvas(size, size)
        cx = cy = size / 2

        def face(ctx):
            D.eight_star(ctx, cx, cy, 78)
            D.src(ctx, P.GOLD)
            ctx.fill()
            D.circle(ctx, cx, cy, 58)
            ctx.set_source(D.vgrad(cy - 58, cy + 58, [(0, P.CREAM), (1, P.SAND_DARK)]))
            ctx.fill()
        D.compose(c, face, (0, 4, 5, 0.35))
        ctx = c.ctx
        for i in range(8):
            a = i * math.pi / 4
            D.circle(ctx, cx + 46 * math.cos(a), cy + 46 * math.sin(a), 4.5 if i % 2 == 0 else 3)
            D.src(ctx, P.TEAL)
            ctx.fill()
        a = -math.pi / 2 + k * math.pi / 2
        ctx.move_to(cx, cy)
        ctx.line_to(cx + 36 * math.cos(a), cy + 36 * math.sin(a))
        D.src(ctx, P.CORAL)
        ctx.set_line_width(9)
        ctx.stroke()
        D.circle(ctx, cx, cy, 9)
        D.src(ctx, P.TEAL_DARK)
        ctx.fill()
        # a twinkle running round the rim
        b = -math.pi / 4 + k * math.pi / 2
        D.sparkle(ctx, cx + 74 * math.cos(b), cy + 74 * math.sin(b), 13, P.WHITE)
        c.save(_out(out, "StartScreen_Timer%d.png" % (k + 1)))


def loading_caption(out):
    # The caption's right end meets the three dots that pop at x 440, 451, 462.
    c = D.Canvas(128, 46)
    D.text(c.ctx, "Loading", 64, 24, 34, P.SAND, weight=800, max_w=122,
           shadow=(0, 2, P.alpha(P.NIGHT_DEEP, 0.8)))
    c.save(_out(out, "Loading_loading.png"))
    d = D.Canvas(10, 10)
    D.circle(d.ctx, 5, 5, 4.0)
    D.src(d.ctx, P.SUN)
    d.ctx.fill()
    d.save(_out(out, "Loading_dot_animation.png"))


def app_icon(c, x, y, s):
    """The Lumora emblem: a crescent holding a glowing lantern on a teal tile."""
    def tile(ctx):
        D.rrect(ctx, x, y, s, s, s * 0.22)
        ctx.set_source(D.vgrad(y, y + s, [(0, P.TEAL), (1, P.NIGHT)]))
        ctx.fill()
        D.rrect(ctx, x + s * 0.035, y + s * 0.035, s * 0.93, s * 0.93, s * 0.19)
        D.src(ctx, P.alpha(P.GOLD, 0.9))
        ctx.set_line_width(s * 0.018)
        ctx.stroke()
    D.compose(c, tile, (0, s * 0.03, s * 0.05, 0.4))
    ctx = c.ctx
    ctx.save()
    D.rrect(ctx, x, y, s, s, s * 0.22)
    ctx.clip()
    D.pattern_stars(ctx, x, y, s, s, s * 0.25, P.alpha(P.WHITE, 0.08), s * 0.006)
    ctx.restore()
    D.glow(c, lambda k: (D.crescent(k, x + s * 0.45, y + s * 0.45, s * 0.3, 0.5, 0.85, -0.4),
                         k.set_source(D.vgrad(y + s * 0.15, y + s * 0.75, [(0, P.SUN), (1, P.GOLD)])), k.fill()),
           blur=s * 0.04, color=P.SUN, strength=0.7)
    draw_motif(c, "lantern", x + s * 0.46, y + s * 0.2, s * 0.36)
    D.rounded_star(ctx, x + s * 0.78, y + s * 0.22, s * 0.07, s * 0.032)
    D.src(ctx, P.SUN)
    ctx.fill()
    D.text(ctx, "Lumora", x + s / 2, y + s * 0.84, s * 0.17, P.WHITE, weight=800, max_w=s * 0.8,
           shadow=(0, s * 0.01, P.alpha(P.NIGHT_DEEP, 0.7)))


def start_icon(out):
    c = D.Canvas(300, 300)
    app_icon(c, 10, 6, 280)
    c.save(_out(out, "StartScreen_Icon.png"))


def start_progress(out):
    # The bar (anchor bottom right at x 507 of the track) spans x 7 ... 507 of the
    # 514-wide track; its visible fill is inset 4 px, so it lies 11 px inside each end.
    back = D.Canvas(514, 56)

    def track(ctx):
        D.rrect(ctx, 3, 4, 508, 48, 24)
        D.src(ctx, P.NIGHT_DEEP)
        ctx.fill()
        D.rrect(ctx, 3, 4, 508, 48, 24)
        D.src(ctx, P.GOLD)
        ctx.set_line_width(3)
        ctx.stroke()
        D.rrect(ctx, 11, 10, 492, 36, 18)
        D.src(ctx, P.alpha(P.WHITE, 0.14))
        ctx.fill()
    D.compose(back, track, (0, 3, 4, 0.4))
    back.save(_out(out, "StartScreen_ProgressBack.png"))
    front = D.Canvas(500, 56)
    ctx = front.ctx
    D.rrect(ctx, 4, 10, 492, 36, 18)
    ctx.set_source(D.vgrad(10, 46, [(0, P.SUN), (0.5, P.GOLD), (1, P.PEACH)]))
    ctx.fill()
    ctx.save()
    D.rrect(ctx, 4, 10, 492, 36, 18)
    ctx.clip()
    for x in range(-20, 520, 34):
        D.polygon(ctx, [(x, 46), (x + 16, 46), (x + 36, 10), (x + 20, 10)])
        D.src(ctx, P.alpha(P.WHITE, 0.18))
        ctx.fill()
    D.rrect(ctx, 14, 14, 472, 10, 5)
    D.src(ctx, P.alpha(P.WHITE, 0.35))
    ctx.fill()
    ctx.restore()
    front.save(_out(out, "StartScreen_ProgressFront.png"))


# --- title menu --------------------------------------------------------------------------

def main_bg(out):
    c = D.Canvas(W, H)
    ctx = c.ctx
    ctx.set_source(D.vgrad(0, H, [(0, P.rgb("3c4f8c")), (0.45, P.rgb("e58f86")), (0.7, P.rgb("ffd39b")), (1, P.SAND)]))
    ctx.paint()
    rng = np.random.RandomState(21)
    for _ in range(40):
        x, y = rng.uniform(0, W), rng.uniform(0, 330)
        D.circle(ctx, x, y, rng.uniform(1.2, 2.6))
        D.src(ctx, P.alpha(P.SAND, rng.uniform(0.4, 0.9)))
        ctx.fill()
    D.skyline(ctx, W, 690, P.alpha(P.PLUM, 0.55), 0.9, seed=8)
    D.hills(ctx, W, H, 700, 26, P.rgb("f2c48d"), 0.3, 1.0)
    D.hills(ctx, W, H, 770, 20, P.rgb("edb679"), 2.0, 1.3)
    # sand floor where the bus stops, and an oasis pond for the frogs at bottom left
    ctx.set_source(D.vgrad(760, H, [(0, P.SAND_DARK), (1, P.rgb("e9c48a"))]))
    ctx.rectangle(0, 790, W, H - 790)
    ctx.fill()
    D.ellipse(ctx, 250, D.Y(105), 260, 88)
    ctx.set_source(D.vgrad(D.Y(195), D.Y(15), [(0, P.rgb("7fd3e8")), (1, P.rgb("3f9fc4"))]))
    ctx.fill()
    D.ellipse(ctx, 250, D.Y(105), 260, 88)
    D.src(ctx, P.rgb("9bd770"))
    ctx.set_line_width(10)
    ctx.stroke()
    for x, y, r in ((356, D.Y(142), 44), (169, D.Y(68), 44), (239, D.Y(42), 38), (90, D.Y(130), 30)):
        D.ellipse(ctx, x, y, r * 1.3, r * 0.55)
        D.src(ctx, P.LEAF)
        ctx.fill()
    draw_motif(c, "palm_in_sand", -40, 560, 300)
    draw_motif(c, "palm_in_sand", 560, 520, 280)
    c.save(_out(out, "MainScreen_Bg.png"))


def main_title(out):
    c = D.Canvas(620, 260)
    ctx = c.ctx
    D.glow(c, lambda k: (D.crescent(k, 90, 100, 62, 0.5, 0.85, -0.4), D.src(k, P.GOLD), k.fill()), 10, P.SUN, 0.6)
    D.rounded_star(ctx, 560, 58, 30, 13)
    D.src(ctx, P.SUN)
    ctx.fill()
    layer = c.layer()
    D.text(layer.ctx, "Lumora", 320, 105, 150, D.vgrad(30, 170, [(0, P.SUN), (1, P.GOLD)]), weight=800,
           max_w=470, outline=(P.WHITE, 8))
    D.soft_layer(c, layer, 6, (0.2, 0.1, 0.25, 0.6), 0, 7, edge=6)
    c.paint(layer)
    D.ribbon(c, 310, 212, 360, 52, P.TEAL, "Learn about Islam", 30)
    c.save(_out(out, "MS_TitleIos.png"))


def main_char(out):
    """A camel pulling a painted cart that brings the two buttons. 1198 x 500, so that
    once it stops at (599, 396) its own x is the screen's: the wheels sit at (180, 129)
    and (480, 127) up from its bottom-left, and the buttons ride on the cart's bed at
    x 340 (bottom at y 322) and on the rug at x 177 (y 336). Right of the camel
    (x > 770) it is empty."""
    c = D.Canvas(1198, 500)
    ctx = c.ctx

    def Yc(y):                        # screen design y -> picture row
        return 646 - y

    # the shadow ends before the screen's right edge, under the camel's feet
    D.ellipse(ctx, 420, Yc(214), 330, 14)
    D.src(ctx, P.alpha(P.BROWN, 0.25))
    ctx.fill()

    def cart(k):
        D.rrect(k, 95, Yc(318), 470, 86, 14)
        k.set_source(D.vgrad(Yc(318), Yc(232), [(0, P.BROWN_LIGHT), (1, P.BROWN)]))
        k.fill_preserve()
        D.src(k, P.rgb("5e3a22"))
        k.set_line_width(4)
        k.stroke()
        D.rrect(k, 80, Yc(328), 500, 16, 8)
        D.src(k, P.rgb("6e4429"))
        k.fill()
        D.rrect(k, 118, Yc(339), 122, 14, 7)
        D.src(k, P.CORAL)
        k.fill()
        # shafts to the camel's harness
        k.move_to(560, Yc(285))
        k.line_to(628, Yc(335))
        k.move_to(560, Yc(255))
        k.line_to(630, Yc(318))
        D.src(k, P.rgb("6e4429"))
        k.set_line_width(8)
        k.stroke()
    D.compose(c, cart, (0, 6, 6, 0.3))
    ctx.rectangle(100, Yc(300), 460, 22)
    D.src(ctx, P.GOLD)
    ctx.fill()
    for x in range(118, 560, 36):
        D.polygon(ctx, [(x, Yc(289)), (x + 9, Yc(300)), (x, Yc(311)), (x - 9, Yc(300))])
        D.src(ctx, P.CORAL_DARK)
        ctx.fill()
    for x in range(140, 560, 120):
        D.eight_star(ctx, x, Yc(260), 14)
        D.src(ctx, P.alpha(P.SAND, 0.85))
        ctx.fill()
    for x in range(126, 240, 16):
        ctx.move_to(x, Yc(325))
        ctx.line_to(x, Yc(318))
    D.src(ctx, P.GOLD)
    ctx.set_line_width(3)
    ctx.stroke()

    # The camel (simple shapes, no detailed face), facing the way it walks.
    camel = D.Canvas(1198, 500)

    def body(k):
        for x, shade in ((628, 0.18), (700, 0.18), (646, 0.0), (716, 0.0)):
            D.rrect(k, x - 9, Yc(350), 18, 132, 8)
            D.src(k, P.darker(P.rgb("d9a066"), shade))
            k.fill()
            D.rrect(k, x - 12, Yc(222), 24, 10, 4)
            D.src(k, P.rgb("8a5a32"))
            k.fill()
        k.new_path()
        k.move_to(612, Yc(350))
        k.curve_to(600, Yc(400), 625, Yc(430), 650, Yc(432))
        k.curve_to(665, Yc(480), 705, Yc(480), 712, Yc(430))
        k.curve_to(725, Yc(420), 730, Yc(400), 735, Yc(392))
        # neck and head, the nose well inside the screen's right edge
        k.curve_to(724, Yc(440), 715, Yc(480), 716, Yc(505))
        k.curve_to(720, Yc(526), 746, Yc(530), 748, Yc(512))
        k.curve_to(750, Yc(500), 738, Yc(498), 734, Yc(492))
        k.curve_to(735, Yc(450), 762, Yc(390), 740, Yc(352))
        k.curve_to(700, Yc(330), 640, Yc(330), 612, Yc(350))
        k.close_path()
        k.set_source(D.vgrad(Yc(530), Yc(330), [(0, P.rgb("efc48e")), (1, P.rgb("d9a066"))]))
        k.fill_preserve()
        D.src(k, P.rgb("a8703c"))
        k.set_line_width(3)
        k.stroke()
        k.new_path()
        k.move_to(612, Yc(380))
        k.curve_to(596, Yc(370), 592, Yc(350), 596, Yc(330))
        D.src(k, P.rgb("a8703c"))
        k.set_line_width(5)
        k.stroke()
    body(camel.ctx)
    k = camel.ctx
    k.new_path()
    k.move_to(640, Yc(418))
    k.curve_to(650, Yc(470), 708, Yc(470), 716, Yc(418))
    k.curve_to(690, Yc(400), 660, Yc(400), 640, Yc(418))
    k.close_path()
    D.src(k, P.TEAL)
    k.fill()
    for x in range(648, 714, 13):
        D.circle(k, x, Yc(406), 4)
        D.src(k, P.GOLD)
        k.fill()
    k.move_to(722, Yc(470))
    k.line_to(738, Yc(478))
    D.src(k, P.CORAL)
    k.set_line_width(5)
    k.stroke()
    D.circle(k, 735, Yc(514), 3.5)
    D.src(k, P.INK)
    k.fill()
    sh = D.shadow_of(camel, 5, (0.1, 0.1, 0.2, 0.3))
    ctx.set_source_surface(sh, 0, 5)
    ctx.paint()
    c.paint(camel)
    c.save(_out(out, "MS_Char.png"))

    # A wooden cart wheel (its spokes show the turning).
    t = D.Canvas(104, 104)

    def wheel(k):
        D.circle(k, 52, 52, 48)
        D.src(k, P.rgb("5e3a22"))
        k.fill()
        D.circle(k, 52, 52, 38)
        D.src(k, P.rgb("f6e2c0"))
        k.fill()
        for i in range(8):
            a = i * math.pi / 4
            k.move_to(52, 52)
            k.line_to(52 + 38 * math.cos(a), 52 + 38 * math.sin(a))
        D.src(k, P.BROWN)
        k.set_line_width(7)
        k.stroke()
        D.circle(k, 52, 52, 13)
        D.src(k, P.GOLD)
        k.fill()
        D.circle(k, 52, 52, 5)
        D.src(k, P.rgb("5e3a22"))
        k.fill()
    D.compose(t, wheel, None)
    t.save(_out(out, "MS_Tyre_1.png"))


def main_buttons(out):
    # Play lands at (417, 57) and more apps at (224, 16), both by their bottom edge:
    # 200 and 150 wide keep each box clear of the other's centre. Each button is
    # inset so that its shadow fades out inside the picture.
    c = D.Canvas(200, 150)
    face = D.label_face(P.LEAF, 40)
    D.candy_rect(c, 14, 6, 172, 116, face, r=42, gloss=0.16)
    # the triangle and the word with a clear gap between them
    D.icon_shadowed(c, lambda k: D.play_icon(k, 50, 64, 24))
    D.text(c.ctx, "PLAY", 130, 64, 40, P.WHITE, weight=800, max_w=78, shadow=(0, 3, P.alpha(P.darker(face, 0.4), 0.9)))
    c.save(_out(out, "MS_Btn_1.png"))
    c = D.Canvas(150, 120)
    D.candy_rect(c, 12, 6, 126, 90, D.label_face(P.PLUM, 28), r=34, gloss=0.16)
    D.icon_shadowed(c, lambda k: D.grid_icon(k, 47, 51, 28))
    D.text(c.ctx, "More", 102, 51, 28, P.WHITE, weight=800, max_w=58, shadow=(0, 2, P.alpha(P.PLUM_DARK, 0.9)))
    c.save(_out(out, "MS_Btn_2.png"))


def frog(c, cx, cy, color, s=1.0):
    """A frog centred on (cx, cy), drawn at scale s."""
    ctx = c.ctx

    def body(k):
        k.save()
        k.translate(cx, cy)
        k.scale(s, s)
        D.ellipse(k, 0, 14, 46, 32)
        k.set_source(D.vgrad(-20, 46, [(0, P.lighter(color, 0.25)), (1, color)]))
        k.fill()
        for side in (-1, 1):
            D.circle(k, side * 22, -18, 16)
            D.src(k, color)
            k.fill()
            D.ellipse(k, side * 38, 40, 18, 9)
            D.src(k, P.darker(color, 0.15))
            k.fill()
        k.restore()
    D.compose(c, body, (0, 4, 4, 0.3))
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(s, s)
    for side in (-1, 1):
        D.circle(ctx, side * 22, -19, 9)
        D.src(ctx, P.WHITE)
        ctx.fill()
        D.circle(ctx, side * 22, -18, 4.5)
        D.src(ctx, P.INK)
        ctx.fill()
    ctx.new_path()
    ctx.arc(0, 2, 18, 0.2 * math.pi, 0.8 * math.pi)
    D.src(ctx, P.darker(color, 0.45))
    ctx.set_line_width(3.5)
    ctx.stroke()
    D.ellipse(ctx, 0, 26, 24, 12)
    D.src(ctx, P.alpha(P.CREAM, 0.6))
    ctx.fill()
    ctx.restore()


def main_frogs(out):
    """The frogs wait at the screen's bottom-left corner, centred on it, so only the
    top-right quarter of each picture shows there. Frog 2 never leaves: it sits
    whole in that quarter, clear of the edges. Frogs 1 and 3 sit left of the middle,
    out of sight until they hop onto the pond: frog 1 shows 55 left of and 50 below
    its hop positions, frog 3 80 left of and 8 below, whole above the bottom edge
    and, once landed, clear of the more-apps button."""
    for i, color, (cx, cy) in ((1, P.LEAF, (75, 150)), (2, P.rgb("4bb3a5"), (190, 46)),
                               (3, P.rgb("a3c93a"), (50, 108))):
        c = D.Canvas(260, 200)
        frog(c, cx, cy, color, 0.84)
        c.save(_out(out, "MS_Frog_%d.png" % i))


# --- activity selection ---------------------------------------------------------------

def level_bg(out):
    c = D.Canvas(W, H)
    D.day_backdrop(c, P.rgb("7cc6ec"), P.rgb("fdf0d5"), seed=9)
    ctx = c.ctx
    D.skyline(ctx, W, 640, P.alpha(P.TEAL, 0.35), 0.9, seed=12)
    D.hills(ctx, W, H, 660, 20, P.rgb("b9e3a0"), 0.8, 1.2)
    ctx.rectangle(0, 680, W, H - 680)
    ctx.set_source(D.vgrad(680, H, [(0, P.rgb("a6dc8c")), (1, P.rgb("7cc46a"))]))
    ctx.fill()
    c.save(_out(out, "LevelScreen_Bg_1.png"))

    # Frame: a band across the lower half with an arched window over the current
    # activity button (centred at (386, 295), 440 x 400), and a sign above it.
    cx, cy = 386, D.Y(295)
    ww, wh = 480, 450

    def window(k):
        x0, y0 = cx - ww / 2, cy - wh / 2
        k.new_path()
        k.move_to(x0, y0 + wh - 40)
        k.line_to(x0, y0 + 90)
        k.curve_to(x0, y0 + 20, x0 + 60, y0, x0 + 140, y0)
        k.line_to(x0 + ww - 140, y0)
        k.curve_to(x0 + ww - 60, y0, x0 + ww, y0 + 20, x0 + ww, y0 + 90)
        k.line_to(x0 + ww, y0 + wh - 40)
        k.curve_to(x0 + ww, y0 + wh, x0 + ww - 40, y0 + wh, x0 + ww - 40, y0 + wh)
        k.line_to(x0 + 40, y0 + wh)
        k.curve_to(x0, y0 + wh, x0, y0 + wh - 40, x0, y0 + wh - 40)
        k.close_path()

    def fill(fc):
        k = fc.ctx
        top, bottom = D.Y(560), D.Y(20)

        def band(kk):
            D.rrect(kk, 8, top, W - 16, bottom - top, 40)
            kk.set_source(D.vgrad(top, bottom, [(0, P.TEAL), (1, P.TEAL_DARK)]))
            kk.fill()
        D.compose(fc, band, (0, 8, 10, 0.35))
        k.save()
        D.rrect(k, 8, top, W - 16, bottom - top, 40)
        k.clip()
        D.pattern_stars(k, 0, top, W, bottom - top, 64, P.alpha(P.WHITE, 0.12), 2)
        k.restore()
        D.rrect(k, 20, top + 12, W - 40, bottom - top - 24, 32)
        D.src(k, P.alpha(P.GOLD, 0.9))
        k.set_line_width(4)
        k.set_dash([12, 8])
        k.stroke()
        k.set_dash([])
        D.ribbon(fc, 384, D.Y(650), 440, 78, P.CORAL, "Choose an activity!", 40)
    # No inner shadow: the window must leave the current button fully clear, or it
    # looks dimmed like a disabled one.
    frame = D.frame_with_window(W, H, window, fill, shadow=False)
    frame.save(_out(out, "LevelScreen_Bg_2.png"))


def more_apps_badge(c, x, y, w, h, label=None):
    """The more-apps button: a flat cream tag with pointed ends, a dashed plum edge
    and plum ink, so that it never passes for one of the glossy round or rounded
    navigation buttons beside it."""
    def tag(k, inset):
        point = h * 0.32
        D.polygon(k, [(x + inset, y + h / 2), (x + point + inset * 0.4, y + inset), (x + w - point - inset * 0.4, y + inset),
                      (x + w - inset, y + h / 2), (x + w - point - inset * 0.4, y + h - inset),
                      (x + point + inset * 0.4, y + h - inset)])

    def fn(k):
        tag(k, 0)
        D.src(k, P.PLUM)
        k.fill()
        tag(k, 4)
        D.src(k, P.CREAM)
        k.fill()
        tag(k, 9)
        D.src(k, P.alpha(P.PLUM, 0.75))
        k.set_line_width(2.5)
        k.set_dash([7, 5])
        k.stroke()
        k.set_dash([])
    D.compose(c, fn, (0, 3, 4, 0.3))
    ctx = c.ctx
    if label:
        D.grid_icon(ctx, x + w * 0.3, y + h / 2, h * 0.42)
        D.src(ctx, P.PLUM)
        ctx.fill()
        D.text(ctx, label, x + w * 0.62, y + h / 2, h * 0.42, P.PLUM_DARK, weight=800, max_w=w * 0.4)
    else:
        D.grid_icon(ctx, x + w / 2, y + h / 2, h * 0.5)
        D.src(ctx, P.PLUM)
        ctx.fill()


def corner_buttons(out):
    # 96 x 96: the corners (60, 866) / (708, 886) leave room, and they wiggle by 40°.
    for name, color, icon in (("Setting_2.png", P.TEAL, lambda k: D.home_icon(k, 48, 47, 25)),
                              ("btnback_1.png", P.CORAL, lambda k: D.arrow_left(k, 46, 46, 26))):
        c = D.Canvas(96, 96)
        D.candy_circle(c, 48, 45, 40, color)
        D.icon_shadowed(c, icon)
        c.save(_out(out, name))
    c = D.Canvas(96, 96)
    more_apps_badge(c, 6, 18, 84, 56)
    c.save(_out(out, "Setting_5.png"))


def arrow_button(size, color, direction, width=None):
    width = width or size
    c = D.Canvas(width, size)
    r = size * 0.42
    cx = width / 2
    D.candy_circle(c, cx, size / 2 - 2, r, color)
    s = r * 0.62
    if direction < 0:
        D.icon_shadowed(c, lambda k: D.arrow_left(k, cx - 2, size / 2 - 2, s))
    else:
        def right(k):
            k.save()
            k.translate(width, 0)
            k.scale(-1, 1)
            D.arrow_left(k, cx - 2, size / 2 - 2, s)
            k.restore()
        D.icon_shadowed(c, right)
    return c


def arrows(out):
    # Shown at 0.9: 108 makes 97 units, a small finger's size.
    arrow_button(108, P.GOLD, 1).save(_out(out, "LS_Next.png"))
    arrow_button(108, P.GOLD, -1).save(_out(out, "LS_Prev.png"))
    # 96 wide: the letter cards' boxes start right beside them.
    arrow_button(96, P.GOLD, 1).save(_out(out, "Level4_Next.png"))
    arrow_button(96, P.GOLD, -1).save(_out(out, "Level4_Prev.png"))
    # Points left; the screens rotate or mirror it for "next". The colouring screen
    # shows it at full size just under the more-apps button: 92 tall keeps the two
    # boxes as far apart as they were, the width grows to 96.
    arrow_button(92, P.CORAL, -1, width=96).save(_out(out, "NextBtn.png"))


def activity_button(out, k, label, icon):
    color = P.ACCENTS[(k - 1) % len(P.ACCENTS)]
    c = D.Canvas(440, 400)
    face = D.starry_card(c, 14, 10, 412, 372, color, (0.45, 0.1), (0, 8, 10, 0.35))
    ctx = c.ctx
    ctx.save()
    D.rrect(ctx, *face, 40)
    ctx.clip()
    D.circle(ctx, 220, 160, 128)
    D.src(ctx, P.alpha(P.WHITE, 0.55))
    ctx.fill()
    ctx.restore()
    draw_motif(c, icon, 220 - 115, 42, 230)
    D.ribbon(c, 220, 316, 320, 66, P.darker(color, 0.15), label, 38)
    D.text(ctx, str(k), 58, 54, 34, P.WHITE, weight=800, outline=(P.darker(color, 0.3), 3))
    c.save(_out(out, "LS_Levels_%d.png" % k))


# --- exit popup -------------------------------------------------------------------------

def exit_popup(out):
    c = D.Canvas(W, H)
    ctx = c.ctx
    D.src(ctx, P.alpha(P.NIGHT_DEEP, 0.62))
    ctx.paint()
    # The card holds the question (at 260, drawn low in its picture) and the buttons
    # (at 108); the crescent sits in a medallion on its top rim, not over the screen.
    top = 330
    D.panel(c, 34, D.Y(top), 700, top - 30, 40, P.SAND, P.GOLD, 8)

    def medallion(k):
        D.circle(k, 384, D.Y(top), 46)
        D.src(k, P.GOLD)
        k.fill()
        D.circle(k, 384, D.Y(top), 39)
        k.set_source(D.vgrad(D.Y(top) - 39, D.Y(top) + 39, [(0, P.NIGHT), (1, P.DUSK)]))
        k.fill()
    D.compose(c, medallion, (0, 4, 6, 0.3))
    D.glow(c, lambda k: (D.crescent(k, 386, D.Y(top) + 2, 27, 0.5, 0.85, -0.5), D.src(k, P.SUN), k.fill()), 6, P.SUN, 0.6)
    for x, y, r in ((356, D.Y(top + 20), 6), (410, D.Y(top - 22), 5)):
        D.sparkle(ctx, x, y, r, P.SAND)
    c.save(_out(out, "Loading_Potrait_bachkground.png"))

    # Shown at 0.85 tall around 260: the question drawn low in the picture stands
    # about 239, close above the buttons.
    t = D.Canvas(700, 130)
    D.text(t.ctx, "Do you want to leave?", 350, 88, 62, P.TEAL_DARK, weight=800, max_w=670,
           outline=(P.WHITE, 5))
    t.save(_out(out, "exit_title_3_2.png"))

    # Shown at 0.8 x 0.85: 173 x 97 on screen, 180 apart.
    for name, color, label, icon in (("exit_yes.png", P.LEAF, "Yes", lambda k: D.check_icon(k, 56, 52, 24)),
                                     ("exit_no.png", P.CORAL, "No", lambda k: D.cross_icon(k, 56, 52, 22))):
        b = D.Canvas(216, 114)
        color = D.label_face(color, 40)
        D.candy_rect(b, 14, 7, 188, 90, color, r=32, gloss=0.16)
        D.icon_shadowed(b, icon)
        D.text(b.ctx, label, 138, 52, 40, P.WHITE, weight=800, max_w=100,
               shadow=(0, 2, P.alpha(P.darker(color, 0.4), 0.9)))
        b.save(_out(out, name))
    b = D.Canvas(216, 114)
    more_apps_badge(b, 10, 12, 196, 84, "More")
    b.save(_out(out, "exit_more.png"))
