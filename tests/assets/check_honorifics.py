#!/usr/bin/python3
"""Honorifics, one rule for every story and every narration (content.HONORIFICS):
at the first mention of a person in each story's text, in each story's narration
(its title, then its pages) and in each other narration, the name is followed by
its honorific, within the same sentence and at most a few words on (so that "Umar
ibn al-Khattab, may Allah be pleased with him" counts). In a title "(AS)" may stand
for "peace be upon him". A name inside a word ("Muhammadan") is not a mention.
"""

import argparse
import os
import re
import sys

from tally import expect, summary

SLACK = 3  # words allowed between a name and its honorific (a full name: "ibn al-Khattab")


def plain(text):
    return re.sub(r"\s+", " ", text.replace("\u2019", "'").replace("\u2018", "'"))


def mention(name):
    return re.compile(r"(?<![\w'])%s(?!\w)" % re.escape(name).replace("'", "'?"), re.IGNORECASE)


def honoured(text, name, honorific, title=False):
    """"" when the first mention of `name` in `text` (if any) carries `honorific`,
    else what follows the mention."""
    m = mention(name).search(text)
    if not m:
        return ""
    after = text[m.end():]
    sentence = re.split(r"(?<=[.!?])[\"\u201d]?\s", after, maxsplit=1)[0]
    forms = [honorific] + (["(AS)"] if title and honorific.startswith("peace be upon") else [])
    for form in forms:
        at = sentence.lower().find(form.lower())
        if at >= 0 and len(re.findall(r"[\w'-]+", sentence[:at])) <= SLACK:
            return ""
    return sentence[:60] or "(the end)"


def texts(src):
    """(what, text, title) for each story's pages, each story narration, and every
    other English narration, with the name of what it is."""
    sys.path.insert(0, os.path.join(src, "tools", "assetgen"))
    from gen import content, jobs, speech, stories
    out = []
    for n, (title, pages) in enumerate(stories.load(jobs.STORY_HEADER), 1):
        body = plain(" ".join(pages))
        out.append(("story %d text" % n, body, ""))
        out.append(("Story_%d.mp3" % n, body, plain(title)))
    for name, parts in speech.every_file():
        if name.startswith("Story_"):
            continue
        said = [p[1] for p in parts if not isinstance(p, (int, float)) and p[0] == speech.EN]
        if said:
            out.append((name, plain(" ".join(said)), ""))
    return content.HONORIFICS, out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--src", required=True)
    opts = ap.parse_args()
    rule, items = texts(opts.src)
    for what, body, title in items:
        for name, honorific in rule:
            # A title that names a person honours them there; the pages then begin afresh.
            if title and mention(name).search(title):
                expect(honoured(title, name, honorific, title=True) == "",
                       "%s: the title names %s without \"%s\" or (AS)" % (what, name, honorific))
                continue
            missing = honoured(body, name, honorific)
            expect(missing == "", "%s: %s is first named without \"%s\": ...%s" % (what, name, honorific, missing))
    return summary()


if __name__ == "__main__":
    sys.exit(main())
