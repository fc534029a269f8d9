"""Stories, prayers viewer and pillars pictures."""

import os

from . import content as C
from . import draw as D
from . import palette as P
from .motifs import draw_motif

W, H = D.SCREEN_W, D.SCREEN_H
Y = D.Y


def _out(out, name):
    return os.path.join(out, name)


def header_band(c, top_color=P.TEAL, height=300):
    """The decorated top of a reading screen: sky band, skyline and lanterns."""
    ctx = c.ctx
    ctx.set_source(D.vgrad(0, height, [(0, P.NIGHT), (1, top_color)]))
    ctx.rectangle(0, 0, W, height)
    ctx.fill()
    D.pattern_stars(ctx, 0, 0, W, height, 80, P.alpha(P.WHITE, 0.10), 2)
    D.skyline(ctx, W, height, P.alpha(P.NIGHT_DEEP, 0.35), 0.6, seed=31)
    for x, drop, k in ((170, 40, 0.09), (600, 50, 0.1)):
        ctx.move_to(x, 0)
        ctx.line_to(x, drop)
        D.src(ctx, P.GOLD)
        ctx.set_line_width(2)
        ctx.stroke()
        draw_motif(c, "lantern", x - 500 * k * 1.2 / 1.2 - 0, drop - 90 * k, 1000 * k)


# --- stories ------------------------------------------------------------------------

MARK = P.rgb("ffe08a")      # the read-along highlight: dark text on it reads at 8 : 1


def read_along(out):
    """The soft highlight behind the word being said (stretched to each word, so
    its ends are soft, not drawn corners) and the glow behind the next button."""
    # A clear pixel all round: the picture's border stays transparent.
    c = D.Canvas(50, 42)
    for inset, a in ((1, 0.25), (2.5, 0.55), (4, 1.0)):
        D.rrect(c.ctx, inset, inset, 50 - 2 * inset, 42 - 2 * inset, 15 - inset)
        D.src(c.ctx, P.alpha(MARK, a))
        c.ctx.fill()
    c.save(_out(out, "Level1_Mark.png"))

    g = D.Canvas(156, 156)
    D.circle(g.ctx, 78, 78, 75)
    D.src(g.ctx, D.rgrad(78, 78, 20, 75, [(0, P.alpha(MARK, 1.0)), (0.55, P.alpha(MARK, 0.7)),
                                             (1, P.alpha(MARK, 0))]))
    g.ctx.fill()
    g.save(_out(out, "Level1_Glow.png"))


STORY_RULES = [577 + 40 * k for k in range(3, -14, -1)]     # 697 ... 57


def story_screen(out):
    # The page text (size 30, line height 40, up to 17 lines, centred at (385, 368))
    # lies between the two page buttons at x 30 and 740; the title sits at y 772.
    c = D.Canvas(W, H)
    D.day_backdrop(c, P.rgb("f6d7a7"), P.rgb("f9ead0"), seed=41)
    D.paper(c, 40, Y(722), 688, 712, 34, P.CREAM)
    ctx = c.ctx
    # Ruled lines under the text's baselines: most pages have 12 lines, whose
    # baselines stand at 577, 537, ... (31 below the top of each 40-unit line).
    for baseline in STORY_RULES:
        y = Y(baseline) + 1.5
        ctx.move_to(80, y)
        ctx.line_to(688, y)
    D.src(ctx, P.alpha(P.SKY, 0.22))
    ctx.set_line_width(1.5)
    ctx.stroke()
    c.save(_out(out, "Level1_Bg.png"))

    def window(k):
        D.rrect(k, 46, Y(716), 676, 700, 28)

    def fill(fc):
        k = fc.ctx
        k.set_source(D.vgrad(0, H, [(0, P.rgb("2a6f8f")), (1, P.TEAL_DARK)]))
        k.paint()
        D.pattern_stars(k, 0, 0, W, H, 84, P.alpha(P.WHITE, 0.10), 2)
        header_band(fc, P.TEAL, 230)
        draw_motif(fc, "book", 384 - 70, 36, 140)
        D.ribbon(fc, 385, Y(772), 600, 76, P.CORAL)
        D.rrect(k, 20, Y(748), W - 40, 740, 40)
        D.src(k, P.alpha(P.GOLD, 0.85))
        k.set_line_width(4)
        k.set_dash([12, 8])
        k.stroke()
        k.set_dash([])
    D.frame_with_window(W, H, window, fill).save(_out(out, "Level1_Bg_1.png"))


