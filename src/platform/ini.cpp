/*
 * Reads and edits INI files while keeping every line byte for byte: a Document groups the file's
 * lines by section with ASCII-case-insensitive indexes of section and key names, and an edit
 * changes, adds or removes only the affected line. Documents are shared through a process-wide
 * cache keyed by the expanded path; acquire reuses the cached one while the file's stat signature
 * is unchanged or while it holds unwritten changes, so IniFile objects on one path see each
 * other's writes. Changes reach disk, with CRLF line ends, on UpdateFile or destruction. An
 * IniFile made from an ini_record instead appends encoded operations to the record and replays
 * them into a private document before each read.
 */
#include "platform/ini.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/sysutils.h"

namespace {

// Only ASCII letters fold; bytes above 127 must match exactly.
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only space and tab count as blank.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// An empty line counts as blank too.
bool is_blank_line(std::string_view line) { return std::all_of(line.begin(), line.end(), is_blank); }

// Hash and equality without regard to ASCII case; transparent, so that a
// lookup by string_view allocates nothing.
struct CaseHash {
    using is_transparent = void;
    // An FNV-1a hash over the ASCII-lowered bytes, so names differing only in ASCII case hash
    // alike, as CaseEqual requires.
    std::size_t operator()(std::string_view s) const noexcept {
        std::uint64_t h = 14695981039346656037ull;
        for (char c : s) {
            h ^= static_cast<unsigned char>(ascii_lower(c));
            h *= 1099511628211ull;
        }
        return static_cast<std::size_t>(h);
    }
};

struct CaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
        return true;
    }
};

template <class T>
using CaseMap = std::unordered_map<std::string, T, CaseHash, CaseEqual>;

// Truncates to ini_value_cap bytes; used on every read except ReadStringLong.
std::string capped(std::string_view v) { return std::string(v.substr(0, std::min(v.size(), ini_value_cap))); }

// What tells that the file on disk changed.
struct Signature {
    bool exists = false;
    std::int64_t mtime_ns = 0;
    std::int64_t size = -1;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const Signature&) const = default;
};

Signature signature_of(const std::string& os_path) {
    Signature s;
    struct stat st {};
    // A failed stat gives the default signature, so a file that stays missing keeps matching its
    // cached document.
    if (::stat(os_path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.size = static_cast<std::int64_t>(st.st_size);
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    return s;
}

}  // namespace

// A ';' comment only counts as the first non-blank character. A header takes the text after '[' up
// to the first ']' (to the end if none), trimmed: "[ Main ] x" gives "Main". A key splits at the
// first '=': " a = b=c " gives name "a", value "b=c". A line with no '=' is neither.
ini_line ini_parse_line(std::string_view line) {
    ini_line p;
    const std::string_view t = trim(line);
    if (t.empty() || t.front() == ';') return p;
    if (t.front() == '[') {
        std::string_view name = t.substr(1);
        const std::size_t close = name.find(']');
        if (close != std::string_view::npos) name = name.substr(0, close);
        p.kind = ini_line::header;
        p.name = trim(name);
        return p;
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return p;
    p.kind = ini_line::key;
    p.name = trim(t.substr(0, eq));
    p.value = trim(t.substr(eq + 1));
    return p;
}

std::string_view ini_trim(std::string_view s) { return trim(s); }

// Strips one pair of matching double or single quotes: "\"x\"" gives x; "'x\"" and a lone quote
// stay as they are.
std::string_view ini_unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == '"' || v.front() == '\''))
        return v.substr(1, v.size() - 2);
    return v;
}

// The file's lines, kept byte for byte, grouped by section. sections[0] holds
// the lines before the first header; every other section starts with its
// header line. Indexes: sections by name and, per section, keys by name to
// their line (the first of equal names counts).
struct IniFile::Document {
    struct Section {
        std::string name;
        std::vector<std::string> lines;
        CaseMap<std::size_t> keys;

        void index_keys() {
            keys.clear();
            // Starts at 1 to skip the header line; emplace keeps the first of repeated key names.
            for (std::size_t i = 1; i < lines.size(); ++i) {
                const ini_line p = ini_parse_line(lines[i]);
                if (p.kind == ini_line::key) keys.emplace(std::string(p.name), i);
            }
        }
        const std::string* line_of(std::string_view key) const {
            const auto it = keys.find(trim(key));
            return it == keys.end() ? nullptr : &lines[it->second];
        }
    };

