// The board's storage in one SQLite file (WAL, a busy timeout): one board a file.
#pragma once

#include <memory>
#include <string>

#include "board/store.h"

namespace board {

std::unique_ptr<Store> OpenSqliteStore(const std::string& path);

}  // namespace board
