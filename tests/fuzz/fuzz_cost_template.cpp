// The cost template's generation on any template: its element, bill and
// position sections read in file order, their quantities and conditions
// expanded with the template variables and evaluated over a small bill. It
// gives a working list or stops with a failure that names a section of the
// template and the key at fault; the elements are the sections marked
// "el=1", in the file's order, and a list read uses no name the program does
// not define. The program runs headless in a scratch
// HALVOREN_HOME, made once for the run.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "costing/generation.h"
#include "files/wydruki.h"
#include "forms/skojarzone.h"
#include "forms/rys1.h"
#include "fuzz_support.h"
#include "platform/ini.h"
#include "platform/sysutils.h"
#include "support/cost_builders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    shown_program();
    static const std::vector<mat_stat> bill = {
        bill_line("r", "Rura PVC 200", 0, 40, 25, 0),         bill_line("p", "przepompownia", 1200, 20, 2, 5.0),
        bill_line("a", "Kaskada, h=1.20 m", 123, 20, 1, 1.2), bill_line("d", "Beton", 0, 60, 1.5, 4),
        bill_line("s", "studzienka", 1000, 20, 4, 10),        bill_line("w", "wodomierzowa", 1200, 20, 1, 1.5),
    };
    decimal_separator = ',';
    const std::string path = scratch().file("calculation_scheme.ini");
    write_file(path, std::string(input_text(data, size)));
    const IniFile ini(path);
    const std::vector<std::string> sections = ini.ReadSections();
    const auto in_file = [&](const std::string& s) {
        return std::find(sections.begin(), sections.end(), s) != sections.end();
    };
    try {
        const std::vector<generated_element> work = read_cost_template(ini, bill);
        std::vector<std::string> elements;
        for (const std::string& s : sections)
            if (StrToIntDef(Trim(ini.ReadString(s, "el", "")), 0) == 1) elements.push_back(s);
        expect(work.size() == elements.size());
        // No name the program does not define was taken as nothing.
        for (const std::string& s : elements)
            for (const char* key : {"q", "cond"})
                expect(undefined_variable(*tskojarzone, ini.ReadString(s, key, "")).empty());
        for (std::size_t i = 0; i < work.size(); ++i) {
            expect(work[i].opis == elements[i]);
            for (const generated_position& p : work[i].positions) expect(in_file(p.section));
        }
    } catch (const generation_failure& f) {
        expect(in_file(f.section) && (f.key == "q" || f.key == "cond"));
    }
    return 0;
}
