// mkdata --assets DIR --out DIR [--unifont FILE] [NAME...]: writes the game's data files.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "tools/mkdata/generator.h"

namespace mkdata {

// The function-local static is built on the first call, so Generator objects in other source files
// can register during static initialisation, whichever file is initialised first.
std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}

// Entries keep registration order, which is not fixed across source files, so a generator that
// needs another's output has to call it itself, as the icons do.
Generator::Generator(const char* name, GenerateFn fn) { Registry().push_back(Entry{name, std::move(fn)}); }

// A failed open leaves the stream in a failed state where write does nothing, so the one test
// below also catches a path that cannot be opened.
bool bWriteFile(const Context& ctx, const std::string& name, const std::vector<unsigned char>& bytes) {
    const std::filesystem::path path = ctx.out / name;
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
        std::fprintf(stderr, "mkdata: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace mkdata

int main(int argc, char** argv) {
    mkdata::Context ctx;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) ctx.assets = argv[++i];
        else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) ctx.out = argv[++i];
        else if (std::strcmp(argv[i], "--unifont") == 0 && i + 1 < argc) ctx.unifont = argv[++i];
        else only.emplace_back(argv[i]);
    }
    // Exit code 2 marks bad usage; 1 means a generator failed.
    if (ctx.out.empty()) {
        std::fprintf(stderr, "usage: mkdata --assets DIR --out DIR [--unifont FILE] [NAME...]\n");
        return 2;
    }
    std::filesystem::create_directories(ctx.out);
    int failures = 0;
    for (const auto& entry : mkdata::Registry()) {
        if (!only.empty() && std::find(only.begin(), only.end(), entry.name) == only.end()) continue;
        // A failure is counted and the remaining generators still run.
        if (!entry.fn(ctx)) {
            std::fprintf(stderr, "mkdata: %s failed\n", entry.name.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
