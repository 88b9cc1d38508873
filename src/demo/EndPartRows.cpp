// The end part's scrolling content, top to bottom.
#include "demo/EndPart.h"

namespace {

// The fourth field of every row in kRows takes one of these three values; the centred one goes to
// titles, credits, separators and the contact lines, and the left one to the longer paragraphs of
// thanks, music notes and facts.
constexpr uint8_t kCentred = 12;
constexpr uint8_t kLeft = 9;
// Only the last row, the version line, uses this value.
constexpr uint8_t kRight = 10;

// The two separators have the same dash pattern. The only difference is the number of leading
// newlines: three here and two in the short one. Each row's own leading newlines also vary the
// spacing before it.
constexpr const char* kSeparatorLong = "\n\n\n-   -  - - -- --- ------------ --- -- - -  -   -";
// The same dash pattern also appears inline at the end of the second-to-last row, as part of that
// row's text rather than as its own separator row.
constexpr const char* kSeparatorShort = "\n\n-   -  - - -- --- ------------ --- -- - -  -   -";

}  // namespace

// Each row is a kind, a text, a style and an alignment. The RowCounter and RowTotal texts each
// hold one %d, and the RowEngine and RowVersion texts each hold one %s. RowPicture is the only row
// with no text (nullptr). The array is sized by kRowCount: listing more rows than that will not
// compile, and listing fewer leaves the remaining rows zero-initialised, with null text.
const EndPart::Row EndPart::kRows[EndPart::kRowCount] = {
    {RowCounter, "You have been watching %d butterflies\nin demo called\n", StyleWhite, kCentred},
    {RowText, "W I N G D R I F T", StyleTitle, kCentred},
    {RowText, "\nShown in the demo competition at", StyleWhite, kCentred},
    {RowPicture, nullptr, StyleWhite, kCentred},
    {RowText, "Port Alder, Westreach\nSeptember 15-17, 2023", StyleWhite, kCentred},
    {RowText, "\n\n\ncode, engine, design, gfx 2D, gfx 3D, anim", StyleWhite, kCentred},
    {RowText, "Sorvel", StyleLargeYellow, kCentred},
    {RowText, "\n\nmusic, support", StyleWhite, kCentred},
    {RowText, "Sorvel", StyleLargeYellow, kCentred},
    {RowText, "\n\n2020-2023 Sorvel", StyleLargeWhite, kCentred},
    {RowText, kSeparatorLong, StyleWhite, kCentred},
    {RowText, "\n\n\nA few words from Sorvel:", StyleYellow, kLeft},
    {RowText,
     "\nFirst of all, a big thank you to my family for their patience through the many evenings and weekends "
     "this production took. Without your support, your understanding and the endless cups of tea it would never "
     "have been finished.",
     StyleWhite, kLeft},
    {RowText,
     "\nThanks to three good friends who built the models of the greetings part and of the title scene. Your "
     "lamps, little houses and flowers gave this demo its look, and your advice made every scene better than I "
     "had planned it.",
     StyleWhite, kLeft},
    {RowText,
     "\nThanks to the little synthesiser that plays the music. It was written for this demo in a few hundred "
     "lines, and it never once complained about yet another change to the score at two in the morning.",
     StyleWhite, kLeft},
    {RowText,
     "\nThanks to the patient reviewer who watched every early version, found the bugs nobody else could see and "
     "kept asking whether the butterfly really had to sit on a processor. It did.",
     StyleWhite, kLeft},
    {RowText,
     "\nThanks to the organisers of the Driftwood Demo Days for a warm party by the sea, a big screen, good sound "
     "and a competition where a small production like this one could be shown.",
     StyleWhite, kLeft},
    {RowText,
     "\nThanks to the developers of the free operating system and of the libraries beneath this demo. Your work "
     "lets a one-person project draw, play and run on many machines. Learn more at "
     "https://example.com/free-software",
     StyleWhite, kLeft},
    {RowText,
     "\nGreetings to the people behind these web sites:\nexample.net/demo-archive\nexample.com/pixel-forum\n"
     "example.org/tracker-lounge\nexample.net/retro-machines\nexample.com/scene-news",
     StyleWhite, kLeft},
    {RowText,
     "\nAnd greetings to everyone who watches demos, makes them or simply enjoys them. Keep the scene alive!",
     StyleWhite, kLeft},
    {RowText, kSeparatorShort, StyleWhite, kCentred},
    {RowText, "\n\nA few words from the music's maker, Sorvel:", StyleYellow, kLeft},
    {RowText,
     "\nThe music of this demo was synthesised by a small program written just for it: a handful of oscillators, "
     "filters and envelopes, and a score typed in as plain numbers. Every note you hear is computed from those "
     "numbers.",
     StyleWhite, kLeft},
    {RowText,
     "\nMy next project is a soundtrack for a friend's game, which should be released at the next Driftwood Demo "
     "Days. Expect more melodies, and certainly more bass.",
     StyleWhite, kLeft},
    {RowText, "\nIf you would like to hear more of my music, please visit my web page:", StyleWhite, kLeft},
    {RowText, "https://example.org/sorvel/music", StyleLightBlue, kLeft},
    {RowText, "\nThank you for watching, and see you at the next party!", StyleWhite, kLeft},
    {RowText, kSeparatorLong, StyleWhite, kCentred},
    {RowText, "\n\n\nA few (un)interesting facts about the Wingdrift...", StyleGrey, kLeft},
    {RowTotal,
     "\n%d butterflies were involved in the creation of this production.\nNo butterflies were harmed in the "
     "making of this demo.",
     StyleGrey, kLeft},
    {RowText,
     "\nIt was made on two desktop computers and a small laptop, each running a free operating system, and "
     "tested on a few older machines borrowed from friends.",
     StyleGrey, kLeft},
    {RowText,
     "\nThe 3-D scenes were modelled in a free 3-D modelling program and turned into the engine's own formats by "
     "converters written for this production.",
     StyleGrey, kLeft},
    {RowText,
     "\nThe textures and the pictures were painted in a free 2-D painting program, then baked into the demo's "
     "data by a generator of our own.",
     StyleGrey, kLeft},
    {RowText,
     "\nThe code was written in plain text editors and built with free C++ compilers, with a debugger and a "
     "profiler always close at hand.",
     StyleGrey, kLeft},
    {RowEngine,
     "\nThe demo runs on Sorvel Engine %s, developed since 2016 and made for modest machines: a fixed-function "
     "3-D card is enough to run it smoothly.",
     StyleGrey, kLeft},
    {RowText, kSeparatorShort, StyleWhite, kCentred},
    {RowText, "\n\n\ncontact:\nsorvel@example.org\n@sorvel@social.example.net", StyleWhite, kCentred},
    {RowText,
     "\n\n\nSee you in our next productions...\n\n\n-   -  - - -- --- ------------ --- -- - -  -   -",
     StyleWhite, kCentred},
    {RowVersion, "\n\n\nver. %s (Sep 14 2023) ", StyleGrey, kRight},
};
