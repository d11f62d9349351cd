// The --shot-ms and --shot-frame files: which frame each one gets, and when
// it is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace harness {

struct Shot {
    bool bAtFrame = false;
    std::uint64_t at = 0;    // virtual ms, or the first stage frame
    std::uint64_t last = 0;  // last stage frame of a range (= at for one frame)
    std::string file;        // "%d" replaced by the frame number in a range
};

class Shots {
public:
    explicit Shots(std::vector<Shot> shots);

    // Shots due by time get the frame on the screen now.
    void TakeTimed(std::uint64_t nowMs);
    // Shots due by stage frame get the first frame shown once the counter is
    // there; playFrame is -1 outside play.
    void TakeFramed(long long playFrame);
    // Shots still waiting get the last frame shown.
    void Finish();

private:
    std::vector<Shot> m_shots;
    std::vector<bool> m_done;
    std::vector<std::uint64_t> m_next;  // the next frame number a range writes
};

}  // namespace harness
