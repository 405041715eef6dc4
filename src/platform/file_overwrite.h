// Bytes of a file written over in place: a field a file reserved while it
// was written, filled once what goes there is known.
#pragma once

#include <cstdint>
#include <string_view>

// Puts `bytes` in place of as many bytes of the file at `path` from `at` on
// and flushes them to the disk. False, leaving the file as it was, when the
// file cannot be opened for writing or is shorter than `at` plus the bytes;
// false too when the write fails on the way.
bool overwrite_file_bytes(std::string_view path, std::uint64_t at, std::string_view bytes);
