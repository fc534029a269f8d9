"""Drawing helpers shared by every picture: canvases, deterministic PNG output,
rounded shapes with soft shadows, gradients, stars and crescents, candy buttons and
their icons, and text through Pango (so Arabic script is shaped properly).

Coordinates are cairo's: pixels, origin top left, y down. Full-screen pictures that
place things at design positions convert with `Y(y)` (design y is measured up from
the bottom of the 1024-high canvas).
"""

import math

import cairo
import gi
import numpy as np
from PIL import Image, ImageFilter

gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
from gi.repository import Pango, PangoCairo  # noqa: E402

from . import palette as P  # noqa: E402

SCREEN_W, SCREEN_H = 768, 1024

ROUND = "Dosis"            # friendly rounded face for every label drawn into pictures
ARABIC = "Noto Naskh Arabic"


def Y(y, h=SCREEN_H):
    return h - y


# --- canvases and output ---------------------------------------------------------

class Canvas:
    def __init__(self, w, h):
        self.w, self.h = int(w), int(h)
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.w, self.h)
        self.ctx = cairo.Context(self.surface)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    def layer(self):
        return Canvas(self.w, self.h)

    def paint(self, other, x=0, y=0, alpha=1.0):
        self.ctx.save()
        self.ctx.set_source_surface(other.surface, x, y)
        self.ctx.paint_with_alpha(alpha)
        self.ctx.restore()

    def rgba(self):
        """Straight-alpha RGBA pixels, row 0 at the top."""
        return surface_rgba(self.surface)

    def save(self, path):
        save_png(self.surface, path)


