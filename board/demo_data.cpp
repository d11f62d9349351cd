/*
 * Reads the # lines at the top of a demo and compares the CRC-32s they give with those of the
 * board's data folder. ReadHeaderLines only collects: it marks a malformed data line, and Mismatch
 * turns that mark, an unknown file or a differing sum into a reason. DataFiles computes its sums
 * once, in the constructor, so later changes in the folder go unseen.
 */
#include "board/demo_data.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "util/crc32.h"

namespace board {

namespace {

// CRC-32 as the game's demo header counts it.
std::uint32_t Crc32(std::istream& in) {
    std::uint32_t crc = 0;
    std::vector<char> buf(65536);
    // The last read comes up short and fails, so gcount must save its bytes: a file of 70000 gives
    // 65536, then 4464.
    while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0)
        crc = util::Crc32(crc, buf.data(), static_cast<std::size_t>(in.gcount()));
    return crc;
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
        // The # must stand alone as a word, so a line such as "#stage 3" is skipped.
        if (!(words >> hash >> key) || hash != "#") continue;
        if (key == "stage") {
            std::int64_t stage = 0;
            if (words >> stage) header.stage = stage;
        } else if (key == "data") {
            std::string file, kind, hex;
            std::uint32_t crc = 0;
            // Eight hex digits fill 32 bits exactly; the end check refuses a stray character such
            // as the x of 0x12abcd.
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

// A header with no data lines passes.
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