# --- prayers -------------------------------------------------------------------------

# Where the prayer pictures end up on screen (design y minus the screen's 100 points).
PRAYER_WINDOW = (129, Y(800), 500, 352)   # x, top, w, h around the illustration at (379, 623)


def prayer_screen(out):
    c = D.Canvas(W, H)
    c.ctx.set_source(D.vgrad(0, H, [(0, P.SKY_LIGHT), (1, P.SAND)]))
    c.ctx.paint()
    c.save(_out(out, "Level3_Bg.png"))

    x, top, w, h = PRAYER_WINDOW

    def window(k):
        D.rrect(k, x, top, w, h, 40)

    def fill(fc):
        k = fc.ctx
        k.set_source(D.vgrad(0, H, [(0, P.rgb("2a6f8f")), (0.45, P.TEAL), (1, P.rgb("8fd3c2"))]))
        k.paint()
        D.pattern_stars(k, 0, 0, W, H, 84, P.alpha(P.WHITE, 0.12), 2)
        header_band(fc, P.rgb("2a6f8f"), 150)
        D.rrect(k, x - 22, top - 22, w + 44, h + 44, 56)
        D.src(k, P.SAND)
        k.fill()
        for cx, cy in ((x - 2, top - 2), (x + w + 2, top - 2), (x - 2, top + h + 2), (x + w + 2, top + h + 2)):
            D.eight_star(k, cx, cy, 22)
            D.src(k, P.GOLD)
            k.fill()
    D.frame_with_window(W, H, window, fill).save(_out(out, "Level3_Bg1.png"))

    # The panels' cards are centred in their pictures (the shadow's margin on every
    # side), so that each sits where the screen puts it; the Arabic's is the
    # tallest, for two lines of it.
    for n, (w_, h_) in enumerate(((720, 122), (720, 96), (720, 122)), 1):
        p = D.Canvas(w_, h_ + 2 * PANEL_MARGIN)
        D.panel(p, 4, PANEL_MARGIN, w_ - 8, h_, 30, P.CREAM, P.GOLD, 5, shadow=(0, 5, 5, 0.25))
        p.save(_out(out, "PA_panel_%d.png" % n))
    cap = D.Canvas(260, 50)
    D.candy_rect(cap, 6, 4, 248, 40, D.label_face(P.CORAL, 24), r=20, shadow=False, gloss=0.12)
    D.text(cap.ctx, "What it means", 130, 24, 24, P.WHITE, weight=800, max_w=220)
    cap.save(_out(out, "English_Translate.png"))


ARABIC_SIZE = 36
PANEL_MARGIN = 12
# The transliteration and the meaning stand 5 and 6 below their panels' centres.
ENG_RAISE, MEANING_RAISE = 5, 6


def prayer_page(out, n):
    title, arabic, translit, meaning, picture, _ = C.PRAYERS[n - 1]
    # Title: between the corner buttons at the top.
    t = D.Canvas(470, 92)
    D.ribbon(t, 235, 44, 370, 70, P.CORAL, title, 40)
    t.save(_out(out, "PA_Age3_title_%d.png" % n))
    # Illustration: fills the overlay's window.
    x, top, w, h = PRAYER_WINDOW
    im = D.Canvas(w, h)
    ctx = im.ctx
    ctx.set_source(D.vgrad(0, h, [(0, P.lighter(P.ACCENTS[(n - 1) % 10], 0.55)), (1, P.lighter(P.ACCENTS[(n - 1) % 10], 0.2))]))
    ctx.paint()
    D.pattern_stars(ctx, 0, 0, w, h, 70, P.alpha(P.WHITE, 0.25), 2)
    D.circle(ctx, w / 2, h / 2 + 10, 150)
    D.src(ctx, P.alpha(P.WHITE, 0.55))
    ctx.fill()
    draw_motif(im, picture, w / 2 - 150, h / 2 - 140, 300)
    im.save(_out(out, "PA_Img_Age3_%d.png" % n))
    # Text rows, drawn for scale 1 (they first show at 0.9). Every prayer's Arabic
    # is one size, its alif at least as tall as a capital of the transliteration
    # under it (so that it never reads as the smaller text); a long one wraps onto a second line, set closer than the font's
    # own spacing so that both stay inside the panel's dashed line. The
    # transliterations are one size too, small enough for two lines to keep clear
    # of their panel's rim.
    a = D.Canvas(680, 104)
    one_line, _ = D.text_size(a.ctx, arabic, ARABIC_SIZE, family=D.ARABIC, weight=700, rtl=True)
    # two lines of about the same length rather than one full line and a word
    wrap = 640 if one_line <= 640 else min(640, one_line * 0.56)
    D.text(a.ctx, arabic, 340, 52, ARABIC_SIZE, P.TEAL_DARK, family=D.ARABIC, weight=700, wrap_w=wrap, rtl=True,
           line_spacing=0.69)
    a.save(_out(out, "PA_Age3_Urdu_%d.png" % n))
    e = D.Canvas(680, 92)
    D.text(e.ctx, translit, 340, 46 - ENG_RAISE, 30, P.PLUM_DARK, weight=700, max_w=640, line_spacing=0.85)
    e.save(_out(out, "PA_Age3_eng_%d.png" % n))
    m = D.Canvas(680, 116)
    D.text(m.ctx, meaning, 340, 58 - MEANING_RAISE, 29, P.INK, weight=600, max_w=640, max_h=92)
    m.save(_out(out, "PA_Age3_trans_%d.png" % n))


