// The board's storage in PostgreSQL: several boards share one database and
// take pending demos without two taking the same (FOR UPDATE SKIP LOCKED),
// each under a lease, so that a killed board's demo comes back.
#pragma once

#include <memory>
#include <string>

#include "board/store.h"

namespace board {

// `url`: a libpq connection URI; `connections`: how many the board keeps open.
std::unique_ptr<Store> OpenPostgresStore(const std::string& url, int connections);

}  // namespace board
