// Text files from outside (settings, key scripts, demos), read so that no file
// can turn the reading against the program: only a regular file is read, and
// only up to a stated size; a FIFO, a device or a folder is named for what it
// is, without blocking on it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

enum class TextFileResult { Read, Missing, Refused };

// The file's bytes into `text`. Missing: there is no such file (nor a
// dangling link's target). Refused: `error` says why (not a regular file,
// larger than maxBytes, a read error), and `text` is empty.
TextFileResult ReadTextFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string& error);

// "1 MB", "16 MB", or bytes.
std::string SizeText(std::size_t bytes);

// Text lines one by one: a UTF-8 byte-order mark at the start is skipped,
// and "\n", "\r\n" and a lone "\r" each end a line. Call with at = 0; false
// at the end of the text.
bool bNextLine(std::string_view text, std::size_t& at, std::string_view& line);

}  // namespace plat
