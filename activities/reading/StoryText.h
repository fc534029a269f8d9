// StoryText.h: the four stories of the story reader, as titles and twelve pages.
//
// Each page is shown exactly as written, centred line by line, so the line breaks
// here are the layout: at most 51 characters a line, 10 to 17 lines a page.
// tools/assetgen reads this same file to speak the narrations Story_1.mp3 ...
// Story_4.mp3, so keep every page a raw literal delimited by txt and every title a plain
// "..." literal on its own line.
#pragma once

namespace lumora {

// Pages per story, in reading order: 1–2, 3–6, 7–9, 10–12.
inline constexpr int kStoryPageCounts[4] = {2, 4, 3, 3};

// Indexed from 0 while stories number from 1, so story 3's title is kStoryTitles[2]. The order
// must match kStoryPageCounts and the reader's story table, since position alone ties a title to
// its pages. A title is also part 1 of its story's narration timing, so new wording here affects
// the spoken text as well as the screen. Keep the comma after each title: two adjacent literals
// would join into one, the later titles would move up a place, and the last entry would be a null
// pointer with no compile error, because the array size is fixed at 4.
inline constexpr const char* kStoryTitles[4] = {
    "GREAT SADNESS AND JOY",
    "TOUCHED BY THE TRUTH",
    "IBRAHIM (AS) & THE KA'BAH",
    "THE STORY OF THE QURAN",
};

// Page p is at index p - 1, and a story starts after the counts before it: story 3 at 2 + 4 = 6,
// which is page 7. In its timing file page 5, the third page of story 2, is part 4, after the
// title. Moving a page between stories means changing kStoryPageCounts and the reader's ranges
// together; the static_assert there compares those two and never looks at this text. Inside a raw
// literal every newline and leading space is content, so lines stay unindented and text starts
// right after the bracket. A lost comma joins two pages and leaves the last entry null.
inline constexpr const char* kStoryPages[12] = {
    // Story 1: GREAT SADNESS AND JOY
    R"txt(Long ago, in the city of Makkah, there lived
a kind young man named Abdullah. He married
a gentle lady named Aminah, and they were
very happy together.
One day Abdullah set off on a long journey
with a trading caravan. On the way home he
became ill, and he passed away in Madinah.
Aminah was filled with great sadness. She
was going to have a baby, and her baby would
never meet his father.
But Allah had a wonderful plan for this baby,
and Aminah waited for him with hope and love.)txt",

    R"txt(In the Year of the Elephant, Aminah’s baby
was born. The sadness in her heart turned
into joy! His grandfather, Abdul-Muttalib,
held the baby close and took him to the
Ka’bah to thank Allah. He named the baby
Muhammad, peace be upon him, which means
the praised one.
A kind lady named Halimah, may Allah be
pleased with her, took the baby to live with
her family in the desert. Blessings came to
her home: her goats gave more milk and her
land grew green again.
This baby grew up to be the Prophet Muhammad,
peace be upon him, the last messenger of Allah.)txt",

    // Story 2: TOUCHED BY THE TRUTH
    R"txt(In Makkah there lived a strong, brave man
named Umar ibn al-Khattab, may Allah be
pleased with him. Everyone knew him, and
many people were afraid of him.
At that time the Prophet Muhammad, peace be
upon him, was calling people to worship
Allah alone. Umar did not like this new
message at all. He was very angry with the
Muslims.
One hot day Umar set off through the streets,
still full of anger. He wanted to stop the
Prophet from spreading his message.
But Allah had another plan for Umar, and
that day his whole life was going to change.)txt",

    R"txt(On the way, a man named Nu’aym, may Allah be
pleased with him, asked Umar where he was
going. When Umar told him, Nu’aym said,
“Before you do that, look at your own family!
Your sister and her husband have become
Muslims too.”
Umar was surprised. He turned around and
hurried to the house of his sister Fatimah,
may Allah be pleased with her.
As he came near the door, he heard someone
reading softly inside. They were reciting
beautiful words from the Qur’an.
Umar stood still and listened for a moment,
and then he knocked on the door.)txt",

    R"txt(Inside, the family quickly hid the page they
