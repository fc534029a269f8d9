"""Particle descriptions (XML property lists) and their white textures, which the
descriptions colour: a soft star, a round glow and a four-pointed spark."""

import math
import os
import plistlib

from . import draw as D
from . import palette as P

GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA = 1, 770, 771
# Counts and enums are written as <integer>, every other number as <real>.
INTEGER_KEYS = {"maxParticles", "emitterType", "blendFuncSource", "blendFuncDestination"}

BASE = {
    "maxParticles": 60, "duration": 1.0, "particleLifespan": 1.0, "particleLifespanVariance": 0.3,
    "angle": 90.0, "angleVariance": 180.0, "speed": 200.0, "speedVariance": 60.0,
    "gravityx": 0.0, "gravityy": 0.0, "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "startParticleSize": 32.0, "startParticleSizeVariance": 8.0,
    "finishParticleSize": 8.0, "finishParticleSizeVariance": 2.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0, "startColorVarianceBlue": 0.0,
    "startColorVarianceAlpha": 0.0,
    "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0, "finishColorAlpha": 0.0,
    "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0,
    "finishColorVarianceAlpha": 0.0,
    "emitterType": 0, "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE,
    "textureFileName": "particle_glow.png",
}


def color(prefix, rgba, var=(0, 0, 0, 0)):
    names = ("Red", "Green", "Blue", "Alpha")
    d = {prefix + "Color" + n: float(v) for n, v in zip(names, rgba)}
    d.update({prefix + "ColorVariance" + n: float(v) for n, v in zip(names, var)})
    return d


EMITTERS = {
    # Title menu play button: golden stars shooting up and falling back.
    "activitySelected.plist": dict(
        maxParticles=70, duration=1.0, particleLifespan=1.0, particleLifespanVariance=0.3,
        angle=90.0, angleVariance=55.0, speed=330.0, speedVariance=90.0, gravityy=-420.0,
        startParticleSize=40.0, startParticleSizeVariance=14.0, finishParticleSize=10.0,
        rotationStart=0.0, rotationStartVariance=180.0, rotationEnd=180.0, rotationEndVariance=180.0,
        sourcePositionVariancex=50.0, sourcePositionVariancey=10.0,
        textureFileName="particle_star.png", blendFuncSource=GL_SRC_ALPHA, blendFuncDestination=GL_ONE,
        **color("start", (1.0, 0.82, 0.3, 1.0), (0.0, 0.1, 0.2, 0.0)),
        **color("finish", (1.0, 0.45, 0.35, 0.0))),
    # More-apps button: a ring of sparks spinning outwards, like a ripple.
    "toneDetectParticles.plist": dict(
        maxParticles=48, duration=0.5, particleLifespan=0.6, particleLifespanVariance=0.15,
        emitterType=1, maxRadius=110.0, maxRadiusVariance=15.0, minRadius=8.0,
        rotatePerSecond=220.0, rotatePerSecondVariance=40.0, angle=0.0, angleVariance=180.0,
        startParticleSize=28.0, startParticleSizeVariance=8.0, finishParticleSize=6.0,
        textureFileName="particle_spark.png", blendFuncSource=GL_SRC_ALPHA, blendFuncDestination=GL_ONE,
        **color("start", (0.75, 0.55, 1.0, 1.0), (0.15, 0.15, 0.0, 0.0)),
        **color("finish", (1.0, 1.0, 1.0, 0.0))),
    # Activity chosen: a firework burst of many colours with a little fall.
    "fireworksParticles.plist": dict(
        maxParticles=160, duration=0.5, particleLifespan=1.1, particleLifespanVariance=0.35,
        angle=90.0, angleVariance=180.0, speed=420.0, speedVariance=140.0, gravityy=-260.0,
        radialAcceleration=-120.0, radialAccelVariance=40.0,
        startParticleSize=34.0, startParticleSizeVariance=12.0, finishParticleSize=4.0,
        sourcePositionVariancex=6.0, sourcePositionVariancey=6.0,
        textureFileName="particle_glow.png", blendFuncSource=GL_SRC_ALPHA, blendFuncDestination=GL_ONE,
        **color("start", (0.8, 0.6, 0.5, 1.0), (0.2, 0.4, 0.5, 0.0)),
        **color("finish", (1.0, 0.9, 0.5, 0.0), (0.0, 0.1, 0.3, 0.0))),
    # Puzzle solved: big golden stars bursting from the middle of the screen.
    "successStarsParticles.plist": dict(
        maxParticles=90, duration=0.5, particleLifespan=1.5, particleLifespanVariance=0.4,
        angle=90.0, angleVariance=180.0, speed=380.0, speedVariance=150.0, gravityy=-300.0,
        startParticleSize=60.0, startParticleSizeVariance=20.0, finishParticleSize=24.0,
        finishParticleSizeVariance=8.0,
        rotationStart=0.0, rotationStartVariance=180.0, rotationEnd=360.0, rotationEndVariance=180.0,
        sourcePositionVariancex=40.0, sourcePositionVariancey=40.0,
        textureFileName="particle_star.png", blendFuncSource=GL_SRC_ALPHA, blendFuncDestination=GL_ONE_MINUS_SRC_ALPHA,
        **color("start", (1.0, 0.85, 0.25, 1.0), (0.0, 0.15, 0.3, 0.0)),
        **color("finish", (1.0, 0.6, 0.3, 0.0))),
}


def plist_bytes(values):
    d = dict(BASE)
    d.update(values)
    out = {}
    for k, v in d.items():
        out[k] = v if isinstance(v, str) else int(v) if k in INTEGER_KEYS else float(v)
    out["emissionRate"] = out["maxParticles"] / max(out["particleLifespan"], 0.01)
    return plistlib.dumps(out, fmt=plistlib.FMT_XML, sort_keys=True)


def textures(out):
    c = D.Canvas(64, 64)
    D.glow(c, lambda k: (D.rounded_star(k, 32, 33, 26, 12, 5, round_=0.2), D.src(k, P.WHITE), k.fill()),
           4, P.WHITE, 0.9)
    c.save(os.path.join(out, "particle_star.png"))
    g = D.Canvas(64, 64)
    D.circle(g.ctx, 32, 32, 31)
    g.ctx.set_source(D.rgrad(32, 32, 0, 31, [(0, P.WHITE), (0.35, P.alpha(P.WHITE, 0.8)), (1, P.alpha(P.WHITE, 0))]))
    g.ctx.fill()
    g.save(os.path.join(out, "particle_glow.png"))
    s = D.Canvas(32, 32)
    D.circle(s.ctx, 16, 16, 15)
    s.ctx.set_source(D.rgrad(16, 16, 0, 15, [(0, P.alpha(P.WHITE, 0.7)), (1, P.alpha(P.WHITE, 0))]))
    s.ctx.fill()
    D.sparkle(s.ctx, 16, 16, 15, P.WHITE)
    s.save(os.path.join(out, "particle_spark.png"))


def build(out):
    for name, values in EMITTERS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(plist_bytes(values))
    textures(out)
