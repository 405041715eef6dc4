// File helpers: the only code outside src/gui that opens files or folders.
//
// Paths are Windows-1250 texts inside the program; "\" and "/" both separate
// folders. They become operating-system paths (UTF-8) only here. Whole files
// are read and written in one piece; a file that replaces another is written
// to a temporary file in the same folder and renamed over it, so a failed
// write never loses the old file. Failures to read or write raise EInOutError.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/page_buffer.h"
#include "platform/sysutils.h"

// The folder separator the program writes into paths it builds.
inline constexpr char PathDelim = '/';

// Edges to the operating system.
std::filesystem::path to_os_path(std::string_view path);
std::string from_os_path(const std::filesystem::path& path);

// Path texts (both separators are recognised).
std::string ExtractFileName(std::string_view path);  // "a/b.hlv" -> "b.hlv"
std::string ExtractFilePath(std::string_view path);  // "a/b.hlv" -> "a/"
std::string ExtractFileDir(std::string_view path);   // "a/b.hlv" -> "a"
std::string ExtractFileExt(std::string_view path);   // "a/b.hlv" -> ".hlv"
std::string ChangeFileExt(std::string_view path, std::string_view ext);
std::string IncludeTrailingPathDelimiter(std::string_view path);
std::string ExcludeTrailingPathDelimiter(std::string_view path);
std::string ExpandFileName(std::string_view path);  // absolute, normalised
// Joins folder and name with one separator.
std::string path_join(std::string_view folder, std::string_view name);

// Existence and metadata.
bool FileExists(std::string_view path);  // a regular file
bool DirectoryExists(std::string_view path);
bool ForceDirectories(std::string_view path);   // creates missing parents; true when it exists afterwards
int64_t file_byte_size(std::string_view path);  // -1 when it cannot be measured
// Modification date of a file; 0 when it cannot be read.
TDateTime FileDateTime(std::string_view path);
bool SetFileDateTime(std::string_view path, TDateTime t);

// Changes; false on failure (nothing raised).
bool DeleteFile(std::string_view path);
bool RenameFile(std::string_view from, std::string_view to);  // replaces an existing target
bool CopyFile(std::string_view from, std::string_view to, bool fail_if_exists);
// A copy made on a thread of its own while the caller goes on (a copy that
// waits mostly for the disk): `from` is opened here, so the copy holds the
// file as it stands now, whatever replaces it later. It is written as
// CopyFile writes one; once it is in place, its modification time becomes
// `stamp`. A look at `to`, its read, write, copy, rename or deletion through
// these functions, the deletion or listing of a folder that holds it, and
// the end of the program wait for the copy first. False when `from` cannot
// be opened or is no regular file; a copy that fails later leaves `to` as it
// was and is not reported.
bool copy_file_behind(std::string_view from, std::string_view to, TDateTime stamp);
// Returns once every copy begun by copy_file_behind is made.
void wait_for_copies_behind();
bool RemoveDir(std::string_view path);  // an empty folder

// Folder listing: names matching a wildcard pattern ("*.hlo", "*"; * and ?,
// case-insensitive), sorted by name. With recursive set, subfolders are
// searched too and the results are paths relative to `folder`.
enum class ListKind { Files, Folders, Both };
std::vector<std::string> list_folder(std::string_view folder, std::string_view pattern, bool recursive,
                                     ListKind kind = ListKind::Files);

