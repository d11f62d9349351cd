/*
 * Calls write() until the whole text is taken, since one call may accept only part of it; the
 * fault's remaining byte count caps each call, so a budget of 4 lets exactly 4 bytes through
 * before the error.
 */
#include "desktop/write_all.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

int iWriteAll(int fd, const char* p, std::size_t n, WriteFault& fault) {
    while (n > 0) {
        const std::size_t part = std::min(n, fault.bytesBeforeFailure);
        if (part == 0) {
            fault.bytesBeforeFailure = SIZE_MAX;
            return fault.error;
        }
        const ssize_t w = write(fd, p, part);
        if (w < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno, so EIO stands in and the loop cannot spin.
        if (w <= 0) return w < 0 ? errno : EIO;
        p += w;
        n -= static_cast<std::size_t>(w);
        if (fault.bytesBeforeFailure != SIZE_MAX) fault.bytesBeforeFailure -= static_cast<std::size_t>(w);
    }
    return 0;
}
