/*
 * Splits each variable's value into entries, joins the relative ones to the current folder and
 * writes the variable back only when the text changed. It has to run before the working directory
 * changes, because the folder is read at the moment of the call.
 */
#include "desktop/start_env.h"

#include <cstdlib>
#include <cstring>
#include <system_error>

std::string AbsolutePathList(const std::string& list, const std::filesystem::path& from, const char* separators) {
    std::string out;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find_first_of(separators, start), list.size());
        const std::filesystem::path entry = list.substr(start, end - start);
        // Empty entries stay empty instead of turning into the folder itself: from /g, the list
        // a::/b split at colons becomes /g/a::/b.
        out += entry.empty() || entry.is_absolute() ? entry.string() : (from / entry).lexically_normal().string();
        if (end < list.size()) out += list[end];
        start = end + 1;
    }
    return out;
}

void MakeEnvironmentPathsAbsolute() {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    // Without a current folder there is nothing to join to, so both variables keep their values.
    if (ec) return;
    const struct {
        const char* pName;
        const char* pSeparators;
    } variables[] = {{"HOME", ""}, {"SDL_SOUNDFONTS", ":;"}};
    for (const auto& v : variables) {
        const char* pValue = std::getenv(v.pName);
        if (pValue == nullptr || *pValue == '\0') continue;
        const std::string absolute = AbsolutePathList(pValue, here, v.pSeparators);
        if (absolute != pValue) setenv(v.pName, absolute.c_str(), 1);
    }
}
