"""What the pictures say and the voices speak: prayers, letters, learning cards,
pillars and activity names. Simple English for young children; Arabic with full
vowel marks so that it reads (and is spoken) correctly.

Every table is numbered from 1 in the game; here they are plain lists, entry 0
being number 1.
"""

# The ten everyday prayers: title, Arabic, transliteration, meaning, illustration
# motif, and the sentence that introduces it in the narration.
PRAYERS = [
    ("Before Eating", "بِسْمِ ٱللَّٰهِ",
     "Bismillah",
     "In the name of Allah.",
     "plate_food", "Before we eat, we say"),
    ("After Eating", "الْحَمْدُ لِلَّٰهِ الَّذِي أَطْعَمَنَا وَسَقَانَا وَجَعَلَنَا مُسْلِمِينَ",
     "Alhamdu lillahil-ladhi at'amana\nwa saqana wa ja'alana muslimin",
     "All praise is for Allah, who gave us food and drink\nand made us Muslims.",
     "plate_clean", "After we eat, we say"),
    ("Before Sleeping", "بِاسْمِكَ ٱللَّٰهُمَّ أَمُوتُ وَأَحْيَا",
     "Bismika Allahumma amutu wa ahya",
     "In Your name, O Allah, I die and I live.",
     "bed_moon", "Before we sleep, we say"),
    ("On Waking Up", "الْحَمْدُ لِلَّٰهِ الَّذِي أَحْيَانَا بَعْدَ مَا أَمَاتَنَا وَإِلَيْهِ النُّشُورُ",
     "Alhamdu lillahil-ladhi ahyana ba'da ma\namatana wa ilayhin-nushur",
     "All praise is for Allah, who gave us life after sleep,\nand to Him we will return.",
     "sunrise_window", "When we wake up, we say"),
    ("Entering the Home", "بِسْمِ ٱللَّٰهِ وَلَجْنَا، وَبِسْمِ ٱللَّٰهِ خَرَجْنَا، وَعَلَى ٱللَّٰهِ رَبِّنَا تَوَكَّلْنَا",
     "Bismillahi walajna, wa bismillahi kharajna,\nwa 'alallahi rabbina tawakkalna",
     "In the name of Allah we come in, in the name of Allah\nwe go out, and in Allah, our Lord, we trust.",
     "door_in", "When we come into our home, we say"),
    ("Leaving the Home", "بِسْمِ ٱللَّٰهِ، تَوَكَّلْتُ عَلَى ٱللَّٰهِ، وَلَا حَوْلَ وَلَا قُوَّةَ إِلَّا بِٱللَّٰهِ",
     "Bismillah, tawakkaltu 'alallah,\nwa la hawla wa la quwwata illa billah",
     "In the name of Allah, I trust in Allah. There is\nno power and no strength except with Allah.",
     "door_out", "When we leave our home, we say"),
    ("Entering the Mosque", "ٱللَّٰهُمَّ افْتَحْ لِي أَبْوَابَ رَحْمَتِكَ",
     "Allahummaf-tah li abwaba rahmatik",
     "O Allah, open for me the doors of Your mercy.",
     "mosque", "When we go into the mosque, we say"),
    ("Before Studying", "رَبِّ زِدْنِي عِلْمًا",
     "Rabbi zidni 'ilma",
     "My Lord, give me more knowledge.",
     "books", "Before we study, we say"),
    ("When Travelling", "سُبْحَانَ الَّذِي سَخَّرَ لَنَا هَٰذَا وَمَا كُنَّا لَهُ مُقْرِنِينَ وَإِنَّا إِلَى رَبِّنَا لَمُنْقَلِبُونَ",
     "Subhanal-ladhi sakh-khara lana hadha wa ma kunna\nlahu muqrinin, wa inna ila rabbina lamunqalibun",
     "Glory be to Allah, who made this easy for us; we could\nnot do it alone. And to our Lord we will return.",
     "car", "When we travel, we say"),
    ("Saying Thank You", "جَزَاكَ ٱللَّٰهُ خَيْرًا",
     "Jazakallahu khayran",
     "May Allah reward you with good.",
     "gift_heart", "To thank someone, we say"),
]

