// Writing a whole text to a file that may fill up, with a fault that tests
// inject (a file that takes so many bytes and then fails with an errno).
#pragma once

#include <cstddef>
#include <cstdint>

struct WriteFault {
    std::size_t bytesBeforeFailure = SIZE_MAX;  // SIZE_MAX: no fault
    int error = 0;
};

// The whole text, or an errno. A fault fires once: the space comes back
// after it, so that a writer that goes on after a failure is caught.
int iWriteAll(int fd, const char* p, std::size_t n, WriteFault& fault);
