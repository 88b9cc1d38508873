// The texts of the maker, the event and the program that the screens and the
// help banner show. Plain ASCII, so the bitmap fonts cover every character.
#pragma once

#include <cstddef>

namespace DemoTexts {

inline constexpr const char* kProductName = "Wingdrift";
inline constexpr const char* kSpacedProductName = "W I N G D R I F T";
inline constexpr const char* kMakerName = "Sorvel";
inline constexpr const char* kMakerContact = "sorvel@example.org";
inline constexpr const char* kMakerWeb = "https://example.org/sorvel";
inline constexpr const char* kMakerSocial = "@sorvel@social.example.net";

// The launcher's ticker: four sections, each closed by the separator.
inline constexpr char kTicker[] =
    "Wingdrift (c) 2020-2023 Sorvel. All rights reserved.    ***    "
    "Code, engine, design, 2D and 3D graphics, animations and the synthesised music: all by Sorvel.    ***    "
    "Contact: sorvel@example.org, https://example.org/sorvel    ***    "
    "First shown at the Driftwood Demo Days 2023 in Port Alder, September 15-17, 2023.    ***    ";
static_assert(sizeof(kTicker) - 1 == 326, "the ticker is 326 characters long");
// The keys as this platform has them: F11 or right Super + F.
inline constexpr const char* kTickerTail = "F11/RSUPER+F - toggle fullscreen    ESC/RETURN - quit the demo";

// True when every byte is a line feed or printable ASCII.
constexpr bool isPlainAscii(const char* text)
{
    for (; *text; ++text)
        if (*text != '\n' && (*text < 32 || *text > 126))
            return false;
    return true;
}
static_assert(isPlainAscii(kTicker) && isPlainAscii(kTickerTail), "the fonts cover plain ASCII only");

}  // namespace DemoTexts
