#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/page_arrays.h"
#include "platform/page_buffer.h"
#include "platform/sysutils.h"
#include "support/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder for one test, removed afterwards.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("halvoren_files_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    // Names in the folder, hidden ones included (temporary files start with ".").
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir_;
};

std::string all_bytes() {
    std::string s;
    for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
    return s;
}

// The resident kilobytes of the mapping that holds `at`, from the process's
// smaps.
long resident_kb_of_mapping(const void* at) {
    const auto address = reinterpret_cast<uintptr_t>(at);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long low = 0, high = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx", &low, &high) == 2) inside = low <= address && address < high;
        else if (inside && line.rfind("Rss:", 0) == 0) return std::stol(line.substr(4));
    }
    return -1;
}

}  // namespace

TEST(FilePaths, TextFunctions) {
    struct Case {
        const char* path;
        const char* name;
        const char* folder;
        const char* dir;
        const char* ext;
    };
    const Case cases[] = {
        {"a/b.hlv", "b.hlv", "a/", "a", ".hlv"},
        {"C:\\proj\\x.y\\plan", "plan", "C:\\proj\\x.y\\", "C:\\proj\\x.y", ""},
        {"a.b/c", "c", "a.b/", "a.b", ""},
        {"/top", "top", "/", "/", ""},
        {"name.tar.gz", "name.tar.gz", "", "", ".gz"},
        {"dir/", "", "dir/", "dir", ""},
        {"mixed\\sep/end.TXT", "end.TXT", "mixed\\sep/", "mixed\\sep", ".TXT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileDir(c.path), c.dir) << c.path;
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    }
    EXPECT_EQ(ChangeFileExt("a/b.hlv", ".hlo"), "a/b.hlo");
    EXPECT_EQ(ChangeFileExt("a.b/c", ".txt"), "a.b/c.txt");
    EXPECT_EQ(ChangeFileExt("a/b.hlv", ""), "a/b");
    EXPECT_EQ(IncludeTrailingPathDelimiter("a"), "a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("a\\"), "a\\");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("a/"), "a");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
    EXPECT_EQ(path_join("a", "b"), "a/b");
    EXPECT_EQ(path_join("a/", "/b"), "a/b");
    EXPECT_EQ(path_join("a\\", "b"), "a\\b");
    EXPECT_EQ(path_join("", "b"), "b");
}

TEST(FilePaths, OperatingSystemEdges) {
    EXPECT_EQ(to_os_path("dir\\\xb3\xf3\x64\x9f.hlv").string(),
              "dir/\xc5\x82\xc3\xb3"
              "d\xc5\xba.hlv");
    EXPECT_EQ(from_os_path(fs::path("/x/\xc5\x81\xc3\xb3"
                                    "d\xc5\xba")),
              "/x/\xa3\xf3\x64\x9f");
    const std::string cwd = from_os_path(fs::current_path());
    EXPECT_EQ(ExpandFileName("a/./b/../c.txt"), cwd + "/a/c.txt");
    EXPECT_EQ(ExpandFileName("/x/y/../z"), "/x/z");
    EXPECT_EQ(ExpandFileName("/x\\y\\..\\z"), "/x/z");
}

TEST_F(FilesTest, EveryByteSurvivesWriteAndRead) {
    const std::string path = file("bytes.bin");
    write_file(path, all_bytes());
    EXPECT_EQ(read_file(path), all_bytes());
    EXPECT_EQ(file_byte_size(path), 256);
    write_file(path, "");
    EXPECT_EQ(read_file(path), "");
    EXPECT_EQ(entries(), std::vector<std::string>{"bytes.bin"});
}

TEST_F(FilesTest, AMappedFileKeepsItsBytesWhenItsPagesAreGivenBack) {
    // Three pages and a half of varied bytes; every page is touched, then
    // the whole pages are given back in two steps (a range beyond the end
    // is cut to it) and the bytes read again.
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::string bytes;
    for (std::size_t i = 0; i < 3 * page + page / 2; ++i) bytes += static_cast<char>(i * 7 % 251);
    const std::string path = file("mapped.bin");
    write_file(path, bytes);
    const mapped_file mapped(path);
    ASSERT_EQ(mapped.bytes(), bytes);
    const auto kb = static_cast<long>(page / 1024);
    EXPECT_EQ(resident_kb_of_mapping(mapped.bytes().data()), 4 * kb);
    // The first page alone (its end: page + 10 rounds down), then the third
    // (page + 10 rounds up to its start, 10 pages are cut to the end of the
    // last whole page): the second page and the last, partial one stay.
    mapped.release(0, page + 10);
    EXPECT_EQ(resident_kb_of_mapping(mapped.bytes().data()), 3 * kb);
    mapped.release(page + 10, 10 * page);
    EXPECT_EQ(resident_kb_of_mapping(mapped.bytes().data()), 2 * kb);
    EXPECT_EQ(mapped.bytes(), bytes);
    mapped.release(0, bytes.size());
    EXPECT_EQ(resident_kb_of_mapping(mapped.bytes().data()), kb);
    EXPECT_EQ(mapped.bytes(), bytes);
    // A file that cannot be mapped (an empty one) is read; nothing to give.
    write_file(path, "");
    const mapped_file empty(path);
    empty.release(0, page);
    EXPECT_EQ(empty.bytes(), "");
}

// The sizes about the 2 MiB (2,097,152-byte) page from which on the bytes go
// into memory of their own mapping; a pipe and a file the system gives as
// empty (0 bytes in its status) but that holds bytes make the buffer grow
// from the heap into such a mapping, keeping what was read.
// An array of a large page or more lies in whole large pages, a smaller one
// on the heap; growing across the size and shrinking back gives each room
// back the way it was taken, the elements kept.
TEST_F(FilesTest, ALargeArrayLiesInLargePagesASmallOneOnTheHeap) {
    constexpr std::size_t large = page_buffer::large_page / sizeof(uint64_t);  // 262,144 elements
    std::vector<uint64_t, large_page_allocator<uint64_t>> a(1000);
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = i;
    a.resize(large + 1);  // 2 MiB + 8 bytes: two large pages
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a.data()) % page_buffer::large_page, 0u);
    a[large] = 7;
    EXPECT_EQ(a[999], 999u);
    a.resize(10);
    a.shrink_to_fit();  // back on the heap
    EXPECT_EQ(a[9], 9u);
}

