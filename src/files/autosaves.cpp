#include "files/autosaves.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "files/project_reader.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

namespace {

constexpr std::string_view stem = "autosave";
constexpr std::string_view extension = ".~hl";
constexpr std::string_view lock_suffix = ".lock";

// This run's autosave (its lock held) and the autosaves it took.
struct run_autosaves {
    held_file_lock own;
    std::string own_path;
    std::vector<std::pair<std::string, held_file_lock>> taken;
};

run_autosaves& autosaves() {
    static run_autosaves state;
    return state;
}

std::string lock_of(const std::string& autosave) { return autosave + std::string(lock_suffix); }

bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "autosave.~hl", or "autosave-<digits>.~hl" with "-<digits>" after the
// first number or not.
bool autosave_name(std::string_view name) {
    if (!name.starts_with(stem) || !name.ends_with(extension)) return false;
    std::string_view middle = name.substr(stem.size(), name.size() - stem.size() - extension.size());
    if (middle.empty()) return true;
    if (middle.front() != '-') return false;
    middle.remove_prefix(1);
    const std::size_t dash = middle.find('-');
    if (dash == std::string_view::npos) return all_digits(middle);
    return all_digits(middle.substr(0, dash)) && all_digits(middle.substr(dash + 1));
}

// Deletes an autosave with its ".err" copy (a save's) and its ".bak" copy
// (the open's, when recovered), then its lock file, still held.
void delete_autosave(const std::string& path, held_file_lock& lock) {
    DeleteFile(path);
    DeleteFile(path + ".err");
    DeleteFile(path + ".bak");
    lock.remove();
}

// The autosave this run took, in its list; end() when not taken.
auto taken_autosave(const std::string& path) {
    auto& taken = autosaves().taken;
    return std::find_if(taken.begin(), taken.end(), [&path](const auto& t) { return t.first == path; });
}

}  // namespace

std::string own_autosave() {
    run_autosaves& r = autosaves();
    const std::string folder = folders().config_folder;
    if (r.own.held() && ExtractFilePath(r.own_path) == folder) return r.own_path;
    const std::string base = folder + std::string(stem) + "-" + IntToStr(current_process_id());
    // A name a killed run left (the same process id) is not taken over.
    for (int n = 1; n < 1000; ++n) {
        const std::string path = (n == 1 ? base : base + "-" + IntToStr(n)) + std::string(extension);
        if (FileExists(path)) continue;
        held_file_lock lock = make_file_lock(lock_of(path));
        if (!lock.held()) continue;
        r.own = std::move(lock);
        r.own_path = path;
        return path;
    }
    // No lock can be made there (a folder that takes no new file): the
    // name alone, which the write then reports as it fails.
    r.own = {};
    r.own_path = base + std::string(extension);
    return r.own_path;
}

bool is_own_autosave(const std::string& path) { return !autosaves().own_path.empty() && path == autosaves().own_path; }

void finish_killed_autosave_writes() {
    const std::string folder = folders().config_folder;
    if (folder.empty()) return;
    for (const std::string& name : list_folder(folder, ".autosave*", false)) {
        const std::string target = temp_file_target(name);
        if (!autosave_name(target)) continue;
        const std::string temp = folder + name;
        const std::string path = folder + target;
        // A write that runs holds its temporary file; a copy that runs
        // holds its autosave's lock.
        if (file_locked_by_other(temp) || file_locked_by_other(lock_of(path))) continue;
        if (!whole_project_file(temp)) continue;
        // The write's last step: the newer work in place of the older.
        RenameFile(temp, path);
    }
}

std::vector<std::string> orphaned_autosaves() {
    const std::string folder = folders().config_folder;
    std::vector<std::pair<TDateTime, std::string>> found;
    for (const std::string& name : list_folder(folder, "autosave*", false)) {
        const std::string path = folder + name;
        if (autosave_name(name)) {
            if (!file_locked_by_other(lock_of(path))) found.emplace_back(FileDateTime(path), path);
            continue;
        }
        // A lock file without its autosave: a run killed before its first
        // autosave, or between deleting the autosave and its lock file.
        if (!name.ends_with(lock_suffix)) continue;
        const std::string autosave = path.substr(0, path.size() - lock_suffix.size());
        if (!autosave_name(ExtractFileName(autosave)) || FileExists(autosave)) continue;
        held_file_lock stale = take_file_lock(path);
        if (stale.held() && !FileExists(autosave)) stale.remove();
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::string> paths;
    paths.reserve(found.size());
    for (auto& f : found) paths.push_back(std::move(f.second));
    return paths;
}

bool take_autosave(const std::string& path) {
    held_file_lock lock = take_file_lock(lock_of(path));
    if (!lock.held()) return false;
    if (!FileExists(path)) {
        lock.remove();
        return false;
    }
    autosaves().taken.emplace_back(path, std::move(lock));
    return true;
}

void keep_autosave(const std::string& path) {
    const auto t = taken_autosave(path);
    if (t != autosaves().taken.end()) autosaves().taken.erase(t);
}

void discard_autosave(const std::string& path) {
    const auto t = taken_autosave(path);
    if (t == autosaves().taken.end()) return;
    delete_autosave(t->first, t->second);
    autosaves().taken.erase(t);
}

void drop_project_autosaves(const std::string& keep) {
    run_autosaves& r = autosaves();
    if (!r.own_path.empty() && r.own_path != keep) {
        if (r.own.held()) delete_autosave(r.own_path, r.own);
        r.own = {};
        r.own_path.clear();
    }
    auto& taken = r.taken;
    for (auto t = taken.begin(); t != taken.end();) {
        if (t->first == keep) {
            ++t;
            continue;
        }
        delete_autosave(t->first, t->second);
        t = taken.erase(t);
    }
}

void delete_own_autosaves() {
    run_autosaves& r = autosaves();
    if (!r.own_path.empty() && r.own.held()) delete_autosave(r.own_path, r.own);
    for (auto& [path, lock] : r.taken) delete_autosave(path, lock);
    r = {};
}

void release_autosaves() { autosaves() = {}; }