    std::string os_path;
    Signature signature;
    bool dirty = false;  // changes not yet written
    // Sections are held by pointer so the Section* in by_name stay valid as the vector grows.
    std::vector<std::unique_ptr<Section>> sections;
    CaseMap<Section*> by_name;

    // Keys before the first header are not indexed and so can never be read; a repeated header
    // makes a second Section, and by_name keeps the first.
    void parse(std::vector<std::string> file_lines) {
        sections.clear();
        sections.push_back(std::make_unique<Section>());
        Section* current = sections.back().get();
        for (std::string& line : file_lines) {
            const ini_line p = ini_parse_line(line);
            if (p.kind == ini_line::header) {
                sections.push_back(std::make_unique<Section>());
                current = sections.back().get();
                current->name = std::string(p.name);
            } else if (p.kind == ini_line::key && current != sections.front().get()) {
                current->keys.emplace(std::string(p.name), current->lines.size());
            }
            current->lines.push_back(std::move(line));
        }
        index_sections();
    }

    void index_sections() {
        by_name.clear();
        // Index 0, the lines before any header, has no name and is left out.
        for (std::size_t i = 1; i < sections.size(); ++i) by_name.emplace(sections[i]->name, sections[i].get());
    }

    Section* find(std::string_view name) const {
        const auto it = by_name.find(trim(name));
        return it == by_name.end() ? nullptr : it->second;
    }

    const std::string* line_of(std::string_view section, std::string_view key) const {
        const Section* s = find(section);
        return s ? s->line_of(key) : nullptr;
    }

    // Whether line i of section s is the line that counts for its key.
    static bool first_of_key(const Section& s, std::size_t i, std::string_view key) {
        const auto it = s.keys.find(key);
        return it != s.keys.end() && it->second == i;
    }

    void write(std::string_view section, std::string_view key, std::string_view value) {
        const std::string_view section_name = trim(section);
        const std::string_view key_name = trim(key);
        std::string v(value);
        // CR and LF become spaces so the value stays on one line; the value is not quoted, so
        // "\"x\"" written reads back as x.
        std::replace(v.begin(), v.end(), '\r', ' ');
        std::replace(v.begin(), v.end(), '\n', ' ');

        Section* s = find(section_name);
        // A new section goes at the end of the file, with its header and the key line.
        if (!s) {
            auto fresh = std::make_unique<Section>();
            fresh->name = std::string(section_name);
            fresh->lines.push_back("[" + fresh->name + "]");
            fresh->lines.push_back(std::string(key_name) + "=" + v);
            fresh->keys.emplace(std::string(key_name), 1);
            by_name.emplace(fresh->name, fresh.get());
            sections.push_back(std::move(fresh));
            dirty = true;
            return;
        }
        const auto it = s->keys.find(key_name);
        if (it != s->keys.end()) {
            std::string& line = s->lines[it->second];
            // Marks dirty only when the text changes: writing 10 over "Size = 10" gives "Size=10",
            // which differs, so the file is rewritten.
            std::string replaced = std::string(ini_parse_line(line).name) + "=" + v;  // the key as spelled in the file
            if (replaced != line) {
                line = std::move(replaced);
                dirty = true;
            }
            return;
        }
        // After the section's last line that is not blank; only blank lines
        // follow that position, so no key's line number moves.
        std::size_t pos = s->lines.size();
        while (pos > 1 && is_blank_line(s->lines[pos - 1])) --pos;
        s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(pos), std::string(key_name) + "=" + v);
        s->keys.emplace(std::string(key_name), pos);
        dirty = true;
    }

    // Only the first section of that name is removed.
    void erase(std::string_view section) {
        const Section* s = find(section);
        if (!s) return;
        sections.erase(std::find_if(sections.begin(), sections.end(), [s](const auto& p) { return p.get() == s; }));
        index_sections();  // a later section of the same name now counts
        dirty = true;
    }

    void remove(std::string_view section, std::string_view key) {
        Section* s = find(section);
        if (!s) return;
        const auto it = s->keys.find(trim(key));
        if (it == s->keys.end()) return;
        // Only the line that counts goes; reindexing is needed because later lines shift down, and
        // a later duplicate of the key now counts.
        s->lines.erase(s->lines.begin() + static_cast<std::ptrdiff_t>(it->second));
        s->index_keys();
        dirty = true;
    }

    // Every line, the last included, ends in CRLF; the size is summed first so the string
    // allocates once.
    std::string text() const {
        std::size_t size = 0;
        for (const auto& s : sections)
            for (const std::string& line : s->lines) size += line.size() + 2;
        std::string out;
        out.reserve(size);
        for (const auto& s : sections)
            for (const std::string& line : s->lines) {
                out += line;
                out += "\r\n";
            }
        return out;
    }
};

