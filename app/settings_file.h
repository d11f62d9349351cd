// The settings file as text: "key = value" lines, "#" comment lines and blank
// lines. The player may edit it by hand, so the file is kept as it was
// written: a value the game changes is replaced in its own line, a setting the
// file lacks is added at the end, and every other line, comments and order
// included, comes back out unchanged.
//
// A "#" starts a comment only at the start of a line (after blanks): values
// such as file names may hold one.
#pragma once

#include <optional>
#include <string>
#include <vector>

class SettingsFile {
public:
    struct Line {
        std::string text;    // as read, without the line break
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

    // Gives key this value: in the line that sets it when there is one,
    // keeping the line's own spacing before the value; else a new line at the
    // end, after the comment lines given (each written as "# " + line, an
    // empty one as a blank line).
    void Set(const std::string& key, const std::string& value, const std::vector<std::string>& comment = {});

    std::string Text() const;

private:
    std::vector<Line> m_lines;
};

// Writes text to path so that path holds either its old content or all of the
// new one, never a part: a temporary file in the same folder, flushed to the
// disk, then renamed over path. Makes the folder when it is missing. On
// failure returns false with a reason and leaves path as it was.
bool bWriteFileAtomic(const std::string& path, const std::string& text, std::string& error);
