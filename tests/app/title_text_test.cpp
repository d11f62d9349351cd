// The game's texts are EUC-KR bytes: each converts back to the words meant.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "app/game_text.h"

namespace {

// Failures come back as marker texts rather than errors, so a failed comparison shows its cause.
std::string FromEucKr(const std::string& bytes) {
    iconv_t cd = iconv_open("UTF-8", "EUC-KR");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "<no iconv>";
    std::string in = bytes;
    // Four bytes for each input byte is ample: a two-byte Hangul syllable becomes three bytes in
    // UTF-8, and ASCII stays one.
    std::string out(bytes.size() * 4, '\0');
    char* pIn = in.data();
    char* pOut = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    const std::size_t r = iconv(cd, &pIn, &inLeft, &pOut, &outLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) return "<not EUC-KR>";
    // iconv lowers outLeft by what it wrote, so the difference is the text's length and the unused
    // zeros are cut off.
    out.resize(out.size() - outLeft);
    return out;
}

TEST(GameText, KoreanTextsAreTheIntendedWords) {
    const struct {
        const char* bytes;
        const char* utf8;
    } cases[] = {
        {kStartLabel, "시  작"},
        {kExitLabel, "나가기"},
        {kLoadingLine, "Loading Stage %02d..."},
    };
    for (const auto& c : cases) EXPECT_EQ(FromEucKr(c.bytes), c.utf8);
}

}  // namespace
