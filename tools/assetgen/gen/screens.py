"""The activities, by class name in the selection's button order, read from the
game's own table (app/ScreenTable.h): the pictures and their checks count them
as the game does, so the number is written in one place."""

import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.normpath(os.path.join(HERE, "..", "..", "..", "app", "ScreenTable.h"))


def activities(table=TABLE):
    with open(table, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"kActivities\s*=\s*std::to_array<std::string_view>\(\{(.*?)\}\);", text, re.S)
    names = re.findall(r'"(\w+)"', m.group(1)) if m else []
    if not names:
        raise SystemExit("%s: no kActivities list of quoted class names found" % table)
    return names
