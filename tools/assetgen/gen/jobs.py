"""The list of jobs: which function of which module writes which files.

Kept free of heavy imports (cairo, gi, numpy) so that a run with nothing to do
starts fast. A job's key covers its module and the modules that module imports
(module_deps), so editing one screen's drawing rebuilds only that screen.

The pictures of the shared drawing modules are listed below. A drawing module
of one screen's own (named in its row of app/ScreenTable.def) lists its
pictures itself, in a JOBS table that is read here without importing it:

    JOBS = [
        ("screen", ["Level11_Bg.png", "Level11_Title.png"]),  # screen(out) writes both
        ("card", ["Level11_Card_%d.png"]),                    # card(out, n), n over the row's FAMILY
    ]
"""

import ast
import dataclasses
import os

from . import content, screens

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
STORY_HEADER = os.path.join(REPO, "activities", "reading", "StoryText.h")

# The modules whose pictures are listed in all_jobs() below, not in a JOBS table of their own.
SHARED_MODULES = {"menus", "reading", "cards", "puzzles", "colouring", "particles", "contact", "sounds", "speech",
                  "fonts"}


def _module_tree(module, folder=HERE):
    path = os.path.join(folder, module + ".py")
    try:
        with open(path, encoding="utf-8") as f:
            return ast.parse(f.read(), path)
    except (OSError, SyntaxError) as e:
        raise SystemExit("assetgen: generator module %s: %s" % (module, e))


_deps = {}


def module_deps(module):
    """The generator modules that `module` imports, directly or through another.
    The job list itself (this module) is left out: what a job takes from it is
    the job's own name, arguments and outputs, which its key covers already."""
    if module not in _deps:
        found, todo = set(), [module]
        while todo:
            for node in ast.walk(_module_tree(todo.pop())):
                if isinstance(node, ast.ImportFrom) and node.level == 1:
                    names = [a.name for a in node.names] if node.module is None else [node.module]
                    for name in names:
                        if name not in found and name not in (module, "jobs"):
                            found.add(name)
                            todo.append(name)
        _deps[module] = sorted(found)
    return _deps[module]


def own_jobs(module, families, folder=HERE):
    """The jobs of a screen's own drawing module, from its JOBS table."""
    where = "tools/assetgen/gen/%s.py" % module
    table = None
    for node in _module_tree(module, folder).body:
        if isinstance(node, ast.Assign) and any(isinstance(t, ast.Name) and t.id == "JOBS" for t in node.targets):
            try:
                table = ast.literal_eval(node.value)
            except (ValueError, TypeError, SyntaxError, RecursionError):
                raise SystemExit("%s: JOBS must be a plain list of (function, [files]) rows" % where)
    if table is None:
        raise SystemExit("%s: a screen's own drawing module lists its pictures in JOBS (see gen/jobs.py)" % where)
    out = []
    for row in table:
        if (not isinstance(row, tuple) or len(row) != 2 or not isinstance(row[0], str)
                or not isinstance(row[1], list) or not row[1] or not all(isinstance(f, str) for f in row[1])):
            raise SystemExit("%s: JOBS row %r is not (function, [files])" % (where, row))
        func, files = row
        numbered = [f for f in files if "%d" in f]
        if not numbered:
            out.append(_pictures(module, func, files))
            continue
        if len(numbered) != len(files):
            raise SystemExit("%s: JOBS row %s mixes numbered and single files" % (where, func))
        unknown = [f for f in files if f not in families]
        if unknown:
            raise SystemExit("%s: %s has no FAMILY in app/ScreenTable.def" % (where, ", ".join(unknown)))
        numbers = families[files[0]]
        if any(families[f] != numbers for f in files):
            raise SystemExit("%s: JOBS row %s joins families of different numbers" % (where, func))
        for n in numbers:
            out.append(_pictures(module, func, [f % n for f in files], (n,)))
    return out


# The font files the screens name, and what each is made from (Debian packages).
FONTS = {
    "Station.ttf": ("/usr/share/fonts/opentype/dosis/Dosis-SemiBold.otf", "fonts-dosis"),
    "GOTHICB.TTF": ("/usr/share/fonts/opentype/urw-base35/URWGothic-Demi.otf", "fonts-urw-base35"),
    "Heavitas.ttf": ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core"),
    "tt0310m_.ttf": ("/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", "fonts-noto-core"),
}


@dataclasses.dataclass
class Job:
    name: str
    outputs: list
    module: str
    func: str
    args: tuple = ()
    inputs: list = dataclasses.field(default_factory=list)
    tools: list = dataclasses.field(default_factory=list)
    late: bool = False      # runs after every other job (reads their outputs)
    slow: bool = False      # seconds, not tenths: started first, so it does not end the build alone


def _pictures(module, func, names, args=()):
    return Job("%s:%s" % (module, names[0]), list(names), module, func, tuple(args))


