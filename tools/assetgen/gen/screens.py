"""The game's screens, read from its own table (app/ScreenTable.def, which the C++
includes too): each screen's class, kind, button label and icon, drawing modules
and numbered asset families. The pictures, their checks and the benchmarks take
the screens from here, so a screen is written in one place.

The file is read strictly: rows and // comments only. Anything else stops the
caller with FILE:LINE and what is wrong, rather than leave a screen out.
"""

import ast
import collections
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
TABLE = os.path.join(REPO, "app", "ScreenTable.def")

ROW = "LUMORA_SCREEN_ROW"
FAMILY = "FAMILY"
COUNT = "kActivityCount"  # a family's last number: one per activity
# Where each kind's sources live.
FOLDERS = {"Splash": "menus", "Menu": "menus", "Reading": "activities/reading", "Puzzle": "activities/puzzles"}
ACTIVITY_KINDS = ("Reading", "Puzzle")
FAMILY_NAME = re.compile(r"^[A-Za-z0-9_.\-]*%d[A-Za-z0-9_.\-]*\.(?:png|mp3|plist)$")

Screen = collections.namedtuple("Screen", "cls kind label icon modules families line")

_TOKEN = re.compile(r'(?P<space>[ \t\r]+)|(?P<newline>\n)|(?P<comment>//[^\n]*)'
                    r'|(?P<string>"[^"\\\n]*")|(?P<name>[A-Za-z_]\w*)|(?P<number>\d+)|(?P<punct>[(),])')


class TableError(SystemExit):
    pass


def _tokens(text, path):
    line, pos = 1, 0
    while pos < len(text):
        m = _TOKEN.match(text, pos)
        if not m:
            raise TableError("%s:%d: unexpected %r (only rows and // comments)" % (path, line, text[pos:pos + 20]))
        pos = m.end()
        kind = m.lastgroup
        if kind == "newline":
            line += 1
        elif kind not in ("space", "comment"):
            yield kind, m.group(0), line


class _Parser:
    def __init__(self, text, path):
        self.toks = list(_tokens(text, path))
        self.i = 0
        self.path = path

    def fail(self, message, line=None):
        if line is None:
            line = self.toks[min(self.i, len(self.toks) - 1)][2] if self.toks else 1
        raise TableError("%s:%d: %s" % (self.path, line, message))

    def take(self, kind, what, value=None):
        if self.i >= len(self.toks):
            self.fail("the file ends where %s should be" % what)
        k, v, line = self.toks[self.i]
        if k != kind or (value is not None and v != value):
            self.fail("%s expected, found %s" % (what, v), line)
        self.i += 1
        return v

    def peek(self):
        return self.toks[self.i][1] if self.i < len(self.toks) else None

    def rows(self):
        out = []
        while self.i < len(self.toks):
            line = self.toks[self.i][2]
            self.take("name", ROW, ROW)
            self.take("punct", "(", "(")
            cls = self.take("name", "the class name")
            self.take("punct", "a comma after the class", ",")
            kind = self.take("name", "the kind")
            fields = []
            for what in ("the button label", "the icon", "the drawing modules"):
                self.take("punct", "a comma before " + what, ",")
                fields.append(self.take("string", what + " (a quoted string)")[1:-1])
            families = []
            while self.peek() == ",":
                self.i += 1
                families.append(self.family())
            self.take("punct", "the row's closing ) (or a comma and a FAMILY)", ")")
            out.append((cls, kind, fields, families, line))
        return out

    def family(self):
        line = self.toks[min(self.i, len(self.toks) - 1)][2]
        self.take("name", FAMILY, FAMILY)
        self.take("punct", "(", "(")
        name = self.take("string", "the family's file name")[1:-1]
        self.take("punct", "a comma", ",")
        first = int(self.take("number", "the first number"))
        self.take("punct", "a comma", ",")
        if self.peek() == COUNT:
            self.i += 1
            last = COUNT
        else:
            last = int(self.take("number", "the last number or " + COUNT))
        self.take("punct", "the family's closing )", ")")
        return name, first, last, line


