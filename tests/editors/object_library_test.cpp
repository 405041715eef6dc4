// The library scan: the folders it skips, the order, the name fallback, the
// kinds the entries are grouped by and the entries a kind lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editors/object_library.h"
#include "model/objects.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "support/fixture.h"

namespace {

// Each test builds its own library under home/lib from small files holding only a type and an
// optional name.
class ObjectLibrary : public ProgramTest {
protected:
    std::string library() const { return home.file("lib"); }
    void object(const std::string& relative, const std::string& type, const std::string& name = "x") {
        const std::string path = path_join(library(), relative);
        ForceDirectories(ExtractFileDir(path));
        // The name key is left out for an empty name, so the scan's name fallback can be tested.
        write_file(path, "[object]\r\ntype=" + type + "\r\n" + (name.empty() ? "" : "name=" + name + "\r\n"));
    }
    std::vector<std::string> relative_paths(const std::vector<library_entry>& entries) const {
        std::vector<std::string> out;
        // Cuts the library folder and the following separator, leaving paths such as
        // "a/deep/y.hlo".
        for (const library_entry& e : entries) out.push_back(e.path.substr(library().size() + 1));
        return out;
    }
};

// The scan skips folders named recycled in any case, folders whose name starts with a dot, and a
// folder linked back to the library. It takes .hlo files in any case and ignores other files. A
// folder's files come before its subfolders and are sorted (k.HLO before z.hlo), and a missing
// library gives no entries.
TEST_F(ObjectLibrary, TheScanSkipsRecycledDotAndLinkedFoldersAndListsFilesBeforeSubfolders) {
    object("b.hlo", "sump");
    object("a/z.hlo", "pipe");
    object("a/deep/y.hlo", "pipe");
    object("a/k.HLO", "pipe");
    object("recycled/r.hlo", "sump");
    object("a/ReCyClEd/r.hlo", "sump");
    object(".git/g.hlo", "sump");
    object("a/.hidden/h.hlo", "sump");
    object("c/readme.txt", "sump");
    // A link back to the library would loop.
    std::filesystem::create_directory_symlink(library(), path_join(library(), "loop"));
    const std::vector<library_entry> entries = scan_object_library(library());
    EXPECT_EQ(relative_paths(entries), (std::vector<std::string>{"b.hlo", "a/k.HLO", "a/z.hlo", "a/deep/y.hlo"}));
    EXPECT_TRUE(scan_object_library(home.file("missing")).empty());
}

// The folder named dir.hlo is no entry, so three remain. The random-bytes file comes first, with
// no type. n.hlo and p.hlo, which have no name, show obiekt2nazwa of their type.
TEST_F(ObjectLibrary, AnEntryWithoutANameShowsItsKindsDisplayNameAndAnUnreadableOneHasNoKind) {
    object("n.hlo", "sump", "");
    object("p.hlo", "pipe", "");
    // A folder named like an object file is no file; a file in a bad
    // encoding or of random bytes still reads as an ini file.
    ForceDirectories(path_join(library(), "dir.hlo"));
    write_file(path_join(library(), "bytes.hlo"), std::string("\0\xFF\r\n[x", 6));
    model().project.main_copy.name = "working";
    const std::vector<library_entry> entries = scan_object_library(library());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].adds.type, "");
    EXPECT_EQ(entries[1].main.name, obiekt2nazwa("sump", false));
    EXPECT_FALSE(entries[1].main.name.empty());
    EXPECT_EQ(entries[2].main.name, obiekt2nazwa("pipe", false));
    // The scan leaves the editor's working copies alone.
    EXPECT_EQ(model().project.main_copy.name, "working");
}

// library_kinds returns sorted kinds: zasuwa is grouped as "armatura", pion as "inne", separatoro
// beside osadnik, and the entry with an empty type forms no kind. The filters "osadnik" and
// "deszcz" both give the osadnik and separatoro kinds.
TEST_F(ObjectLibrary, KindsAreGroupedAndFiltered) {
    object("1.hlo", "zasuwa");
    object("2.hlo", "pion");
    object("3.hlo", "pipe");
    object("4.hlo", "osadnik");
    object("5.hlo", "separatoro");
    object("6.hlo", "sump");
    object("7.hlo", "");
    const std::vector<library_entry> entries = scan_object_library(library());
    struct Case {
        const char* filter;
        std::vector<std::string> kinds;
    };
    const Case cases[] = {
        {"", {"armatura", "inne", "osadnik", "pipe", "separatoro", "sump"}},
        {"pipe", {"pipe"}},
        {"osadnik", {"osadnik", "separatoro"}},
        {"deszcz", {"osadnik", "separatoro"}},
        {"sump", {"sump"}},
    };
    for (const Case& c : cases) EXPECT_EQ(library_kinds(entries, c.filter), c.kinds) << c.filter;

    std::vector<std::string> in_inne;
    for (const library_entry& e : entries)
        if (library_entry_listed(e, "inne")) in_inne.push_back(e.adds.type);
    // Of the seven entries only pion is listed under "inne", so the empty-typed 7.hlo is not.
    EXPECT_EQ(in_inne, std::vector<std::string>{"pion"});
    EXPECT_TRUE(library_entry_listed(entries[0], "armatura"));
    // entries[6] is 7.hlo, the entry with an empty type, which the empty filter does not list.
    EXPECT_FALSE(library_entry_listed(entries[6], ""));
}

}  // namespace
