// The README's and the manual page's lists of settings are the settings table's:
// a setting documented that the table lacks, or one of the table left out, fails.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "desktop/settings.h"
#include "platform/options/key_bindings.h"

namespace {

std::string FileText(const std::string& rel) {
    std::ifstream f(std::string(TYVOK_SOURCE_DIR) + "/" + rel);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The table's names, the bindings as key_ACTION and pad_ACTION.
std::set<std::string> TableNames() {
    std::set<std::string> names;
    for (const SettingInfo& info : SettingTable()) {
        const std::string name = info.name;
        if (name.rfind("key_", 0) == 0) names.insert("key_ACTION");
        else if (name.rfind("pad_", 0) == 0) names.insert("pad_ACTION");
        else names.insert(name);
    }
    return names;
}

// Every `name` in the first column of the README's Settings table.
std::set<std::string> ReadmeNames(const std::string& text) {
    std::set<std::string> names;
    const std::size_t from = text.find("\n## Settings\n");
    const std::size_t to = text.find("\n## ", from + 1);
    std::istringstream lines(text.substr(from, to - from));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| `", 0) != 0) continue;
        const std::string first = line.substr(1, line.find('|', 1) - 1);
        for (std::size_t at = first.find('`'); at != std::string::npos; at = first.find('`', at + 1)) {
            const std::size_t end = first.find('`', at + 1);
            names.insert(first.substr(at + 1, end - at - 1));
            at = end;
        }
    }
    return names;
}

// Every name before " = " on the line a .TP or .TQ of the manual page opens.
std::set<std::string> ManNames(const std::string& text) {
    std::set<std::string> names;
    std::istringstream lines(text);
    bool bItem = false;
    for (std::string line; std::getline(lines, line);) {
        const bool bHead = bItem && (line.rfind(".BR ", 0) == 0 || line.rfind(".BI ", 0) == 0);
        bItem = line == ".TP" || line == ".TQ";
        const std::size_t eq = line.find("\" = ");
        if (!bHead || eq == std::string::npos) continue;
        std::string head = line.substr(4, eq - 4);
        if (head.rfind("key_ ACTION", 0) == 0 || head.rfind("pad_ ACTION", 0) == 0) head.erase(4, 1);
        std::string word;
        for (char c : head + " ") {
            if ((c >= 'a' && c <= 'z') || c == '_' || (c >= 'A' && c <= 'Z')) word += c;
            else if (!word.empty()) names.insert(word), word.clear();
        }
    }
    return names;
}

TEST(SettingsDocsTest, TheReadmeListsEverySettingOfTheTable) {
    const std::string readme = FileText("README.md");
    ASSERT_NE(readme.find("\n## Settings\n"), std::string::npos);
    EXPECT_EQ(ReadmeNames(readme), TableNames());
    for (const plat::ActionInfo& a : plat::Actions())
        EXPECT_NE(readme.find(std::string("`") + a.pName + "`"), std::string::npos) << a.pName;
}

TEST(SettingsDocsTest, TheManualPageListsEverySettingOfTheTable) {
    const std::string man = FileText("dist/tyvok.6.in");
    ASSERT_FALSE(man.empty());
    EXPECT_EQ(ManNames(man), TableNames());
    for (const plat::ActionInfo& a : plat::Actions())
        EXPECT_NE(man.find(std::string(" ") + a.pName + " "), std::string::npos) << a.pName;
}

}  // namespace
