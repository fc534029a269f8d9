"""The twenty colouring pages: black outlines on a clear sheet, so the paint laid
under them shows through everywhere but the lines."""

import os

import numpy as np

from . import draw as D
from .motifs import draw_motif
from .puzzles import PAINT_WINDOW

PAGES = ["mosque", "crescent_star", "lantern", "kaaba", "prayer_mat", "quran_stand", "dates_bowl", "camel",
         "palm", "minaret", "beads", "jug", "gift", "sheep", "tent_moon", "star_tile", "lanterns3", "teapot",
         "window_arch", "house_moon"]


def outline(out, n):
    c = D.Canvas(D.SCREEN_W, D.SCREEN_H)
    x, top, w, h = PAINT_WINDOW
    size = min(w, h) - 40
    draw_motif(c, PAGES[n - 1], x + (w - size) / 2, top + (h - size) / 2, size, line=True)
    # Lines are solid black; everything else stays fully clear for the paint.
    rgba = c.rgba()
    a = rgba[..., 3]
    rgba[..., :3] = 0
    rgba[..., 3] = np.where(a >= 96, 255, np.where(a >= 32, a, 0)).astype(np.uint8)
    D.save_rgba(rgba, os.path.join(out, "Color_Obj_%d.png" % n))