def surface_rgba(surface):
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    buf = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, stride)[:, : w * 4].reshape(h, w, 4)
    a = buf[..., 3].astype(np.uint32)
    out = np.zeros((h, w, 4), np.uint8)
    nz = a > 0
    for dst, src in ((0, 2), (1, 1), (2, 0)):
        c = buf[..., src].astype(np.uint32)
        v = np.zeros_like(c)
        v[nz] = (c[nz] * 255 + a[nz] // 2) // a[nz]
        out[..., dst] = np.minimum(v, 255)
    out[..., 3] = a
    return out


def _box_blur(a, r):
    """Separable box blur with edge clamping (float array)."""
    if r <= 0:
        return a
    pad = np.pad(a, ((r + 1, r), (0, 0)) + ((0, 0),) * (a.ndim - 2), mode="edge")
    c = np.cumsum(pad, axis=0)
    a = (c[2 * r + 1:] - c[: -2 * r - 1]) / (2 * r + 1)
    pad = np.pad(a, ((0, 0), (r + 1, r)) + ((0, 0),) * (a.ndim - 2), mode="edge")
    c = np.cumsum(pad, axis=1)
    return (c[:, 2 * r + 1:] - c[:, : -2 * r - 1]) / (2 * r + 1)


def bleed(rgba):
    """Gives fully transparent pixels the colour of their visible neighbours, so that
    a straight-alpha texture filtered linearly shows no dark fringe at its edges."""
    a = rgba[..., 3].astype(np.float64) / 255.0
    if a.min() > 0 or a.max() == 0:
        return rgba
    out = rgba.copy()
    hole = rgba[..., 3] == 0
    pm = rgba[..., :3].astype(np.float64) * a[..., None]
    filled = np.zeros(hole.shape, bool)
    for r in (2, 6, 16):
        wa = _box_blur(a, r)
        wc = _box_blur(pm, r)
        ok = hole & ~filled & (wa > 1e-4)
        col = wc[ok] / wa[ok][:, None]
        out[..., :3][ok] = np.clip(np.rint(col), 0, 255).astype(np.uint8)
        filled |= ok
    rest = hole & ~filled
    if rest.any():
        mean = (pm.sum(axis=(0, 1)) / max(a.sum(), 1e-6))
        out[..., :3][rest] = np.clip(np.rint(mean), 0, 255).astype(np.uint8)
    return out


def save_rgba(rgba, path):
    Image.fromarray(bleed(rgba), "RGBA").save(path, format="PNG", optimize=False, compress_level=6)


def save_png(surface, path):
    save_rgba(surface_rgba(surface), path)


def surface_from_rgba_premul(arr):
    """arr: float or uint8 premultiplied RGBA (h, w, 4) -> cairo surface."""
    h, w = arr.shape[:2]
    a = np.clip(np.rint(arr), 0, 255).astype(np.uint8)
    bgra = np.ascontiguousarray(a[..., [2, 1, 0, 3]])
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    stride = surf.get_stride()
    data = np.frombuffer(surf.get_data(), dtype=np.uint8).reshape(h, stride)
    data[:, : w * 4] = bgra.reshape(h, w * 4)
    surf.mark_dirty()
    return surf


def alpha_of(canvas):
    canvas.surface.flush()
    s = canvas.surface
    buf = np.frombuffer(s.get_data(), dtype=np.uint8).reshape(s.get_height(), s.get_stride())
    return buf[:, : s.get_width() * 4].reshape(s.get_height(), s.get_width(), 4)[..., 3].copy()


def edge_window(h, w, width):
    """1 inside, falling smoothly to 0 over `width` pixels at every edge of a w x h
    picture: a soft shadow or glow multiplied by it ends inside the picture instead
    of being cut off in a straight line at its border."""
    if width <= 0:
        return np.ones((h, w))

    def ramp(n):
        d = np.minimum(np.arange(n), np.arange(n)[::-1]).astype(np.float64)
        t = np.clip(d / width, 0.0, 1.0)
        return t * t * (3 - 2 * t)
    return np.outer(ramp(h), ramp(w))


def is_screen(canvas):
    return (canvas.w, canvas.h) == (SCREEN_W, SCREEN_H)


def shadow_of(layer, blur=8, color=(0, 0, 0, 0.35)):
    a = alpha_of(layer)
    img = Image.fromarray(a, "L")
    if blur > 0:
        img = img.filter(ImageFilter.GaussianBlur(blur))
    a = np.asarray(img).astype(np.float64) * color[3]
    arr = np.stack([a * color[0], a * color[1], a * color[2], a], axis=-1)
    return surface_from_rgba_premul(arr)


def soft_layer(canvas, layer, blur, color, dx=0.0, dy=0.0, edge=0):
    """The layer's shadow or glow, moved by (dx, dy) and, when edge > 0, faded out
    over that many pixels at the picture's border; painted onto the canvas."""
    sh = shadow_of(layer, blur, color)
    if edge <= 0:
        canvas.ctx.save()
        canvas.ctx.set_source_surface(sh, dx, dy)
        canvas.ctx.paint()
        canvas.ctx.restore()
        return
    moved = Canvas(canvas.w, canvas.h)
    moved.ctx.set_source_surface(sh, dx, dy)
    moved.ctx.paint()
    moved.surface.flush()
    s = moved.surface
    buf = np.frombuffer(s.get_data(), dtype=np.uint8).reshape(s.get_height(), s.get_stride())
    px = buf[:, : s.get_width() * 4].reshape(s.get_height(), s.get_width(), 4).astype(np.float64)
    px *= edge_window(s.get_height(), s.get_width(), edge)[..., None]
    canvas.ctx.save()
    canvas.ctx.set_source_surface(surface_from_rgba_premul(px[..., [2, 1, 0, 3]]), 0, 0)
    canvas.ctx.paint()
    canvas.ctx.restore()


# How far (in blur radii) a soft shadow reaches before it is too faint to see.
SHADOW_REACH = 2.5


def fit_shadow(layer, dx, dy, blur, floor=0.4):
    """Scales a drop shadow (offset and blur together) down until it ends inside the
    picture, measured from the drawn shape's box; never below `floor` of its size
    (what still sticks out is faded at the border by soft_layer)."""
    a = alpha_of(layer)
    rows = np.nonzero(a.max(axis=1))[0]
    cols = np.nonzero(a.max(axis=0))[0]
    if not len(rows):
        return dx, dy, blur
    h, w = a.shape
    room = [(h - 1 - rows[-1], dy), (rows[0], -dy), (cols[0], -dx), (w - 1 - cols[-1], dx)]
    s = 1.0
    for margin, off in room:
        need = off + SHADOW_REACH * blur
        if need > 0 and margin < need:
            s = min(s, max(margin, 0) / need)
    s = max(s, floor)
    return dx * s, dy * s, blur * s


def compose(canvas, draw_fn, shadow=(0, 6, 8, 0.30), shadow_color=(0.08, 0.10, 0.18)):
    """Draws draw_fn(ctx) onto its own layer, then puts a soft shadow under it. On a
    sprite (anything smaller than the screen) the shadow is fitted to the picture and
    fades out before its border, so no box shows round the sprite on screen."""
    layer = canvas.layer()
    draw_fn(layer.ctx)
    if shadow:
        dx, dy, blur, a = shadow
        edge = 0
        if not is_screen(canvas):
            dx, dy, blur = fit_shadow(layer, dx, dy, blur)
            edge = max(2.0, blur)
        soft_layer(canvas, layer, blur, shadow_color + (a,), dx, dy, edge)
    canvas.paint(layer)
    return layer


def glow(canvas, draw_fn, blur=12, color=P.SUN, strength=0.8):
    layer = canvas.layer()
    draw_fn(layer.ctx)
    soft_layer(canvas, layer, blur, color[:3] + (strength,), edge=0 if is_screen(canvas) else max(2.0, blur))
    canvas.paint(layer)


# --- colours, paths and gradients -----------------------------------------------

def src(ctx, c):
    if isinstance(c, cairo.Pattern):
        ctx.set_source(c)
    elif len(c) == 3:
        ctx.set_source_rgb(*c)
    else:
        ctx.set_source_rgba(*c)


def vgrad(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for t, c in stops:
        g.add_color_stop_rgba(t, *c)
    return g


def hgrad(x0, x1, stops):
    g = cairo.LinearGradient(x0, 0, x1, 0)
    for t, c in stops:
        g.add_color_stop_rgba(t, *c)
    return g


def rgrad(cx, cy, r0, r1, stops):
    g = cairo.RadialGradient(cx, cy, r0, cx, cy, r1)
    for t, c in stops:
        g.add_color_stop_rgba(t, *c)
    return g


def rrect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.close_path()
    ctx.restore()


def star(ctx, cx, cy, ro, ri, n=5, rot=-math.pi / 2):
    ctx.new_sub_path()
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = rot + i * math.pi / n
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def rounded_star(ctx, cx, cy, ro, ri, n=5, rot=-math.pi / 2, round_=0.25):
    """A star whose points are softened: friendlier for small children."""
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    m = len(pts)
    ctx.new_sub_path()
    for i in range(m):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % m]
        a = (p1[0] + (p0[0] - p1[0]) * round_, p1[1] + (p0[1] - p1[1]) * round_)
        b = (p1[0] + (p2[0] - p1[0]) * round_, p1[1] + (p2[1] - p1[1]) * round_)
        if i == 0:
            ctx.move_to(*a)
        else:
            ctx.line_to(*a)
        ctx.curve_to(p1[0], p1[1], p1[0], p1[1], b[0], b[1])
    ctx.close_path()


def eight_star(ctx, cx, cy, r, rot=0.0):
    """The eight-pointed star of two overlapping squares (as one outline)."""
    star(ctx, cx, cy, r, r * 0.765, 8, rot - math.pi / 2)


def crescent(ctx, cx, cy, r, cut=0.62, cut_r=0.86, angle=-0.5):
    """A crescent moon as one closed path: circle (cx, cy, r) minus a circle of radius
    cut_r*r whose centre lies cut*r away in direction `angle` (radians)."""
    r2 = cut_r * r
    d = cut * r
    ox, oy = cx + d * math.cos(angle), cy + d * math.sin(angle)
    # intersection of the two circles, in the frame where the offset lies on +x
    x = (d * d + r * r - r2 * r2) / (2 * d)
    yh = math.sqrt(max(r * r - x * x, 0.0))
    a1 = math.atan2(yh, x)          # on the big circle
    b1 = math.atan2(yh, x - d)      # on the small circle
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, angle + a1, angle - a1 + 2 * math.pi)
    ctx.arc_negative(ox, oy, r2, angle - b1, angle + b1)
    ctx.close_path()


