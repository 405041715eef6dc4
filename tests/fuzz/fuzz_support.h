// Shared by the fuzz targets: the input as text and a scratch folder for the
// files a target writes, removed when the run ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/program.h"
#include "files/project_writer.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/paths.h"

// A broken check ends the run as a finding.
inline void expect(bool condition) {
    if (!condition) std::abort();
}

inline std::string_view input_text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at its first byte `separator` into two texts (the second
// empty when the byte does not occur).
inline std::pair<std::string_view, std::string_view> split_input(std::string_view text, char separator) {
    const size_t at = text.find(separator);
    if (at == std::string_view::npos) return {text, {}};
    return {text.substr(0, at), text.substr(at + 1)};
}

class ScratchFolder {
public:
    ScratchFolder() : path_(make_temp_folder("halvoren-fuzz-")) {}
    ~ScratchFolder() { delete_folder_tree(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const { return path_join(path_, name); }

private:
    std::string path_;
};

// Made on first use; the writes into it skip the flushes to the disk.
inline const ScratchFolder& scratch() {
    static const ScratchFolder folder = [] {
        flush_writes_to_disk(false);
        return ScratchFolder();
    }();
    return folder;
}

// The program with its windows, headless, in the scratch folder as its
// HALVOREN_HOME, with services of the kind given (made on the registry
// folder); a target makes one for its whole run.
template <class Services = HeadlessServices>
struct BasicHeadlessProgram {
    BasicHeadlessProgram() {
        setenv("HALVOREN_HOME", scratch().path().c_str(), 1);
        services = std::make_unique<Services>(registry_folder());
        program = std::make_unique<Program>(*services, std::vector<std::string>{scratch().file("bin/halvoren")});
    }
    std::unique_ptr<Services> services;
    std::unique_ptr<Program> program;
};
using HeadlessProgram = BasicHeadlessProgram<>;

// The program of a target's whole run, made and its main window shown at
// the first call.
inline HeadlessProgram& shown_program() {
    static HeadlessProgram headless;
    static const bool shown = [] {
        headless.program->show_main_window();
        return true;
    }();
    (void)shown;
    return headless;
}

// The open project's body lines, as a save writes them.
inline std::string project_body_text() {
    std::string out;
    project_body(out);
    return out;
}