def _motifs():
    """The motifs a button can show: the functions of motifs.py marked @motif,
    found without importing it (it needs cairo)."""
    path = os.path.join(HERE, "motifs.py")
    with open(path, encoding="utf-8") as f:
        tree = ast.parse(f.read(), path)
    return {n.name for n in tree.body if isinstance(n, ast.FunctionDef)
            and any(isinstance(d, ast.Name) and d.id == "motif" for d in n.decorator_list)}


def read(path=TABLE):
    """Every screen, in the table's order, checked."""
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        raise TableError("%s: cannot read the screen table: %s" % (path, e))
    raw = _Parser(text, path).rows()
    if not raw:
        raise TableError("%s: no %s rows" % (path, ROW))
    activity_count = sum(1 for _, kind, _, _, _ in raw if kind in ACTIVITY_KINDS)
    screens, seen, families_seen, motifs = [], set(), set(), None
    for cls, kind, (label, icon, modules), families, line in raw:
        where = "%s:%d: %s" % (path, line, cls)
        if kind not in FOLDERS:
            raise TableError("%s: kind %s is not one of %s" % (where, kind, ", ".join(FOLDERS)))
        if cls in seen:
            raise TableError("%s: a second row for the class" % where)
        seen.add(cls)
        source = os.path.join(REPO, FOLDERS[kind], cls + ".cpp")
        if not os.path.isfile(source):
            raise TableError("%s: a %s screen, but %s/%s.cpp does not exist" % (where, kind, FOLDERS[kind], cls))
        if (kind in ACTIVITY_KINDS) != bool(label and icon):
            raise TableError("%s: an activity has a button label and an icon, a splash or menu neither" % where)
        if icon:
            motifs = _motifs() if motifs is None else motifs
            if icon not in motifs:
                raise TableError("%s: icon %s is not a motif of tools/assetgen/gen/motifs.py" % (where, icon))
        mods = tuple(modules.split())
        if not mods:
            raise TableError("%s: no drawing module" % where)
        for m in mods:
            if not os.path.isfile(os.path.join(HERE, m + ".py")):
                raise TableError("%s: drawing module %s is not tools/assetgen/gen/%s.py" % (where, m, m))
        ranges = {}
        for name, first, last, fline in families:
            last = activity_count if last == COUNT else last
            if not FAMILY_NAME.match(name) or name.count("%d") != 1:
                raise TableError("%s:%d: family %r needs one %%d and a .png, .mp3 or .plist name" % (path, fline, name))
            if name in families_seen:
                raise TableError("%s:%d: family %s is listed twice" % (path, fline, name))
            if not 0 <= first <= last:
                raise TableError("%s:%d: family %s: %d to %d is no range" % (path, fline, name, first, last))
            families_seen.add(name)
            ranges[name] = range(first, last + 1)
        screens.append(Screen(cls, kind, label, icon, mods, ranges, line))
    return screens


def activities(table=TABLE):
    """The activities' class names, in the order of the selection's buttons."""
    return [s.cls for s in read(table) if s.kind in ACTIVITY_KINDS]


def activity_rows(table=TABLE):
    """The activities' rows, in the order of the selection's buttons."""
    return [s for s in read(table) if s.kind in ACTIVITY_KINDS]


def menus(table=TABLE):
    """The splash and the menus, in the order the game shows them."""
    return [s.cls for s in read(table) if s.kind not in ACTIVITY_KINDS]


def families(table=TABLE):
    """Every numbered family of files ("Level4_Letters_%d.png") and its numbers."""
    out = {}
    for s in read(table):
        out.update(s.families)
    return out


def drawing_modules(table=TABLE):
    """The generator modules that draw some screen's pictures."""
    return sorted({m for s in read(table) for m in s.modules})
