// Port: `tyvok --submit DEMO`: the demo sent to the score board the settings
// name (`board`, `name`), the entry's address printed, then its verdict once
// the board has replayed the demo (waited for a bounded time). Nothing is
// sent unless the player asks with --submit.
#pragma once

#include <cstdio>
#include <string>

struct SubmitRequest {
    std::string board;     // the settings' board, http://... or https://...
    std::string name;      // the settings' name
    std::string demoFile;
    std::string settingsFile;  // named in the messages when a setting is missing
    int waitSeconds = 120;
};

// The exit status: 0 verified, 1 otherwise (refused, refuted, marked, not answered, still pending).
int SubmitDemo(const SubmitRequest& request, std::FILE* out, std::FILE* err);

// The first "key": value of a JSON object's text, as printed text (a string unescaped, with control characters
// shown as '?'); nothing when the key is not there or its value is no string or number.
std::string JsonFieldText(const std::string& json, const std::string& key);