SPEECH_TOOLS = ["festival", "espeak-ng", "sox", "lame"]
# The English voice's model: a new voice package is new speech.
HTS_VOICE = "/usr/share/festival/voices/us/cmu_us_slt_arctic_hts/hts/cmu_us_slt_arctic_hts.htsvoice"
SOUND_TOOLS = ["sox", "lame"]


def timing_name(narration):
    """The file beside an English narration that says when each of its words is said
    (gen/speech.py writes it with the narration)."""
    return narration[:-len(".mp3")] + ".words"


def voice_job(narration, func, args=(), inputs=(), slow=False):
    """The job of a narration with English in it: the MP3 and its timing file."""
    return Job("speech:" + narration, [narration, timing_name(narration)], "speech", func, tuple(args),
               inputs=list(inputs) + [HTS_VOICE], tools=SPEECH_TOOLS, slow=slow)

# Effects: (file, recipe name in sounds.py)
EFFECTS = [
    ("blub.mp3", "blub"), ("pop_08.mp3", "pop_soft"), ("pop_13.mp3", "pop_bright"), ("put.mp3", "put"),
    ("tool_pick_up.mp3", "pick_up"), ("glossy_interface_01.mp3", "glossy"),
    ("playful_navigation_09.mp3", "playful"), ("success_elegant_01.mp3", "success"),
]


