// One generator per data file (or family of files). Each registers itself
// with a static Generator object in its own source file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace mkdata {

struct Context {
    std::filesystem::path assets;  // sources kept in the repository
    std::filesystem::path out;     // the data folder being written
    std::filesystem::path unifont = "/usr/share/unifont/unifont.hex";  // GNU Unifont's glyphs (--unifont)
};

using GenerateFn = std::function<bool(const Context&)>;

struct Generator {
    Generator(const char* name, GenerateFn fn);
};

struct Entry {
    std::string name;
    GenerateFn fn;
};
std::vector<Entry>& Registry();

// Writes bytes to out/name; false (with a message on stderr) on failure.
bool bWriteFile(const Context& ctx, const std::string& name, const std::vector<unsigned char>& bytes);

}  // namespace mkdata