TEST_F(FilesTest, FileBytesHoldTheWholeFile) {
    constexpr std::size_t page = std::size_t{2} << 20;
    // Bytes from 0 to 255 in a cycle of 251, so that no two pages begin alike.
    std::string sent(page + page / 2, '\0');
    for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i % 251 * 255 / 250);
    for (const std::size_t n : {std::size_t{0}, std::size_t{1}, page - 1, page, page + 1}) {
        const std::string path = file("bytes" + std::to_string(n));
        std::ofstream(path, std::ios::binary).write(sent.data(), static_cast<std::streamsize>(n));
        const file_bytes read(path);
        EXPECT_TRUE(read.bytes() == std::string_view(sent).substr(0, n)) << n;
    }

    const std::string fifo = file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        std::ofstream out(fifo, std::ios::binary);
        out.write(sent.data(), static_cast<std::streamsize>(sent.size()));
    });
    file_bytes piped(fifo);
    writer.join();
    EXPECT_TRUE(piped.bytes() == sent);
    const file_bytes moved(std::move(piped));
    EXPECT_TRUE(moved.bytes() == sent);

    const std::string cmdline = read_file("/proc/self/cmdline");
    ASSERT_FALSE(cmdline.empty());
    EXPECT_EQ(file_bytes("/proc/self/cmdline").bytes(), cmdline);

    try {
        file_bytes missing(file("missing.hlv"));
        FAIL() << "no exception";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ENOENT);
    }
    EXPECT_THROW(file_bytes{dir_.string()}, EInOutError);  // a folder is no file
}

TEST_F(FilesTest, WindowsNamesBecomeUtf8OnDisk) {
    const std::string name = "\xa3\xf3\x64\x9f \xb9.txt";  // a Polish town name and a letter with ogonek
    write_lines(file(name), {"x"});
    EXPECT_TRUE(fs::exists(dir_ / "\xc5\x81\xc3\xb3"
                                  "d\xc5\xba \xc4\x85.txt"));
    EXPECT_TRUE(FileExists(file(name)));
    EXPECT_EQ(list_folder(dir_.string(), "*", false), std::vector<std::string>{name});
}

TEST_F(FilesTest, ReadLinesSplitsEveryLineEnd) {
    const std::string path = file("lines.txt");
    write_file(path, "a\r\nb\nc\rd\r\n\r\n");
    EXPECT_EQ(read_lines(path), (std::vector<std::string>{"a", "b", "c", "d", ""}));
    write_lines(path, {"x", "", "\xff"});
    EXPECT_EQ(read_file(path), "x\r\n\r\n\xff\r\n");
}

TEST_F(FilesTest, ReadingAMissingFileNamesPathAndReason) {
    const std::string path = file("missing.hlv");
    try {
        read_file(path);
        FAIL() << "no exception";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ENOENT);
        EXPECT_EQ(e.Message(), "Cannot open file \"" + path + "\". No such file or directory");
    }
    EXPECT_THROW(read_file(dir_.string()), EInOutError);  // a folder is no file
}

