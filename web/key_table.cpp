// Writes keys.js for the page: the game's actions with their help and
// default keys (platform/options/key_bindings.h) and the named keys with the
// physical key each names (platform/web/key_codes.h), so that the page's
// settings and key help go by the game's own tables. Run by scripts/web.sh
// under node at build time.
#include <cstdio>
#include <string>

#include "platform/options/key_bindings.h"
#include "platform/web/key_codes.h"

namespace {

// A JSON string: the tables hold printable text only, but quotes and
// backslashes are escaped all the same.
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

int main() {
    const plat::KeyBindings defaults = plat::DefaultBindings();
    std::string text = "// Made by the build from the game's tables (web/key_table.cpp).\n";
    text += "var TYVOK_KEYS = {actions: [\n";
    for (std::size_t a = 0; a < plat::kActionCount; ++a) {
        const plat::ActionInfo& info = plat::Actions()[a];
        text += "  {name: " + Quoted(info.pName) + ", help: " + Quoted(info.pHelp) + ", keys: [";
        for (std::size_t k = 0; k < defaults.keys[a].size(); ++k)
            text += (k ? ", " : "") + Quoted(defaults.keys[a][k]);
        text += "]},\n";
    }
    text += "], named: {\n";
    for (const auto& k : plat::web::kNamedKeys) text += "  " + Quoted(k.pCode) + ": " + Quoted(k.pName) + ",\n";
    text += "}};\n";
    std::fputs(text.c_str(), stdout);
    return 0;
}