// Whole files. read_file raises EInOutError when the file cannot be read.
std::string read_file(std::string_view path);
// Lines split at CR LF, LF or lone CR; a final line ending gives no empty line.
std::vector<std::string> read_lines(std::string_view path);
// A text's lines, split as read_lines splits a file's.
std::vector<std::string> lines_of_text(std::string_view text);
// A whole file read into memory of its own that is not cleared before the
// read; a large file goes into memory that the system may back with large
// pages, so that the read touches a few pages rather than thousands.
// Raises EInOutError when the file cannot be opened or read.
class file_bytes {
public:
    explicit file_bytes(std::string_view path);
    ~file_bytes();
    file_bytes(file_bytes&& o) noexcept;
    file_bytes(const file_bytes&) = delete;
    file_bytes& operator=(const file_bytes&) = delete;
    file_bytes& operator=(file_bytes&&) = delete;
    std::string_view bytes() const { return {data_, size_}; }

private:
    void release();
    char* data_ = nullptr;
    std::size_t size_ = 0;
    page_buffer large_;  // a large file's memory; empty for memory from the heap
};
// A whole file mapped into memory for reading (a file that cannot be
// mapped, such as a pipe, is read into memory instead). Raises EInOutError
// when the file cannot be opened or read.
class mapped_file {
public:
    explicit mapped_file(std::string_view path);
    ~mapped_file();
    mapped_file(const mapped_file&) = delete;
    mapped_file& operator=(const mapped_file&) = delete;
    std::string_view bytes() const { return {data_, size_}; }
    // The whole pages of bytes [begin, end) given back to the system: they
    // are read again from the file when next touched, so the bytes stay as
    // they were. Nothing happens to a file that could not be mapped.
    void release(std::size_t begin, std::size_t end) const;

private:
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
    std::string copy_;
};
// Writes through a temporary file and a rename; raises EInOutError. The
// file is flushed to the disk before it is renamed over the target, and the
// folder after, so that a power cut leaves the old file or the new one. A
// replaced file keeps its mode; a new one gets 0666 less the umask.
void write_file(std::string_view path, std::string_view bytes);
// Whether a write of the file could begin: its folder takes the temporary
// file that the writes make beside their target (made and removed at once).
// False for a folder that is missing, read-only or on a read-only file
// system; the system's refusals alone count (root writes into a folder
// without write permission).
bool can_write_file(std::string_view path);
// Each line followed by CR LF.
void write_lines(std::string_view path, const std::vector<std::string>& lines);

// A file written piece by piece (the drawing file): written to a temporary
// file beside the target and renamed over it by commit(); destroyed without
// commit() it leaves the old file as it was. Like write_file, it flushes the
// file to the disk before the rename and the folder after it, and the file
// keeps the mode of the one it replaces.
class OutputFile {
public:
    explicit OutputFile(std::string_view path);  // raises EInOutError
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    void write(std::string_view bytes);
    void write_line(std::string_view line);  // line + CR LF
    // When much was written since the last flush: what is written so far
    // to the disk, waiting until it is there (a failure is reported by
    // commit). A long write that flushes as it goes leaves little for the
    // commit's flush to wait for.
    void flush_to_disk();
    void commit();  // raises EInOutError
private:
    struct Impl;
    Impl* impl_;
};

// The temporary files of the writes above stand beside their target, named
// "." + the target's name + "." + six random characters + ".halvoren-tmp",
// and are locked while their write runs: a write makes its file without a
// name and locks it, and names it only once its content is written and
// flushed, right before the rename; a write killed before that leaves
// nothing behind. One left by a write killed between the naming and the
// rename is stale, since no write holds it: the next write of the same
// target removes it, and so does this call for every target of a folder
// (the configuration folder at start). On a file system that cannot make a
// file without a name, the file has its name from the start, and an
// unlocked one is stale only once it is two seconds older than a file made
// there now. Returns how many went; with
// `subfolders` the folders within are cleaned too (the object library and
// the templates of the configuration folder).
bool is_temp_file_name(std::string_view name);
// The name of the target a temporary file of that name was to replace;
// empty when the name is no temporary file's.
std::string temp_file_target(std::string_view name);
// The longest name (in bytes of its UTF-8 form on the disk) that a file
// written through a temporary file can have: the file system's 255 less
// what the temporary file's name adds.
std::size_t longest_written_name();
int remove_stale_temp_files(std::string_view folder, bool subfolders = false);
// The same for the temporary files of one target: a save that found
// nothing to write still clears what a killed write of it left.
int remove_stale_temp_files_of(std::string_view target);
// The system's text for an error number ("No space left on device").
std::string system_error_text(int error_code);
// Tests try the file systems that cannot make files without a name.
void make_unnamed_temp_files(bool on);
// The fuzz targets' scratch files need not reach the disk: their writes
// skip the flushes (on unless switched off).
void flush_writes_to_disk(bool on);

