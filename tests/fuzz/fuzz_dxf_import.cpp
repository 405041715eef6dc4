// The import's reading of a drawing on any bytes: the layers are found (or
// the file is damaged), the first three layers are read with every
// precision, and the chains are joined. The indexed join equals the plain
// loop on small inputs, and every join removes exactly one point.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "interchange/dxf_import_reader.h"
#include "interchange/dxf_join_plain.h"
#include "platform/headless.h"
#include "platform/sysutils.h"

namespace {

void expect(bool condition) {
    if (!condition) std::abort();
}

std::size_t points(const dxf_point_lists& chains) {
    std::size_t n = 0;
    for (const dxf_chain& c : chains) n += c.size();
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    decimal_separator = '.';
    euro_rounding = false;
    const dxf_import_drawing drawing{std::string(input_text(data, size))};
    if (drawing.problem()) {
        expect(drawing.problem().what == dxf_import_problem::kind::damaged);
        return 0;
    }
    expect(!drawing.layers().empty());
    for (std::size_t layer = 0; layer < drawing.layers().size() && layer < 3; ++layer)
        for (int precision = -1; precision <= 10; ++precision) {
            dxf_point_lists chains;
            const dxf_import_problem problem = drawing.chains(drawing.layers()[layer], precision, chains);
            if (problem) {
                expect(problem.what == dxf_import_problem::kind::bad_number && problem.line > 0 && chains.empty());
                break;
            }
            const std::size_t before = points(chains);
            dxf_point_lists plain = chains;
            const std::size_t joins = join_chains(chains);
            expect(points(chains) == before - joins);
            if (plain.size() <= 200) {
                expect(join_chains_plain(plain) == joins);
                expect(plain == chains);
            }
        }
    return 0;
}
