/*
 * Makes scratch folders for tests and reads and writes whole files as bytes. TempDir's two file
 * methods build a path in its folder and pass it to WriteFile or WriteText, which record a test
 * failure on a bad write but let the test go on.
 */
#include "tests/support/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

TempDir::TempDir() {
    // An array and not a pointer to a literal, because mkdtemp writes the folder's real name over
    // the X's.
    char tmpl[] = "/tmp/tyvok_test_XXXXXX";
    const char* made = mkdtemp(tmpl);
    m_path = made != nullptr ? made : "/tmp";
}

TempDir::~TempDir() {
    // /tmp itself is the fallback when mkdtemp fails and must not be deleted.
    if (m_path != "/tmp") std::filesystem::remove_all(m_path);
}

std::string TempDir::File(const std::string& name, const std::vector<unsigned char>& bytes) const {
    const std::string path = m_path + "/" + name;
    WriteFile(path, bytes);
    return path;
}

std::string TempDir::TextFile(const std::string& name, const std::string& text) const {
    const std::string path = m_path + "/" + name;
    WriteText(path, text);
    return path;
}

std::vector<unsigned char> ReadFile(const std::string& path) {
    // A file that cannot be opened reads as empty, with no failure recorded.
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

std::string ReadText(const std::string& path) {
    const std::vector<unsigned char> bytes = ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(f.good()) << "cannot write " << path;
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    EXPECT_TRUE(f.good()) << "cannot write " << path;
}
