// An object file read by every reader of every kind; each record read is
// written into a fresh file, read and written again, and the two files are
// equal. The input lies in a subfolder so that a tank's next chamber is
// resolved beside it, and the library scan goes over it. The program runs headless in a scratch HALVOREN_HOME,
// made once for the run.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "editors/object_files.h"
#include "editors/object_library.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/sysutils.h"

namespace {

// The record that `read` gives of the input, written twice over a read of
// the first write.
template <class Read, class Write>
void round_trip(const std::string& input, Read read, Write write) {
    const std::string first = scratch().file("objects/first.hlo");
    const std::string second = scratch().file("objects/second.hlo");
    DeleteFile(first);
    DeleteFile(second);
    ini_cache_clear();
    write(first, read(input));
    write(second, read(first));
    expect(read_file(first) == read_file(second));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HeadlessProgram headless;
    static const bool made = ForceDirectories(scratch().file("objects"));
    expect(made);
    const std::string input = scratch().file("objects/input.hlo");
    write_file(input, input_text(data, size));
    decimal_separator = ',';
    round_trip(input, read_object_tank, write_object_tank);
    round_trip(input, read_object_sump, write_object_sump);
    round_trip(input, read_object_series, write_object_series);
    round_trip(
        input,
        [](const std::string& path) {
            const object_common head = read_object_common(path);
            return std::make_pair(head, read_object_variables(path));
        },
        [](const std::string& path, const std::pair<object_common, std::vector<std::string>>& read) {
            write_object_variables(path, read.first.main, read.first.adds, read.second);
        });
    // The library scan over a folder holding the input.
    (void)scan_object_library(scratch().file("objects"));
    return 0;
}
