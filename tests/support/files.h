// Temporary folders and whole-file reads for the tests.
#pragma once

#include <string>
#include <vector>

// A temporary folder that goes away with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    // Writes a file of that name in the folder; its path.
    std::string File(const std::string& name, const std::vector<unsigned char>& bytes) const;
    std::string TextFile(const std::string& name, const std::string& text) const;

private:
    std::string m_path;
};

std::vector<unsigned char> ReadFile(const std::string& path);
std::string ReadText(const std::string& path);  // the whole file, as bytes
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);
void WriteText(const std::string& path, const std::string& text);