def polygon(ctx, pts, close=True):
    ctx.new_sub_path()
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    if close:
        ctx.close_path()


def dome(ctx, cx, base_y, w, h):
    """An onion dome standing on base_y (its widest part a little above the base)."""
    hw = w / 2.0
    ctx.new_sub_path()
    ctx.move_to(cx - hw * 0.86, base_y)
    ctx.curve_to(cx - hw * 1.08, base_y - h * 0.45, cx - hw * 0.55, base_y - h * 0.78, cx, base_y - h)
    ctx.curve_to(cx + hw * 0.55, base_y - h * 0.78, cx + hw * 1.08, base_y - h * 0.45, cx + hw * 0.86, base_y)
    ctx.close_path()


def arch(ctx, x, y_bottom, w, h):
    """A pointed arch opening: rectangle with an ogee-ish top."""
    ctx.new_sub_path()
    ctx.move_to(x, y_bottom)
    ctx.line_to(x, y_bottom - h * 0.62)
    ctx.curve_to(x, y_bottom - h * 0.9, x + w * 0.5, y_bottom - h * 0.88, x + w * 0.5, y_bottom - h)
    ctx.curve_to(x + w * 0.5, y_bottom - h * 0.88, x + w, y_bottom - h * 0.9, x + w, y_bottom - h * 0.62)
    ctx.line_to(x + w, y_bottom)
    ctx.close_path()