TEST_F(FilesTest, FailedWriteKeepsTheOldFile) {
    const std::string path = file("keep.txt");
    write_file(path, "old contents");
    {
        const FileSizeLimit limit(64);
        try {
            write_file(path, std::string(4096, 'n'));
            ADD_FAILURE() << "no exception";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode, EFBIG);
            EXPECT_NE(e.Message().find(path), std::string::npos);
        }
    }
    EXPECT_EQ(read_file(path), "old contents");
    EXPECT_EQ(entries(), std::vector<std::string>{"keep.txt"});  // no temporary left behind

    // A folder that cannot hold files: its "parent" is a regular file.
    try {
        write_file(path + "/inside.txt", "x");
        ADD_FAILURE() << "no exception";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ENOTDIR);
    }
    EXPECT_EQ(read_file(path), "old contents");
}

TEST_F(FilesTest, WriteKeepsPermissionsOfTheReplacedFile) {
    const std::string path = file("script.sh");
    write_file(path, "one");
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read);
    write_file(path, "two");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_all | fs::perms::group_read);
}

TEST_F(FilesTest, OutputFileReplacesOnlyOnCommit) {
    const std::string path = file("drawing.dxf");
    write_file(path, "old");
    {
        OutputFile out(path);
        out.write_line("never");
        EXPECT_EQ(read_file(path), "old");
    }
    EXPECT_EQ(read_file(path), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"drawing.dxf"});

    std::string expected;
    {
        OutputFile out(path);
        for (int i = 0; i < 200000; ++i) {  // several buffers' worth
            const std::string line = "LINE " + std::to_string(i);
            out.write_line(line);
            expected += line + "\r\n";
        }
        out.write(std::string(3 << 20, 'z'));  // larger than the buffer at once
        expected += std::string(3 << 20, 'z');
        out.commit();
    }
    EXPECT_EQ(read_file(path), expected);
    EXPECT_EQ(entries(), std::vector<std::string>{"drawing.dxf"});
}

TEST_F(FilesTest, OutputFileCommitReportsAFailedWrite) {
    const std::string path = file("drawing.dxf");
    write_file(path, "old");
    {
        const FileSizeLimit limit(1024);
        OutputFile out(path);
        for (int i = 0; i < 1000; ++i) out.write_line("0123456789");
        EXPECT_THROW(out.commit(), EInOutError);
    }
    EXPECT_EQ(read_file(path), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"drawing.dxf"});
    EXPECT_THROW(OutputFile(path + "/x"), EInOutError);
}

// A large file replaced by a long write in large pieces, flushed as it
// goes: the new bytes whole in its place, nothing beside it; a piece that
// fails is still reported at the commit, and the old file stays.
TEST_F(FilesTest, ALongWriteFlushedAsItGoesReplacesALargeFile) {
    const std::string path = file("drawing.dxf");
    write_file(path, std::string(40 << 20, 'o'));
    std::string expected;
    {
        OutputFile out(path);
        for (int i = 0; i < 40; ++i) {
            const std::string piece(1 << 20, static_cast<char>('a' + i % 26));
            out.write(piece);
            out.write_line(std::to_string(i));
            expected += piece + std::to_string(i) + "\r\n";
            out.flush_to_disk();
        }
        out.commit();
    }
    EXPECT_TRUE(read_file(path) == expected);
    EXPECT_EQ(entries(), std::vector<std::string>{"drawing.dxf"});

    {
        const FileSizeLimit limit(3 << 20);
        OutputFile out(path);
        for (int i = 0; i < 8; ++i) {
            out.write(std::string(1 << 20, 'x'));
            out.flush_to_disk();
        }
        EXPECT_THROW(out.commit(), EInOutError);
    }
    EXPECT_TRUE(read_file(path) == expected);
    EXPECT_EQ(entries(), std::vector<std::string>{"drawing.dxf"});
}

TEST_F(FilesTest, ListFolder) {
    for (const char* name : {"a.HLO", "b.txt", "sub/c.hlo", "sub/deeper/D.Hlo", "sub/x.txt", "sub2/e.hlo", "noext"}) {
        ForceDirectories(ExtractFilePath(file(name)));
        write_file(file(name), "");
    }
    fs::create_directory(dir_ / "empty.hlo");
    const std::string d = dir_.string();
    EXPECT_EQ(list_folder(d, "*.hlo", false), std::vector<std::string>{"a.HLO"});
    EXPECT_EQ(list_folder(d, "*.hlo", true),
              (std::vector<std::string>{"a.HLO", "sub/c.hlo", "sub/deeper/D.Hlo", "sub2/e.hlo"}));
    EXPECT_EQ(list_folder(d, "?.TXT", true), (std::vector<std::string>{"b.txt", "sub/x.txt"}));
    EXPECT_EQ(list_folder(d, "*", false, ListKind::Folders), (std::vector<std::string>{"empty.hlo", "sub", "sub2"}));
    EXPECT_EQ(list_folder(d, "*.hlo", true, ListKind::Both),
              (std::vector<std::string>{"a.HLO", "empty.hlo", "sub/c.hlo", "sub/deeper/D.Hlo", "sub2/e.hlo"}));
    EXPECT_EQ(list_folder(d, "*.*", false),
              (std::vector<std::string>{"a.HLO", "b.txt", "noext"}));  // "*.*" means every name
    EXPECT_EQ(list_folder(d, "s*b", true, ListKind::Folders), std::vector<std::string>{"sub"});
    EXPECT_TRUE(list_folder(file("absent"), "*", true).empty());
}

