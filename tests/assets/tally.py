"""The tally the asset checks share: expect() counts a check and keeps a failed
one's text; summary() prints the failures and gives the exit code."""

FAILS = []
PASSES = [0]


def expect(cond, what):
    if cond:
        PASSES[0] += 1
    else:
        FAILS.append(what)


def summary():
    for f in FAILS:
        print("FAIL " + f)
    print("%d passed, %d failed" % (PASSES[0], len(FAILS)))
    return 1 if FAILS else 0
