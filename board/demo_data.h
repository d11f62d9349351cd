// What the board reads of a demo's header itself, before any replay: its
// stage, and whether the data files it names (`# data FILE crc32 HEX`) are
// the board's own, by the CRC-32 of the files in the board's data folder.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace board {

struct DemoHeaderLines {
    std::optional<std::int64_t> stage;
    std::map<std::string, std::uint32_t> data;  // file, CRC-32, as the demo names them
    bool badDataLine = false;                   // a data line that is not `# data FILE crc32 HEX`
};
// The `#` lines at the top of the demo, up to its first event.
DemoHeaderLines ReadHeaderLines(std::string_view demo);

class DataFiles {
public:
    // The CRC-32 of every regular file in `dir` (not its subfolders); throws when `dir` cannot be read.
    explicit DataFiles(const std::string& dir);
    // Nothing when every data file the header names is the board's, else the reason naming the first that is not.
    std::optional<std::string> Mismatch(const DemoHeaderLines& header) const;
    std::size_t size() const { return crcs_.size(); }

private:
    std::map<std::string, std::uint32_t> crcs_;
};

}  // namespace board
