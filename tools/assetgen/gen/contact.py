"""contact-sheet.png: every picture on one sheet, grouped by the screen that shows
it, over a checkerboard so that transparent parts can be told apart."""

import os
import re

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from . import draw as D
from . import screens as S

GROUPS = [
    ("Splash", r"^(StartScreen_|Loading_loading|Loading_dot)"),
    ("Title menu", r"^(MainScreen_|MS_)"),
    ("Activity selection", r"^(LevelScreen_|LS_|Setting_2)"),
    ("Settings panel and exit popup", r"^(btnback_|Setting_5|Loading_Potrait|exit_)"),
    ("Stories", r"^Level1_"),
    ("Prayers", r"^(Level3_|PA_|English_Translate|NextBtn)"),
    ("Letters", r"^Level4_"),
    ("Learning cards A to Z", r"^Level7_"),
    ("Learning cards: good manners", r"^Level10_"),
    ("Pillars", r"^Level5_"),
    ("Word search", r"^(Level2_|square|MoreHintBg\.png|MoreHintPop)"),
    ("Spelling", r"^(Level6_|Img_Hint|MoreHintBg_1|MoreHintBtn)"),
    ("Colouring", r"^(Level8_|choose_color|ToolSelect|sliderProgress|dot\.png)"),
    ("Colouring pages", r"^Color_Obj_"),
    ("Tracing", r"^Level9_"),
    ("Particle textures", r"^particle_"),
]
SHEET_W = 2000
THUMB = 176
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def natural(name):
    return [int(t) if t.isdigit() else t for t in re.split(r"(\d+)", name)]


def checker(w, h):
    yy, xx = np.mgrid[0:h, 0:w]
    v = np.where(((xx // 10) + (yy // 10)) % 2 == 0, 205, 235).astype(np.uint8)
    return Image.fromarray(np.stack([v, v, v, np.full_like(v, 255)], -1), "RGBA")


def build(out, pictures):
    names = [n for n, _ in pictures if n != "contact-sheet.png"]
    groups, used = [], set()
    for title, pattern in GROUPS:
        members = sorted((n for n in names if n not in used and re.search(pattern, n)), key=natural)
        used.update(members)
        if members:
            groups.append((title, members))
    # An activity without a group of its own above gets one by its button's label.
    for row in S.activity_rows():
        members = sorted((n for n in names if n not in used and n.startswith(row.cls + "_")), key=natural)
        used.update(members)
        if members:
            groups.append((row.label, members))
    rest = sorted((n for n in names if n not in used), key=natural)
    if rest:
        groups.append(("Other", rest))

    font = ImageFont.truetype(FONT, 12)
    head = ImageFont.truetype(FONT_BOLD, 26)
    cell_w, cell_h = THUMB + 18, THUMB + 34
    per_row = SHEET_W // cell_w
    height = 20
    for _, members in groups:
        height += 50 + ((len(members) + per_row - 1) // per_row) * cell_h + 16
    sheet = Image.new("RGBA", (SHEET_W, height), (250, 246, 236, 255))
    dr = ImageDraw.Draw(sheet)
    y = 20
    for title, members in groups:
        dr.text((20, y), title, fill=(31, 58, 95, 255), font=head)
        y += 50
        for i, name in enumerate(members):
            col, row = i % per_row, i // per_row
            x0, y0 = 10 + col * cell_w, y + row * cell_h
            im = Image.open(os.path.join(out, name)).convert("RGBA")
            im.thumbnail((THUMB, THUMB), Image.LANCZOS)
            box = checker(im.width, im.height)
            box.alpha_composite(im)
            sheet.alpha_composite(box, (x0 + (cell_w - im.width) // 2, y0 + (THUMB - im.height) // 2))
            label = name if len(name) <= 28 else name[:26] + "…"
            w = dr.textlength(label, font=font)
            dr.text((x0 + (cell_w - w) / 2, y0 + THUMB + 6), label, fill=(60, 60, 60, 255), font=font)
        y += ((len(members) + per_row - 1) // per_row) * cell_h + 16
    D.save_rgba(np.asarray(sheet), os.path.join(out, "contact-sheet.png"))
