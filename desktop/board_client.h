// Port: the game's side of the score board, over HTTP (libcurl, loaded at the
// first use): a demo sent as a form, an entry asked for. A build without
// libcurl's header says so instead.
#pragma once

#include <string>

struct BoardAnswer {
    long status = 0;    // the HTTP status; 0: no answer (then `error` says why)
    std::string body;   // at most 64 KB of it
    std::string error;
};

// Whether this build can reach a board at all.
bool bBoardClientBuilt();
// In a build that can: why it cannot here (libcurl not loadable), as one
// line; empty when it can.
std::string BoardClientFault();

// POST BOARD/api/demos with the fields name and demo.
BoardAnswer PostDemo(const std::string& board, const std::string& name, const std::string& demo);
// GET BOARD + path.
BoardAnswer GetFromBoard(const std::string& board, const std::string& path);
