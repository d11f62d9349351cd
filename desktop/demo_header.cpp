/*
 * Writes the `#` lines that tie a demo to its data files, reads them back, and compares their
 * checksums with the files present now. DemoDataFiles is the shared list: DemoHeader writes a line
 * for each file on it that can be read, and DifferingDataFile checks no others. The names are
 * relative, so the data folder must be the current one before either is called.
 */
#include "desktop/demo_header.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/loop_rules.h"
#include "objects/kinds.h"
#include "platform/text_file.h"
#include "util/crc32.h"
#include "util/file.h"

namespace {

std::string Hex32(std::uint32_t v) {
    // Eight digits and the closing NUL. The zero padding matters, since the readers take only
    // eight characters: 0x1a2b is written as 00001a2b.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

}  // namespace

const std::vector<const char*>& DemoDataFiles() {
    // Built once, at the first call. The order here is the order of the data lines in a header,
    // and so decides which differing file is reported first.
    static const std::vector<const char*> files = [] {
        std::vector<const char*> v = {"Tyvok.Pal", "TYVOK0.RPC", "TYVOK1B1.RPC", "TYVOK1B2.RPC", "TYVOK1S.RPC"};
        for (const SObjectKind& kind : kObjectKinds) v.push_back(kind.pSpriteFile);
        v.insert(v.end(), {"TYVOK02.TIL", "TYVOK02.MAP", "HAN-KS.FNT", "ENG.FNT", "STAGE1.SCR", "SBULLET1.WAV",
                           "ExpSmall.WAV", "ExpBig.WAV", "TYVOK01.MID"});
        return v;
    }();
    return files;
}

std::optional<std::uint32_t> FileCrc32(const std::string& file) {
    util::File f(file.c_str(), "rb");
    if (!f) return std::nullopt;
    std::uint32_t crc = 0;
    unsigned char buf[65536];
    std::size_t n = 0;
    while ((n = f.Read(buf, sizeof buf)) > 0) crc = util::Crc32(crc, buf, n);
    // A read of zero bytes means either the end or an error. Without this test, a file that failed
    // halfway would give the checksum of its first part.
    if (std::ferror(f.get()) != 0) return std::nullopt;
    return crc;
}

std::string DemoHeader(int stage, const std::string& date) {
    std::string text = "# tyvok demo: one run as a key script (tyvok --playdemo, tyvok-headless --keys)\n";
    text += std::string("# version ") + TYVOK_VERSION + "\n";
    text += "# rules " + std::to_string(static_cast<int>(GetLoopRules())) + "\n";
    text += "# stage " + std::to_string(stage) + "\n";
    text += "# date " + date + "\n";
    // A file that cannot be read gets no line, so playback will not compare it.
    for (const char* pFile : DemoDataFiles())
        if (const auto crc = FileCrc32(pFile)) text += std::string("# data ") + pFile + " crc32 " + Hex32(*crc) + "\n";
    return text;
}

DemoHeaderFacts ReadDemoHeader(const std::string& text) {
    DemoHeaderFacts facts;
    std::string_view view;
    bool bFirstLine = true;
    for (std::size_t at = 0; plat::bNextLine(text, at, view);) {
        if (bFirstLine) facts.bDemo = view.substr(0, 13) == "# tyvok demo:";
        bFirstLine = false;
        std::istringstream words{std::string(view)};
        std::string hash, key;
        // The `#` must stand alone as a word: "# stage 2" is read, "#stage 2" is skipped.
        if (!(words >> hash >> key) || hash != "#") continue;
        if (key == "version") {
            facts.bVersion = true;
        } else if (key == "rules") {
            std::string word;
            if (words >> word) facts.rules = word;
        } else if (key == "stage") {
            int stage = 0;
            if (words >> stage) facts.stage = stage;
        } else if (key == "data") {
            std::string file, kind, hex;
            // A malformed data line is dropped, not reported. If none is left, facts.data stays
            // empty, which callers must test themselves.
            if (!(words >> file >> kind >> hex) || kind != "crc32" || hex.size() != 8) continue;
            char* end = nullptr;
            const unsigned long v = std::strtoul(hex.c_str(), &end, 16);
            if (end != hex.c_str() + hex.size()) continue;
            facts.data.emplace_back(file, static_cast<std::uint32_t>(v));
        }
    }
    return facts;
}

std::optional<std::string> DifferingDataFile(const DemoHeaderFacts& facts) {
    for (const auto& [file, crc] : facts.data) {
        // Only the game's own files are looked at, never a path the demo names.
        bool bKnown = false;
        for (const char* pFile : DemoDataFiles()) bKnown = bKnown || file == pFile;
        if (!bKnown) continue;
        const auto now = FileCrc32(file);
        if (!now || *now != crc) return file;
    }
    // Also the answer when the header names no known file, so nothing here does not prove that any
    // file was compared.
    return std::nullopt;
}