# How each prayer is said, in espeak-ng's Arabic phonemes: the voice reads the
# vowelled text with faults (a short a in the name of Allah, a stop where the word
# should flow, doubled letters lost, final vowels dropped), so each is written out as
# recited: every doubled letter held, the long aa of Allah heavy after a or u and light
# after i, the vowels after the heavy letters backed (a.), the end of each phrase in
# its pausal form. A comma between [[...]] parts is a breath. tests/assets/
# check_voices.py holds what the voice makes of each line, checked by reading it.
PRAYERS_SAID = [
    "[[bism,il:'a:h]]",
    "[[?alH'amdu lil:'a:hil:aDi: ?at[A'amana: wasaq'a.:na: wadZaA'alana: muslim'i:n]]",
    "[[bismikal:'a.:humma ?am'u:tu wa?'aHja:]]",
    "[[?alH'amdu lil:'a:hil:aDi: ?aHj'a:na: b'aAda m'a: ?am'a:tana: wa?il'aihin:uS'u:R]]",
    "[[bism,il:'a:hi wal'adZna:]], [[wabism,il:'a:hi Xa.R'adZna:]], "
    "[[waAalal:'a.:hi R'a.b:ina: tawak:'alna:]]",
    "[[bism,il:'a:h]], [[tawak:'altu Aalal:'a.:h]], [[wal'a: H'aula wal'a: q'u.w:ata ?'il:a: bil:'a:h]]",
    "[[?al:'a.:hummaft'aH l'i: ?abw'a:ba R'a.Hmatik]]",
    "[[R'a.b:i z'idni: A'ilma:]]",
    "[[subH'a:nal:aDi: s'aX:a.Ra. lana: h'a:Da: wam'a: k'un:a: lahu muqRin'i:n]], "
    "[[wa?'in:a: ?'ila: R'a.b:ina: lamunqa.lib'u:n]]",
    "[[dZaz'a:kal:'a.:hu X'a.iRa:]]",
]

# The Arabic alphabet in the order of the first reading primers of the mosque
# schools (the Qaida): the 28 letters with waaw before haa, and laam alif and hamzah
# before the last letter, yaa. It is the order in which most Muslim children learn to
# read the Qur'an, so the cards match what they meet there.
# (letter as shown, name on the card, name as spoken)
# The names on the cards follow one style: long vowels doubled (aa, ee, oo), and a dot
# under the heavy sound that has a lighter twin (Ḥaa beside Haa, Ṣaad beside Seen,
# Ḍaad beside Daal, Ṭaa beside Taa, Ẓaa beside Dhaal). The
# voice says the name as a child's teacher does: no glottal stop at the end of "baa",
# the pausal "hamzah", the vowel after the heavy letters backed ([[...]] phonemes
# where the vowelled text alone is said otherwise).
LETTERS = [
    ("ا", "Alif", "أَلِف"), ("ب", "Baa", "[[b'a:]]"), ("ت", "Taa", "[[t'a:]]"), ("ث", "Thaa", "[[T'a:]]"),
    ("ج", "Jeem", "جِيم"), ("ح", "Ḥaa", "[[H'a:]]"), ("خ", "Khaa", "[[X'a.:]]"), ("د", "Daal", "دَال"),
    ("ذ", "Dhaal", "ذَال"), ("ر", "Raa", "[[R'a.:]]"), ("ز", "Zaay", "زَاي"), ("س", "Seen", "سِين"),
    ("ش", "Sheen", "شِين"), ("ص", "Ṣaad", "صَاد"), ("ض", "Ḍaad", "ضَاد"), ("ط", "Ṭaa", "[[t['a.:]]"),
    ("ظ", "Ẓaa", "[[Z'a.:]]"), ("ع", "'Ayn", "عَيْن"), ("غ", "Ghayn", "[[Q'a.in]]"), ("ف", "Faa", "[[f'a:]]"),
    ("ق", "Qaaf", "[[q'a.:f]]"), ("ك", "Kaaf", "كَاف"), ("ل", "Laam", "لَام"), ("م", "Meem", "مِيم"),
    ("ن", "Noon", "نُون"), ("و", "Waaw", "وَاو"), ("ه", "Haa", "[[h'a:]]"), ("لا", "Laam Alif", "[[l'a:m ?'alif]]"),
    ("ء", "Hamzah", "[[h'amza]]"), ("ي", "Yaa", "[[j'a:]]"),
]