def fill_stroke(ctx, fill, stroke=None, lw=0):
    src(ctx, fill) if not isinstance(fill, cairo.Pattern) else ctx.set_source(fill)
    if stroke is not None and lw > 0:
        ctx.fill_preserve()
        src(ctx, stroke)
        ctx.set_line_width(lw)
        ctx.stroke()
    else:
        ctx.fill()


# --- text -------------------------------------------------------------------------

_FONT_OPTIONS = None


def font_options():
    global _FONT_OPTIONS
    if _FONT_OPTIONS is None:
        fo = cairo.FontOptions()
        fo.set_hint_style(cairo.HINT_STYLE_NONE)
        fo.set_hint_metrics(cairo.HINT_METRICS_OFF)
        fo.set_antialias(cairo.ANTIALIAS_GRAY)
        _FONT_OPTIONS = fo
    return _FONT_OPTIONS


def make_layout(ctx, text, size, family=ROUND, weight=800, width=None, align="center", spacing=0, rtl=False,
                line_spacing=0):
    lay = PangoCairo.create_layout(ctx)
    pctx = lay.get_context()
    PangoCairo.context_set_font_options(pctx, font_options())
    if rtl:
        pctx.set_base_dir(Pango.Direction.RTL)
    lay.context_changed()
    desc = Pango.FontDescription()
    desc.set_family(family)
    desc.set_weight(weight)
    desc.set_absolute_size(size * Pango.SCALE)
    lay.set_font_description(desc)
    lay.set_alignment({"center": Pango.Alignment.CENTER, "left": Pango.Alignment.LEFT,
                       "right": Pango.Alignment.RIGHT}[align])
    if spacing:
        lay.set_spacing(int(spacing * Pango.SCALE))
    if line_spacing:
        lay.set_line_spacing(line_spacing)     # a factor of the font's own line height
    if width:
        lay.set_width(int(width * Pango.SCALE))
        lay.set_wrap(Pango.WrapMode.WORD)
    lay.set_text(text, -1)
    return lay


def text(ctx, s, cx, cy, size, color=P.WHITE, family=ROUND, weight=800, max_w=None, max_h=None,
         outline=None, shadow=None, wrap_w=None, align="center", spacing=0, rtl=False, ink=True, line_spacing=0):
    """Draws text centred on (cx, cy), shrunk to fit max_w x max_h. outline=(colour, width)
    strokes behind the fill; shadow=(dx, dy, colour). Returns the size used."""
    while True:
        lay = make_layout(ctx, s, size, family, weight, wrap_w, align, spacing, rtl, line_spacing)
        ink_r, log_r = lay.get_pixel_extents()
        r = ink_r if ink else log_r
        too_wide = max_w and r.width > max_w
        too_tall = max_h and r.height > max_h
        if not (too_wide or too_tall) or size < 6:
            break
        f = min(max_w / r.width if too_wide else 1.0, max_h / r.height if too_tall else 1.0)
        size = max(5.0, size * min(f, 0.97))
    x = cx - (r.x + r.width / 2.0)
    y = cy - (r.y + r.height / 2.0)
    ctx.save()
    if shadow:
        dx, dy, sc = shadow
        ctx.move_to(x + dx, y + dy)
        PangoCairo.layout_path(ctx, lay)
        if outline:
            ctx.set_line_width(outline[1] * 2)
            src(ctx, sc)
            ctx.stroke_preserve()
        src(ctx, sc)
        ctx.fill()
    if outline:
        ctx.move_to(x, y)
        PangoCairo.layout_path(ctx, lay)
        ctx.set_line_width(outline[1] * 2)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        src(ctx, outline[0])
        ctx.stroke()
    ctx.move_to(x, y)
    src(ctx, color)
    PangoCairo.show_layout(ctx, lay)
    ctx.restore()
    return size


def text_size(ctx, s, size, family=ROUND, weight=800, rtl=False):
    lay = make_layout(ctx, s, size, family, weight, rtl=rtl)
    ink_r, log_r = lay.get_pixel_extents()
    return ink_r.width, ink_r.height


# --- recurring decorations --------------------------------------------------------

def pattern_stars(ctx, x0, y0, w, h, cell, color, lw=1.5, offset=0.0):
    """A quiet lattice of eight-pointed stars, the house background texture."""
    ctx.save()
    ctx.rectangle(x0, y0, w, h)
    ctx.clip()
    src(ctx, color)
    ctx.set_line_width(lw)
    rows = int(h / cell) + 2
    cols = int(w / cell) + 2
    for j in range(-1, rows):
        for i in range(-1, cols):
            cx = x0 + i * cell + (cell / 2 if j % 2 else 0) + offset
            cy = y0 + j * cell * 0.866
            eight_star(ctx, cx, cy, cell * 0.26)
            ctx.stroke()
            circle(ctx, cx, cy, cell * 0.07)
            ctx.fill()
    ctx.restore()



