// A PostgreSQL server of the tests' own: initdb and pg_ctl in a temporary
// folder, listening only on a unix socket there (as an unprivileged user
// when the tests run as root, since initdb refuses root).
#pragma once

#include <string>

#include "tests/board/board_process.h"

namespace board_test {

class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Empty when it runs; else why not (the tests skip with it when the server's programs are missing).
    const std::string& missing() const { return missing_; }
    bool running() const { return running_; }
    // libpq's address of its database.
    std::string url() const;

private:
    std::string Log() const;
    std::vector<std::string> AsOwner(std::vector<std::string> argv) const;

    TempDir dir_;
    std::string bin_, missing_;
    bool asNobody_ = false;
    unsigned uid_ = 0, gid_ = 0;
    bool running_ = false;
};

}  // namespace board_test