# A to Z: one word of the faith per letter, with the picture that shows it.
ABC = [
    ("A", "Allah", "allah"), ("B", "Bismillah", "bismillah"), ("C", "Cleanliness", "soap"),
    ("D", "Du'a", "hands"), ("E", "Eid", "gift"), ("F", "Fajr", "sunrise"),
    ("G", "Good Deeds", "heart"), ("H", "Hajj", "tents"), ("I", "Iftar", "iftar"),
    ("J", "Jannah", "garden"), ("K", "Ka'bah", "kaaba"), ("L", "Laylat al-Qadr", "night"),
    ("M", "Masjid", "mosque"), ("N", "Nur", "lantern"), ("O", "One Allah", "one"),
    ("P", "Prayer Mat", "prayer_mat"), ("Q", "Qur'an", "quran_stand"), ("R", "Ramadan", "ramadan"),
    ("S", "Sadaqah", "charity_box"), ("T", "Tasbih", "beads"), ("U", "Ummah", "globe"),
    ("V", "Virtue", "flower"), ("W", "Wudu", "jug"), ("X", "boX of Dates", "dates_box"),
    ("Y", "Yawm al-Jumu'ah", "calendar"), ("Z", "Zamzam", "zamzam"),
]

# Good manners: the words on the cards and the picture beside them.
MANNERS = [
    ("Say Salam", "bubble_salam"), ("Say Bismillah", "plate_food"), ("Smile", "sun_smile"),
    ("Share", "share"), ("Help Others", "helping"), ("Love Your Parents", "house_heart"),
    ("Tell the Truth", "star_check"), ("Say Thank You", "gift_heart"), ("Keep Clean", "soap"),
    ("Be Patient", "hourglass"), ("Be Kind to Animals", "cat"), ("Keep Your Promise", "scroll_check"),
    ("Say Alhamdulillah", "heart"),
]


# What a learning card says: the words on its picture are the words its voice
# speaks (Level7_Words_%d.mp3, Level10_Words_%d.mp3), both made from here.
def abc_words(n):
    letter, word, _ = ABC[n - 1]
    return "%s is for %s" % (letter, word)


def manners_words(n):
    return MANNERS[n - 1][0]

# The five pillars: name, short line on the card, picture, spoken explanation.
PILLARS = [
    ("Shahadah", "Allah is One", "shahadah",
     "The first pillar is the Shahadah. We believe and say, \u201cThere is no god but Allah, "
     "and Muhammad, peace be upon him, is the messenger of Allah.\u201d"),
    ("Salah", "We pray five times a day", "prayer_mat",
     "The second pillar is Salah, the prayer. Muslims pray five times every day. We pray "
     "Fajr at dawn, Dhuhr at midday, Asr in the afternoon, Maghrib at sunset and Isha at night."),
    ("Zakah", "We give to people in need", "charity_box",
     "The third pillar is Zakah. Every year, Muslims give a part of their money "
     "to help people who are poor and in need."),
    ("Sawm", "We fast in Ramadan", "ramadan",
     "The fourth pillar is Sawm, fasting. In the month of Ramadan, grown-ups do not eat "
     "or drink from dawn until sunset."),
    ("Hajj", "The journey to Makkah", "kaaba",
     "The fifth pillar is Hajj. Once in their life, Muslims who are able travel to Makkah. "
     "There they walk around the Ka'bah seven times, praising Allah."),
]

PILLARS_TITLE = "The Five Pillars of Islam"

# Honorifics, one rule for every story and narration the game has: at the first
# mention of a person in each story (in its text, and in its narration, which
# reads the title first) and in each other narration, the name is followed by its
# honorific, a full name ("Umar ibn al-Khattab") allowed between. The Prophet
# Muhammad, the other prophets and the angels: "peace be upon him", in a title
# "(AS)" instead; Hajar, mother of the prophet Isma'il: "peace be upon her"; the
# companions: "may Allah be pleased with him" or "her". Later mentions go without,
# as a family reading aloud says them. tests/assets/check_honorifics.py holds
# every story and narration to it.
HONORIFICS = [
    ("Muhammad", "peace be upon him"),
    ("Ibrahim", "peace be upon him"),
    ("Isma'il", "peace be upon him"),
    ("Jibril", "peace be upon him"),
    ("Hajar", "peace be upon her"),
    ("Umar", "may Allah be pleased with him"),
    ("Nu'aym", "may Allah be pleased with him"),
    ("Fatimah", "may Allah be pleased with her"),
    ("Khadijah", "may Allah be pleased with her"),
    ("Halimah", "may Allah be pleased with her"),
]
PILLARS_QUOTE = "\u201cIslam is built upon five.\u201d  (Bukhari and Muslim)"

LEVEL_VOCAL = "Assalamu alaikum! Choose an activity, or tap the arrows to see more."
