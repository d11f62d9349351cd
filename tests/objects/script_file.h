// Hand-made stage script files: a 4-byte count, then 12-byte records (time,
// identifier, pattern, edge, position), little-endian; and a fixture that
// loads them as the stage does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/objects/objects_fixture.h"
#include "tests/support/files.h"

namespace objtest {

using Bytes = std::vector<unsigned char>;

struct Rec {
    std::uint32_t time;
    std::uint16_t id;
    std::uint8_t pattern;
    std::uint8_t edge;
    std::int32_t pos;
};

inline void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

inline Bytes ScriptFile(std::uint32_t count, const std::vector<Rec>& recs) {
    Bytes b;
    Put32(b, count);
    for (const Rec& r : recs) {
        Put32(b, r.time);
        b.push_back(static_cast<unsigned char>(r.id & 0xFF));
        b.push_back(static_cast<unsigned char>(r.id >> 8));
        b.push_back(r.pattern);
        b.push_back(r.edge);
        Put32(b, static_cast<std::uint32_t>(r.pos));
    }
    return b;
}

inline Bytes ScriptFile(const std::vector<Rec>& recs) {
    return ScriptFile(static_cast<std::uint32_t>(recs.size()), recs);
}

}  // namespace objtest

// The stage's clock at 0 and the script read from a file of the test's bytes.
class ScriptFileTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        dwStageFrame = 0;
    }
    void TearDown() override {
        dwStageFrame = 0;
        ObjectsTest::TearDown();
    }
    std::string Path() const { return m_Dir.path() + "/STAGE1.SCR"; }
    void Load(const objtest::Bytes& bytes) {
        WriteFile(Path(), bytes);
        pVelList->LoadScript(Path().c_str());
    }

    TempDir m_Dir;
};
