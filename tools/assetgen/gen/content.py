"""What the pictures say and the voices speak: prayers, letters, learning cards,
pillars and activity names. Simple English for young children; Arabic with full
vowel marks so that it reads (and is spoken) correctly.

Every table is numbered from 1 in the game; here they are plain lists, entry 0
being number 1.
"""

# The ten everyday prayers: title, Arabic, transliteration, meaning, illustration
# motif, and the sentence that introduces it in the narration.
PRAYERS = [
    ("Before Eating", "بِسْمِ اللَّهِ",
     "Bismillah",
     "In the name of Allah.",
     "plate_food", "Before we eat, we say"),
    ("After Eating", "الْحَمْدُ لِلَّهِ الَّذِي أَطْعَمَنَا وَسَقَانَا وَجَعَلَنَا مُسْلِمِينَ",
     "Alhamdu lillahil-ladhi at'amana\nwa saqana wa ja'alana muslimin",
     "All praise is for Allah, who gave us food and drink\nand made us Muslims.",
     "plate_clean", "After we eat, we say"),
    ("Before Sleeping", "بِاسْمِكَ اللَّهُمَّ أَمُوتُ وَأَحْيَا",
     "Bismika Allahumma amutu wa ahya",
     "In Your name, O Allah, I die and I live.",
     "bed_moon", "Before we sleep, we say"),
    ("On Waking Up", "الْحَمْدُ لِلَّهِ الَّذِي أَحْيَانَا بَعْدَ مَا أَمَاتَنَا وَإِلَيْهِ النُّشُورُ",
     "Alhamdu lillahil-ladhi ahyana ba'da ma\namatana wa ilayhin-nushur",
     "All praise is for Allah, who gave us life after sleep,\nand to Him we will return.",
     "sunrise_window", "When we wake up, we say"),
    ("Entering the Home", "بِسْمِ اللَّهِ وَلَجْنَا، وَبِسْمِ اللَّهِ خَرَجْنَا، وَعَلَى اللَّهِ رَبِّنَا تَوَكَّلْنَا",
     "Bismillahi walajna, wa bismillahi kharajna,\nwa 'alallahi rabbina tawakkalna",
     "In the name of Allah we come in, in the name of Allah\nwe go out, and in Allah, our Lord, we trust.",
     "door_in", "When we come into our home, we say"),
    ("Leaving the Home", "بِسْمِ اللَّهِ، تَوَكَّلْتُ عَلَى اللَّهِ، وَلَا حَوْلَ وَلَا قُوَّةَ إِلَّا بِاللَّهِ",
     "Bismillah, tawakkaltu 'alallah,\nwa la hawla wa la quwwata illa billah",
     "In the name of Allah, I trust in Allah. There is\nno power and no strength except with Allah.",
     "door_out", "When we leave our home, we say"),
    ("Entering the Mosque", "اللَّهُمَّ افْتَحْ لِي أَبْوَابَ رَحْمَتِكَ",
     "Allahummaf-tah li abwaba rahmatik",
     "O Allah, open for me the doors of Your mercy.",
     "mosque", "When we go into the mosque, we say"),
    ("Before Studying", "رَبِّ زِدْنِي عِلْمًا",
     "Rabbi zidni 'ilma",
     "My Lord, give me more knowledge.",
     "books", "Before we study, we say"),
    ("When Travelling", "سُبْحَانَ الَّذِي سَخَّرَ لَنَا هَذَا وَمَا كُنَّا لَهُ مُقْرِنِينَ وَإِنَّا إِلَى رَبِّنَا لَمُنْقَلِبُونَ",
     "Subhanal-ladhi sakh-khara lana hadha wa ma kunna\nlahu muqrinin, wa inna ila rabbina lamunqalibun",
     "Glory be to Allah, who made this easy for us; we could\nnot do it alone. And to our Lord we will return.",
     "car", "When we travel, we say"),
    ("Saying Thank You", "جَزَاكَ اللَّهُ خَيْرًا",
     "Jazakallahu khayran",
     "May Allah reward you with good.",
     "gift_heart", "To thank someone, we say"),
]