def starry_card(c, x, y, w, h, color, lights, shadow):
    """A card with a white edge, a face of `color` lightened from lights[0] at the top to
    lights[1] at the bottom and a scatter of faint stars, on its shadow. Returns the face."""
    fx, fy, fw, fh = x + 10, y + 10, w - 20, h - 20

    def card(ctx):
        rrect(ctx, x, y, w, h, 48)
        src(ctx, P.WHITE)
        ctx.fill()
        rrect(ctx, fx, fy, fw, fh, 40)
        ctx.set_source(vgrad(fy, fy + fh, [(0, P.lighter(color, lights[0])), (1, P.lighter(color, lights[1]))]))
        ctx.fill()
    compose(c, card, shadow)
    ctx = c.ctx
    ctx.save()
    rrect(ctx, fx, fy, fw, fh, 40)
    ctx.clip()
    pattern_stars(ctx, fx, fy, fw, fh, 70, P.alpha(P.WHITE, 0.25), 2)
    ctx.restore()
    return fx, fy, fw, fh

def sparkle(ctx, cx, cy, r, color=P.WHITE):
    """A four-pointed twinkle."""
    ctx.new_sub_path()
    ctx.move_to(cx, cy - r)
    ctx.curve_to(cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy)
    ctx.curve_to(cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r)
    ctx.curve_to(cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy)
    ctx.curve_to(cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r)
    ctx.close_path()
    src(ctx, color)
    ctx.fill()


def night_sky(canvas, top=P.NIGHT_DEEP, bottom=P.DUSK, stars=60, seed=1, y1=None):
    ctx = canvas.ctx
    y1 = canvas.h if y1 is None else y1
    ctx.set_source(vgrad(0, y1, [(0, top), (1, bottom)]))
    ctx.rectangle(0, 0, canvas.w, y1)
    ctx.fill()
    rng = np.random.RandomState(seed)
    for _ in range(stars):
        x, y = rng.uniform(0, canvas.w), rng.uniform(0, y1 * 0.8)
        r = rng.uniform(1.2, 3.2)
        if rng.uniform() < 0.18:
            sparkle(ctx, x, y, r * 3.2, P.alpha(P.SAND, 0.85))
        else:
            circle(ctx, x, y, r)
            src(ctx, P.alpha(P.SAND, rng.uniform(0.45, 0.95)))
            ctx.fill()


def skyline(ctx, w, base_y, color, scale=1.0, x0=0.0, seed=3):
    """A row of domes and minarets standing on base_y."""
    rng = np.random.RandomState(seed)
    src(ctx, color)
    x = x0 - 40 * scale
    while x < w + 40:
        kind = rng.randint(0, 3)
        if kind == 0:       # house with a dome
            bw = rng.uniform(90, 150) * scale
            bh = rng.uniform(60, 120) * scale
            ctx.rectangle(x, base_y - bh, bw, bh + 2)
            ctx.fill()
            dome(ctx, x + bw / 2, base_y - bh + 2, bw * 0.7, bw * 0.62)
            ctx.fill()
            ctx.rectangle(x + bw / 2 - 1.5 * scale, base_y - bh - bw * 0.62 - 12 * scale, 3 * scale, 14 * scale)
            ctx.fill()
            x += bw
        elif kind == 1:     # minaret
            mw = rng.uniform(18, 26) * scale
            mh = rng.uniform(150, 230) * scale
            ctx.rectangle(x, base_y - mh, mw, mh + 2)
            ctx.fill()
            ctx.rectangle(x - 5 * scale, base_y - mh * 0.72, mw + 10 * scale, 8 * scale)
            ctx.fill()
            polygon(ctx, [(x - 2 * scale, base_y - mh + 1), (x + mw / 2, base_y - mh - 34 * scale),
                          (x + mw + 2 * scale, base_y - mh + 1)])
            ctx.fill()
            x += mw + rng.uniform(6, 20) * scale
        else:               # flat houses
            bw = rng.uniform(60, 110) * scale
            bh = rng.uniform(50, 95) * scale
            rrect(ctx, x, base_y - bh, bw, bh + 4, 6 * scale)
            ctx.fill()
            x += bw + rng.uniform(-4, 4) * scale