// Tests watch the steps of the writes that replace a file: "sync file" (the
// temporary file flushed to the disk, with its path), "name" (a file made
// without a name named, with its path), "rename" (with the target's path)
// and "sync folder" (with the folder's path). Process-wide; an empty hook
// removes it.
using write_step_hook = std::function<void(std::string_view step, const std::string& path)>;
void set_write_step_hook(write_step_hook hook);

// A new empty file with a unique name in `folder` (the system's temporary
// folder when empty); returns its path.
std::string make_temp_file(std::string_view folder, std::string_view prefix);
// A new empty folder with a unique name in the system's temporary folder;
// returns its path. Raises EInOutError.
std::string make_temp_folder(std::string_view prefix);
// This run's folder for scratch files, "halvoren-run-XXXXXX" in the system's
// temporary folder, made at its first use and removed when the program
// ends. It holds a file ".lock" that the run keeps locked (made without a
// name, locked, then named), so a folder left by a run that was killed is
// known: its lock is free. Raises EInOutError.
std::string scratch_folder();
// Removes the run folders of the system's temporary folder that no running
// program holds: a free lock, or no lock file an hour after the folder was
// made. Returns how many went.
int remove_stale_scratch_folders();
std::string temp_folder();
// Deletes a folder with everything in it; false when something stayed.
bool delete_folder_tree(std::string_view path);
// Copies the folder `from` with its subfolders into `to` (made when
// missing, and each subfolder too, empty ones included), leaving every file
// that `to` already holds as it is; names beginning with "." (version
// control's placeholders) are not copied. False, and nothing made, when
// `from` is no folder; false when a folder could not be made or a file not
// copied.
bool copy_missing_files(std::string_view from, std::string_view to);

// True when another open file description holds a write lock on the file
// (the nearest Linux has to a sharing violation). Programs that keep a file
// open without locking it are not seen.
bool file_locked_by_other(std::string_view path);

// A write lock on a file, held until the object lets go of it or the
// process ends, however it ends: another process that asks
// (`file_locked_by_other`) knows from it that the holder still runs. The
// lock is one of an open file description, so a second description in the
// same process is another holder: a run sees its own locks as held.
class held_file_lock {
public:
    held_file_lock() = default;
    ~held_file_lock();  // lets go; the file stays
    held_file_lock(held_file_lock&& o) noexcept;
    held_file_lock& operator=(held_file_lock&& o) noexcept;
    held_file_lock(const held_file_lock&) = delete;
    held_file_lock& operator=(const held_file_lock&) = delete;
    bool held() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    // Deletes the file while it is still held, then lets go, so that no
    // other process takes the lock between.
    void remove();

private:
    friend held_file_lock take_file_lock(std::string_view path);
    friend held_file_lock make_file_lock(std::string_view path);
    // This process's id.
    int current_process_id();
    held_file_lock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    void let_go();
    int fd_ = -1;
    std::string path_;
};
// The lock of the file at `path`, made when missing; not held when another
// holder has it, when the file went while it was being taken, or when it
// cannot be made.
held_file_lock take_file_lock(std::string_view path);
// A new file at `path`, held from before it has its name (made without a
// name, locked, then named, where the file system can), so that no other
// process finds it unheld; not held when something stands at `path` or
// the file cannot be made.
held_file_lock make_file_lock(std::string_view path);
// This process's id.
int current_process_id();