namespace {

using Document = IniFile::Document;

// A record's changes: the kind, then the section, the key and the value,
// each as its length (4 bytes) and its bytes; the names trimmed, as the
// document takes them.
enum record_kind : char { op_write = 'w', op_erase = 'e', op_delete = 'd' };

// The length goes in as a 32-bit value in the machine's byte order, so a record is read back only
// by the same build of this code.
void record_text(std::string& ops, std::string_view text) {
    const auto n = static_cast<uint32_t>(text.size());
    char size[sizeof n];
    std::memcpy(size, &n, sizeof n);
    ops.append(size, sizeof n);
    ops.append(text);
}

// Names are trimmed but the value is kept as given; erase and delete still store empty fields so
// every operation has the same four-part shape.
void record_op(ini_record& record, record_kind kind, std::string_view section, std::string_view key,
               std::string_view value) {
    record.ops += static_cast<char>(kind);
    record_text(record.ops, trim(section));
    record_text(record.ops, trim(key));
    record_text(record.ops, value);
}

// Applies the record's changes from byte `from` on to the document.
void replay(const ini_record& record, std::size_t from, Document& doc) {
    const std::string& ops = record.ops;
    std::size_t at = from;
    auto text = [&]() {
        uint32_t n = 0;
        std::memcpy(&n, ops.data() + at, sizeof n);
        at += sizeof n;
        const std::string_view t(ops.data() + at, n);
        at += n;
        return t;
    };
    while (at < ops.size()) {
        const char kind = ops[at++];
        const std::string_view section = text();
        const std::string_view key = text();
        const std::string_view value = text();
        // Any kind other than write or erase is taken as a key delete.
        if (kind == op_write) doc.write(section, key, value);
        else if (kind == op_erase) doc.erase(section);
        else doc.remove(section, key);
    }
}

// The process-wide cache, keyed by the expanded path. Never destroyed, so that
// an IniFile living until the end of the program can still reach it.
struct Cache {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<Document>> files;
};

Cache& cache() {
    // Allocated once on first use; the language makes that initialisation thread-safe.
    static Cache* c = new Cache;
    return *c;
}

// The signature passed in is the one taken before reading, so a change during the read shows as a
// mismatch at the next acquire.
std::shared_ptr<Document> load(const std::string& key, const std::string& os_path, const Signature& sig) {
    auto doc = std::make_shared<Document>();
    doc->os_path = os_path;
    doc->signature = sig;
    std::vector<std::string> lines;
    if (sig.exists) {
        try {
            // Read by the expanded path; the stat used the OS form of it.
            lines = read_lines(key);
        } catch (const EInOutError&) {
            // Unreadable counts as empty, like a missing file.
        }
    }
    doc->parse(std::move(lines));
    return doc;
}

// The Document for `key`: the cached one while the file on disk is unchanged
// (or while it holds changes not yet written), else a fresh parse.
std::shared_ptr<Document> acquire(const std::string& key, const std::shared_ptr<Document>& current) {
    // A document with unwritten changes is kept without a stat, so the file on disk cannot replace
    // those changes.
    if (current && current->dirty) return current;
    const std::string os_path = current ? current->os_path : to_os_path(key).string();
    // The stat runs outside the lock; only the cache lookup and replacement hold it.
    const Signature sig = signature_of(os_path);
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.files.find(key);
    // A dirty cached document wins even over a file changed on disk. E.g. another program rewrites
    // a clean file: the signature differs, a fresh parse replaces the cache entry, and IniFile
    // objects holding the old document switch at their next call.
    if (it != c.files.end() && (it->second->dirty || it->second->signature == sig)) return it->second;
    auto doc = load(key, os_path, sig);
    c.files[key] = doc;
    return doc;
}

}  // namespace

// ---------------------------------------------------------------------------

