// Port: the game's side of the score board, over HTTP (libcurl): a demo sent
// as a form, an entry asked for. A build without libcurl says so instead.
#pragma once

#include <string>

struct BoardAnswer {
    long status = 0;    // the HTTP status; 0: no answer (then `error` says why)
    std::string body;   // at most 64 KB of it
    std::string error;
};

// Whether this build can reach a board at all.
bool bBoardClientBuilt();

// POST BOARD/api/demos with the fields name and demo.
BoardAnswer PostDemo(const std::string& board, const std::string& name, const std::string& demo);
// GET BOARD + path.
BoardAnswer GetFromBoard(const std::string& board, const std::string& path);
