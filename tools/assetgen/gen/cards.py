"""Picture cards: the 30 Arabic letters and the two sets of learning cards."""

import os

from . import content as C
from . import draw as D
from . import palette as P
from .motifs import draw_motif

W, H = D.SCREEN_W, D.SCREEN_H
Y = D.Y

LETTER_COLOURS = [P.TEAL, P.CORAL, P.PLUM, P.rgb("3d8fd1"), P.LEAF_DARK, P.rgb("d35f8d"), P.GOLD_DARK]


def _out(out, name):
    return os.path.join(out, name)


def card_backdrop(c, top, bottom, clouds):
    D.day_backdrop(c, top, bottom, clouds=clouds)
    ctx = c.ctx
    D.hills(ctx, W, H, H - 60, 14, P.alpha(P.GRASS, 0.8), 0.4, 1.4)
    D.hills(ctx, W, H, H - 30, 10, P.alpha(P.LEAF, 0.8), 1.9, 1.1)


def letters_screen(out):
    c = D.Canvas(W, H)
    # Clouds only in the sky above the title: the cards cover the rest.
    card_backdrop(c, P.rgb("9ad8ef"), P.rgb("fdf1d8"), [(255, 72, 0.5), (535, 62, 0.45)])
    c.save(_out(out, "Level4_Bg.png"))
    t = D.Canvas(500, 100)
    D.ribbon(t, 250, 48, 400, 74, P.TEAL, "Alif Baa Taa", 42)
    t.save(_out(out, "Level4_Title.png"))


def letter_card(out, n):
    # 176 x 160: the grid steps 197 across and 176 down, so cards never touch.
    letter, name, _ = C.LETTERS[n - 1]
    color = LETTER_COLOURS[(n - 1) % len(LETTER_COLOURS)]
    c = D.Canvas(176, 162)

    def card(ctx):
        D.rrect(ctx, 6, 4, 164, 148, 30)
        D.src(ctx, P.WHITE)
        ctx.fill()
        D.rrect(ctx, 12, 10, 152, 136, 25)
        ctx.set_source(D.vgrad(10, 146, [(0, P.lighter(color, 0.25)), (1, color)]))
        ctx.fill()
    D.compose(c, card, (0, 5, 5, 0.3))
    ctx = c.ctx
    ctx.save()
    D.rrect(ctx, 12, 10, 152, 136, 25)
    ctx.clip()
    D.pattern_stars(ctx, 12, 10, 152, 136, 52, P.alpha(P.WHITE, 0.18), 1.5)
    ctx.restore()
    D.rrect(ctx, 24, 112, 128, 28, 14)
    D.src(ctx, P.alpha(P.WHITE, 0.9))
    ctx.fill()
    D.text(ctx, letter, 88, 62, 86, P.WHITE, family=D.ARABIC, weight=700, max_w=130, max_h=92,
           outline=(P.darker(color, 0.35), 3), rtl=True)
    D.text(ctx, name, 88, 126, 22, P.darker(color, 0.4), weight=800, max_w=118)
    c.save(_out(out, "Level4_Letters_%d.png" % n))


def learn_bg(out, level):
    c = D.Canvas(W, H)
    # Clouds only above the upper card (its top edge is 220 px down).
    if level == 7:
        card_backdrop(c, P.rgb("f7c59f"), P.rgb("fff4e0"), [(250, 92, 0.6), (530, 72, 0.5)])
    else:
        card_backdrop(c, P.rgb("b9e4c9"), P.rgb("fdf6e3"), [(270, 76, 0.55), (525, 100, 0.5)])
    c.save(_out(out, "Level%d_Bg.png" % level))


def big_card(c, color):
    # 520 x 360: two to a page, 394 apart, between the page buttons at x 50 and 718.
    D.starry_card(c, 10, 8, 500, 336, color, (0.55, 0.2), (0, 8, 9, 0.3))

def abc_card(out, n):
    letter, _, picture = C.ABC[n - 1]
    color = P.ACCENTS[(n - 1) % 10]
    c = D.Canvas(520, 360)
    big_card(c, color)
    ctx = c.ctx
    D.circle(ctx, 372, 158, 122)
    D.src(ctx, P.alpha(P.WHITE, 0.7))
    ctx.fill()
    draw_motif(c, picture, 372 - 110, 158 - 110, 220)
    D.text(ctx, letter + letter.lower(), 140, 140, 130, P.WHITE, weight=800, max_w=220,
           outline=(P.darker(color, 0.35), 6), shadow=(0, 5, P.alpha(P.darker(color, 0.5), 0.5)))
    D.rrect(ctx, 40, 268, 440, 54, 27)
    D.src(ctx, P.alpha(P.WHITE, 0.92))
    ctx.fill()
    D.text(ctx, C.abc_words(n), 260, 295, 36, P.darker(color, 0.45), weight=800, max_w=410)
    c.save(_out(out, "Level7_Learn_%d.png" % n))


def manners_card(out, n):
    picture = C.MANNERS[n - 1][1]
    color = P.ACCENTS[(n + 3) % 10]
    c = D.Canvas(520, 360)
    big_card(c, color)
    ctx = c.ctx
    D.circle(ctx, 260, 142, 118)
    D.src(ctx, P.alpha(P.WHITE, 0.7))
    ctx.fill()
    draw_motif(c, picture, 260 - 105, 142 - 105, 210)
    D.rrect(ctx, 40, 268, 440, 54, 27)
    D.src(ctx, P.alpha(P.WHITE, 0.92))
    ctx.fill()
    D.text(ctx, C.manners_words(n), 260, 295, 38, P.darker(color, 0.45), weight=800, max_w=410)
    c.save(_out(out, "Level10_Learn_%d.png" % n))