IniFile::IniFile(std::string_view path) : path_(path), key_(path.empty() ? std::string() : ExpandFileName(path)) {
    ensure_fresh();
}

IniFile::~IniFile() {
    try {
        // Failures are swallowed here because a destructor must not throw.
        write_changes();
    } catch (...) {
        // Reported only through an explicit UpdateFile().
    }
}

// key_ stays empty, so the document is private and built lazily from the record.
IniFile::IniFile(ini_record& record) : record_(&record) {}

// Called by every read and file-backed edit; for a private document it replays only the record
// bytes not yet applied, tracked by replayed_.
void IniFile::ensure_fresh() const {
    if (key_.empty()) {
        if (!doc_) {
            // Parsed from no lines: the lines before the first section (none
            // yet) make the first section, as in a file read.
            doc_ = std::make_shared<Document>();
            doc_->parse({});
        }
        if (record_ && replayed_ < record_->ops.size()) {
            replay(*record_, replayed_, *doc_);
            replayed_ = record_->ops.size();
        }
        return;
    }
    doc_ = acquire(key_, doc_);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    ensure_fresh();
    const std::string* line = doc_->line_of(section, key);
    // The default is capped too, so a long default comes back shortened.
    return capped(line ? ini_unquote(ini_parse_line(*line).value) : def);
}

std::string IniFile::ReadStringLong(std::string_view section, std::string_view key, std::string_view def) const {
    ensure_fresh();
    const std::string* line = doc_->line_of(section, key);
    return std::string(line ? ini_unquote(ini_parse_line(*line).value) : def);
}

// A missing key returns def without parsing; a value that is not an integer also gives def.
int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    ensure_fresh();
    const std::string* line = doc_->line_of(section, key);
    return line ? StrToIntDef(capped(ini_unquote(ini_parse_line(*line).value)), def) : def;
}

// Any non-zero integer is true; text such as "yes" is not an integer and gives def.
bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    ensure_fresh();
    const std::string* line = doc_->line_of(section, key);
    if (!line) return def;
    int n = 0;
    return TryStrToInt(capped(ini_unquote(ini_parse_line(*line).value)), n) ? n != 0 : def;
}

bool IniFile::SectionExists(std::string_view section) const {
    ensure_fresh();
    return doc_->find(section) != nullptr;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    ensure_fresh();
    return doc_->line_of(section, key) != nullptr;
}

// Key names come as spelled in the file, each once, in the order of the lines that count.
std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
    ensure_fresh();
    std::vector<std::string> out;
    const Document::Section* s = doc_->find(section);
    if (!s) return out;
    for (std::size_t i = 1; i < s->lines.size(); ++i) {
        const ini_line p = ini_parse_line(s->lines[i]);
        if (p.kind == ini_line::key && Document::first_of_key(*s, i, p.name)) out.emplace_back(p.name);
    }
    return out;
}

std::vector<std::string> IniFile::ReadSectionValues(std::string_view section) const {
    ensure_fresh();
    std::vector<std::string> out;
    const Document::Section* s = doc_->find(section);
    if (!s) return out;
    for (std::size_t i = 1; i < s->lines.size(); ++i) {
        const ini_line p = ini_parse_line(s->lines[i]);
        if (p.kind == ini_line::key && Document::first_of_key(*s, i, p.name))
            out.push_back(std::string(p.name) + "=" + capped(ini_unquote(p.value)));
    }
    return out;
}

std::vector<std::string> IniFile::ReadSections() const {
    ensure_fresh();
    std::vector<std::string> out;
    for (std::size_t i = 1; i < doc_->sections.size(); ++i) {
        const Document::Section* s = doc_->sections[i].get();
        if (doc_->find(s->name) == s) out.push_back(s->name);  // a repeated section counts once
    }
    return out;
}