def hills(ctx, w, h, y, amp, color, phase=0.0, waves=1.5):
    ctx.new_path()
    ctx.move_to(0, h)
    for i in range(0, int(w) + 11, 10):
        ctx.line_to(i, y - amp * math.sin(phase + i / w * math.pi * 2 * waves))
    ctx.line_to(w, h)
    ctx.close_path()
    ctx.set_source(color) if isinstance(color, cairo.Pattern) else src(ctx, color)
    ctx.fill()


def panel(canvas, x, y, w, h, r=28, fill=P.SAND, border=P.GOLD, bw=6, inner=True, shadow=(0, 8, 10, 0.28)):
    """A cream card with a gold rim and a dashed inner line."""
    def fn(ctx):
        rrect(ctx, x, y, w, h, r)
        src(ctx, border)
        ctx.fill()
        rrect(ctx, x + bw, y + bw, w - 2 * bw, h - 2 * bw, max(r - bw, 2))
        if isinstance(fill, cairo.Pattern):
            ctx.set_source(fill)
        else:
            ctx.set_source(vgrad(y, y + h, [(0, P.lighter(fill, 0.35)), (1, fill)]))
        ctx.fill()
        if inner:
            ctx.save()
            rrect(ctx, x + bw + 7, y + bw + 7, w - 2 * bw - 14, h - 2 * bw - 14, max(r - bw - 6, 2))
            src(ctx, P.alpha(P.darker(border, 0.05), 0.55))
            ctx.set_line_width(2.5)
            ctx.set_dash([9, 7])
            ctx.stroke()
            ctx.restore()
    compose(canvas, fn, shadow)


def ribbon(canvas, cx, cy, w, h, color=P.TEAL, label=None, size=None, text_color=P.WHITE, shadow=(0, 6, 8, 0.3)):
    """A title banner with folded tails, deep enough in colour for its white title
    (drawn here, or written over it by the screen) to read."""
    color = P.deepen(color, P.legible(size or h * 0.52), text_color, lift=0.18)

    def fn(ctx):
        tail = h * 0.55
        for side in (-1, 1):
            ex = cx + side * (w / 2 + tail * 0.6)
            polygon(ctx, [(cx + side * (w / 2 - 10), cy - h * 0.25), (ex, cy - h * 0.25),
                          (ex - side * tail * 0.45, cy + h * 0.12), (ex, cy + h * 0.5),
                          (cx + side * (w / 2 - 10), cy + h * 0.5)])
            src(ctx, P.darker(color, 0.22))
            ctx.fill()
        rrect(ctx, cx - w / 2, cy - h / 2, w, h, h * 0.3)
        ctx.set_source(vgrad(cy - h / 2, cy + h / 2, [(0, P.lighter(color, 0.18)), (1, color)]))
        ctx.fill()
        rrect(ctx, cx - w / 2 + 6, cy - h / 2 + 6, w - 12, h - 12, h * 0.24)
        src(ctx, P.alpha(P.WHITE, 0.45))
        ctx.set_line_width(2)
        ctx.set_dash([7, 6])
        ctx.stroke()
        ctx.set_dash([])
    compose(canvas, fn, shadow)
    if label:
        text(canvas.ctx, label, cx, cy, size or h * 0.52, text_color, max_w=w - 30, max_h=h * 0.7,
             shadow=(0, 2, P.alpha(P.darker(color, 0.5), 0.6)))


# --- buttons ----------------------------------------------------------------------

def ringed_disc(canvas, cx, cy, r, inner_r, ring, fill, shadow):
    """A badge: a disc of fill inside a ring, with a soft shadow."""
    def fn(ctx):
        circle(ctx, cx, cy, r)
        src(ctx, ring)
        ctx.fill()
        circle(ctx, cx, cy, inner_r)
        src(ctx, fill)
        ctx.fill()
    compose(canvas, fn, shadow)


def label_face(color, size):
    """The face colour of a glossy button with a white label of this size."""
    return P.deepen(color, P.legible(size), lift=0.3)


def candy_circle(canvas, cx, cy, r, color, shadow=True):
    """The house button: a glossy round sweet with a darker rim and a white ring."""
    def fn(ctx):
        circle(ctx, cx, cy + r * 0.07, r)
        src(ctx, P.darker(color, 0.3))
        ctx.fill()
        circle(ctx, cx, cy, r)
        src(ctx, P.WHITE)
        ctx.fill()
        circle(ctx, cx, cy, r * 0.9)
        ctx.set_source(vgrad(cy - r, cy + r, [(0, P.lighter(color, 0.35)), (0.6, color), (1, P.darker(color, 0.12))]))
        ctx.fill()
        ellipse(ctx, cx, cy - r * 0.48, r * 0.56, r * 0.26)
        ctx.set_source(vgrad(cy - r * 0.75, cy - r * 0.2, [(0, P.alpha(P.WHITE, 0.55)), (1, P.alpha(P.WHITE, 0.0))]))
        ctx.fill()
    compose(canvas, fn, (0, r * 0.1, r * 0.12, 0.35) if shadow else None)


