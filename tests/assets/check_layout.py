#!/usr/bin/python3
"""The layout facts that the screens' hit tests and drawing rely on, checked on the
built pictures. Positions are the screens' design units (768 x 1024, y up), written
here by hand from the screens' layouts.

- the word-search highlight square at scale 0.64 is smaller than the cell steps;
- each tracing start marker lies on opaque pixels of its path, the path is one
  band about as wide as the brush dot that runs on to the mosque, and the three
  paths never touch;
- each colouring page is black lines with clear areas, some of them closed in;
- buttons are big enough for a small finger and no button's box covers the centre
  of a neighbour on the same screen;
- the story pages fit their window and follow the page rules;
- smaller facts: progress bar inside its track, colour buttons in their colours,
  tinted sprites white, prayer texts inside their panels;
- sprites end in clear pixels, so no shadow or glow shows a box edge on screen;
- the selection frame leaves the current button fully clear;
- the spelling board's cells carry its white, dark teal and completed letters with
  enough contrast, and the white letter being dragged shows between the cells;
- the word lists' longest words keep clear of their frames' rims;
- no cloud of a backdrop peeks out along the edge of a panel or card;
- every text on a picture, and every label the game writes over one, stands out
  from what lies behind it: 4.5:1, or 3:1 for text of 24 and more.
"""

import argparse
import os
import re
import sys

import numpy as np
from PIL import Image, ImageFont

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "assetgen"))
from gen.screens import activities  # noqa: E402  (the game's table of activities)

BUTTONS = range(1, len(activities()) + 1)  # the selection's activity buttons

from tally import expect, summary  # noqa: E402


def load(assets, name):
    with Image.open(os.path.join(assets, name)) as im:
        return np.asarray(im.convert("RGBA"))


def size(assets, name):
    with Image.open(os.path.join(assets, name)) as im:
        return im.size


def erode(mask, r):
    m = mask.copy()
    for _ in range(r):
        n = m.copy()
        n[1:, :] &= m[:-1, :]
        n[:-1, :] &= m[1:, :]
        n[:, 1:] &= m[:, :-1]
        n[:, :-1] &= m[:, 1:]
        m = n
    return m


