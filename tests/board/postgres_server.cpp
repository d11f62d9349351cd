/*
 * Sets up a private PostgreSQL server for one test and tears it down with the object. The
 * constructor finds the programs, creates a database cluster as user tyvok in dir_ and starts it;
 * the destructor stops it. Missing prerequisites are put in missing_, so callers can skip, while a
 * failing initdb or pg_ctl adds a test failure and leaves running_ false. Each program runs
 * through AsOwner, which drops root's rights once asNobody_ is set.
 */
#include "tests/board/postgres_server.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>

namespace board_test {

namespace {

namespace fs = std::filesystem;

// The newest server's programs Debian installs, else those on PATH.
std::string FindBin() {
    std::string best;
    std::error_code ec;
    // With the error code, a folder that does not exist gives an empty loop instead of an
    // exception.
    for (const auto& item : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const fs::path bin = item.path() / "bin";
        // Versions are compared as numbers, since as text 9 would beat 16. best ends in /bin, so
        // its parent's name is the version.
        if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") &&
            (best.empty() || std::stoi(item.path().filename().string()) > std::stoi(fs::path(best).parent_path().filename().string())))
            best = bin.string();
    }
    if (!best.empty()) return best;
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/usr/local/pgsql/bin"})
        if (fs::exists(fs::path(dir) / "initdb") && fs::exists(fs::path(dir) / "pg_ctl")) return dir;
    return "";
}

}  // namespace

PostgresServer::PostgresServer() {
    bin_ = FindBin();
    if (bin_.empty()) {
        missing_ = "no PostgreSQL server programs (initdb, pg_ctl; Debian's postgresql package)";
        return;
    }
    if (geteuid() == 0) {
        const struct passwd* nobody = getpwnam("nobody");
        if (!nobody || !fs::exists("/usr/bin/setpriv")) {
            missing_ = "running as root, and no user nobody or no setpriv to run initdb as";
            return;
        }
        asNobody_ = true;
        uid_ = nobody->pw_uid;
        gid_ = nobody->pw_gid;
        // initdb creates db inside this folder as nobody, so nobody must own it first.
        if (chown(dir_.path().c_str(), uid_, gid_) != 0) {
            missing_ = "cannot give the server's folder to nobody";
            return;
        }
    }
    const std::string db = dir_.path() + "/db";
    if (RunProgram(AsOwner({bin_ + "/initdb", "-D", db, "-A", "trust", "-U", "tyvok", "-E", "UTF8", "--no-locale",
                            "--no-sync"}),
                   Log()) != 0) {
        ADD_FAILURE() << "initdb failed: " << ReadFile(Log());
        return;
    }
    // Only the socket in the folder: nothing listens on the network.
    const std::string settings = "-c listen_addresses= -c unix_socket_directories=" + dir_.path() +
                                 " -c fsync=off -c max_connections=60";
    // -w waits up to 30 seconds for the server to be ready, so tests can connect as soon as the
    // constructor returns.
    if (RunProgram(AsOwner({bin_ + "/pg_ctl", "-D", db, "-l", dir_.path() + "/log", "-w", "-t", "30", "-o", settings,
                            "start"}),
                   Log()) != 0) {
        ADD_FAILURE() << "pg_ctl start failed: " << ReadFile(dir_.path() + "/log");
        return;
    }
    running_ = true;
}

PostgresServer::~PostgresServer() {
    // An immediate stop skips the shutdown checkpoint, which is fine for data that is thrown away.
    // Members are destroyed after this body, so dir_ outlives the server.
    if (running_) RunProgram(AsOwner({bin_ + "/pg_ctl", "-D", dir_.path() + "/db", "-m", "immediate", "-w", "stop"}), Log());
}

std::string PostgresServer::Log() const { return dir_.path() + "/setup.log"; }

// libpq takes a host that is an absolute path as the folder of a unix socket.
std::string PostgresServer::url() const { return "postgresql://tyvok@/postgres?host=" + dir_.path(); }

std::vector<std::string> PostgresServer::AsOwner(std::vector<std::string> argv) const {
    if (!asNobody_) return argv;
    std::vector<std::string> all = {"/usr/bin/setpriv", "--reuid=" + std::to_string(uid_),
                                    "--regid=" + std::to_string(gid_), "--clear-groups", "--reset-env"};
    all.insert(all.end(), argv.begin(), argv.end());
    return all;
}

}  // namespace board_test
