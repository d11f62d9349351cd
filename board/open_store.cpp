/*
 * Picks the storage from the text: a PostgreSQL URI scheme opens a pool, other text is an SQLite
 * path.
 */
#include "board/postgres_store.h"
#include "board/sqlite_store.h"
#include "board/store.h"

namespace board {

std::unique_ptr<Store> OpenStore(const std::string& db, int connections) {
    if (db.starts_with("postgresql://") || db.starts_with("postgres://")) return OpenPostgresStore(db, connections);
    return OpenSqliteStore(db);
}

}  // namespace board
