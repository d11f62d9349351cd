// The game's own texts. Korean texts are EUC-KR bytes; the Korean stands in
// the comment beside each.
#pragma once

inline constexpr const char kStartLabel[] = "\xBD\xC3  \xC0\xDB";  // 시  작
inline constexpr const char kExitLabel[] = "\xB3\xAA\xB0\xA1\xB1\xE2";  // 나가기
inline constexpr const char kLoadingLine[] = "Loading Stage %02d...";
