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

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The file's text is kept whole, in one string, and its lines are places in
// it: a file of many lines is a few allocations, not a few for every line.
class SettingsFile {
public:
    // A line as seen in the file's text: valid until the file changes.
    struct Line {
        std::string_view text;   // as read, without the line break
        std::string_view end;    // the line break as read ("\n", "\r\n", "\r"; "" at the end of the text)
        std::string_view key;    // an assignment's key, or empty
        std::string_view value;  // an assignment's value, blanks around it taken off
        bool bFaulty = false;    // neither blank, nor a comment, nor "key = value"
    };

    // Where a line is in the text, and what it says.
    struct Place {
        std::size_t start = 0;       // in the text
        std::size_t length = 0;      // without the line break
        std::size_t endLength = 0;   // of the line break
        std::size_t keyStart = 0;    // in the line
        std::size_t keyLength = 0;
        std::size_t valueStart = 0;  // where the value starts in the line
        std::size_t valueEnd = 0;    // and where it ends (before trailing blanks)
        bool bFaulty = false;
    };

    // The lines, each made from its place when asked for.
    class LineList {
    public:
        class Iterator {
        public:
            Iterator(const LineList* pList, std::size_t i) : m_pList(pList), m_i(i) {}
            Line operator*() const { return (*m_pList)[m_i]; }
            Iterator& operator++() { return ++m_i, *this; }
            bool operator==(const Iterator& other) const { return m_i == other.m_i; }

        private:
            const LineList* m_pList;
            std::size_t m_i;
        };

        LineList(const SettingsFile& file) : m_file(file) {}
        std::size_t size() const { return m_file.m_places.size(); }
        bool empty() const { return m_file.m_places.empty(); }
        Line operator[](std::size_t i) const { return m_file.LineAt(i); }
        Line back() const { return m_file.LineAt(size() - 1); }
        Iterator begin() const { return {this, 0}; }
        Iterator end() const { return {this, size()}; }

    private:
        const SettingsFile& m_file;
    };

    static SettingsFile Parse(std::string_view text);

    LineList Lines() const { return LineList(*this); }

    // The value of the last line that sets key (the last one wins, as a
    // player who appends a line expects), or nothing.
    std::optional<std::string> Value(std::string_view key) const;
    // The 1-based number of that line, or 0.
    int LineOf(std::string_view key) const;

    // Gives key this value: in the line that sets it when there is one (the
    // 1-based `lineNumber` when given, else LineOf), keeping the line's own
    // spacing before the value; else a new line at the end, after the comment
    // lines given (each written as "# " + line, an empty one as a blank line).
    void Set(std::string_view key, std::string_view value, const std::vector<std::string>& comment = {},
             int lineNumber = 0);
    // A new line at the end for a key no line sets, after its comment lines (as Set).
    void Add(std::string_view key, std::string_view value, const std::vector<std::string>& comment = {});

    std::string Text() const { return m_text; }

private:
    Line LineAt(std::size_t i) const;
    std::string_view KeyAt(std::size_t i) const;
    // The file's line break (the first line's, else "\n") at the end of the text.
    void AppendLineEnd();
    // A new line at the end of the text: a, b and c one after the other.
    void Append(std::string_view a, std::string_view b = {}, std::string_view c = {});

    std::string m_text;  // the whole file, a byte-order mark it starts with included
    std::vector<Place> m_places;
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
