// The title-block reader on any file (a template, or the title-block
// sections of a project file): a file it refuses raises the damaged-file
// error and creates no box; a file it takes gives boxes whose extent is
// computed, which written, read back and written again give the same file.
#include <cstdlib>
#include <string>

#include "files/title_block.h"
#include "fuzz_support.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/sysutils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HeadlessProgram headless;
    const std::string input = scratch().file("input.hlm");
    const std::string first = scratch().file("first.hlv");
    const std::string second = scratch().file("second.hlv");
    write_file(input, input_text(data, size));
    DeleteFile(first);
    DeleteFile(second);
    ini_cache_clear();
    czysc_tabele();
    const bool refused = !title_block_fault(IniFile(input)).empty();
    try {
        otworz_tabele(IniFile(input));
        expect(!refused);
    } catch (const EInOutError&) {
        expect(refused);
        expect(last_busy("last") == 0 && title_box(0) == nullptr);
        return 0;
    }
    for (const char* what : {"last", "min_l", "min_t", "max_r", "max_b"}) (void)last_busy(what);
    zapisz_tabele(first);
    czysc_tabele();
    otworz_tabele(IniFile(first));
    zapisz_tabele(second);
    expect(read_file(first) == read_file(second));
    return 0;
}
