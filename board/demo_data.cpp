#include "board/demo_data.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace board {

namespace {

// CRC-32 as zip, PNG and the game's demo header count it.
std::uint32_t Crc32(std::istream& in) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    std::vector<char> buf(65536);
    while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0)
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            crc = table[(crc ^ static_cast<unsigned char>(buf[static_cast<std::size_t>(i)])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace

DemoHeaderLines ReadHeaderLines(std::string_view demo) {
    DemoHeaderLines header;
    std::size_t at = 0;
    while (at < demo.size() && demo[at] == '#') {
        std::size_t end = demo.find('\n', at);
        if (end == std::string_view::npos) end = demo.size();
        std::istringstream words{std::string(demo.substr(at, end - at))};
        at = end + 1;
        std::string hash, key;
        if (!(words >> hash >> key) || hash != "#") continue;
        if (key == "stage") {
            std::int64_t stage = 0;
            if (words >> stage) header.stage = stage;
        } else if (key == "data") {
            std::string file, kind, hex;
            std::uint32_t crc = 0;
            if (!(words >> file >> kind >> hex) || kind != "crc32" || hex.size() != 8 ||
                std::from_chars(hex.data(), hex.data() + hex.size(), crc, 16).ptr != hex.data() + hex.size()) {
                header.badDataLine = true;
                continue;
            }
            header.data.emplace(file, crc);
        }
    }
    return header;
}

DataFiles::DataFiles(const std::string& dir) {
    for (const auto& item : std::filesystem::directory_iterator(dir)) {
        if (!item.is_regular_file()) continue;
        std::ifstream in(item.path(), std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + item.path().string());
        crcs_[item.path().filename().string()] = Crc32(in);
    }
}

std::optional<std::string> DataFiles::Mismatch(const DemoHeaderLines& header) const {
    if (header.badDataLine) return "a data line of the header is not `# data FILE crc32 HEX`";
    for (const auto& [file, crc] : header.data) {
        const auto it = crcs_.find(file);
        if (it == crcs_.end()) return "data file " + file + " is not one of the board's";
        if (it->second != crc) return "data file " + file + " differs";
    }
    return std::nullopt;
}

}  // namespace board