were reading, and Fatimah opened the door.
Umar was so angry that he shouted at them,
and his sister was hurt and began to cry.
When he saw her tears, his heart softened
and he felt sorry.
Fatimah stood bravely and said, “We believe
in Allah and His Messenger, and we will
never stop.”
Umar grew quiet. Then he asked gently, “Let
me see the page that you were reading.”
Fatimah told him to wash first, and he did.
Then she handed him the precious page.)txt",

    R"txt(Umar held the page and began to read. It was
from Surah Ta-Ha. The words were so beautiful
and so true that tears filled his eyes.
“How wonderful these words are!” he said.
Umar went straight to the Prophet, peace be
upon him, not in anger, but to become a
Muslim. The Muslims were so happy that they
called out, “Allahu Akbar, Allah is the
Greatest!”
The truth had touched Umar’s heart, and he
became one of the bravest friends of Islam.
He was always fair, and he cared for the poor.)txt",

    // Story 3: IBRAHIM (AS) & THE KA'BAH
    R"txt(Long ago Allah told the Prophet Ibrahim,
peace be upon him, to take his wife Hajar,
peace be upon her, and their baby son
Isma’il, peace be upon him, to a dry valley.
There were no trees, no people and no water.
Then Allah told Ibrahim to leave them there
in His care. Hajar asked, “Did Allah tell you
to do this?” Ibrahim said yes. “Then Allah
will look after us,” said Hajar.
When the water ran out, baby Isma’il cried
with thirst. Hajar ran seven times between
two small hills, Safa and Marwah, looking
for help. Then, by the mercy of Allah, water
gushed from the ground by the baby’s feet.
It was the well of Zamzam. It flows today.)txt",

    R"txt(Soon birds came to the water, and travellers
followed the birds. People settled in the
valley, and it grew into the town of Makkah.
Years later, Isma’il had become a fine young
man. Ibrahim came to visit his son and said,
“Allah has told me to build a house for Him
here. Will you help me?”
Isma’il said yes at once. Together they set
to work, carrying heavy stones across the
hot valley, one by one.
They worked hard all day long, and they were
happy, because they were working for Allah.)txt",

    R"txt(Ibrahim laid the stones, and Isma’il passed
them up to him. When the walls grew tall,
Ibrahim stood on a big stone to reach higher.
As they worked, they prayed, “Our Lord, accept
this from us. You are the All-Hearing, the
All-Knowing.”
This house is the Ka’bah. It was built for
the worship of Allah alone. Muslims all over
the world face the Ka’bah when they pray,
and millions visit it every year for Hajj.
When they walk between Safa and Marwah,
they remember Hajar, who trusted in Allah.)txt",

    // Story 4: THE STORY OF THE QURAN
    R"txt(The Prophet Muhammad, peace be upon him,
liked to spend quiet time in a cave called
Hira, high on a mountain near Makkah. There
he thought about Allah, who made the sky,
the sun and the stars.
One night in the month of Ramadan, when he
was forty years old, the angel Jibril, peace
be upon him, came to him and said, “Read!”
The Prophet answered, “I am not one who can
read.” Jibril held him tightly and said
again, “Read!”
This happened a third time, and the Prophet
was afraid, for he did not know what it meant.)txt",

    R"txt(Then Jibril recited the very first words of
the Qur’an: “Read in the name of your Lord
who created.” The Prophet repeated them, and
the words stayed in his heart.
He hurried home to his wife Khadijah, may
Allah be pleased with her. She wrapped him
in a blanket and comforted him, and she
believed in him from the first day.
Over the next twenty-three years, Allah sent
down the Qur’an bit by bit, through Jibril,
until it was complete.
Khadijah was the first person to believe,
and many more believers soon followed her.)txt",

    R"txt(The companions of the Prophet learned the
Qur’an by heart. They also wrote it down on
leaves, bones and pieces of leather, so that
not a single word would be lost.
Later, all of these pages were gathered into
one book. Today the very same Qur’an is read
in every country of the world.
The Qur’an is Allah’s message to all people.
When we read it, learn it and follow it, it
fills our hearts with light and guides us.
That is why Muslims love to read the Qur’an
every day, and to share its beautiful words.)txt",
};

}  // namespace lumora
