// A target that fails on purpose, for the test of fuzz/run: TYVOK_FUZZ_FAULT
// says how (crash, leak, timeout); without it every input passes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
volatile std::size_t g_index = 1;
void* volatile g_kept = nullptr;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) {
    static const char* const pHow = std::getenv("TYVOK_FUZZ_FAULT");
    if (pHow == nullptr) return 0;
    if (std::strcmp(pHow, "crash") == 0) {
        volatile char* p = new char[1];
        p[g_index] = 1;  // one past the block
        delete[] p;
    } else if (std::strcmp(pHow, "leak") == 0) {
        g_kept = new char[64];
        g_kept = nullptr;
    } else if (std::strcmp(pHow, "timeout") == 0) {
        for (;;) ::sleep(1);
    }
    return 0;
}