def candy_rect(canvas, x, y, w, h, color, r=None, shadow=True, gloss=0.3):
    """A glossy rounded sweet; gloss is the shine's height (a fraction of h): a
    labelled button keeps it above its label."""
    r = h * 0.3 if r is None else r

    def fn(ctx):
        rrect(ctx, x, y + h * 0.06, w, h, r)
        src(ctx, P.darker(color, 0.3))
        ctx.fill()
        rrect(ctx, x, y, w, h, r)
        src(ctx, P.WHITE)
        ctx.fill()
        b = min(w, h) * 0.07
        rrect(ctx, x + b, y + b, w - 2 * b, h - 2 * b, max(r - b, 2))
        ctx.set_source(vgrad(y, y + h, [(0, P.lighter(color, 0.32)), (0.6, color), (1, P.darker(color, 0.1))]))
        ctx.fill()
        rrect(ctx, x + w * 0.12, y + b * 1.6, w * 0.76, h * gloss, min(h * 0.14, h * gloss / 2))
        end = y + h * 0.45 if gloss == 0.3 else y + b * 1.6 + h * gloss * 1.2
        ctx.set_source(vgrad(y, end, [(0, P.alpha(P.WHITE, 0.5)), (1, P.alpha(P.WHITE, 0.0))]))
        ctx.fill()
    compose(canvas, fn, (0, h * 0.08, h * 0.1, 0.33) if shadow else None)


def icon_shadowed(canvas, fn, color=P.WHITE, shade=(0.0, 0.0, 0.0, 0.22), dy=3, soften=4):
    """Draws an icon path fn(ctx) filled white with a slight drop below it; a round
    stroke of the same colour softens its corners."""
    ctx = canvas.ctx
    for c, off in ((shade, dy), (color, 0)):
        ctx.save()
        ctx.translate(0, off)
        ctx.new_path()
        fn(ctx)
        src(ctx, c)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_line_width(soften)
        ctx.fill_preserve()
        if soften:
            ctx.stroke()
        ctx.new_path()
        ctx.restore()


def arrow_left(ctx, cx, cy, s):
    """A chunky left-pointing arrow, s = half its width."""
    polygon(ctx, [(cx - s, cy), (cx - s * 0.05, cy - s * 0.85), (cx - s * 0.05, cy - s * 0.38),
                  (cx + s * 0.9, cy - s * 0.38), (cx + s * 0.9, cy + s * 0.38),
                  (cx - s * 0.05, cy + s * 0.38), (cx - s * 0.05, cy + s * 0.85)])


def home_icon(ctx, cx, cy, s):
    polygon(ctx, [(cx - s, cy - s * 0.05), (cx, cy - s * 0.95), (cx + s, cy - s * 0.05),
                  (cx + s * 0.72, cy - s * 0.05), (cx + s * 0.72, cy + s * 0.8), (cx + s * 0.22, cy + s * 0.8),
                  (cx + s * 0.22, cy + s * 0.28), (cx - s * 0.22, cy + s * 0.28), (cx - s * 0.22, cy + s * 0.8),
                  (cx - s * 0.72, cy + s * 0.8), (cx - s * 0.72, cy - s * 0.05)])


def grid_icon(ctx, cx, cy, s):
    """Four tiles: 'more apps'."""
    q = s * 0.44
    g = s * 0.14
    for i in (-1, 1):
        for j in (-1, 1):
            x = cx + (g / 2 if i > 0 else -g / 2 - q)
            y = cy + (g / 2 if j > 0 else -g / 2 - q)
            rrect(ctx, x, y, q, q, q * 0.28)


def play_icon(ctx, cx, cy, s):
    ctx.new_sub_path()
    ctx.move_to(cx - s * 0.55, cy - s * 0.8)
    ctx.curve_to(cx - s * 0.55, cy - s * 0.95, cx - s * 0.45, cy - s * 0.98, cx - s * 0.3, cy - s * 0.9)
    ctx.line_to(cx + s * 0.82, cy - s * 0.12)
    ctx.curve_to(cx + s * 0.95, cy - s * 0.04, cx + s * 0.95, cy + s * 0.04, cx + s * 0.82, cy + s * 0.12)
    ctx.line_to(cx - s * 0.3, cy + s * 0.9)
    ctx.curve_to(cx - s * 0.45, cy + s * 0.98, cx - s * 0.55, cy + s * 0.95, cx - s * 0.55, cy + s * 0.8)
    ctx.close_path()


