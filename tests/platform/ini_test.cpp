/*
 * Tests of reading and writing INI files through IniFile and the one-call ini_read and ini_write.
 * Lookups trim names and fold ASCII case, and where a section or key repeats, the first one
 * counts. Writes keep every untouched line byte for byte, and rewritten files end each line with
 * CR LF. Objects on one path share pending changes, while reads still notice the file changing on
 * disk. A failed write raises EIniFileException, drops the pending changes and leaves the old file
 * intact.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/sysutils.h"
#include "support/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder and an empty cache for each test.
class IniTest : public ::testing::Test {
protected:
    // The shared cache is cleared before anything else, so text or pending changes cached for a
    // path in an earlier test cannot show through. The folder name holds the test's name and the
    // process id, so each test and each process gets its own folder, and it is emptied before use.
    void SetUp() override {
        ini_cache_clear();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("halvoren_ini_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "test.ini").string();
    }
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    void TearDown() override {
        ini_cache_clear();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void write(const std::string& text) { write_file(path_, text); }
    std::string contents() const { return read_file(path_); }

    fs::path dir_;
    std::string path_;
};

}  // namespace

// "[MAIN]" repeats "[Main]", so only the first section is searched: Width stays 10 rather than 30,
// and OnlyHere is never found.
TEST_F(IniTest, LookupIgnoresCaseAndTheFirstOfEqualNamesCounts) {
    write(
        "[Main]\r\nWidth=10\r\nwidth=20\r\n  Name  =  spaced value  \r\nEmpty=\r\n"
        "[MAIN]\r\nWidth=30\r\nOnlyHere=1\r\n[Other]\r\nx=y\r\n");
    IniFile ini(path_);
    EXPECT_EQ(ini.ReadString("main", "WIDTH", "def"), "10");
    EXPECT_EQ(ini.ReadString(" Main ", "name", "def"), "spaced value");
    EXPECT_EQ(ini.ReadString("Main", "Empty", "def"), "");        // present and empty
    EXPECT_EQ(ini.ReadString("Main", "Missing", "def"), "def");   // absent
    EXPECT_EQ(ini.ReadString("Main", "OnlyHere", "def"), "def");  // in the repeated section
    EXPECT_EQ(ini.ReadString("Nowhere", "x", "def"), "def");
    EXPECT_TRUE(ini.ValueExists("MAIN", "empty"));
    EXPECT_FALSE(ini.ValueExists("Main", "OnlyHere"));
    EXPECT_TRUE(ini.SectionExists("other"));
    EXPECT_FALSE(ini.SectionExists("x"));
    // Each section is listed once, spelled as first seen.
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Main", "Other"}));

    EXPECT_EQ(ini_read(path_, "OTHER", "X", "d"), "y");
    EXPECT_EQ(ini_read((dir_ / "absent.ini").string(), "a", "b", "d"), "d");
    EXPECT_FALSE(fs::exists(dir_ / "absent.ini"));  // reading creates nothing
}

// Text after "]" is ignored, and so is a line without "=" or one starting with ";". The first "="
// splits key from value, and "[NoClose" still opens a section.
TEST_F(IniTest, LineForms) {
    write(
        "key=before any section\r\n"
        "[ Spaced Name ] trailing\r\n"
        "; comment=not a key\r\n"
        "no equals sign\r\n"
        "a=b=c\r\n"
        "\ttabbed\t=\tvalue\t\r\n"
        "[NoClose\r\n"
        "k=v\r\n");
    IniFile ini(path_);
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Spaced Name", "NoClose"}));
    EXPECT_EQ(ini.ReadSection("spaced name"), (std::vector<std::string>{"a", "tabbed"}));
    EXPECT_EQ(ini.ReadString("Spaced Name", "a", ""), "b=c");
    EXPECT_EQ(ini.ReadString("Spaced Name", "tabbed", ""), "value");
    EXPECT_EQ(ini.ReadString("Spaced Name", "; comment", "d"), "d");
    EXPECT_EQ(ini.ReadString("NoClose", "k", ""), "v");
    EXPECT_EQ(ini.ReadString("", "key", "d"), "d");  // lines before the first section belong to none
}

// Quotes go only when the trimmed value starts and ends with the same quote character and is at
// least two long. Quotes inside are kept, a lone quote stays, and so does a value that does not
// start with a quote.
TEST_F(IniTest, MatchingQuotesAreStripped) {
    struct Case {
        const char* stored;
        const char* read;
    };
    const Case cases[] = {
        {"\"abc\"", "abc"},   {"'abc'", "abc"},
        {"\"abc'", "\"abc'"}, {"\"", "\""},
        {"\"\"", ""},         {"  \" x \"  ", " x "},
        {"\"a\"b\"", "a\"b"}, {"'it''s'", "it''s"},
        {"a\"b\"", "a\"b\""}, {"\xa5\"\xb9", "\xa5\"\xb9"},
    };
    std::string text = "[q]\r\n";
    // Keys k0, k1 and so on pair each stored value with its case by index.
    for (std::size_t i = 0; i < std::size(cases); ++i) text += "k" + std::to_string(i) + "=" + cases[i].stored + "\r\n";
    write(text);
    IniFile ini(path_);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string key = "k" + std::to_string(i);
        EXPECT_EQ(ini.ReadString("q", key, "d"), cases[i].read) << cases[i].stored;
        EXPECT_EQ(ini.ReadStringLong("q", key, "d"), cases[i].read) << cases[i].stored;
    }
}

// The limit applies after quotes are stripped: the quoted value is 2049 stored characters and
// still reads as all 2047 q's. ReadSectionValues cuts at the same length.
TEST_F(IniTest, ValuesAreCutAt2047UnlessReadLong) {
    const std::string long_value(3000, 'v');
    write("[s]\r\nlong=" + long_value + "\r\nquoted=\"" + std::string(2047, 'q') + "\"\r\n");
    IniFile ini(path_);
    EXPECT_EQ(ini.ReadString("s", "long", ""), long_value.substr(0, 2047));
    EXPECT_EQ(ini.ReadStringLong("s", "long", ""), long_value);
    EXPECT_EQ(ini.ReadString("s", "quoted", ""), std::string(2047, 'q'));  // the quotes do not count
    EXPECT_EQ(ini.ReadSectionValues("s")[0], "long=" + long_value.substr(0, 2047));
}

TEST_F(IniTest, WholeSectionReads) {
    write(
        "[List]\r\nB=2\r\n;A=comment\r\na=1\r\nb=3\r\n\r\nC = \"x\"\r\n[Numbers]\r\n"
        "Item1=one\r\nitem2=\r\nITEM3=three\r\nItem5=five\r\nItem0=zero\r\n");
    IniFile ini(path_);
    // "b=3" repeats "B" and is dropped. The ";A" comment and the blank line are skipped, and "C =
    // \"x\"" is trimmed and unquoted to "x".
    EXPECT_EQ(ini.ReadSection("list"), (std::vector<std::string>{"B", "a", "C"}));
    EXPECT_EQ(ini.ReadSectionValues("LIST"), (std::vector<std::string>{"B=2", "a=1", "C=x"}));
    EXPECT_TRUE(ini.ReadSection("none").empty());
    EXPECT_TRUE(ini.ReadSectionValues("none").empty());

    // Numbering starts at 1 by default and stops at the first missing number. item2's empty value
    // still counts, but Item4 is absent, so Item5 is never reached. A start of 5 yields only
    // "five".
    EXPECT_EQ(ini.ReadNumbered("numbers", "item"), (std::vector<std::string>{"one", "", "three"}));
    EXPECT_EQ(ini.ReadNumbered("numbers", "Item", 0), (std::vector<std::string>{"zero", "one", "", "three"}));
    EXPECT_EQ(ini.ReadNumbered("numbers", "Item", 5), std::vector<std::string>{"five"});
    EXPECT_TRUE(ini.ReadNumbered("numbers", "other").empty());
    EXPECT_TRUE(ini.ReadNumbered("none", "Item").empty());
}

// ReadInteger trims and unquotes, and reads "$" as hex ($1F is 31). Unparsable, empty or missing
// values give the default. ReadBool is true for any nonzero integer, false for 0, and otherwise
// the default.
TEST_F(IniTest, NumbersAndFlags) {
    write("[n]\r\ndec=42\r\nneg= -7 \r\nhex=$1F\r\nbad=12abc\r\nempty=\r\nzero=0\r\nquoted=\"5\"\r\n");
    IniFile ini(path_);
    struct Case {
        const char* key;
        int integer;
        bool flag;  // read with default true
    };
    const Case cases[] = {
        {"dec", 42, true},   {"neg", -7, true},  {"hex", 31, true},   {"bad", -1, true},
        {"empty", -1, true}, {"zero", 0, false}, {"quoted", 5, true}, {"missing", -1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini.ReadInteger("n", c.key, -1), c.integer) << c.key;
        EXPECT_EQ(ini.ReadBool("n", c.key, true), c.flag) << c.key;
    }
    EXPECT_FALSE(ini.ReadBool("n", "bad", false));
    EXPECT_TRUE(ini.ReadBool("n", "neg", false));

    // WriteInteger writes decimal, and WriteBool writes "1" or "0".
    ini.WriteInteger("n", "dec", -12);
    ini.WriteBool("n", "flag", true);
    ini.WriteBool("n", "off", false);
    EXPECT_EQ(ini.ReadString("n", "dec", ""), "-12");
    EXPECT_EQ(ini.ReadString("n", "flag", ""), "1");
    EXPECT_EQ(ini.ReadString("n", "off", ""), "0");
}

TEST_F(IniTest, WritingAKeyKeepsEveryOtherLineByteForByte) {
    const std::string before =
        "; Ustawienia \xa3\xf3\x64\x9f \x80\x9f\xff\r\n"
        "[Og\xf3lne]\r\n"
        "  Jezyk = PL   \r\n"
        "Nazwa=\xb9\xea\xe6\r\n"
        "raw line \x81\x8f without equals\r\n"
        "\r\n"
        "[Inne]\r\n"
        "x = \"quoted\"  \r\n";
    write(before);
    {
        IniFile ini(path_);
        // The ASCII letters fold, so "jezyk" finds "Jezyk".
        ini.WriteString("og\xf3lne", "jezyk", "EN");  // only ASCII folds: "\xf3" is matched as is
        ini.UpdateFile();
    }
    std::string expected = before;
    // Only that line is rewritten, with its spaces gone and its key kept as spelled in the file;
    // 15 is the length of "  Jezyk = PL   ".
    expected.replace(expected.find("  Jezyk = PL   "), 15, "Jezyk=EN");
    EXPECT_EQ(contents(), expected);

    // Lines read with LF or CR alone are written back with CR LF.
    write("[a]\nk=1\rz=2\n");
    // An LF alone and a CR alone each end a line; the rewrite ends every line with CR LF.
    ini_write(path_, "a", "k", "3");
    EXPECT_EQ(contents(), "[a]\r\nk=3\r\nz=2\r\n");
}

TEST_F(IniTest, NewKeysAndSections) {
    write("[First]\r\na=1\r\n; closing comment\r\n\r\n\r\n[Second]\r\nb=2");
    {
        IniFile ini(path_);
        // The new key goes after the section's last non-blank line, so after the comment and
        // before the blank lines.
        ini.WriteString("FIRST", "New", "n");  // after the last line that is not blank
        // Each CR and each LF in a value becomes a space, so "\r\n" gives two spaces and "\n" one.
        ini.WriteString("Second", "c", "line\r\nbreak\nhere");
        // A missing section is appended at the end, spelled as first written, and the later
        // "third" joins it.
        ini.WriteString("Third", "t", "3");  // a new section at the end
        ini.WriteString("third", "u", "4");
        EXPECT_EQ(ini.ReadString("first", "new", ""), "n");
        EXPECT_EQ(ini.ReadString("second", "c", ""), "line  break here");
    }  // written by the destructor
    EXPECT_EQ(contents(),
              "[First]\r\na=1\r\n; closing comment\r\nNew=n\r\n\r\n\r\n"
              "[Second]\r\nb=2\r\nc=line  break here\r\n"
              "[Third]\r\nt=3\r\nu=4\r\n");

    const std::string created = (dir_ / "created.ini").string();
    // Writing to a missing file creates it.
    ini_write(created, "S", "k", "v");
    EXPECT_EQ(read_file(created), "[S]\r\nk=v\r\n");
}

TEST_F(IniTest, EraseSectionAndDeleteKey) {
    write("[A]\r\nk=1\r\nk=2\r\nj=3\r\n[B]\r\nx=1\r\n; note\r\n\r\n[b]\r\ny=2\r\n[C]\r\nz=3\r\n");
    IniFile ini(path_);
    // Only the first matching key is removed.
    ini.DeleteKey("a", "K");
    EXPECT_EQ(ini.ReadString("A", "k", ""), "2");  // the next key of that name now counts
    ini.DeleteKey("a", "absent");
    ini.DeleteKey("absent", "k");
    // The first "[B]" goes with all its lines, comment and blank line included, so "[b]" now
    // answers for B. Deleting or erasing absent names changes nothing.
    ini.EraseSection("B");
    EXPECT_EQ(ini.ReadString("B", "y", ""), "2");  // the repeated section now counts
    EXPECT_EQ(ini.ReadString("B", "x", "d"), "d");
    ini.EraseSection("absent");
    ini.UpdateFile();
    EXPECT_EQ(contents(), "[A]\r\nk=2\r\nj=3\r\n[b]\r\ny=2\r\n[C]\r\nz=3\r\n");
}

// Reads check the file on disk, so a rewrite by another writer is seen, and a removed file gives
// the default.
TEST_F(IniTest, AnotherWriterBehindOurBackIsSeen) {
    write("[s]\r\nk=old\r\n");
    IniFile first(path_);
    EXPECT_EQ(first.ReadString("s", "k", ""), "old");
    write("[s]\r\nk=changed by another program\r\n");
    EXPECT_EQ(first.ReadString("s", "k", ""), "changed by another program");
    IniFile second(path_);
    EXPECT_EQ(second.ReadString("s", "k", ""), "changed by another program");
    fs::remove(path_);
    EXPECT_EQ(first.ReadString("s", "k", "gone"), "gone");
}

// Both objects work on the cache entry for the path, so a write by one is visible to the other at
// once, and either one's UpdateFile flushes it.
TEST_F(IniTest, ObjectsOnOnePathShareChanges) {
    write("[s]\r\nk=1\r\n");
    IniFile writer(path_);
    IniFile reader(path_);
    writer.WriteString("s", "k", "2");
    EXPECT_EQ(reader.ReadString("s", "k", ""), "2");  // before it reaches the disk
    EXPECT_EQ(contents(), "[s]\r\nk=1\r\n");
    reader.UpdateFile();  // pending changes belong to the file, not to one object
    EXPECT_EQ(contents(), "[s]\r\nk=2\r\n");
    writer.WriteString("s", "k", "3");
    writer.UpdateFile();
    EXPECT_EQ(IniFile(path_).ReadString("s", "k", ""), "3");
}

TEST_F(IniTest, WriteFailureRaisesAndDropsTheChanges) {
    write("[s]\r\nk=1\r\n");
    // Opening this path fails because its parent is a regular file.
    const std::string bad = path_ + "/inside.ini";  // the parent is a regular file
    try {
        ini_write(bad, "s", "k", "v");
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        // The system's reason follows.
        EXPECT_EQ(e.Message(), "Unable to write to " + bad + ". Not a directory");
    }
    {
        IniFile ini(bad);
        ini.WriteString("s", "k", "v");
        EXPECT_EQ(ini.ReadString("s", "k", ""), "v");
        // The failed save throws and discards the pending change, so the next read goes back to
        // the disk, where the file cannot exist.
        EXPECT_THROW(ini.UpdateFile(), EIniFileException);
        EXPECT_EQ(ini.ReadString("s", "k", "default"), "default");  // read from the disk again
        ini.WriteString("s", "k", "again");
    }  // the destructor's failure is not raised
    EXPECT_EQ(contents(), "[s]\r\nk=1\r\n");
}

TEST_F(IniTest, AFullDiskIsReportedWithTheSystemsReason) {
    write("[s]\r\nk=1\r\n");
    IniFile ini(path_);
    ini.WriteString("s", "k", std::string(4096, 'v'));
    try {
        // The size limit lasts only for the try block; the pending value alone is 4096 bytes, past
        // the 64-byte limit.
        const FileSizeLimit full(64);
        ini.UpdateFile();
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + path_ + ". File too large");
    }
    // The old file is intact after the failed save.
    EXPECT_EQ(contents(), "[s]\r\nk=1\r\n");
}

// What a write of the file that was killed left beside it goes at the next
// save, also when that save has nothing to write; a read leaves it.
TEST_F(IniTest, ASaveWithNothingToWriteStillClearsWhatAKilledWriteLeft) {
    write("[object]\r\nname=Studnia\r\n");
    // A leftover beside the file, named with a dot, the file's name, a random part and a fixed
    // suffix.
    const fs::path left = dir_ / ".test.ini.Ab3dE9.halvoren-tmp";
    write_file(left.string(), "[object]\r\nna");
    ASSERT_TRUE(SetFileDateTime(left.string(), EncodeDate(2009, 7, 14)));
    {
        IniFile ini(path_);
        EXPECT_EQ(ini.ReadString("object", "name", ""), "Studnia");
    }
    EXPECT_TRUE(fs::exists(left));
    // A read leaves the leftover; an explicit UpdateFile removes it, even though the value written
    // equals the stored one.
    IniFile ini(path_);
    ini.WriteString("object", "name", "Studnia");
    ini.UpdateFile();
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(contents(), "[object]\r\nname=Studnia\r\n");
}

// An equal value and a delete of an absent key leave nothing pending. The lone "\n" line end
// surviving shows there was no rewrite, since a rewrite would turn it into CR LF.
TEST_F(IniTest, UnchangedValuesWriteNothing) {
    write("[s]\r\nk=same\n");
    {
        IniFile ini(path_);
        ini.WriteString("s", "k", "same");
        ini.DeleteKey("s", "absent");
    }
    EXPECT_EQ(contents(), "[s]\r\nk=same\n");  // the file was not rewritten
}

// A recording IniFile keeps no document while written: its record makes
// the text a pathless file makes of the same changes, reads in between see
// them, and equal changes make equal records.
TEST(IniRecord, MakesTheTextOfThePathlessFile) {
    // The same changes go to each IniFile: names that differ only in spaces or case, a replacement
    // in place, an erased section made again, a deleted key.
    auto play = [](IniFile& ini) {
        ini.WriteString("head", "h", "0");
        ini.WriteString("Layers", "w0", "0;7");
        ini.WriteString(" inne ", " a ", "1");
        ini.WriteString("layers", "W1", "kanal;3");
        ini.WriteString("Inne", "A", "2");  // replaces "a=1" in place, spelled as first written
        ini.WriteString("inne", "text", "two\r\nlines");
        EXPECT_EQ(ini.ReadString("INNE", "a", ""), "2");
        ini.EraseSection("Layers");
        ini.WriteString("Layers", "w0", "0;5");  // the section made again, now at the end
        ini.WriteInteger("inne", "n", 12);
        ini.DeleteKey("inne", "text");
        ini.WriteBool("inne", "b", true);
    };
    // An empty path gives a file held only in memory, whose Text() renders the document.
    IniFile plain("");
    play(plain);
    ini_record record;
    {
        // This IniFile writes into the record instead of a document; ini_record_text renders the
        // record.
        IniFile recording(record);
        play(recording);
        EXPECT_EQ(recording.ReadString("layers", "w0", ""), "0;5");
        recording.UpdateFile();  // names no file: nothing to write
    }
    // [head]; [inne] a=2, n=12, b=1 (text deleted); [Layers] made again
    // after it.
    const std::string expected = "[head]\r\nh=0\r\n[inne]\r\na=2\r\nn=12\r\nb=1\r\n[Layers]\r\nw0=0;5\r\n";
    EXPECT_EQ(plain.Text(), expected);
    EXPECT_EQ(ini_record_text(record), expected);
    plain.DiscardChanges();

    ini_record again;
    {
        IniFile recording(again);
        play(recording);
    }
    EXPECT_EQ(again, record);
    ini_record other;
    {
        IniFile recording(other);
        play(recording);
        recording.WriteString("inne", "n", "13");
    }
    EXPECT_NE(other, record);
    EXPECT_EQ(ini_record_text(other), "[head]\r\nh=0\r\n[inne]\r\na=2\r\nn=13\r\nb=1\r\n[Layers]\r\nw0=0;5\r\n");

    // An IniFile made on an existing record: DiscardChanges empties the record's ops.
    IniFile emptied(other);
    emptied.DiscardChanges();
    EXPECT_TRUE(other.ops.empty());
    EXPECT_EQ(ini_record_text(other), "");
}

// A pathless file with its first section erased still finds the others,
// and the erased one written again is one section at the end.
TEST(IniFile, APathlessFilesFirstSectionErasedAndWrittenAgainIsOneSection) {
    IniFile ini("");
    ini.WriteString("first", "a", "1");
    ini.WriteString("second", "b", "2");
    // Erasing the first section must leave "second" findable.
    ini.EraseSection("first");
    EXPECT_EQ(ini.ReadString("first", "a", "gone"), "gone");
    EXPECT_EQ(ini.ReadString("second", "b", "lost"), "2");
    ini.WriteString("first", "a", "3");
    ini.WriteString("second", "b", "4");
    EXPECT_EQ(ini.Text(), "[second]\r\nb=4\r\n[first]\r\na=3\r\n");
    ini.DiscardChanges();
}