def all_jobs():
    j = []
    pic = lambda module, func, *names, args=(): j.append(_pictures(module, func, names, args))  # noqa: E731
    rows = screens.read()
    families = {name: numbers for row in rows for name, numbers in row.families.items()}
    numbered = lambda family: [family % n for n in families[family]]  # noqa: E731

    # Splash
    pic("menus", "start_bg", "StartScreen_BG.png")
    pic("menus", "start_timer", *numbered("StartScreen_Timer%d.png"))
    pic("menus", "loading_caption", "Loading_loading.png", "Loading_dot_animation.png")
    pic("menus", "start_icon", "StartScreen_Icon.png")
    pic("menus", "start_progress", "StartScreen_ProgressBack.png", "StartScreen_ProgressFront.png")
    # Title menu
    pic("menus", "main_bg", "MainScreen_Bg.png")
    pic("menus", "main_title", "MS_TitleIos.png")
    pic("menus", "main_char", "MS_Char.png", "MS_Tyre_1.png")
    pic("menus", "main_buttons", *numbered("MS_Btn_%d.png"))
    pic("menus", "main_frogs", *numbered("MS_Frog_%d.png"))
    # Activity selection, settings panel, exit popup
    pic("menus", "level_bg", "LevelScreen_Bg_1.png", "LevelScreen_Bg_2.png")
    pic("menus", "corner_buttons", "Setting_2.png", "Setting_5.png", "btnback_1.png")
    pic("menus", "arrows", "LS_Next.png", "LS_Prev.png", "Level4_Next.png", "Level4_Prev.png", "NextBtn.png")
    for k, row in enumerate((r for r in rows if r.kind in screens.ACTIVITY_KINDS), 1):
        pic("menus", "activity_button", "LS_Levels_%d.png" % k, args=(k, row.label, row.icon))
    pic("menus", "exit_popup", "Loading_Potrait_bachkground.png", "exit_title_3_2.png",
        "exit_yes.png", "exit_no.png", "exit_more.png")

    # Stories
    pic("reading", "story_screen", "Level1_Bg.png", "Level1_Bg_1.png")
    pic("reading", "read_along", "Level1_Mark.png", "Level1_Glow.png")
    # Prayers
    pic("reading", "prayer_screen", "Level3_Bg.png", "Level3_Bg1.png", *numbered("PA_panel_%d.png"),
        "English_Translate.png")
    for n in families["PA_Age3_title_%d.png"]:
        pic("reading", "prayer_page", "PA_Age3_title_%d.png" % n, "PA_Img_Age3_%d.png" % n,
            "PA_Age3_Urdu_%d.png" % n, "PA_Age3_eng_%d.png" % n, "PA_Age3_trans_%d.png" % n, args=(n,))
    # Pillars
    pic("reading", "pillars_screen", "Level5_Bg.png", "Level5_Bg_1.png", "Level5_Title.png", "Level5_Quotes.png")
    for n in families["Level5_Pillar_%d.png"]:
        pic("reading", "pillar_card", "Level5_Pillar_%d.png" % n, args=(n,))

    # Card pager
    pic("cards", "letters_screen", "Level4_Bg.png", "Level4_Title.png")
    for n in families["Level4_Letters_%d.png"]:
        pic("cards", "letter_card", "Level4_Letters_%d.png" % n, args=(n,))
    pic("cards", "learn_bg", "Level7_Bg.png", args=(7,))
    pic("cards", "learn_bg", "Level10_Bg.png", args=(10,))
    for n in families["Level7_Learn_%d.png"]:
        pic("cards", "abc_card", "Level7_Learn_%d.png" % n, args=(n,))
    for n in families["Level10_Learn_%d.png"]:
        pic("cards", "manners_card", "Level10_Learn_%d.png" % n, args=(n,))

    # Word search and its hints
    pic("puzzles", "wordsearch_screen", "Level2_Bg.png", "Level2_panel.png", "Level2_AnsPanel.png")
    pic("puzzles", "square", "square.png")
    pic("puzzles", "wordsearch_hints", "Level2_Hint.png", *numbered("Level2_HintNo_%d.png"),
        "MoreHintBg.png", "MoreHintPop.png")
    # Spelling
    pic("puzzles", "spelling_screen", "Level6_Bg.png")
    pic("puzzles", "spelling_hints", "Img_Hint_1.png", "MoreHintBg_1.png", *numbered("MoreHintBtn_%d.png"))
    # Colouring
    pic("puzzles", "colouring_screen", "Level8_Bg.png", "Level8_Bg1.png", "Level8_panel.png")
    pic("puzzles", "colouring_tools", *numbered("Level8_Btn_%d.png"), "choose_color.png",
        "ToolSelect.png", *numbered("Level8_Bru_%d.png"), "sliderProgress.png", "sliderProgress2.png")
    pic("puzzles", "colour_buttons", *numbered("Level8_Colors_%d.png"))
    pic("puzzles", "dot", "dot.png")
    for n in families["Color_Obj_%d.png"]:
        pic("colouring", "outline", "Color_Obj_%d.png" % n, args=(n,))
    # Tracing
    pic("puzzles", "tracing_screen", "Level9_Bg.png", *numbered("Level9_Char_%d.png"))
    pic("puzzles", "tracing_paths", *numbered("Level9_Line_%d.png"))

    # Particles
    j.append(Job("particles", ["activitySelected.plist", "toneDetectParticles.plist", "fireworksParticles.plist",
                               "successStarsParticles.plist", "particle_star.png", "particle_glow.png",
                               "particle_spark.png"], "particles", "build"))

    # Fonts and their licences
    j.append(Job("fonts", list(FONTS) + ["LICENSES"], "fonts", "build", (tuple(sorted(FONTS.items())),),
                 inputs=[v[0] for v in FONTS.values()]
                 + ["/usr/share/doc/%s/copyright" % v[1] for v in FONTS.values()]))

    # Sounds
    for name, recipe in EFFECTS:
        j.append(Job("sounds:" + name, [name], "sounds", "effect", (name, recipe), tools=SOUND_TOOLS))
    j.append(Job("sounds:Brindlewick.mp3", ["Brindlewick.mp3"], "sounds", "title_music", tools=SOUND_TOOLS,
                 slow=True))
    j.append(Job("sounds:bg_music_crossword.mp3", ["bg_music_crossword.mp3"], "sounds", "spelling_music",
                 tools=SOUND_TOOLS, slow=True))

    # Voices
    j.append(voice_job("levelScreenVocal.mp3", "level_vocal"))
    for n in families["Story_%d.mp3"]:
        j.append(voice_job("Story_%d.mp3" % n, "story", (n,), inputs=[STORY_HEADER], slow=True))
    for n in families["Duas_Sound_%d.mp3"]:
        j.append(voice_job("Duas_Sound_%d.mp3" % n, "prayer", (n,)))
    for n in families["AlphaBatSounds_%d.mp3"]:
        j.append(Job("speech:AlphaBatSounds_%d.mp3" % n, ["AlphaBatSounds_%d.mp3" % n], "speech", "letter", (n,),
                     tools=SPEECH_TOOLS))
    for n in families["Level5_Pillar_%d.mp3"]:
        j.append(voice_job("Level5_Pillar_%d.mp3" % n, "pillar", (n,)))
    # A set of learning cards is paced as one narration: one job writes its cards.
    for level, words in ((7, content.ABC), (10, content.MANNERS)):
        family = "Level%d_Words_%%d.mp3" % level
        if len(families[family]) != len(words):
            raise SystemExit("app/ScreenTable.def: %s has %d numbers, gen/content.py %d cards"
                             % (family, len(families[family]), len(words)))
        j.append(Job("speech:Level%d_Words" % level, [o for w in numbered(family) for o in (w, timing_name(w))],
                     "speech", "card_words", (level,), inputs=[HTS_VOICE], tools=SPEECH_TOOLS, slow=True))

    # The screens' own drawing modules.
    for module in sorted({m for row in rows for m in row.modules}):
        if module not in SHARED_MODULES:
            j.extend(own_jobs(module, families))

    # Review sheet of every picture; its key follows the pictures' hashes.
    j.append(Job("contact-sheet", ["contact-sheet.png"], "contact", "build", inputs=[screens.TABLE], late=True))
    return j
