// Whether a file can be written where it goes (the system's own refusal,
// tried with the temporary file the writes make, which goes again at once),
// and the per-user cache folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

// SetUp names the folder after the process id, so test binaries running at the same time never
// share it. remove_all first clears whatever an earlier run with the same id left behind.
class WriteCheck : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("halvoren_write_check_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // TearDown gives the owner full rights on "readonly" again before removing, so that
        // anything inside it can be deleted. The error_code overloads keep a missing folder or a
        // failed removal from throwing out of TearDown, and ec is ignored.
        fs::permissions(dir_ / "readonly", fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    std::vector<std::string> entries(const std::string& folder) const {
        std::vector<std::string> out;
        // Only the bare names are collected. directory_iterator gives no fixed order, which does
        // not matter here because the checks compare against one entry or none.
        for (const auto& e : fs::directory_iterator(dir_ / folder)) out.push_back(e.path().filename().string());
        return out;
    }
    fs::path dir_;
};

TEST_F(WriteCheck, AFolderThatTakesAFileSaysSoAndKeepsNothingOfTheTrial) {
    fs::create_directories(dir_ / "open");
    write_file(file("open/rysunek.dxf"), "old");
    write_file(file("plik"), "x");
    fs::create_directories(dir_ / "readonly");
    // With read and execute but no write, the folder can be listed and entered but takes no new
    // entry, except for root.
    fs::permissions(dir_ / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
    // A folder without write permission stops every user but root.
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        std::string path;
        bool writable;
    };
    // The read-only case expects `root`: root passes permission bits, so only then is the folder
    // writable.
    const Case cases[] = {
        {"an existing file of a folder that takes files", file("open/rysunek.dxf"), true},
        {"a new file there", file("open/nowy.dxf"), true},
        {"a file of a missing folder", file("missing/rysunek.dxf"), false},
        {"a file of a folder that cannot be made (under a file)", file("plik/config/rysunek.dxf"), false},
        {"a file of a read-only folder", file("readonly/rysunek.dxf"), root},
    };
    // The streamed `what` names the failing case in the test output.
    for (const Case& c : cases) EXPECT_EQ(can_write_file(c.path), c.writable) << c.what;
    // The trial leaves the folder and the file as they were.
    EXPECT_EQ(entries("open"), std::vector<std::string>{"rysunek.dxf"});
    EXPECT_EQ(read_file(file("open/rysunek.dxf")), "old");
    if (!root) {
        EXPECT_TRUE(entries("readonly").empty());
    }
}

// Sets an environment variable (or removes it) for one scope.
class EnvironmentValue {
public:
    // The old value is copied into old_ before setenv or unsetenv runs, because a later setenv may
    // overwrite the string that getenv returned.
    EnvironmentValue(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    // The destructor puts back the old value, or removes a variable that was absent. An old empty
    // value is restored as empty, not removed.
    ~EnvironmentValue() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    // Copying is deleted so that no two objects restore the same variable.
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    // Only the pointer is kept, so the caller's name must outlive the object. The string literals
    // used here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(CacheFolder, FollowsHalvorenHomeThenXdgThenTheHomeFolder) {
    struct Case {
        std::optional<std::string> halvoren_home, xdg_cache_home;
        std::string folder;
    };
    // The own variable wins over XDG. An empty XDG value falls back to HOME exactly as an unset
    // one does.
    const Case cases[] = {
        {"/srv/halvoren", "/var/cache/u", "/srv/halvoren/cache"},
        {std::nullopt, "/var/cache/u", "/var/cache/u/halvoren"},
        {std::nullopt, "", "/home/inz/.cache/halvoren"},
        {std::nullopt, std::nullopt, "/home/inz/.cache/halvoren"},
    };
    // HOME is fixed for the whole loop so the fallback folder is known. It is declared before the
    // loop so it is restored last.
    const EnvironmentValue home("HOME", "/home/inz");
    for (const Case& c : cases) {
        // Both objects end with each pass, in reverse order, so every case starts from the same
        // HOME and unset or given variables.
        const EnvironmentValue own("HALVOREN_HOME", c.halvoren_home);
        const EnvironmentValue xdg("XDG_CACHE_HOME", c.xdg_cache_home);
        // The trailing delimiter is stripped so the comparison holds whether or not the folder
        // ends with one. An unset variable prints as "-".
        EXPECT_EQ(ExcludeTrailingPathDelimiter(default_cache_folder()), c.folder)
            << c.halvoren_home.value_or("-") << " " << c.xdg_cache_home.value_or("-");
    }
}

}  // namespace
