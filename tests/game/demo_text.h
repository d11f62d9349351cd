// Reading a recorded demo's text and the facts of its closing line.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// "# end: score S, stage_frame F, lives L": the value after `name`.
inline std::string EndFact(const std::string& demo, const std::string& name) {
    const std::size_t end = demo.find("# end:");
    if (end == std::string::npos) return "<no end line>";
    const std::size_t at = demo.find(name + " ", end);
    if (at == std::string::npos) return "<missing>";
    const std::size_t from = at + name.size() + 1;
    return demo.substr(from, demo.find_first_of(",\n", from) - from);
}