# --- pillars ----------------------------------------------------------------------------

def pillars_screen(out):
    c = D.Canvas(W, H)
    D.day_backdrop(c, P.rgb("bfe6f2"), P.rgb("fdf3de"), seed=51)
    c.save(_out(out, "Level5_Bg.png"))

    # The column of cards shows through a window below the quotation.
    def window(k):
        D.rrect(k, 64, Y(664), 640, 650, 36)

    def fill(fc):
        k = fc.ctx
        k.set_source(D.vgrad(0, H, [(0, P.rgb("2a6f8f")), (1, P.TEAL_DARK)]))
        k.paint()
        D.pattern_stars(k, 0, 0, W, H, 84, P.alpha(P.WHITE, 0.10), 2)
        header_band(fc, P.rgb("2a6f8f"), 150)
        D.rrect(k, 34, Y(760), 700, 90, 30)
        D.src(k, P.alpha(P.NIGHT_DEEP, 0.35))
        k.fill()
    D.frame_with_window(W, H, window, fill).save(_out(out, "Level5_Bg_1.png"))

    t = D.Canvas(520, 96)
    D.ribbon(t, 260, 46, 420, 72, P.CORAL, C.PILLARS_TITLE, 36)
    t.save(_out(out, "Level5_Title.png"))
    q = D.Canvas(660, 80)
    D.text(q.ctx, C.PILLARS_QUOTE, 330, 40, 30, P.SAND, weight=700, max_w=630,
           shadow=(0, 2, P.alpha(P.NIGHT_DEEP, 0.8)))
    q.save(_out(out, "Level5_Quotes.png"))


# Rows of a pillar card (184 high, centred on its place in the column): the
# name 44 above its middle and the short line 10 below.
PILLAR_NAME_Y, PILLAR_LINE_Y = 48, 102


def pillar_card(out, n):
    name, line, picture, _ = C.PILLARS[n - 1]
    color = P.ACCENTS[(n + 1) % 10]
    c = D.Canvas(600, 184)

    def card(ctx):
        D.rrect(ctx, 8, 6, 584, 166, 36)
        D.src(ctx, P.WHITE)
        ctx.fill()
        D.rrect(ctx, 16, 14, 568, 150, 30)
        ctx.set_source(D.vgrad(14, 164, [(0, P.lighter(color, 0.5)), (1, P.lighter(color, 0.35))]))
        ctx.fill()
    D.compose(c, card, (0, 6, 7, 0.3))
    ctx = c.ctx
    D.circle(ctx, 100, 89, 68)
    D.src(ctx, P.alpha(P.WHITE, 0.75))
    ctx.fill()
    draw_motif(c, picture, 100 - 60, 89 - 60, 120)
    D.circle(ctx, 548, 46, 26)
    D.src(ctx, P.darker(color, 0.25))
    ctx.fill()
    D.text(ctx, str(n), 548, 46, 30, P.WHITE, weight=800)
    # Both rows sit in the card's upper part: once the column is dragged up, the last
    # card stops with its lower edge under the frame, and its words must show whole.
    D.text(ctx, name, 355, PILLAR_NAME_Y, 50, P.darker(color, 0.45), weight=800, max_w=330)
    D.text(ctx, line, 355, PILLAR_LINE_Y, 28, P.INK, weight=700, max_w=380)
    c.save(_out(out, "Level5_Pillar_%d.png" % n))