// Reads prefix+first, prefix+first+1, ... and stops at the first gap: with File1 and File3 present
// and first 1, only File1's value comes back.
std::vector<std::string> IniFile::ReadNumbered(std::string_view section, std::string_view prefix, int first) const {
    ensure_fresh();
    std::vector<std::string> out;
    const Document::Section* s = doc_->find(section);
    if (!s) return out;
    std::string key(prefix);
    for (int i = first;; ++i) {
        key.resize(prefix.size());
        key += std::to_string(i);
        const std::string* line = s->line_of(key);
        if (!line) break;
        out.push_back(capped(ini_unquote(ini_parse_line(*line).value)));
    }
    return out;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // A record-backed file only appends the operation; the document sees it at the next read's
    // replay.
    if (record_) return record_op(*record_, op_write, section, key, value);
    ensure_fresh();
    doc_->write(section, key, value);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    // Stored as "1" or "0", which ReadBool reads back as non-zero or zero.
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::EraseSection(std::string_view section) {
    if (record_) return record_op(*record_, op_erase, section, {}, {});
    ensure_fresh();
    doc_->erase(section);
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    if (record_) return record_op(*record_, op_delete, section, key, {});
    ensure_fresh();
    doc_->remove(section, key);
}

void IniFile::UpdateFile() {
    // A save with nothing to write still clears what a write of the file
    // that was killed left beside it.
    if (!write_changes() && !key_.empty()) remove_stale_temp_files_of(key_);
}

// Returns true only when it wrote; record-backed and unchanged files write nothing.
bool IniFile::write_changes() {
    if (record_ || !doc_ || !doc_->dirty) return false;
    Cache& c = cache();
    try {
        write_file(key_, doc_->text());
    } catch (const EInOutError& e) {
        // The changes are dropped: the next read sees the file as it is.
        doc_->dirty = false;
        std::lock_guard<std::mutex> lock(c.mutex);
        const auto it = c.files.find(key_);
        if (it != c.files.end() && it->second == doc_) c.files.erase(it);
        // The system's reason follows, as every other save says it.
        std::string message = Format("Unable to write to %s", {path_});
        if (e.ErrorCode != 0) message += ". " + system_error_text(e.ErrorCode);
        throw EIniFileException(message);
    }
    doc_->dirty = false;
    // The signature is taken after the write so this process's own save is not later seen as an
    // outside change.
    doc_->signature = signature_of(doc_->os_path);
    std::lock_guard<std::mutex> lock(c.mutex);
    c.files[key_] = doc_;
    return true;
}

std::string IniFile::Text() const {
    // Includes changes not yet written.
    ensure_fresh();
    return doc_->text();
}

void IniFile::DiscardChanges() {
    if (record_) {
        // Record mode empties the record and forces the private document to be rebuilt from
        // nothing.
        record_->ops.clear();
        replayed_ = 0;
        doc_.reset();
        return;
    }
    if (!doc_ || !doc_->dirty) return;
    // The document is shared, so other IniFile objects holding it also stop counting these changes
    // as unwritten; a fresh parse from disk follows.
    doc_->dirty = false;
    if (!key_.empty()) {
        Cache& c = cache();
        std::lock_guard<std::mutex> lock(c.mutex);
        const auto it = c.files.find(key_);
        if (it != c.files.end() && it->second == doc_) c.files.erase(it);
    }
    doc_.reset();
    ensure_fresh();
}

// ---------------------------------------------------------------------------

std::string ini_read(std::string_view path, std::string_view section, std::string_view key, std::string_view def) {
    // As IniFile(path).ReadString, the file looked at once (an IniFile
    // looks at it as it is made and again at each read): a message of the
    // language file may be asked for at every line of a long paste.
    if (path.empty()) return capped(def);
    const std::shared_ptr<Document> doc = acquire(ExpandFileName(path), nullptr);
    // Changes kept for the file: the IniFile writes them as it ends.
    if (doc->dirty) return IniFile(path).ReadString(section, key, def);
    const std::string* line = doc->line_of(section, key);
    return capped(line ? ini_unquote(ini_parse_line(*line).value) : def);
}

// Writes and saves at once; a failed save throws EIniFileException.
void ini_write(std::string_view path, std::string_view section, std::string_view key, std::string_view value) {
    IniFile ini(path);
    ini.WriteString(section, key, value);
    ini.UpdateFile();
}

// Replays the whole record into a blank document and returns its CRLF text.
std::string ini_record_text(const ini_record& record) {
    Document doc;
    replay(record, 0, doc);
    return doc.text();
}

// Every later acquire parses from disk again; IniFile objects keep the documents they already
// hold, with any unwritten changes.
void ini_cache_clear() {
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.files.clear();
}

void ini_cache_forget(std::string_view path) {
    // Expanded the way the constructor expands it, so the key matches the cache entry.
    const std::string key = ExpandFileName(path);
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.files.erase(key);
}
