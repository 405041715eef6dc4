// The settings read on any file, in the mode that the input's first byte
// chooses of those that read, followed by a write and a read of what was
// written; a second write of what was read back gives the same file. The
// file is the language file as well, so its texts reach every language
// look-up of the read. The program runs headless in a scratch
// HALVOREN_HOME, made afresh for every input: what one input's settings
// set (the option that keeps the estimate parameters in the project, which
// no read switches off) does not reach the next.
#include <cstdlib>
#include <string>

#include "files/settings.h"
#include "model/messages.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const HeadlessProgram headless;
    const std::string input = scratch().file("input.ini");
    const std::string first = scratch().file("first.ini");
    const std::string second = scratch().file("second.ini");
    // The first byte chooses the mode, the rest is the file.
    static const char* const modes[] = {"opcje", "plik", "koszt", "lang"};
    const std::string mode = modes[data[0] % 4];
    // "lang" only reads; what it read is written as the options file.
    const std::string written_as = mode == "lang" ? "opcje" : mode;
    write_file(input, input_text(data + 1, size - 1));
    DeleteFile(first);
    DeleteFile(second);
    ini_cache_clear();
    decimal_separator = '.';
    language_file = input;
    czytaj_opcje(input, mode);
    zapisz_opcje(first, written_as);
    czytaj_opcje(first, written_as);
    zapisz_opcje(second, written_as);
    expect(read_file(first) == read_file(second));
    return 0;
}
