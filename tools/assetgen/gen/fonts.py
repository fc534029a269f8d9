"""The four font files the screens name, copied from Debian's font packages, and
the licences that come with them."""

import os
import shutil

NOTES = {
    "Station.ttf": "Dosis SemiBold: rounded, narrow and friendly, for the story pages and titles",
    "GOTHICB.TTF": "URW Gothic Demi: a geometric gothic, for the word search and spelling board letters",
    "Heavitas.ttf": "DejaVu Sans Bold: heavy and clear, for the white keyboard letters",
    "tt0310m_.ttf": "Noto Sans Bold: plain and legible, for hint counters and struck-through words",
}


def build(out, fonts):
    lines = ["Fonts in this folder", "====================", ""]
    packages = []
    for name, (source, package) in fonts:
        if not os.path.exists(source):
            raise RuntimeError("%s needs %s (Debian package %s)" % (name, source, package))
        shutil.copyfile(source, os.path.join(out, name))
        lines.append("%s  <-  %s (Debian package %s)" % (name, source, package))
        lines.append("    " + NOTES.get(name, ""))
        if package not in packages:
            packages.append(package)
    lines += ["", "Every other file here is made by tools/assetgen from the project's own sources.", ""]
    for package in packages:
        path = "/usr/share/doc/%s/copyright" % package
        lines += ["", "=" * 78, "%s: %s" % (package, path), "=" * 78, ""]
        with open(path, encoding="utf-8", errors="replace") as f:
            lines.append(f.read().rstrip())
    with open(os.path.join(out, "LICENSES"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