TEST_F(FilesTest, ExistenceAndChanges) {
    const std::string a = file("a.txt");
    const std::string sub = file("x/y/z");
    EXPECT_FALSE(FileExists(a));
    EXPECT_EQ(file_byte_size(a), -1);
    write_file(a, "12345");
    EXPECT_TRUE(FileExists(a));
    EXPECT_FALSE(DirectoryExists(a));
    EXPECT_EQ(file_byte_size(a), 5);

    EXPECT_TRUE(ForceDirectories(sub + "/"));
    EXPECT_TRUE(DirectoryExists(sub));
    EXPECT_FALSE(FileExists(sub));
    EXPECT_FALSE(ForceDirectories(a + "/under"));

    const std::string b = file("x/b.txt");
    EXPECT_TRUE(CopyFile(a, b, true));
    EXPECT_EQ(read_file(b), "12345");
    write_file(a, "new");
    EXPECT_FALSE(CopyFile(a, b, true));
    EXPECT_EQ(read_file(b), "12345");
    EXPECT_TRUE(CopyFile(a, b, false));
    EXPECT_EQ(read_file(b), "new");
    EXPECT_FALSE(CopyFile(file("none"), b, false));

    write_file(a, "moved");
    EXPECT_TRUE(RenameFile(a, b));  // replaces the target
    EXPECT_FALSE(FileExists(a));
    EXPECT_EQ(read_file(b), "moved");
    EXPECT_FALSE(RenameFile(a, b));

    EXPECT_FALSE(RemoveDir(file("x")));  // not empty
    EXPECT_TRUE(RemoveDir(sub));
    EXPECT_FALSE(DirectoryExists(sub));
    EXPECT_FALSE(DeleteFile(file("x/y")));  // a folder
    EXPECT_TRUE(DeleteFile(b));
    EXPECT_FALSE(DeleteFile(b));
}

TEST_F(FilesTest, CopyingMissingFilesKeepsWhatTheTargetHolds) {
    for (const char* name : {"from/a.wzr", "from/sub/b.wzr", "from/sub/deeper/c.hlo", "from/.gitkeep",
                             "from/.hidden/d.wzr", "from/sub/.gitkeep"}) {
        ForceDirectories(ExtractFilePath(file(name)));
        write_file(file(name), std::string("shipped ") + name);
    }
    fs::create_directories(dir_ / "from" / "empty");
    // The target already holds the user's own copy of one shipped file and
    // a file of their own.
    ForceDirectories(file("to/sub"));
    write_file(file("to/sub/b.wzr"), "the user's");
    write_file(file("to/own.wzr"), "own");
    EXPECT_TRUE(copy_missing_files(file("from"), file("to")));
    EXPECT_EQ(read_file(file("to/a.wzr")), "shipped from/a.wzr");
    EXPECT_EQ(read_file(file("to/sub/b.wzr")), "the user's");
    EXPECT_EQ(read_file(file("to/sub/deeper/c.hlo")), "shipped from/sub/deeper/c.hlo");
    EXPECT_EQ(read_file(file("to/own.wzr")), "own");
    EXPECT_TRUE(DirectoryExists(file("to/empty")));
    // Names beginning with a dot stay behind, folders and files alike.
    EXPECT_EQ(list_folder(file("to"), "*", true, ListKind::Both),
              (std::vector<std::string>{"a.wzr", "empty", "own.wzr", "sub", "sub/b.wzr", "sub/deeper",
                                        "sub/deeper/c.hlo"}));

    // An empty shipped folder still gives its folder.
    fs::create_directories(dir_ / "bare");
    EXPECT_TRUE(copy_missing_files(file("bare"), file("made/objects")));
    EXPECT_TRUE(DirectoryExists(file("made/objects")));
    // No source: nothing is made.
    EXPECT_FALSE(copy_missing_files(file("absent"), file("never")));
    EXPECT_FALSE(DirectoryExists(file("never")));
    // A target that cannot be made (a file stands in its way).
    write_file(file("blocked"), "");
    EXPECT_FALSE(copy_missing_files(file("from"), file("blocked")));
}

