"""Reads the story titles and pages from the game's own header, StoryText.h."""

import re

TITLE_RE = re.compile(r"kStoryTitles\[4\]\s*=\s*\{(.*?)\};", re.S)
PAGE_RE = re.compile(r'R"txt\((.*?)\)txt"', re.S)
COUNT_RE = re.compile(r"kStoryPageCounts\[4\]\s*=\s*\{([^}]*)\}")


def load(path):
    src = open(path, encoding="utf-8").read()
    titles = re.findall(r'"((?:[^"\\]|\\.)*)"', TITLE_RE.search(src).group(1))
    pages = PAGE_RE.findall(src)
    counts = [int(v) for v in COUNT_RE.search(src).group(1).split(",")]
    if len(titles) != 4 or len(pages) != 12 or sum(counts) != 12:
        raise ValueError("%s: expected 4 titles, 12 pages in 4 stories" % path)
    stories, i = [], 0
    for title, n in zip(titles, counts):
        stories.append((title, pages[i:i + n]))
        i += n
    return stories