def check_icon(ctx, cx, cy, s):
    polygon(ctx, [(cx - s * 0.85, cy + s * 0.02), (cx - s * 0.55, cy - s * 0.3), (cx - s * 0.2, cy + s * 0.05),
                  (cx + s * 0.58, cy - s * 0.75), (cx + s * 0.88, cy - s * 0.45), (cx - s * 0.2, cy + s * 0.65)])


def cross_icon(ctx, cx, cy, s):
    t = s * 0.24
    for a in (math.pi / 4, -math.pi / 4):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(a)
        rrect(ctx, -s * 0.85, -t, s * 1.7, 2 * t, t)
        ctx.restore()


def bulb_icon(ctx, cx, cy, s):
    circle(ctx, cx, cy - s * 0.2, s * 0.62)
    rrect(ctx, cx - s * 0.3, cy + s * 0.2, s * 0.6, s * 0.45, s * 0.1)
    rrect(ctx, cx - s * 0.24, cy + s * 0.7, s * 0.48, s * 0.2, s * 0.1)


# --- full-screen backdrops shared by the screens ---------------------------------

def day_backdrop(canvas, top=P.SKY, bottom=P.SKY_LIGHT, pattern=True, seed=5, clouds=None):
    """Soft daytime sky with a faint star lattice and a few clouds. A screen whose
    panels cover most of the sky passes `clouds` as (x, y, size) places in the open
    sky, so that no cloud peeks out from behind a panel as a stray white bump."""
    ctx = canvas.ctx
    ctx.set_source(vgrad(0, canvas.h, [(0, top), (1, bottom)]))
    ctx.paint()
    if pattern:
        pattern_stars(ctx, 0, 0, canvas.w, canvas.h, 96, P.alpha(P.WHITE, 0.22), 2.0)
    if clouds is None:
        rng = np.random.RandomState(seed)
        clouds = [(rng.uniform(60, canvas.w - 60), rng.uniform(80, canvas.h * 0.45), rng.uniform(0.6, 1.1))
                  for _ in range(4)]
    for x, y, k in clouds:
        cloud(ctx, x, y, k)


def cloud(ctx, x, y, k, color=(1, 1, 1, 0.75)):
    src(ctx, color)
    for dx, dy, r in ((-50, 10, 34), (-10, -12, 44), (38, 4, 36), (70, 16, 24), (-80, 20, 22)):
        circle(ctx, x + dx * k, y + dy * k, r * k)
        ctx.fill()
    rrect(ctx, x - 100 * k, y + 8 * k, 190 * k, 32 * k, 16 * k)
    ctx.fill()


def paper(canvas, x, y, w, h, r=30, color=P.CREAM, shadow=(0, 8, 12, 0.25)):
    """A plain sheet (reading areas)."""
    def fn(ctx):
        rrect(ctx, x, y, w, h, r)
        ctx.set_source(vgrad(y, y + h, [(0, P.lighter(color, 0.4)), (1, color)]))
        ctx.fill()
    compose(canvas, fn, shadow)


def frame_with_window(w, h, window_fn, fill_fn, border=P.GOLD, border_w=10, shadow=True):
    """A full-screen overlay: fill_fn paints it, window_fn(ctx) is the path of the hole
    that is cut out (transparent), with a gold rim and an inner shadow around it."""
    c = Canvas(w, h)
    fill_fn(c)
    ctx = c.ctx
    ctx.save()
    window_fn(ctx)
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.fill()
    ctx.restore()
    # rim
    ctx.save()
    window_fn(ctx)
    src(ctx, border)
    ctx.set_line_width(border_w)
    ctx.stroke()
    window_fn(ctx)
    src(ctx, P.alpha(P.WHITE, 0.6))
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.restore()
    if shadow:
        # a soft inner shadow falling into the window from its top edge
        m = Canvas(w, h)
        src(m.ctx, P.BLACK)
        m.ctx.paint()
        window_fn(m.ctx)
        m.ctx.set_operator(cairo.OPERATOR_CLEAR)
        m.ctx.fill()
        sh = shadow_of(m, 7, (0.05, 0.05, 0.1, 0.35))
        ctx.save()
        window_fn(ctx)
        ctx.clip()
        ctx.set_source_surface(sh, 0, 5)
        ctx.paint()
        ctx.restore()
    return c
