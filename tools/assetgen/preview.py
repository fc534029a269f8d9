#!/usr/bin/python3
"""Mock-ups of every screen from the built pictures, laid out as the screens lay them
out, for judging the art together (not used by the game or the build):

    preview.py --assets build/assets --out /tmp/preview
"""

import argparse
import os

from PIL import Image, ImageDraw, ImageFont

W, H = 768, 1024


class Screen:
    def __init__(self, assets):
        self.assets = assets
        self.im = Image.new("RGBA", (W, H), (0, 0, 0, 255))

    def img(self, name):
        return Image.open(os.path.join(self.assets, name)).convert("RGBA")

    def put(self, name, x, y, sx=1.0, sy=None, anchor=(0.5, 0.5), rot=0, tint=None, opacity=255, flip=False):
        sy = sx if sy is None else sy
        im = self.img(name) if isinstance(name, str) else name
        if flip:
            im = im.transpose(Image.FLIP_LEFT_RIGHT)
        w, h = max(1, int(im.width * abs(sx))), max(1, int(im.height * abs(sy)))
        im = im.resize((w, h), Image.BILINEAR)
        if tint or opacity != 255:
            r, g, b, a = im.split()
            if tint:
                r = r.point(lambda v: v * tint[0] // 255)
                g = g.point(lambda v: v * tint[1] // 255)
                b = b.point(lambda v: v * tint[2] // 255)
            a = a.point(lambda v: v * opacity // 255)
            im = Image.merge("RGBA", (r, g, b, a))
        ax, ay = anchor
        if rot:
            im = im.rotate(-rot, expand=True, resample=Image.BICUBIC)
            ax, ay = 0.5, 0.5
        left = int(round(x - im.width * ax))
        top = int(round((H - y) - im.height * (1 - ay)))
        self.im.alpha_composite(im, (0, 0), (max(0, -left), max(0, -top))) if False else None
        layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        layer.paste(im, (left, top))
        self.im = Image.alpha_composite(self.im, layer)

    def text(self, s, x, y, font, size, color, line_height=None, align="center"):
        f = ImageFont.truetype(os.path.join(self.assets, font), size)
        lines = s.split("\n")
        lh = line_height or size * 1.2
        total = lh * len(lines)
        layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        for i, line in enumerate(lines):
            w = d.textlength(line, font=f)
            cy = (H - y) - total / 2 + lh * (i + 0.5)
            d.text((x - w / 2, cy), line, font=f, fill=color + (255,), anchor="lm")
        self.im = Image.alpha_composite(self.im, layer)

    def settings(self, more=True):
        self.put("btnback_1.png", 60, 886)
        if more:
            self.put("Setting_5.png", 708, 886)

    def save(self, path):
        self.im.convert("RGB").save(path)


def splash(s):
    s.put("StartScreen_BG.png", 384, 512)
    s.put("StartScreen_Timer1.png", 391, 788)
    s.put("Loading_loading.png", 368, 690)
    for x in (440, 451, 462):
        s.put("Loading_dot_animation.png", x, 682)
    s.put("StartScreen_Icon.png", 384, 512)
    s.put("StartScreen_ProgressBack.png", 384, 273)
    back = s.img("StartScreen_ProgressBack.png")
    front = s.img("StartScreen_ProgressFront.png")
    front = front.crop((0, 0, int(front.width * 0.6), front.height))
    left = 384 - back.width / 2
    s.put(front, left + 507 - s.img("StartScreen_ProgressFront.png").width, 273 - back.height / 2, anchor=(0, 0))


def title(s):
    s.put("MainScreen_Bg.png", 384, 512)
    for i, (x, y) in ((1, (356, 162)), (2, (0, 0)), (3, (169, 88))):
        s.put("MS_Frog_%d.png" % i, x, y, 0.8)
    s.put("MS_TitleIos.png", 384, 811)
    ch = s.img("MS_Char.png")
    s.put(ch, 599, 396)
    left, bottom = 599 - ch.width / 2, 396 - ch.height / 2
    for x, y in ((180, 129), (480, 127)):
        s.put("MS_Tyre_1.png", left + x, bottom + y)
    s.put("MS_Btn_1.png", 417, 57, anchor=(0.5, 0))
    s.put("MS_Btn_2.png", 224, 16, anchor=(0.5, 0))


def title_ride(s):
    s.put("MainScreen_Bg.png", 384, 512)
    ch = s.img("MS_Char.png")
    s.put(ch, 599, 396)
    left, bottom = 599 - ch.width / 2, 396 - ch.height / 2
    for x, y in ((180, 129), (480, 127)):
        s.put("MS_Tyre_1.png", left + x, bottom + y)
    s.put("MS_Btn_1.png", 340, 322, 0.8, anchor=(0.5, 0))
    s.put("MS_Btn_2.png", 177, 336, 0.8, anchor=(0.5, 0))


def levels(s, k=1):
    s.put("LevelScreen_Bg_1.png", 384, 512)
    s.put("LS_Levels_%d.png" % k, 386, 295)
    s.put("LevelScreen_Bg_2.png", 384, 512)
    s.put("Setting_2.png", 60, 866)
    s.put("Setting_5.png", 700, 866)
    s.put("LS_Next.png", 691, 252, 0.9)
    s.put("LS_Prev.png", 77, 249, 0.9, opacity=150)


def exit_popup(s):
    levels(s, 3)
    s.put("Loading_Potrait_bachkground.png", 384, 512)
    s.put("exit_title_3_2.png", 384, 260, 0.8, 0.85)
    s.put("exit_no.png", 564, 108, 0.8, 0.85)
    s.put("exit_more.png", 384, 108, 0.8, 0.85)
    s.put("exit_yes.png", 204, 108, 0.8, 0.85)


def stories(s, page=1):
    import re
    here = os.path.dirname(os.path.abspath(__file__))
    src = open(os.path.join(here, "..", "..", "activities", "reading", "StoryText.h"), encoding="utf-8").read()
    pages = re.findall(r'R"txt\((.*?)\)txt"', src, re.S)
    titles = re.findall(r'"([A-Z][^"]+)"', src[src.index("kStoryTitles"):src.index("kStoryPages")])
    s.put("Level1_Bg.png", 384, 512)
    s.text(pages[page - 1], 385, 368, "Station.ttf", 30, (58, 58, 58), 40)
    s.put("Level1_Bg_1.png", 384, 512)
    story = 0 if page <= 2 else 1 if page <= 6 else 2 if page <= 9 else 3
    s.text(titles[story], 385, 772, "Station.ttf", 40, (255, 255, 255), 40)
    s.put("LS_Next.png", 740, 400, 0.9)
    s.put("LS_Prev.png", 30, 400, 0.9, opacity=140)
    s.settings()


def prayers(s, n=1):
    s.put("Level3_Bg.png", 384, 512)
    s.put("PA_Img_Age3_%d.png" % n, 379, 623)
    s.put("Level3_Bg1.png", 384, 512)
    for i, y in ((1, 491), (2, 375), (3, 171)):
        s.put("PA_panel_%d.png" % i, 384 if i < 3 else 383, y - 100)
    s.put("PA_Age3_title_%d.png" % n, 379, 865)
    s.put("PA_Age3_Urdu_%d.png" % n, 379, 391, 0.9)
    s.put("PA_Age3_eng_%d.png" % n, 379, 270, 0.9)
    s.put("PA_Age3_trans_%d.png" % n, 379, 65, 0.9)
    s.put("English_Translate.png", 388, 173)
    s.put("NextBtn.png", 682, 617, 0.9, rot=180)
    s.put("NextBtn.png", 76, 617, 0.9, opacity=100)
    s.settings()


def letters(s, page=0):
    slots = [(187, 667), (386, 667), (582, 666), (186, 491), (387, 491), (582, 491), (186, 315), (388, 315),
             (581, 315), (187, 141), (387, 142), (583, 140)]
    s.put("Level4_Bg.png", 384, 512)
    s.put("Level4_Title.png", 384, 835)
    s.put("Level4_Next.png", 718, 403)
    s.put("Level4_Prev.png", 50, 403, opacity=150)
    for i, (x, y) in enumerate(slots):
        c = page * 12 + i + 1
        if c <= 30:
            s.put("Level4_Letters_%d.png" % c, x, y)
    s.settings()


def cards(s, level, first):
    s.put("Level%d_Bg.png" % level, 384, 512)
    s.put("Level4_Next.png", 718, 425)
    s.put("Level4_Prev.png", 50, 425)
    s.put("Level%d_Learn_%d.png" % (level, first), 375, 624)
    s.put("Level%d_Learn_%d.png" % (level, first + 1), 375, 230)
    s.settings()


def pillars(s, lift=0):
    s.put("Level5_Bg.png", 384, 512)
    for n in range(1, 6):
        s.put("Level5_Pillar_%d.png" % n, 384, 543 - 200 * (n - 1) + lift)
    s.put("Level5_Bg_1.png", 384, 512)
    s.put("Level5_Title.png", 384, 835)
    s.put("Level5_Quotes.png", 385, 717)
    s.settings()


def word_search(s):
    rows = ["ABRXAJAHANNAM", "NABIHALLIMSIB", "ALADHANLGHUSL", "WLSJUMUAHJTJG", "LAQRHEQRGAQRA", "IHKAIAHCANHAA",
            "YOABJACAJNNTM", "AYAXAGATJAPYO", "PANHBUMRAHEVD", "BAITULLAHOIRB", "LIZMUHAMMADTA"]
    cols = [37, 93, 150, 209, 265, 323, 379, 437, 496, 552, 610, 666, 726]
    ys = [808, 748, 686, 626, 564, 503, 442, 382, 321, 261, 200]
    words = ["ALLAH", "MUHAMMAD", "BISMILLAH", "JUMUAH", "NABI", "HIJAB", "UMRAH", "HAJJ", "BAITULLAH", "EID",
             "JANNAH", "ADHAN", "SABR", "GHUSL", "JAHANNAM", "AWLIYA"]
    s.put("Level2_Bg.png", 384, 512)
    s.put("Level2_panel.png", 386, 504)
    s.put("Level2_AnsPanel.png", 386, 65)
    for c in range(4, 12):           # MUHAMMAD found, in colour 1
        s.put("square.png", cols[c - 1], ys[10], 0.67, 0.7, tint=(198, 247, 215))
    for r in range(2, 7):            # ALLAH being dragged, colour 3 at 150
        s.put("square.png", cols[1], ys[r - 1], 0.64, 0.78, tint=(255, 204, 204), opacity=150)
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            s.text(ch, cols[c], ys[r], "GOTHICB.TTF", 45, (86, 86, 86))
    pos = [(78, 112), (280, 112), (494, 112), (704, 112), (78, 82), (272, 82), (490, 82), (704, 82), (80, 51),
           (275, 51), (490, 51), (705, 51), (73, 21), (271, 21), (489, 21), (705, 21)]
    for w, (x, y) in zip(words, pos):
        s.text(w, x, y, "GOTHICB.TTF", 20, (86, 86, 86))
    s.put("Level2_Hint.png", 729, 887)
    s.put("Level2_HintNo_1.png", 702, 886)
    s.settings(more=False)


def word_search_popup(s):
    word_search(s)
    s.put("MoreHintBg.png", 384, 512)
    s.put("MoreHintPop.png", 384, 512)
    s.put("MoreHintBtn_1.png", 502, 409)
    s.put("MoreHintBtn_2.png", 261, 409)


def spelling(s):
    import sys
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from gen.puzzles import SPELL_CELLS, KEY_ROWS
    words = ["ALLAH", "NABI", "BAITULLAH", "SABR", "MUHAMMAD", "RAHIM", "SAHABAH", "BASIRAH", "DARUD", "GHUSL",
             "MAZIL", "HARAM", "IMAN", "ISLAM", "HAJJ"]
    s.put("Level6_Bg.png", 384, 512)
    for w, cells in zip(words, SPELL_CELLS):
        for i, (x, y) in enumerate(cells):
            if i % 2 == 0:
                s.text(w[i], x, y, "GOTHICB.TTF", 40, (30, 74, 70))
    k = 0
    for y, xs in KEY_ROWS:
        for x in xs:
            s.text(chr(65 + k), x, y, "Heavitas.ttf", 40, (255, 255, 255))
            k += 1
    xs = [78, 275, 494, 704]
    for i, w in enumerate(words):
        s.text(w, xs[i % 4], [262, 237, 211, 186][i // 4], "GOTHICB.TTF", 20, (30, 74, 70))
    s.put("Img_Hint_1.png", 729, 887)
    s.text("3", 710, 885, "tt0310m_.ttf", 35, (0, 0, 0))
    s.settings(more=False)


def colouring(s):
    s.put("Level8_Bg.png", 384, 512)
    s.put("Color_Obj_1.png", 384, 512)
    s.put("Level8_Bg1.png", 384, 512)
    s.put("Level8_panel.png", 469, 120)
    s.put("Level8_Btn_1.png", 64, 42)
    s.put("Level8_panel.png", 470, 42)
    s.put("Level8_Btn_2.png", 146, 41)
    s.put("Level8_Btn_3.png", 64, 120)
    s.put("Level8_Btn_4.png", 146, 120)
    s.put("NextBtn.png", 700, 800, flip=True)
    for k, x in enumerate((255, 316, 377, 439, 500, 561, 622, 683)):
        s.put("Level8_Colors_%d.png" % (k + 1), x, 121)
    for k, x in enumerate((255, 316, 378, 438, 499, 560, 621, 681)):
        s.put("Level8_Colors_%d.png" % (k + 9), x, 43)
    s.put("choose_color.png", 316, 121)
    s.put("ToolSelect.png", 42, 67)
    s.put("sliderProgress.png", 708, 583, 0.4, rot=-90.5, tint=(104, 183, 40))
    s.put("dot.png", 708, 583, 0.4, tint=(104, 183, 40))
    s.settings()


def tracing(s):
    s.put("Level9_Bg.png", 384, 512)
    s.put("Level9_Char_1.png", 178, 119)
    s.put("Level9_Line_1.png", 357, 515, tint=(255, 0, 0))
    s.put("Level9_Line_1.png", 357, 515)
    s.put("Level9_Char_2.png", 615, 714)
    s.put("Level9_Line_2.png", 372, 406, tint=(50, 150, 10))
    s.put("Level9_Line_3.png", 362, 412, tint=(255, 0, 0))
    s.put("Level9_Line_3.png", 362, 412)
    s.settings()


SCREENS = [("splash", splash), ("title", title), ("title_ride", title_ride), ("levels", levels),
           ("exit", exit_popup), ("stories", stories), ("prayers", prayers), ("letters", letters),
           ("letters3", lambda s: letters(s, 2)), ("abc", lambda s: cards(s, 7, 1)),
           ("manners", lambda s: cards(s, 10, 1)), ("pillars", pillars), ("wordsearch", word_search),
           ("wordsearch_popup", word_search_popup), ("spelling", spelling), ("colouring", colouring),
           ("tracing", tracing)]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--only", default="")
    opts = ap.parse_args()
    os.makedirs(opts.out, exist_ok=True)
    for name, fn in SCREENS:
        if opts.only and opts.only not in name:
            continue
        s = Screen(opts.assets)
        fn(s)
        s.save(os.path.join(opts.out, name + ".png"))


if __name__ == "__main__":
    main()
