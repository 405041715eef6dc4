// The import's reading of a drawing on any bytes: the layers are found (or
// the file is damaged), the first three layers are read with every
// precision, and the chains are joined. The walking reader gives what the
// plain reading of every group gives (unless it refuses a value out of the
// project's range), every coordinate it keeps lies within that range, the
// indexed join equals the plain loop on small inputs, and every join
// removes exactly one point. A text walked in two parts at once gives what
// one walk gives.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "interchange/dxf_import_reader.h"
#include "interchange/dxf_join_plain.h"
#include "interchange/dxf_read_plain.h"
#include "model/columns.h"
#include "platform/headless.h"
#include "platform/sysutils.h"

namespace {

std::size_t points(const dxf_chains& chains) {
    std::size_t n = 0;
    for (std::size_t c = 0; c < chains.size(); ++c) n += chains.point_count(c);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    decimal_separator = '.';
    euro_rounding = false;
    const std::string text(input_text(data, size));
    const dxf_import_drawing drawing{std::string(text)};
    // Walked in two parts at once wherever a second walk can begin: the
    // same layers, version, entities and damage.
    const dxf_import_drawing halves{std::string(text), 0};
    expect(halves.problem() == drawing.problem() && halves.layers() == drawing.layers() &&
           halves.utf8() == drawing.utf8());
    if (drawing.problem()) {
        expect(drawing.problem().what == dxf_import_problem::kind::damaged);
        return 0;
    }
    expect(!drawing.layers().empty());
    for (std::size_t layer = 0; layer < drawing.layers().size() && layer < 3; ++layer)
        for (int precision = -1; precision <= 10; ++precision) {
            const std::string& name = drawing.layers()[layer];
            // z held to the terrain's range with the finest precisions.
            const column_kind terrain = column_kind::ter;
            const column_kind* z = precision > 8 ? &terrain : nullptr;
            dxf_chains chains;
            std::size_t arcs = 0, inserts = 0;
            const dxf_import_problem problem = drawing.chains(name, precision, chains, z, &arcs, &inserts);
            if (precision == -1) {
                // The two-part walk counts what one walk counts.
                dxf_chains from_halves;
                std::size_t half_arcs = 0, half_inserts = 0;
                expect(halves.chains(name, precision, from_halves, z, &half_arcs, &half_inserts) == problem &&
                       from_halves.lists() == chains.lists());
                if (!problem) expect(half_arcs == arcs && half_inserts == inserts);
            }
            dxf_point_lists plain;
            const dxf_import_problem plain_problem = dxf_read_plain::chains(drawing, text, name, precision, plain);
            if (problem) {
                expect(problem.line > 0 && chains.empty());
                if (problem.what == dxf_import_problem::kind::bad_number) expect(problem == plain_problem);
                else expect(problem.what == dxf_import_problem::kind::out_of_range && !problem.entity.empty());
                break;
            }
            expect(!plain_problem && plain == chains.lists());
            for (std::size_t c = 0; c < chains.size(); ++c)
                chains.each_point(c, [&](const dxf_import_point& p) {
                    expect(typed_value_allowed(column_kind::wsplx, value_pair(p.x)));
                    expect(typed_value_allowed(column_kind::wsply, value_pair(p.y)));
                    if (z) expect(typed_value_allowed(terrain, value_pair(p.z)));
                });
            const std::size_t before = points(chains);
            dxf_point_lists joined_plain = plain;
            const std::size_t joins = join_chains(chains);
            expect(points(chains) == before - joins);
            if (joined_plain.size() <= 200) {
                expect(join_chains_plain(joined_plain) == joins);
                expect(joined_plain == chains.lists());
            }
        }
    return 0;
}