def flood(mask, seeds):
    """Pixels of mask 4-connected to any seed (row, col): runs of each row joined
    with the overlapping runs of the row above through a union-find."""
    h, w = mask.shape
    runs = []                        # (row, start, end) half-open
    row_runs = []
    for r in range(h):
        d = np.diff(np.concatenate(([0], mask[r].astype(np.int8), [0])))
        starts, ends = np.nonzero(d == 1)[0], np.nonzero(d == -1)[0]
        first = len(runs)
        runs.extend((r, int(a), int(b)) for a, b in zip(starts, ends))
        row_runs.append((first, len(runs)))
    parent = list(range(len(runs)))

    def find(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i
    for r in range(1, h):
        a0, a1 = row_runs[r - 1]
        b0, b1 = row_runs[r]
        i, j = a0, b0
        while i < a1 and j < b1:
            _, s1, e1 = runs[i]
            _, s2, e2 = runs[j]
            if s1 < e2 and s2 < e1:
                ri, rj = find(i), find(j)
                if ri != rj:
                    parent[ri] = rj
            if e1 < e2:
                i += 1
            else:
                j += 1
    roots = set()
    for sr, sc in seeds:
        if 0 <= sr < h and 0 <= sc < w and mask[sr, sc]:
            a0, a1 = row_runs[sr]
            for k in range(a0, a1):
                if runs[k][1] <= sc < runs[k][2]:
                    roots.add(find(k))
    out = np.zeros_like(mask)
    for k, (r, a, b) in enumerate(runs):
        if find(k) in roots:
            out[r, a:b] = True
    return out


# --- word search ----------------------------------------------------------------------

COLS = [37, 93, 150, 209, 265, 323, 379, 437, 496, 552, 610, 666, 726]
ROWS = [808, 748, 686, 626, 564, 503, 442, 382, 321, 261, 200]


def word_search(assets):
    w, h = size(assets, "square.png")
    col_step = min(b - a for a, b in zip(COLS, COLS[1:]))
    row_step = min(a - b for a, b in zip(ROWS, ROWS[1:]))
    expect(w * 0.64 < col_step and h * 0.64 < row_step,
           "square.png at 0.64 is %.1f x %.1f, cells step %d across and %d down" % (w * .64, h * .64, col_step, row_step))
    sq = load(assets, "square.png")
    expect((sq[..., :3][sq[..., 3] > 0] >= 250).all(), "square.png must be white to take the word colours")
    # Every found-word square, also a bar joining two cells (0.67 across, 0.78 down),
    # lies on the grid panel's plain inside, 2 points clear of its rim.
    panel = load(assets, "Level2_panel.png")
    ph, pw = panel.shape[:2]
    ox, oy = 386 - pw / 2.0, 504 + ph / 2.0          # design position of the picture's top-left
    half_w, half_h = w * 0.67 / 2 + 2, h * 0.78 / 2 + 2
    for y in ROWS:
        for x in COLS:
            c0, c1 = int(x - half_w - ox), int(np.ceil(x + half_w - ox))
            r0, r1 = int(oy - (y + half_h)), int(np.ceil(oy - (y - half_h)))
            under = panel[max(r0, 0):r1, max(c0, 0):c1]
            # the square's corners are round (16 of its 86 pixels)
            yy, xx = np.mgrid[0:under.shape[0], 0:under.shape[1]] + 0.5
            rr = 16 * 0.67
            dx = np.maximum(0, np.maximum(rr - xx, xx - (under.shape[1] - rr)))
            dy = np.maximum(0, np.maximum(rr - yy, yy - (under.shape[0] - rr)))
            covered = np.hypot(dx, dy) <= rr
            ok = r0 >= 0 and c0 >= 0 and r1 <= ph and c1 <= pw and (under[..., 3][covered] == 255).all() \
                and (luminance(under[..., :3][covered]) > 0.7).all()
            expect(ok, "the found-word square at (%d, %d) runs over the grid panel's rim" % (x, y))


# --- tracing ---------------------------------------------------------------------------

PATH_CENTRES = {1: (357, 515), 2: (372, 406), 3: (362, 412)}
MARKERS = {1: (130, 254 - 30), 2: (173, 259), 3: (215, 228)}
MOSQUE = ("Level9_Char_2.png", (615, 714))


def to_pixel(img_w, img_h, centre, p):
    left, top = centre[0] - img_w / 2.0, centre[1] + img_h / 2.0
    return int(top - p[1]), int(p[0] - left)          # row, column


def tracing(assets):
    dot = load(assets, "dot.png")[..., 3]
    dw = int(np.count_nonzero(dot.max(axis=0)))       # the soft dot the eraser stamps
    mw, mh = size(assets, MOSQUE[0])
    screen_masks = {}
    for n in (1, 2, 3):
        name = "Level9_Line_%d.png" % n
        rgba = load(assets, name)
        h, w = rgba.shape[:2]
        opaque = rgba[..., 3] == 255
        expect(((rgba[..., 3] == 0) | opaque).all(), "%s: pixels must be fully opaque or fully clear" % name)
        r, c = to_pixel(w, h, PATH_CENTRES[n], MARKERS[n])
        disc = [(r + dr, c + dc) for dr in range(-3, 4) for dc in range(-3, 4)]
        ok = all(0 <= rr < h and 0 <= cc < w and opaque[rr, cc] for rr, cc in disc)
        expect(ok, "%s: start marker %s is not on opaque pixels" % (name, MARKERS[n]))
        # One band, at least ~0.6 of the dot wide all the way to the mosque.
        core = erode(opaque, int(dw * 0.3))
        band = flood(core, [(r, c)])
        rows, cols = np.nonzero(band)
        ys = PATH_CENTRES[n][1] + h / 2.0 - rows
        xs = cols + PATH_CENTRES[n][0] - w / 2.0
        mx, my = MOSQUE[1]
        near = ((np.abs(xs - mx) <= mw / 2 + 40) & (np.abs(ys - my) <= mh / 2 + 40)).any()
        expect(near, "%s: the path from the start marker does not reach the mosque" % name)
        expect(not erode(opaque, int(dw * 0.75)).any(), "%s: the band is much wider than the eraser dot" % name)
        expect(flood(opaque, [(r, c)]).sum() == opaque.sum(), "%s: has opaque pixels off its path" % name)
        # in screen space, to compare the paths with each other
        screen = np.zeros((1024, 768), bool)
        ox, oy = int(round(PATH_CENTRES[n][0] - w / 2.0)), int(round(1024 - (PATH_CENTRES[n][1] + h / 2.0)))
        r0, c0 = max(0, oy), max(0, ox)
        r1, c1 = min(1024, oy + h), min(768, ox + w)
        screen[r0:r1, c0:c1] = opaque[r0 - oy:r1 - oy, c0 - ox:c1 - ox]
        screen_masks[n] = screen
    for a, b in ((1, 2), (1, 3), (2, 3)):
        expect(not (screen_masks[a] & screen_masks[b]).any(), "tracing paths %d and %d touch" % (a, b))


# --- colouring ---------------------------------------------------------------------------

def colouring(assets):
    for n in range(1, 21):
        name = "Color_Obj_%d.png" % n
        rgba = load(assets, name)
        a = rgba[..., 3]
        clear = a == 0
        lines = a == 255
        expect(clear.mean() > 0.5, "%s: less than half of it is clear" % name)
        expect(lines.mean() > 0.01, "%s: has almost no lines" % name)
        expect((rgba[..., :3][lines] <= 10).all(), "%s: lines must be black" % name)
        h, w = clear.shape
        border = [(0, c) for c in range(w)] + [(h - 1, c) for c in range(w)] + \
                 [(r, 0) for r in range(h)] + [(r, w - 1) for r in range(h)]
        outside = flood(clear, border)
        enclosed = clear & ~outside
        expect(enclosed.sum() > 0.02 * h * w, "%s: has too few closed areas to paint" % name)


# --- buttons -------------------------------------------------------------------------------

# screen: [(image, (x, y) of the node, (scale x, scale y), anchor y, is a button)]
SETTINGS = [("btnback_1.png", (60, 886), (1, 1), 0.5, True), ("Setting_5.png", (708, 886), (1, 1), 0.5, True)]
L4 = [(187, 667), (386, 667), (582, 666), (186, 491), (387, 491), (582, 491), (186, 315), (388, 315), (581, 315),
      (187, 141), (387, 142), (583, 140)]
SCREENS = {
    "title menu": [("MS_Btn_1.png", (417, 57), (1, 1), 0.0, True), ("MS_Btn_2.png", (224, 16), (1, 1), 0.0, True)],
    "activity selection": [("Setting_2.png", (60, 866), (1, 1), 0.5, True), ("Setting_5.png", (700, 866), (1, 1), 0.5, True),
                           ("LS_Next.png", (691, 252), (0.9, 0.9), 0.5, True), ("LS_Prev.png", (77, 249), (0.9, 0.9), 0.5, True),
                           ("LS_Levels_1.png", (386, 295), (1, 1), 0.5, True)],
    "exit popup": [("exit_yes.png", (204, 108), (0.8, 0.85), 0.5, True), ("exit_more.png", (384, 108), (0.8, 0.85), 0.5, True),
                   ("exit_no.png", (564, 108), (0.8, 0.85), 0.5, True)],
    "stories": SETTINGS + [("LS_Prev.png", (30, 400), (0.9, 0.9), 0.5, True), ("LS_Next.png", (740, 400), (0.9, 0.9), 0.5, True)],
    "prayers": SETTINGS + [("NextBtn.png", (682, 617), (0.9, 0.9), 0.5, True), ("NextBtn.png", (76, 617), (0.9, 0.9), 0.5, True)],
    "letters": SETTINGS + [("Level4_Next.png", (718, 403), (1, 1), 0.5, True), ("Level4_Prev.png", (50, 403), (1, 1), 0.5, True)]
               + [("Level4_Letters_%d.png" % (i + 1), p, (1, 1), 0.5, False) for i, p in enumerate(L4)],
    "learning cards": SETTINGS + [("Level4_Next.png", (718, 425), (1, 1), 0.5, True), ("Level4_Prev.png", (50, 425), (1, 1), 0.5, True),
                                  ("Level7_Learn_1.png", (375, 624), (1, 1), 0.5, False), ("Level10_Learn_2.png", (375, 230), (1, 1), 0.5, False)],
    "pillars": SETTINGS + [("Level5_Pillar_%d.png" % n, (384, 543 - 200 * (n - 1)), (1, 1), 0.5, False) for n in range(1, 6)],
    "word search": [SETTINGS[0], ("Level2_Hint.png", (729, 887), (1, 1), 0.5, True)],
    "word search popup": [("MoreHintBtn_1.png", (502, 409), (1, 1), 0.5, True), ("MoreHintBtn_2.png", (261, 409), (1, 1), 0.5, True)],
    "spelling": [SETTINGS[0], ("Img_Hint_1.png", (729, 887), (1, 1), 0.5, True)],
    "spelling popup": [("MoreHintBtn_1.png", (502, 459), (1, 1), 0.5, True), ("MoreHintBtn_2.png", (261, 459), (1, 1), 0.5, True)],
    "colouring": SETTINGS + [("NextBtn.png", (700, 800), (1, 1), 0.5, True)]
                 + [("Level8_Btn_%d.png" % k, p, (1, 1), 0.5, True) for k, p in ((1, (64, 42)), (2, (146, 41)), (3, (64, 120)), (4, (146, 120)))]
                 + [("Level8_Colors_%d.png" % (k + 1), (x, 121), (1, 1), 0.5, True) for k, x in enumerate((255, 316, 377, 439, 500, 561, 622, 683))]
                 + [("Level8_Colors_%d.png" % (k + 9), (x, 43), (1, 1), 0.5, True) for k, x in enumerate((255, 316, 378, 438, 499, 560, 621, 681))],
}


def buttons(assets):
    for screen, nodes in SCREENS.items():
        boxes = []
        for name, (x, y), (sx, sy), ay, is_button in nodes:
            w, h = size(assets, name)
            w, h = w * sx, h * sy
            cy = y + h * (0.5 - ay)
            boxes.append((name, x - w / 2, cy - h / 2, w, h, (x, cy)))
            if is_button:
                expect(w >= 64 and h >= 64, "%s: %s is %.0f x %.0f on screen, under 64 x 64" % (screen, name, w, h))
        for i, (name, x0, y0, w, h, _) in enumerate(boxes):
            for j, (other, _, _, _, _, (cx, cy)) in enumerate(boxes):
                if i != j:
                    expect(not (x0 <= cx <= x0 + w and y0 <= cy <= y0 + h),
                           "%s: the box of %s covers the centre of %s" % (screen, name, other))


# --- sprite edges ----------------------------------------------------------------------------

# Pictures that fill their box on purpose: the highlight square (the screens join
# neighbours into bars), the soft brush and spark dots, and the prayer pictures,
# which sit under their panel's rim.
FULL_BLEED = re.compile(r"^(square|dot|particle_spark|PA_Img_Age3_\d+)\.png$")


def sprite_edges(assets):
    for name in sorted(os.listdir(assets)):
        if not name.endswith(".png") or name == "contact-sheet.png" or FULL_BLEED.match(name):
            continue
        a = load(assets, name)[..., 3]
        if a.shape == (1024, 768):
            continue
        edge = max(a[0].max(), a[-1].max(), a[:, 0].max(), a[:, -1].max())
        expect(edge <= 2, "%s: its border is not clear (alpha %d): a shadow or glow is cut off" % (name, edge))


# --- activity selection ------------------------------------------------------------------------

def selection_window(assets):
    """The frame lies over the buttons: wherever the current one (centred at
    (386, 295)) shows, the frame must be fully clear."""
    frame = load(assets, "LevelScreen_Bg_2.png")[..., 3]
    for k in BUTTONS:
        button = load(assets, "LS_Levels_%d.png" % k)[..., 3]
        bh, bw = button.shape
        c0, r0 = int(round(386 - bw / 2)), int(round(1024 - 295 - bh / 2))
        over = frame[r0:r0 + bh, c0:c0 + bw][button > 0]
        expect(over.max() == 0, "LevelScreen_Bg_2.png veils LS_Levels_%d.png (alpha up to %d)" % (k, over.max()))


# --- spelling board ----------------------------------------------------------------------------

def spelling_cells(src):
    """Each board word's letter places, as the game has them in Level6Content.h."""
    text = open(os.path.join(src, "activities", "puzzles", "Level6Content.h"), encoding="utf-8").read()
    table = text[text.index("kWords{{"):]
    table = table[:table.index("}};")]
    words = [[(int(x), int(y)) for x, y in re.findall(r"\{(\d+), (\d+)\}", entry)]
             for entry in re.split(r'\{"[A-Z]+",', table)[1:]]
    expect(len(words) == 15, "Level6Content.h has %d board words, not 15" % len(words))
    return words


# Board letters (size 40): capitals cover 20 points above to 9 below the label's
# position and are at most 30 wide (measured on the running game).
CAPS_UP, CAPS_DOWN, CAPS_HALF_W = 20, 9, 15
LETTERS = {"open": (30, 74, 70), "complete": (13, 49, 46), "hint": (255, 255, 255)}
MIN_CONTRAST = {"open": 3.0, "complete": 4.5, "hint": 3.0}


def luminance(rgb):
    c = np.asarray(rgb, np.float64) / 255.0
    c = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return c[..., 0] * 0.2126 + c[..., 1] * 0.7152 + c[..., 2] * 0.0722


def contrast(l1, l2):
    hi, lo = np.maximum(l1, l2), np.minimum(l1, l2)
    return (hi + 0.05) / (lo + 0.05)


def spelling_board(assets, src, report):
    bg = load(assets, "Level6_Bg.png")[..., :3]
    cells = []
    for word in spelling_cells(src):
        for p in word:
            if not any(abs(p[0] - q[0]) <= 10 and abs(p[1] - q[1]) <= 10 for q in cells):
                cells.append(p)
    expect(len(cells) == 80, "the spelling board has %d places, not 80" % len(cells))
    worst = {k: 99.0 for k in LETTERS}
    covered = np.zeros(bg.shape[:2], bool)
    for x, y in cells:
        # the letter's box and 2 points round it
        r0, r1 = 1024 - (y + CAPS_UP + 2), 1024 - (y - CAPS_DOWN - 2)
        c0, c1 = x - CAPS_HALF_W - 2, x + CAPS_HALF_W + 2
        lum = luminance(bg[r0:r1, c0:c1])
        for kind, rgb in LETTERS.items():
            worst[kind] = min(worst[kind], float(contrast(lum, luminance(rgb)).min()))
        covered[r0 - 8:r1 + 8, c0 - 10:c1 + 10] = True
    for kind, least in worst.items():
        expect(least >= MIN_CONTRAST[kind], "Level6_Bg.png: %s letters reach only %.2f:1 on their cells (want %.1f)"
               % (kind, least, MIN_CONTRAST[kind]))
    # Between the cells, inside the board (x 20 ... 748, y 300 ... 842), the white
    # letter being dragged must still show.
    between = ~covered
    between[:1024 - 842, :] = False
    between[1024 - 300:, :] = False
    between[:, :20] = False
    between[:, 748:] = False
    board = contrast(luminance(bg[between]), 1.0).min()
    expect(board >= 3.0, "Level6_Bg.png: a dragged white letter reaches only %.2f:1 on the board" % board)
    report.append("spelling board: open letters %.2f:1, complete %.2f:1, hint %.2f:1 on the cells; "
                  "white %.2f:1 between them" % (worst["open"], worst["complete"], worst["hint"], board))


# --- word lists --------------------------------------------------------------------------------

SPELL_LIST = [("ALLAH", 78, 262), ("NABI", 275, 262), ("BAITULLAH", 494, 262), ("SABR", 704, 262),
              ("MUHAMMAD", 78, 237), ("RAHIM", 275, 237), ("SAHABAH", 490, 237), ("BASIRAH", 704, 237),
              ("DARUD", 80, 211), ("GHUSL", 275, 211), ("MAZIL", 490, 211), ("HARAM", 705, 211),
              ("IMAN", 73, 186), ("ISLAM", 271, 186), ("HAJJ", 489, 186)]
SEARCH_LIST = [("ALLAH", 78, 112), ("MUHAMMAD", 280, 112), ("BISMILLAH", 494, 112), ("JUMUAH", 704, 112),
               ("NABI", 78, 82), ("HIJAB", 272, 82), ("UMRAH", 490, 82), ("HAJJ", 704, 82),
               ("BAITULLAH", 80, 51), ("EID", 275, 51), ("JANNAH", 490, 51), ("ADHAN", 705, 51),
               ("SABR", 73, 21), ("GHUSL", 271, 21), ("JAHANNAM", 489, 21), ("AWLIYA", 705, 21)]
LIST_CLEARANCE = 8      # points of plain panel left and right of each word


def word_lists(assets):
    font = ImageFont.truetype(os.path.join(assets, "GOTHICB.TTF"), 20)
    screen = load(assets, "Level6_Bg.png").astype(np.float64)
    panel = load(assets, "Level2_AnsPanel.png").astype(np.float64)
    pw, ph = panel.shape[1], panel.shape[0]
    for where, words, pic, (ox, oy) in (("spelling", SPELL_LIST, screen, (0, 1024)),
                                        ("word search", SEARCH_LIST, panel, (386 - pw / 2, 65 + ph / 2))):
        for word, x, y in words:
            half = font.getlength(word) / 2 + LIST_CLEARANCE
            c0, c1 = int(x - half - ox), int(x + half - ox) + 1
            r0, r1 = int(oy - (y + 10)), int(oy - (y - 8))
            box = pic[max(r0, 0):r1, max(c0, 0):c1]
            ok = c0 >= 0 and c1 <= pic.shape[1] and box.size and (box[..., 3] == 255).all() \
                and (luminance(box[..., :3]) > 0.7).all()
            expect(ok, "%s list: %s at (%d, %d) is not on plain panel %d points either side"
                   % (where, word, x, y, LIST_CLEARANCE))


# --- clouds behind panels ----------------------------------------------------------------------

# backdrop: the boxes (x, y, width, height, in design units) of what covers it, and
# the lowest design y looked at (the hills at the bottom are no sky).
COVERED = {
    "Level2_Bg.png": ([(386, 504, 756, 676)], 100),
    "Level4_Bg.png": ([(x, y, 176, 162) for x, y in L4], 100),
    "Level7_Bg.png": ([(375, 624, 520, 360), (375, 230, 520, 360)], 100),
    "Level10_Bg.png": ([(375, 624, 520, 360), (375, 230, 520, 360)], 100),
    "Level6_Bg.png": ([(384, 573, 760, 570)], 859),      # the sky above the board
}


def clouds(assets):
    """A cloud is much lighter than the sky of its row; none may lie in the 16-point
    band round a panel or card, where it would show as a white bump on its edge."""
    for name, (boxes, lowest) in COVERED.items():
        px = load(assets, name)[..., :3].astype(np.float64)
        light = px.min(axis=2)
        sky = np.median(light, axis=1, keepdims=True)
        cloud = light - sky > 30
        cloud[1024 - lowest:, :] = False
        band = np.zeros(cloud.shape, bool)
        inside = np.zeros(cloud.shape, bool)
        for x, y, w, h in boxes:
            c0, c1 = int(x - w / 2), int(x + w / 2)
            r0, r1 = int(1024 - y - h / 2), int(1024 - y + h / 2)
            band[max(r0 - 16, 0):r1 + 16, max(c0 - 16, 0):c1 + 16] = True
            inside[r0:r1, c0:c1] = True
        hits = np.argwhere(cloud & band & ~inside)
        expect(not len(hits), "%s: a cloud peeks out beside a panel at %s"
               % (name, "(%d, %d)" % (hits[0][1], 1024 - hits[0][0]) if len(hits) else ""))

# --- stories -------------------------------------------------------------------------------

# A story line's baseline stands 31 below the top of its 40-unit line (measured on
# the running game); the label is centred at y 368.
STORY_BASELINE = 31


def story_rules(assets, pages):
    """The notebook's ruled lines lie just under the baselines of the pages with the
    commonest line count, never across a line of text."""
    counts = [len(p.split("\n")) for p in pages]
    n = max(set(counts), key=counts.count)
    top = 368 + 40 * n / 2.0
    paper = load(assets, "Level1_Bg.png")[..., :3].astype(np.float64)
    # a rule is a run of rows across the middle of the paper bluer than the paper
    # a few rows above and below it
    band = paper[:, 120:640]
    blue = (band[..., 2] - band[..., 0]).mean(axis=1)
    ruled = [r for r in range(1024 - 710, 1024 - 30) if blue[r] - min(blue[r - 5], blue[r + 5]) > 3]
    runs = [[ruled[0]]] if ruled else []
    for r in ruled[1:]:
        if r == runs[-1][-1] + 1:
            runs[-1].append(r)
        else:
            runs.append([r])
    rules = [1024 - (run[0] + run[-1]) / 2.0 for run in runs]
    expect(len(rules) >= 12, "Level1_Bg.png: found %d ruled lines, not a notebook" % len(rules))
    for y in rules:
        offset = (top - STORY_BASELINE - y) % 40          # 0 at a baseline, 20 at mid-height
        expect(offset <= 3, "Level1_Bg.png: the ruled line at y %.0f crosses %d-line text %.0f below a baseline"
               % (y, n, offset))


def stories(assets, src):
    text = open(os.path.join(src, "activities", "reading", "StoryText.h"), encoding="utf-8").read()
    pages = re.findall(r'R"txt\((.*?)\)txt"', text, re.S)
    expect(len(pages) == 12, "StoryText.h has %d pages, not 12" % len(pages))
    story_rules(assets, pages)
    font = ImageFont.truetype(os.path.join(assets, "Station.ttf"), 30)
    frame = load(assets, "Level1_Bg_1.png")[..., 3]
    pw, _ = size(assets, "LS_Prev.png")
    left_edge, right_edge = 30 + pw * 0.9 / 2, 740 - pw * 0.9 / 2
    for i, page in enumerate(pages, 1):
        lines = page.split("\n")
        expect(435 <= len(page) <= 739, "page %d has %d characters" % (i, len(page)))
        expect(10 <= len(lines) <= 17, "page %d has %d lines" % (i, len(lines)))
        expect(max(len(l) for l in lines) <= 51, "page %d has a line over 51 characters" % i)
        width = max(font.getlength(l) for l in lines)
        height = 40 * len(lines)
        x0, x1 = 385 - width / 2, 385 + width / 2
        y0, y1 = 368 - height / 2, 368 + height / 2
        expect(left_edge < x0 and x1 < right_edge, "page %d (%.0f wide) runs under the page buttons" % (i, width))
        rows = [int(1024 - y1), int(1024 - y0) - 1]
        cols = [int(x0), int(x1)]
        bad = [(c, 1024 - r) for r in rows for c in cols if frame[r, c] != 0]
        expect(not bad, "page %d is not inside the frame's clear area: %s" % (i, bad))


# --- text contrast --------------------------------------------------------------------------

WHITE_TEXT = (255, 255, 255)
AUTO = None             # the text colour is the card's own: the region's most distant ink


def ribbon_face(cx, cy, w, h):
    return (cx - w / 2 + 9, cy - h / 2 + 9, cx + w / 2 - 9, cy + h / 2 - 9)


def text_box(cx, cy, w, h):
    return (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)


def dilate(mask, r):
    m = mask.copy()
    for _ in range(r):
        n = m.copy()
        n[1:, :] |= m[:-1, :]
        n[:-1, :] |= m[1:, :]
        n[:, 1:] |= m[:, :-1]
        n[:, :-1] |= m[:, 1:]
        m = n
    return m


# (what, picture, region (x0, y0, x1, y1) in picture pixels, text colour, text size
# [, OUTLINED]). Texts drawn into the pictures: the text's pixels are found by their
# colour, and what lies behind it is every other pixel of the text's box, 3 pixels
# clear of it; behind an outlined text lies its outline, the ring 2 to 3 pixels out.
OUTLINED = True
TEXTS = [
    ("prayer title %d" % n, "PA_Age3_title_%d.png" % n, ribbon_face(235, 44, 370, 70), WHITE_TEXT, 40)
    for n in range(1, 11)] + [
    ("What it means", "English_Translate.png", text_box(130, 24, 228, 28), WHITE_TEXT, 24),
    ("pillars title", "Level5_Title.png", ribbon_face(260, 46, 420, 72), WHITE_TEXT, 36),
    ("letters title", "Level4_Title.png", ribbon_face(250, 48, 400, 74), WHITE_TEXT, 42),
    ("title menu ribbon", "MS_TitleIos.png", ribbon_face(310, 212, 360, 52), WHITE_TEXT, 30),
    ("selection ribbon", "LevelScreen_Bg_2.png", ribbon_face(384, 1024 - 650, 440, 78), WHITE_TEXT, 40),
    ("Yes", "exit_yes.png", text_box(138, 52, 104, 44), WHITE_TEXT, 40),
    ("No", "exit_no.png", text_box(138, 52, 104, 44), WHITE_TEXT, 40),
    ("PLAY", "MS_Btn_1.png", text_box(126, 64, 92, 46), WHITE_TEXT, 40),
    ("More (title menu)", "MS_Btn_2.png", text_box(102, 51, 62, 34), WHITE_TEXT, 28),
    ("Close", "MoreHintBtn_1.png", text_box(120, 44, 108, 38), WHITE_TEXT, 32),
    ("Watch", "MoreHintBtn_2.png", text_box(120, 44, 108, 38), WHITE_TEXT, 32),
    ("Need more hints?", "MoreHintPop.png", (60, 110, 540, 160), AUTO, 44),
    ("Watch a short video", "MoreHintPop.png", (60, 165, 540, 200), AUTO, 28),
    ("exit question", "exit_title_3_2.png", (0, 0, 700, 130), AUTO, 62),
] + [("hints left %d" % k, "Level2_HintNo_%d.png" % k, (6, 5, 30, 29), WHITE_TEXT, 19) for k in range(1, 4)] + [
    ("activity %d name" % k, "LS_Levels_%d.png" % k, ribbon_face(220, 316, 320, 66), WHITE_TEXT, 38)
    for k in BUTTONS] + [
    ("pillar %d name" % n, "Level5_Pillar_%d.png" % n, (190, 20, 520, 76), AUTO, 50) for n in range(1, 6)] + [
    ("pillar %d line" % n, "Level5_Pillar_%d.png" % n, (190, 84, 520, 120), AUTO, 28) for n in range(1, 6)] + [
    ("letter %d name" % n, "Level4_Letters_%d.png" % n, (26, 114, 150, 138), AUTO, 22) for n in range(1, 31)] + [
    ("letter %d" % n, "Level4_Letters_%d.png" % n, (24, 14, 152, 108), WHITE_TEXT, 86, OUTLINED) for n in range(1, 31)] + [
    ("pillar %d number" % n, "Level5_Pillar_%d.png" % n, (530, 28, 566, 64), WHITE_TEXT, 30) for n in range(1, 6)] + [
    ("activity %d number" % k, "LS_Levels_%d.png" % k, (42, 36, 74, 72), WHITE_TEXT, 34, OUTLINED) for k in BUTTONS] + [
    ("ABC card %d letters" % n, "Level7_Learn_%d.png" % n, (30, 60, 250, 220), WHITE_TEXT, 130, OUTLINED)
    for n in range(1, 27)] + [
    ("ABC card %d words" % n, "Level7_Learn_%d.png" % n, (45, 272, 475, 318), AUTO, 36) for n in range(1, 27)] + [
    ("manners card %d words" % n, "Level10_Learn_%d.png" % n, (45, 272, 475, 318), AUTO, 38) for n in range(1, 14)]

# Labels the game writes over a picture: (what, picture, centre of the label and
# half its ink's width and height in picture pixels, colour, size). Everything
# under the label's box lies behind it.
KEYS = [(x, y) for y, xs in ((135, (57, 114, 175, 234, 291, 351, 416, 475, 530, 597, 654, 708)),
                             (83, (171, 235, 292, 352, 413, 473, 533, 593)),
                             (29, (234, 291, 351, 415, 475, 531))) for x in xs]
LABELS = [
    ("story title", "Level1_Bg_1.png", (385, 1024 - 772, 280, 16), WHITE_TEXT, 40),
    ("hints left (spelling)", "Img_Hint_1.png", (29, 49, 9, 12), (0, 0, 0), 35),
] + [("key %s" % chr(65 + i), "Level6_Bg.png", (x, 1024 - y, 15, 14), WHITE_TEXT, 40) for i, (x, y) in enumerate(KEYS)]


def least_contrast(px, region, rgb, outlined=False):
    """The least contrast between the text colour and what lies behind it, and the
    text's pixel count (None for a label: the whole region lies behind it)."""
    x0, y0, x1, y1 = (int(round(v)) for v in region)
    crop = px[y0:y1, x0:x1]
    opaque = crop[..., 3] == 255
    lum = luminance(crop[..., :3])
    if rgb is AUTO:
        # the ink is the pixel farthest in luminance from the region's middle
        middle = np.median(lum[opaque])
        ink = lum[opaque][np.argmax(np.abs(lum[opaque] - middle))]
    else:
        ink = float(luminance(rgb))
    text = opaque & (contrast(lum, ink) < 1.2)
    if rgb is not AUTO:
        text &= np.abs(crop[..., :3].astype(int) - rgb).max(axis=2) <= 40
    rows, cols = np.nonzero(text)
    if len(rows) < 20:
        return 0.0, len(rows)
    r0, r1 = max(rows.min() - 3, 0), rows.max() + 4
    c0, c1 = max(cols.min() - 3, 0), cols.max() + 4
    if outlined:
        ring = opaque & dilate(text, 3) & ~dilate(text, 1)
        # the outline's own edge blends into the face: its tenth darkest part
        return float(np.percentile(contrast(lum[ring], ink), 10)), len(rows)
    behind = (opaque & ~dilate(text, 3))[r0:r1, c0:c1]
    return float(contrast(lum[r0:r1, c0:c1][behind], ink).min()), len(rows)


def text_contrast(assets, report):
    worst = []
    for what, name, region, rgb, size, *outlined in TEXTS:
        need = 3.0 if size >= 24 else 4.5
        ratio, count = least_contrast(load(assets, name), region, rgb, bool(outlined))
        expect(count >= 20, "%s (%s): no text found in %s" % (what, name, region))
        expect(ratio >= need, "%s (%s): text reaches %.2f:1 on what lies behind it (want %.1f)"
               % (what, name, ratio, need))
        worst.append((ratio, what))
    for what, name, (cx, cy, hw, hh), rgb, size in LABELS:
        need = 3.0 if size >= 24 else 4.5
        px = load(assets, name)
        box = px[int(cy - hh):int(cy + hh), int(cx - hw):int(cx + hw)]
        ratio = float(contrast(luminance(box[..., :3]), luminance(rgb)).min())
        expect(ratio >= need, "%s (%s): the label reaches %.2f:1 on the picture (want %.1f)" % (what, name, ratio, need))
        worst.append((ratio, what))
    worst.sort()
    report.append("text contrast: least %s" % ", ".join("%s %.2f:1" % (w, r) for r, w in worst[:6]))


# --- prayers ----------------------------------------------------------------------------------

# Each text row of a prayer and its panel: the row's centre and the panel's, in
# design units (the screen puts both 100 below these), as the prayers viewer has them.
PRAYER_ROWS = [("Urdu", (379, 491), 1, (384, 491)), ("eng", (379, 370), 2, (384, 375)),
               ("trans", (379, 165), 3, (383, 171))]


def prayers(assets):
    """Every text row lies inside the dashed line of its panel, 2 points clear, at
    its full size."""
    for n in range(1, 11):
        for row, (tx, ty), panel_no, (px, py) in PRAYER_ROWS:
            text = load(assets, "PA_Age3_%s_%d.png" % (row, n))[..., 3]
            panel = load(assets, "PA_panel_%d.png" % panel_no)
            th, tw = text.shape
            ph, pw = panel.shape[:2]
            # the dashed line: the darkest ring of the panel's inside, found on its middle column and row
            inside = panel[..., 3] == 255
            rows = np.nonzero(inside[:, pw // 2])[0]
            cols = np.nonzero(inside[ph // 2, :])[0]
            # panel() draws the dashed line 12 in from the rim on every side
            top, bottom, left, right = rows.min() + 12, rows.max() - 12, cols.min() + 12, cols.max() - 12
            ink_rows, ink_cols = np.nonzero(text > 40)
            # text pixels in panel pixels (y down), both pictures centred on their positions
            dy = (py - ty) + (ph - th) / 2.0
            dx = (tx - px) + (pw - tw) / 2.0
            r0, r1 = ink_rows.min() + dy, ink_rows.max() + dy
            c0, c1 = ink_cols.min() + dx, ink_cols.max() + dx
            expect(r0 >= top + 2 and r1 <= bottom - 2 and c0 >= left + 2 and c1 <= right - 2,
                   "PA_Age3_%s_%d.png: the text runs onto its panel's dashed line (rows %.0f-%.0f in %d-%d, "
                   "columns %.0f-%.0f in %d-%d)" % (row, n, r0, r1, top, bottom, c0, c1, left, right))


def runs(flags):
    """(start, end) of each run of true values."""
    out, start = [], None
    for i, v in enumerate(list(flags) + [False]):
        if v and start is None:
            start = i
        if not v and start is not None:
            out.append((start, i))
            start = None
    return out


def prayer_heights(assets):
    """Each prayer's Arabic stands at least as tall as its transliteration's
    capitals: the Arabic's tallest stroke (its alif or laam) against the first
    letter of the transliteration, a capital."""
    for n in range(1, 11):
        eng = load(assets, "PA_Age3_eng_%d.png" % n)[..., 3] > 128
        top, bottom = runs(eng.any(axis=1))[0]              # the first line
        left, right = runs(eng[top:bottom].any(axis=0))[0]  # its first letter
        rows = np.nonzero(eng[top:bottom, left:right].any(axis=1))[0]
        capital = rows.max() - rows.min() + 1
        arabic = load(assets, "PA_Age3_Urdu_%d.png" % n)[..., 3] > 128
        stroke = max(e - s for col in arabic.T for s, e in runs(col))
        print("prayer %2d: Arabic's tallest stroke %d, transliteration's capital %d" % (n, stroke, capital))
        expect(stroke >= capital, "PA_Age3_Urdu_%d.png: the Arabic (tallest stroke %d) is smaller than its "
               "transliteration's capitals (%d)" % (n, stroke, capital))


# Pillar cards in the column's space, and where the column stands: at its start,
# after two whole drags up (each carries it halfway to the top of its range, 410)
# and at that top. The cards whose middle lies in the frame's window then.
PILLAR_YS = [543, 343, 143, -57, -257]
COLUMN_YS = [0, 410 * 0.75, 410]


def pillars_column(assets):
    """Wherever the column stops, every card whose middle shows in the frame's
    window shows its words whole: both rows of text lie in the window."""
    frame = load(assets, "Level5_Bg_1.png")[..., 3]
    top, bottom = max(runs(frame[:, 384] == 0), key=lambda r: r[1] - r[0])  # picture rows, y down
    for n, card_y in enumerate(PILLAR_YS, 1):
        card = load(assets, "Level5_Pillar_%d.png" % n)
        h, w = card.shape[:2]
        # the words: dark ink right of the icon and left of the number badge
        middle = card[:, 190:500, :3].astype(int)
        ink_rows = np.nonzero(((middle.max(axis=2) < 150) & (card[:, 190:500, 3] > 200)).any(axis=1))[0]
        for column_y in COLUMN_YS:
            centre = 1024 - (card_y + column_y)  # picture rows of the screen
            if not top <= centre <= bottom:
                continue
            r0, r1 = centre - h / 2.0 + ink_rows.min(), centre - h / 2.0 + ink_rows.max()
            expect(top <= r0 and r1 <= bottom,
                   "Level5_Pillar_%d.png: with the column at %.0f its words (rows %.0f-%.0f) run out of the "
                   "frame's window (rows %d-%d)" % (n, column_y, r0, r1, top, bottom))


# The title menu's animals where they stand: the camel with its cart at rest, and
# each frog where its hops end (frog 2 never leaves the corner).
ANIMALS = [("MS_Char.png", (599, 396)), ("MS_Frog_1.png", (356, 162)), ("MS_Frog_1.png", (385, 145)),
           ("MS_Frog_2.png", (0, 0)), ("MS_Frog_3.png", (239, 60)), ("MS_Frog_3.png", (189, 88))]


def title_animals(assets):
    """The camel and the frogs show whole on the title menu, shadows included, and
    frogs 1 and 3 do not peek out of the corner where they wait before they hop."""
    for name, (x, y) in ANIMALS:
        px = load(assets, name)[..., 3]
        h, w = px.shape
        rows, cols = np.nonzero(px > 8)
        left, right = x - w / 2.0 + cols.min(), x - w / 2.0 + cols.max() + 1
        top, bottom = y + h / 2.0 - rows.min(), y + h / 2.0 - rows.max() - 1
        expect(left >= 0 and right <= 768 and bottom >= 0 and top <= 1024,
               "%s at (%d, %d) runs off the screen: x %.0f-%.0f, y %.0f-%.0f" % (name, x, y, left, right,
                                                                                  bottom, top))
    for name in ("MS_Frog_1.png", "MS_Frog_3.png"):
        px = load(assets, name)[..., 3]
        h, w = px.shape
        expect(not (px[:h // 2, w // 2:] > 8).any(), "%s shows in the corner before its hop" % name)


# --- smaller facts ---------------------------------------------------------------------------

COLOURS = [(148, 61, 140), (33, 117, 173), (255, 146, 173), (25, 130, 74), (25, 162, 156), (255, 190, 0),
           (230, 77, 58), (148, 40, 25), (189, 85, 239), (247, 36, 16), (255, 235, 49), (49, 215, 181),
           (33, 192, 134), (25, 182, 255), (165, 198, 58), (255, 154, 99)]


def details(assets):
    bw, bh = size(assets, "StartScreen_ProgressBack.png")
    fw, fh = size(assets, "StartScreen_ProgressFront.png")
    # the bar hangs from x 507 of the track by its bottom-right corner
    expect(fw <= 507 and 507 <= bw and fh <= bh, "progress bar %dx%d does not fit its track %dx%d" % (fw, fh, bw, bh))
    for k, rgb in enumerate(COLOURS, 1):
        px = load(assets, "Level8_Colors_%d.png" % k)
        h, w = px.shape[:2]
        c = px[h // 2 + 3, w // 2 + 3, :3].astype(int)
        expect(np.abs(c - rgb).max() <= 4, "Level8_Colors_%d.png shows %s, not %s" % (k, tuple(c), rgb))
    for name in ("dot.png", "Level8_Bru_1.png", "Level8_Bru_2.png", "particle_star.png", "particle_glow.png"):
        px = load(assets, name)
        vis = px[..., 3] > 0
        expect(vis.any() and (px[..., :3][vis] >= 250).all(), "%s must be white so that tints show" % name)
    # The brush and eraser stamp a soft dot 32 across; the clear margin round it
    # makes the start markers' boxes (0.7 of it) a finger's 48 units.
    dot = load(assets, "dot.png")
    h, w = dot.shape[:2]
    inked = np.argwhere(dot[..., 3] > 0)
    spread = inked.max(axis=0) - inked.min(axis=0) + 1
    expect(w == h and w * 0.7 >= 48 and dot[h // 2, w // 2, 3] > 230 and 28 <= spread.max() <= 32,
           "dot.png must be a soft dot 32 across in a square of at least 69 (it is %d, the dot %d)" % (w, spread.max()))
    for n in range(1, 11):
        for row, panel in (("Urdu", 1), ("eng", 2), ("trans", 3)):
            tw, th = size(assets, "PA_Age3_%s_%d.png" % (row, n))
            pw, ph = size(assets, "PA_panel_%d.png" % panel)
            expect(tw <= pw and th <= ph, "PA_Age3_%s_%d.png is bigger than its panel" % (row, n))
    for name in ("Level1_Bg.png", "Level2_Bg.png", "Level8_Bg.png", "Level9_Bg.png", "MainScreen_Bg.png",
                 "StartScreen_BG.png", "LevelScreen_Bg_1.png", "Level3_Bg1.png", "Level8_Bg1.png", "Color_Obj_1.png"):
        expect(size(assets, name) == (768, 1024), "%s must be 768 x 1024" % name)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--src", required=True)
    opts = ap.parse_args()
    for check in (word_search, tracing, colouring, buttons, details, sprite_edges, selection_window, word_lists,
                  clouds, prayer_heights, pillars_column, title_animals):
        check(opts.assets)
    stories(opts.assets, opts.src)
    report = []
    spelling_board(opts.assets, opts.src, report)
    text_contrast(opts.assets, report)
    prayers(opts.assets)
    for line in report:
        print(line)
    return summary()


if __name__ == "__main__":
    sys.exit(main())
