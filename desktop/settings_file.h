// The settings file as text: "key = value" lines, "#" comment lines and blank
// lines. The player may edit it by hand, so the file is kept as it was
// written: a value the game changes is replaced in its own line, a setting the
// file lacks is added at the end, and every other line, comments and order
// included, comes back out unchanged.
//
// A "#" starts a comment only at the start of a line (after blanks): values
// such as file names may hold one. "\n", "\r\n" and a lone "\r" end a line,
// each line keeps its own end, and a line the game adds gets the first
// line's; a UTF-8 byte-order mark at the start is kept and read past.
#pragma once

#include <optional>
#include <string>
#include <vector>

class SettingsFile {
public:
    struct Line {
        std::string text;    // as read, without the line break
        std::string end;     // the line break as read ("\n", "\r\n", "\r"; "" at the end of the text)
        std::string key;     // an assignment's key, or empty
        std::string value;   // an assignment's value, blanks around it taken off
        bool bFaulty = false;  // neither blank, nor a comment, nor "key = value"
        std::size_t valueStart = 0;  // where the value starts in text
        std::size_t valueEnd = 0;    // and where it ends (before trailing blanks)
    };

    static SettingsFile Parse(const std::string& text);

    const std::vector<Line>& Lines() const { return m_lines; }

    // The value of the last line that sets key (the last one wins, as a
    // player who appends a line expects), or nothing.
    std::optional<std::string> Value(const std::string& key) const;
    // The 1-based number of that line, or 0.
    int LineOf(const std::string& key) const;

    // Gives key this value: in the line that sets it when there is one (the
    // 1-based `lineNumber` when given, else LineOf), keeping the line's own
    // spacing before the value; else a new line at the end, after the comment
    // lines given (each written as "# " + line, an empty one as a blank line).
    void Set(const std::string& key, const std::string& value, const std::vector<std::string>& comment = {},
             int lineNumber = 0);
    // A new line at the end for a key no line sets, after its comment lines (as Set).
    void Add(const std::string& key, const std::string& value, const std::vector<std::string>& comment = {});

    std::string Text() const;

private:
    void Append(std::string text);

    std::vector<Line> m_lines;
    std::string m_mark;  // a byte-order mark the file starts with
};

// Writes text to path so that path holds either its old content or all of the
// new one, never a part: a temporary file in the same folder, flushed to the
// disk, then renamed over path. A path that is a symbolic link is written
// through it: the file it leads to is replaced, in that file's folder, and
// the link stays. The file keeps its mode; a new one gets the umask's. Makes
// the folder when it is missing (bMakeFolder). On failure returns false with
// a reason and leaves path as it was.
bool bWriteFileAtomic(const std::string& path, const std::string& text, std::string& error, bool bMakeFolder = true);

// The file a path leads to through its symbolic links (the path itself when
// it is none; a link's target when that does not exist yet).
std::string LinkTarget(const std::string& path);

// Removes what an interrupted write of path left: its temporary files whose
// writer is no longer running. How many went.
int RemoveStaleTemporaries(const std::string& path);
