// A whole string read as a number: nothing before it, nothing after it.
#pragma once

#include <charconv>
#include <string>
#include <system_error>

namespace util {

template <typename T>
bool bParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace util
