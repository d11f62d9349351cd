/*
 * Decodes a name one code point at a time and returns the reason for the first fault met, so the
 * length limit counts code points, not bytes.
 */
#include "board/player_name.h"

#include <cstdint>

namespace board {

namespace {

// The code point at `at`, moving `at` past it; nothing for a byte sequence
// that is not well-formed UTF-8 (RFC 3629).
std::optional<std::uint32_t> NextCodePoint(std::string_view s, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    int extra = 0;
    std::uint32_t cp = 0, least = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    // The bytes left include the lead, so extra + 1 are needed: a three-byte lead with 2 bytes
    // left (2 <= 2) is cut short.
    if (s.size() - at <= static_cast<std::size_t>(extra)) return std::nullopt;
    for (int i = 1; i <= extra; ++i) {
        const unsigned char b = byte(at + static_cast<std::size_t>(i));
        if ((b & 0xC0) != 0x80) return std::nullopt;
        // E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Without the least value, C0 AF would pass as a second spelling of '/' (0x2F).
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    at += static_cast<std::size_t>(extra) + 1;
    return cp;
}

bool IsControl(std::uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

}  // namespace

std::optional<std::string> NameProblem(std::string_view name) {
    // An empty view ends here too; of all blanks only U+0020 counts.
    if (name.find_first_not_of(' ') == std::string_view::npos) return "the name is empty";
    int characters = 0;
    // The decoder moves `at` on success only, so a failure has to leave the loop.
    for (std::size_t at = 0; at < name.size();) {
        const auto cp = NextCodePoint(name, at);
        if (!cp) return "the name is not UTF-8";
        if (IsControl(*cp)) return "the name holds a control character";
        if (++characters > kNameMaxCharacters)
            return "the name is over " + std::to_string(kNameMaxCharacters) + " characters";
    }
    return std::nullopt;
}

}  // namespace board
