// tyvok-board's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/child_process.h"

namespace board {

struct BoardOptions {
    std::string dataDir;
    std::string db = "board.sqlite";
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port (the board says which)
    std::string siteDir;
    std::string verifier;  // empty: tyvok-headless beside this program, then on PATH
    int workers = 0;       // 0: one per core
    int ratePerMinute = 10;
    int httpThreads = 64;
    int dbConnections = 8;
    int leaseSeconds = 0;  // 0: the wall time and half a minute
    ChildLimits limits;
    bool behindProxy = false;  // the client's address from X-Forwarded-For when the peer is this machine
    bool help = false;
};

std::optional<BoardOptions> ParseBoardOptions(const std::vector<std::string>& args, std::string& error);
const char* BoardUsage();

}  // namespace board