TEST_F(FilesTest, FileDates) {
    const std::string path = file("dated.txt");
    EXPECT_EQ(FileDateTime(path), 0);
    write_file(path, "x");
    EXPECT_NEAR(FileDateTime(path), Now(), 60.0 / 86400);

    const TDateTime when = EncodeDate(2009, 7, 14) + EncodeTime(13, 45, 30, 500);
    ASSERT_TRUE(SetFileDateTime(path, when));
    EXPECT_NEAR(FileDateTime(path), when, 1.0 / 86400);
    const TDateTime winter = EncodeDate(2001, 1, 2) + EncodeTime(3, 4, 5, 0);
    ASSERT_TRUE(SetFileDateTime(path, winter));
    EXPECT_NEAR(FileDateTime(path), winter, 1.0 / 86400);
    EXPECT_FALSE(SetFileDateTime(file("absent"), when));

    const std::string copy = file("copy.txt");
    ASSERT_TRUE(CopyFile(path, copy, false));
    EXPECT_NEAR(FileDateTime(copy), winter, 1.0 / 86400);  // a copy keeps the date
}

// A copy made behind the caller holds the file as it stood when it was
// begun, though the file is replaced at once (a save right after the open
// that made the copy); what then looks at, reads, writes or deletes the
// copy's target, or deletes its folder, waits for it, so that the copy never
// lands over a later write or in a folder deleted.
TEST_F(FilesTest, ACopyMadeBehindHoldsTheFileAsItWasAndItsTargetWaitsForIt) {
    const std::string source = file("plan.hlv");
    const std::string target = file("plan.hlv.bak");
    write_file(source, "as opened");
    const TDateTime stamp = EncodeDate(2026, 3, 4) + EncodeTime(5, 6, 7, 0);
    ASSERT_TRUE(copy_file_behind(source, target, stamp));
    write_file(source, "saved after");
    EXPECT_TRUE(FileExists(target));
    EXPECT_EQ(read_file(target), "as opened");
    EXPECT_NEAR(FileDateTime(target), stamp, 1.0 / 86400) << "dated as told";

    ASSERT_TRUE(copy_file_behind(source, target, stamp));
    write_file(target, "written");
    EXPECT_EQ(read_file(target), "written") << "the write after the copy stays";

    ASSERT_TRUE(copy_file_behind(source, target, stamp));
    EXPECT_TRUE(DeleteFile(target)) << "deleted once the copy is there";
    EXPECT_FALSE(FileExists(target));

    const std::string sub = file("sub");
    ASSERT_TRUE(ForceDirectories(sub));
    ASSERT_TRUE(copy_file_behind(source, path_join(sub, "x.bak"), stamp));
    EXPECT_TRUE(delete_folder_tree(sub));
    EXPECT_FALSE(DirectoryExists(sub));

    // A source that cannot be opened: nothing is begun.
    EXPECT_FALSE(copy_file_behind(file("absent"), target, stamp));
    wait_for_copies_behind();
    EXPECT_FALSE(FileExists(target));
    EXPECT_EQ(entries(), std::vector<std::string>{"plan.hlv"});
}

TEST_F(FilesTest, LockedByOther) {
    const std::string path = file("shared.hlv");
    EXPECT_FALSE(file_locked_by_other(path));
    write_file(path, "data");
    EXPECT_FALSE(file_locked_by_other(path));

    const int fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    EXPECT_TRUE(file_locked_by_other(path));
    EXPECT_TRUE(file_locked_by_other(path));  // asking does not drop the lock

    lock.l_type = F_UNLCK;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    EXPECT_FALSE(file_locked_by_other(path));
    ::close(fd);
}

TEST_F(FilesTest, TemporaryFiles) {
    const std::string first = make_temp_file(dir_.string(), "hlv");
    const std::string second = make_temp_file(dir_.string(), "hlv");
    EXPECT_NE(first, second);
    EXPECT_EQ(ExtractFileName(first).rfind("hlv", 0), 0u);
    EXPECT_EQ(ExtractFileDir(first), dir_.string());
    EXPECT_EQ(file_byte_size(first), 0);
    EXPECT_THROW(make_temp_file(file("absent"), "x"), EInOutError);

    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", dir_.string().c_str(), 1);
    EXPECT_EQ(temp_folder(), dir_.string());
    EXPECT_EQ(ExtractFileDir(make_temp_file("", "t")), dir_.string());
    ::unsetenv("TMPDIR");
    EXPECT_EQ(temp_folder(), "/tmp");
    if (old) ::setenv("TMPDIR", saved.c_str(), 1);
}

