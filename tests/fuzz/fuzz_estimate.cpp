// The estimate file reader on any file: it is read or refused, never more.
// What was read is written and read again, which must not be refused and
// must give the same estimate (its sign, texts, numbers, resources) and, written
// once more, the same file; norms and quantities keep what their written
// forms hold. The program runs headless in a scratch HALVOREN_HOME, made
// once for the run.
#include <cmath>
#include <cstdlib>
#include <string>

#include "costing/estimate_file.h"
#include "files/project_reader.h"
#include "fuzz_support.h"
#include "model/cost_state.h"
#include "platform/ini.h"
#include "platform/sysutils.h"

namespace {

bool read(const std::string& text, kosztorys& out) {
    try {
        read_estimate(project_text(text), out);
        return true;
    } catch (const estimate_file_error&) {
        return false;
    }
}

bool close(double a, double b, double absolute) { return std::fabs(a - b) <= absolute + std::fabs(a) * 1e-14; }

// The second reading against the first: what the file keeps exactly is
// the same; a norm within its five decimals, a quantity within its fifteen
// digits.
void same_shape(const kosztorys& a, const kosztorys& b) {
    expect(a.elements.size() == b.elements.size());
    expect(a.sign == b.sign);
    for (std::size_t e = 0; e < a.elements.size(); ++e) {
        const koszt_element& x = a.elements[e];
        const koszt_element& y = b.elements[e];
        expect(x.positions.size() == y.positions.size());
        expect(close(x.ilosc, y.ilosc, 0));
        for (std::size_t p = 0; p < x.positions.size(); ++p) {
            const koszt_pozycja& u = x.positions[p];
            const koszt_pozycja& v = y.positions[p];
            expect(close(u.ilosc, v.ilosc, 0));
            expect(u.pomR == v.pomR && u.pomM == v.pomM && u.pomS == v.pomS && u.kat_jedn == v.kat_jedn &&
                   u.kat_tab == v.kat_tab && u.kat_kol == v.kat_kol && u.kat_wer == v.kat_wer &&
                   u.values.wart_netto == v.values.wart_netto);
            expect(u.resources.size() == v.resources.size());
            for (std::size_t r = 0; r < u.resources.size(); ++r) {
                const koszt_material& m = u.resources[r];
                const koszt_material& n = v.resources[r];
                expect(m.kind == n.kind && m.id == n.id && m.unit == n.unit && m.price == n.price &&
                       m.price_min == n.price_min);
                expect(close(m.norm, n.norm, 5e-6));
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HeadlessProgram headless;
    decimal_separator = '.';
    kosztorys first;
    if (!read(std::string(input_text(data, size)), first)) return 0;
    const std::string written = estimate_file_text(first);
    kosztorys second;
    expect(read(written, second));
    same_shape(first, second);
    const std::string again = estimate_file_text(second);
    expect(again == written);
    kosztorys third;
    expect(read(again, third));
    expect(third.title.inwestor == second.title.inwestor && third.title.wlas3 == second.title.wlas3);
    return 0;
}
