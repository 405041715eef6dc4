/*
 * Finds every object file under a library folder, drops those inside skipped folders, orders them
 * so each folder's files come before its subfolders, and reads each file's head and add-ons into
 * an entry. The browser then groups entries with library_kind, builds its kinds list with
 * library_kinds and asks library_entry_listed which entries a chosen kind shows. A file that fails
 * to read still gives an entry, but with an empty kind. Each file's parse is dropped from the ini
 * cache right after it is read.
 */
#include "editors/object_library.h"

#include <algorithm>

#include "editors/object_files.h"
#include "model/objects.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/sysutils.h"

namespace {

// Whether a path relative to the library lies in a folder the scan skips.
bool in_skipped_folder(const std::string& relative) {
    std::size_t start = 0;
    // Only parts followed by a '/' are tested, so the file name itself is never checked:
    // "a/.old/x.hlo" is skipped at ".old", while ".x.hlo" at the top is kept.
    for (std::size_t end = relative.find('/'); end != std::string::npos; end = relative.find('/', start)) {
        const std::string folder = relative.substr(start, end - start);
        if ((!folder.empty() && folder[0] == '.') || UpperCase(folder) == "RECYCLED") return true;
        start = end + 1;
    }
    return false;
}

// The key that puts the files of a folder before its subfolders, each
// folder's in name order: the byte 1 before a file's name sorts below any
// folder name.
std::string scan_key(const std::string& relative) {
    const std::size_t slash = relative.rfind('/');
    // "b.hlo" gives "\x01b.hlo", which sorts before "pumps/\x01a.hlo"; inside "pumps/" the byte 1
    // likewise sorts before a subfolder such as "pumps/x/".
    if (slash == std::string::npos) return "\x01" + relative;
    return relative.substr(0, slash + 1) + "\x01" + relative.substr(slash + 1);
}

}  // namespace

std::vector<library_entry> scan_object_library(const std::string& folder) {
    std::vector<std::string> found = list_folder(folder, "*.hlo", true);
    found.erase(std::remove_if(found.begin(), found.end(), in_skipped_folder), found.end());
    std::sort(found.begin(), found.end(),
              [](const std::string& a, const std::string& b) { return scan_key(a) < scan_key(b); });
    std::vector<library_entry> out;
    out.reserve(found.size());
    for (const std::string& relative : found) {
        library_entry e;
        e.path = path_join(folder, relative);
        try {
            const object_common read = read_object_common(e.path);
            e.main = read.main;
            e.adds = read.adds;
        } catch (const Exception&) {
            // Unreadable: listed nowhere.
            e.adds = mat_adds{};
        }
        if (e.main.name.empty()) e.main.name = obiekt2nazwa(e.adds.type, false);
        out.push_back(std::move(e));
        // The file is read once; its parse is not kept.
        ini_cache_forget(out.back().path);
    }
    return out;
}

std::string library_kind(const std::string& type) {
    if (jest_obiekt2(type, "inne")) return "inne";
    if (jest_obiekt2(type, "armatura")) return "armatura";
    return type;
}

std::vector<std::string> library_kinds(const std::vector<library_entry>& entries, const std::string& filter) {
    const bool tank_filter = jest_obiekt2(filter, "osadnikopodobne");
    std::vector<std::string> kinds;
    for (const library_entry& e : entries) {
        const std::string kind = library_kind(e.adds.type);
        // Entries without a kind add nothing, and each kind is added once, found by a linear
        // search of those already taken.
        if (kind.empty() || std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) continue;
        if (!filter.empty() && kind != filter && !(tank_filter && jest_obiekt2(kind, "osadnikopodobne"))) continue;
        kinds.push_back(kind);
    }
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

bool library_entry_listed(const library_entry& entry, const std::string& kind) {
    const std::string& type = entry.adds.type;
    // The exact match covers kinds that library_kind returns unchanged; jest_obiekt2 covers a
    // group name such as "inne", whose members carry types of their own.
    return !type.empty() && (type == kind || jest_obiekt2(type, kind));
}