# The Arabic alphabet as children learn it: 28 letters with lam-alif and hamza
# before the last letter. (letter as shown, name on the card, name as spoken)
LETTERS = [
    ("ا", "Alif", "أَلِف"), ("ب", "Baa", "بَاء"), ("ت", "Taa", "تَاء"), ("ث", "Thaa", "ثَاء"),
    ("ج", "Jeem", "جِيم"), ("ح", "Haa", "حَاء"), ("خ", "Khaa", "خَاء"), ("د", "Daal", "دَال"),
    ("ذ", "Dhaal", "ذَال"), ("ر", "Raa", "رَاء"), ("ز", "Zaay", "زَاي"), ("س", "Seen", "سِين"),
    ("ش", "Sheen", "شِين"), ("ص", "Saad", "صَاد"), ("ض", "Daad", "ضَاد"), ("ط", "Toa", "طَاء"),
    ("ظ", "Zoa", "ظَاء"), ("ع", "'Ayn", "عَيْن"), ("غ", "Ghayn", "غَيْن"), ("ف", "Faa", "فَاء"),
    ("ق", "Qaaf", "قَاف"), ("ك", "Kaaf", "كَاف"), ("ل", "Laam", "لَام"), ("م", "Meem", "مِيم"),
    ("ن", "Noon", "نُون"), ("و", "Waaw", "وَاو"), ("ه", "Ha", "هَاء"), ("لا", "Laam Alif", "لَام أَلِف"),
    ("ء", "Hamzah", "هَمْزَة"), ("ي", "Yaa", "يَاء"),
]

# A to Z: one word of the faith per letter, with the picture that shows it.
ABC = [
    ("A", "Allah", "allah"), ("B", "Bismillah", "bismillah"), ("C", "Crescent", "crescent_star"),
    ("D", "Du'a", "hands"), ("E", "Eid", "gift"), ("F", "Fajr", "sunrise"),
    ("G", "Good Deeds", "heart"), ("H", "Hajj", "tents"), ("I", "Iftar", "iftar"),
    ("J", "Jannah", "garden"), ("K", "Ka'bah", "kaaba"), ("L", "Laylat al-Qadr", "night"),
    ("M", "Masjid", "mosque"), ("N", "Nur", "lantern"), ("O", "One Allah", "one"),
    ("P", "Prayer Mat", "prayer_mat"), ("Q", "Qur'an", "quran_stand"), ("R", "Ramadan", "ramadan"),
    ("S", "Sadaqah", "charity_box"), ("T", "Tasbih", "beads"), ("U", "Ummah", "globe"),
    ("V", "Virtue", "flower"), ("W", "Wudu", "jug"), ("X", "eXcellence", "medal"),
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

# The five pillars: name, short line on the card, picture, spoken explanation.
PILLARS = [
    ("Shahadah", "Allah is One", "shahadah",
     "The first pillar is the Shahadah. We believe and say: there is no god but Allah, "
     "and Muhammad, peace be upon him, is the messenger of Allah."),
    ("Salah", "We pray five times a day", "prayer_mat",
     "The second pillar is Salah, the prayer. Muslims pray five times every day: "
     "Fajr, Dhuhr, Asr, Maghrib and Isha."),
    ("Zakah", "We give to people in need", "charity_box",
     "The third pillar is Zakah. Every year, Muslims give a part of their money "
     "to help people who are poor and in need."),
    ("Sawm", "We fast in Ramadan", "ramadan",
     "The fourth pillar is Sawm, fasting. In the month of Ramadan, grown-ups do not eat "
     "or drink from dawn until sunset."),
    ("Hajj", "The journey to Makkah", "kaaba",
     "The fifth pillar is Hajj. Once in their life, Muslims who are able travel to Makkah "
     "and pray around the Ka'bah."),
]

PILLARS_TITLE = "The Five Pillars of Islam"
PILLARS_QUOTE = "\u201cIslam is built upon five.\u201d  (Bukhari and Muslim)"

# The ten activity buttons of the selection screen, in button order.
ACTIVITIES = [
    ("Stories", "book"), ("Word Search", "magnifier"), ("Five Pillars", "pillars"),
    ("Arabic Letters", "alif_ba"), ("Colouring", "palette"), ("Spelling", "abc_blocks"),
    ("ABC of Islam", "crescent_star"), ("Prayers", "hands"), ("Tracing", "path"),
    ("Good Manners", "heart"),
]

LEVEL_VOCAL = "Assalamu alaikum! Choose an activity. Tap the arrows to see more."