// A run's scratch folder holds its lock while the run lives: one left by a
// killed run goes at the next start, a live one stays, and so does a fresh
// folder whose lock file is not there yet.
TEST_F(FilesTest, ScratchFoldersOfKilledRunsGo) {
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", dir_.string().c_str(), 1);

    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A run that made its folder and held its lock as scratch_folder()
        // does (this process may have its own already), then was killed.
        const std::string folder = make_temp_folder("halvoren-run-");
        const int held = ::open((folder + "/.lock").c_str(), O_RDWR | O_CREAT, 0600);
        struct flock child_lock {};
        child_lock.l_type = F_WRLCK;
        child_lock.l_whence = SEEK_SET;
        if (held < 0 || ::fcntl(held, F_OFD_SETLK, &child_lock) != 0) ::_exit(1);
        (void)!::write(pipe_fds[1], folder.data(), folder.size());
        ::raise(SIGKILL);  // killed: nothing is cleaned up
    }
    ::close(pipe_fds[1]);
    char buffer[4096];
    const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    ::close(pipe_fds[0]);
    ASSERT_GT(n, 0);
    const std::string killed(buffer, static_cast<std::size_t>(n));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(DirectoryExists(killed));
    EXPECT_TRUE(FileExists(killed + "/.lock"));

    // Another run's live folder, held as a run holds it.
    const std::string live = file("halvoren-run-Live00");
    ASSERT_TRUE(ForceDirectories(live));
    const int fd = ::open((live + "/.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    // Folders without a lock file: one just made, one long ago.
    ASSERT_TRUE(ForceDirectories(file("halvoren-run-Fresh0")));
    ASSERT_TRUE(ForceDirectories(file("halvoren-run-Old000")));
    ASSERT_TRUE(SetFileDateTime(file("halvoren-run-Old000"), EncodeDate(2009, 7, 14)));
    ASSERT_TRUE(ForceDirectories(file("halvoren-run-other-name")));

    EXPECT_EQ(remove_stale_scratch_folders(), 2);
    EXPECT_FALSE(DirectoryExists(killed));
    EXPECT_FALSE(DirectoryExists(file("halvoren-run-Old000")));
    EXPECT_TRUE(DirectoryExists(live));
    EXPECT_TRUE(DirectoryExists(file("halvoren-run-Fresh0")));
    EXPECT_TRUE(DirectoryExists(file("halvoren-run-other-name")));

    // This run's own folder holds its lock, and scratch files go into it.
    const std::string own = scratch_folder();
    EXPECT_EQ(ExtractFileName(own).rfind("halvoren-run-", 0), 0u);
    EXPECT_TRUE(file_locked_by_other(own + "/.lock"));
    EXPECT_EQ(remove_stale_scratch_folders(), 0);
    EXPECT_TRUE(DirectoryExists(own));
    // Removed from under the run (a cleaner of the temporary folder), it is
    // made again with its lock, and a save's scratch file finds it.
    std::error_code ec;
    std::filesystem::remove_all(own, ec);
    const std::string again = scratch_folder();
    EXPECT_TRUE(DirectoryExists(again));
    EXPECT_TRUE(file_locked_by_other(again + "/.lock"));
    EXPECT_EQ(ExtractFileDir(make_temp_file(again, "t")), again);
    ::close(fd);

    if (old) ::setenv("TMPDIR", saved.c_str(), 1);
    else ::unsetenv("TMPDIR");
}

// A file lock is held for as long as its process runs, and free once the
// process is gone, killed or not: another process sees it held and cannot
// take it, then takes it. A new lock file is held from its making, also
// where the file system cannot make a file without a name.
TEST_F(FilesTest, AFileLockIsHeldForAsLongAsItsProcessRuns) {
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "made without a name" : "made with its name");
        make_unnamed_temp_files(unnamed);
        const std::string path = file(unnamed ? "a.lock" : "b.lock");
        int ready[2], end[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(end), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Another run of the program: it makes its lock, says so, and
            // runs until it is killed.
            held_file_lock lock = make_file_lock(path);
            const char made = lock.held() ? '1' : '0';
            (void)!::write(ready[1], &made, 1);
            char wait = 0;
            (void)!::read(end[0], &wait, 1);
            ::raise(SIGKILL);
        }
        ::close(ready[1]);
        ::close(end[0]);
        char made = 0;
        ASSERT_EQ(::read(ready[0], &made, 1), 1);
        ::close(ready[0]);
        ASSERT_EQ(made, '1');
        EXPECT_TRUE(FileExists(path));
        EXPECT_TRUE(file_locked_by_other(path));
        EXPECT_FALSE(take_file_lock(path).held());
        EXPECT_FALSE(make_file_lock(path).held());  // the file stands there

        // Killed: the lock is free, the file stays.
        (void)!::write(end[1], "x", 1);
        ::close(end[1]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(FileExists(path));
        EXPECT_FALSE(file_locked_by_other(path));
        held_file_lock taken = take_file_lock(path);
        ASSERT_TRUE(taken.held());
        EXPECT_EQ(taken.path(), path);
        // Another description of this process is another holder.
        EXPECT_TRUE(file_locked_by_other(path));
        EXPECT_FALSE(take_file_lock(path).held());
        // Let go, the file stays free; removed, it goes.
        taken = held_file_lock();
        EXPECT_FALSE(file_locked_by_other(path));
        taken = take_file_lock(path);
        ASSERT_TRUE(taken.held());
        taken.remove();
        EXPECT_FALSE(taken.held());
        EXPECT_FALSE(FileExists(path));
        // A lock file is made where none is; not in a missing folder.
        EXPECT_TRUE(take_file_lock(path).held());
        EXPECT_FALSE(make_file_lock(file("absent/c.lock")).held());
        EXPECT_FALSE(take_file_lock(file("absent/c.lock")).held());
    }
    make_unnamed_temp_files(true);
}

// --- writes that survive a kill or a power cut ---------------------------------------------

TEST_F(FilesTest, AWriteFlushesTheFileBeforeTheRenameAndTheFolderAfter) {
    struct Writer {
        const char* what;
        std::function<void(const std::string&)> write;
    };
    const std::string source = file("source.txt");
    write_file(source, "copied");
    const std::vector<Writer> writers = {
        {"write_file", [](const std::string& p) { write_file(p, "whole"); }},
        {"OutputFile",
         [](const std::string& p) {
             OutputFile out(p);
             out.write_line("piece");
             out.commit();
         }},
        {"CopyFile", [&source](const std::string& p) { ASSERT_TRUE(CopyFile(source, p, false)); }},
        {"copy_file_behind",
         [&source](const std::string& p) {
             ASSERT_TRUE(copy_file_behind(source, p, Now()));
             wait_for_copies_behind();
         }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        const std::string target = file("target.txt");
        write_file(target, "old");
        std::vector<std::pair<std::string, std::string>> steps;
        set_write_step_hook([&steps](std::string_view step, const std::string& path) {
            steps.emplace_back(step, path);
        });
        w.write(target);
        set_write_step_hook(nullptr);
        // A file made without a name is named after its flush, with the
        // name it is flushed under, and before the rename.
        if (steps.size() == 4u) {
            EXPECT_EQ(steps[1], (std::pair<std::string, std::string>{"name", steps[0].second}));
            steps.erase(steps.begin() + 1);
        }
        ASSERT_EQ(steps.size(), 3u);
        EXPECT_EQ(steps[0].first, "sync file");
        EXPECT_EQ(ExtractFileDir(steps[0].second), dir_.string());
        EXPECT_TRUE(is_temp_file_name(ExtractFileName(steps[0].second))) << steps[0].second;
        EXPECT_EQ(steps[1], (std::pair<std::string, std::string>{"rename", target}));
        EXPECT_EQ(steps[2], (std::pair<std::string, std::string>{"sync folder", dir_.string()}));
    }
    // A write that fails renames nothing.
    std::vector<std::string> steps;
    set_write_step_hook([&steps](std::string_view step, const std::string&) { steps.emplace_back(step); });
    {
        const FileSizeLimit limit(64);
        EXPECT_THROW(write_file(file("target.txt"), std::string(4096, 'n')), EInOutError);
    }
    set_write_step_hook(nullptr);
    EXPECT_TRUE(steps.empty());
}

// Stale means that no write holds the file. Where files are made without
// a name and locked before they are named, every unlocked one is stale; a
// file system that cannot keeps a fresh unlocked one (a write between its
// creation and its lock) for a grace on the file system's own clock.
TEST_F(FilesTest, AStaleTemporaryFileGoesWhenTheNextWriteOfItsTargetStarts) {
    struct mode {
        bool unnamed;
        bool fresh_kept;
    };
    for (const mode m : {mode{true, false}, mode{false, true}}) {
        SCOPED_TRACE(m.unnamed ? "files made without a name" : "files made with their name");
        make_unnamed_temp_files(m.unnamed);
        for (const std::string& e : entries()) std::filesystem::remove(file(e));
        const TDateTime long_ago = EncodeDate(2009, 7, 14);
        auto make = [&](const std::string& name, bool old) {
            std::ofstream(file(name)) << "left by a killed write";
            if (old) {
                EXPECT_TRUE(SetFileDateTime(file(name), long_ago));
            }
        };
        make(".plan.hlv.Ab3dE9.halvoren-tmp", true);   // stale, of plan.hlv
        make(".plan.hlv.Zz0011.halvoren-tmp", false);  // unlocked, changed just now
        make(".other.hlv.Ab3dE9.halvoren-tmp", true);  // stale, of another file
        make(".plan.hlv.Ab3.halvoren-tmp", true);      // not the pattern
        make(".plan.hlv.Ab3dE9.tmp", true);            // not the pattern
        make("plan.hlv.Ab3dE9.halvoren-tmp", true);    // not hidden: not ours
        // One held by a write that runs (its lock), however old.
        make(".plan.hlv.Held00.halvoren-tmp", true);
        const int fd = ::open(file(".plan.hlv.Held00.halvoren-tmp").c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);

        write_file(file("plan.hlv"), "saved");
        std::vector<std::string> left{".other.hlv.Ab3dE9.halvoren-tmp", ".plan.hlv.Ab3.halvoren-tmp",
                                      ".plan.hlv.Ab3dE9.tmp", ".plan.hlv.Held00.halvoren-tmp"};
        if (m.fresh_kept) left.push_back(".plan.hlv.Zz0011.halvoren-tmp");
        left.insert(left.end(), {"plan.hlv", "plan.hlv.Ab3dE9.halvoren-tmp"});
        EXPECT_EQ(entries(), left);
        // At start, for every target of the folder; no probe file is left.
        EXPECT_EQ(remove_stale_temp_files(dir_.string()), 1);
        left.erase(left.begin());
        EXPECT_EQ(entries(), left);
        ::close(fd);
        EXPECT_EQ(remove_stale_temp_files(dir_.string()), 1);  // let go, it is stale
        EXPECT_EQ(remove_stale_temp_files(file("absent")), 0);

        // A running write's own temporary file: made without a name, it is
        // not in the folder until its content is in place; with a name, it
        // is of the pattern and locked, so a second program cleaning the
        // folder leaves it.
        OutputFile out(file("rysunek.dxf"));
        out.write_line("0");
        std::string temp;
        for (const std::string& e : entries())
            if (e.rfind(".rysunek.dxf.", 0) == 0) temp = e;
        if (m.unnamed) {
            EXPECT_EQ(temp, "");
        } else {
            ASSERT_TRUE(is_temp_file_name(temp)) << temp;
            EXPECT_TRUE(file_locked_by_other(file(temp)));
            ASSERT_TRUE(SetFileDateTime(file(temp), long_ago));
            EXPECT_EQ(remove_stale_temp_files(dir_.string()), 0);
        }
        out.commit();
        if (!temp.empty()) EXPECT_FALSE(FileExists(file(temp)));
    }
    make_unnamed_temp_files(true);
}

// A write killed at any moment leaves the old file or the new one, and
// nothing beside it once the folder is cleaned as a start cleans it: made
// without a name, the temporary file has none until the rename is near.
TEST_F(FilesTest, AWriteKilledLeavesTheOldFileAndNoScratchFileAfterTheNextStart) {
    struct Case {
        const char* what;
        bool unnamed;
        const char* killed_at;  // a write step; nullptr: before the commit
        bool named_left;        // a named temporary file stays until the cleaning
    };
    const Case cases[] = {
        {"made without a name, killed while writing", true, nullptr, false},
        {"made without a name, killed once named", true, "name", true},
        {"made with its name, killed while writing", false, nullptr, true},
        {"killed after the rename", true, "rename", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& e : entries()) std::filesystem::remove(file(e));
        const std::string target = file("plan.hlv");
        write_file(target, "old");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            make_unnamed_temp_files(c.unnamed);
            if (c.killed_at)
                set_write_step_hook([at = std::string(c.killed_at)](std::string_view step, const std::string&) {
                    if (step == at) ::raise(SIGKILL);
                });
            OutputFile out(target);
            out.write(std::string(200000, 'n'));
            out.flush_to_disk();
            if (!c.killed_at) ::raise(SIGKILL);
            out.commit();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        const bool replaced = c.killed_at && std::string(c.killed_at) == "rename";
        EXPECT_EQ(read_file(target), replaced ? std::string(200000, 'n') : "old");
        EXPECT_EQ(entries().size(), c.named_left ? 2u : 1u);
        // The start's cleaning of the folder.
        EXPECT_EQ(remove_stale_temp_files(dir_.string()), c.named_left ? 1 : 0);
        EXPECT_EQ(entries(), std::vector<std::string>{"plan.hlv"});
    }
}

TEST_F(FilesTest, ANewFileGetsTheUsualModeUnderTheUmask) {
    for (const mode_t mask : {022, 027, 077}) {
        const mode_t old = ::umask(mask);
        const std::string written = file("new" + std::to_string(mask) + ".hlm");
        write_file(written, "x");
        const std::string drawn = file("new" + std::to_string(mask) + ".dxf");
        OutputFile out(drawn);
        out.commit();
        ::umask(old);
        for (const std::string& path : {written, drawn}) {
            struct stat st {};
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << path;
        }
    }
}
