// Generating a cost estimate from the project: the cost template's element,
// bill and position sections read in file order, their quantities and
// conditions expanded with the document-template variables and evaluated,
// the positions filled from the position library. A generation that fails
// halfway takes its estimate and its warnings out again.
#include <algorithm>
#include <cctype>
#include <string_view>

#include "costing/bill.h"
#include "costing/costing_state.h"
#include "costing/generation.h"
#include "costing/estimate_calc.h"
#include "costing/positions.h"
#include "files/wydruki.h"
#include "forms/kosztorys.h"
#include "forms/kosztorys_options.h"
#include "forms/rys1.h"
#include "forms/skojarzone.h"
#include "model/cost_state.h"
#include "model/formula.h"
#include "model/messages.h"
#include "model/state.h"
#include "model/utils.h"
#include "model/warnings.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/cp1250.h"
#include "platform/sysutils.h"

namespace {

// A template value with its variables expanded. A name the program does
// not define, and a variable the engine refuses (a "|" modifier or a
// designer's row that is no number), stop the generation, naming the
// section and the key: no unknown name counts as nothing.
std::string expand(const std::string& section, const char* key, const std::string& text, int i0, int i1) {
    try {
        if (const std::string unknown = undefined_variable(*tskojarzone, text); !unknown.empty())
            throw generation_failure{section, key,
                                     format_language_text(msg("msg_CalcUnknownVariable", "Nieznana zmienna: %s"_cp),
                                                          {unknown})};
        return tskojarzone->wypelnij_linie(text, "txt", i0, i1, 0, 0);
    } catch (const EConvertError& e) {
        throw generation_failure{section, key, text + " (" + e.Message() + ")"};
    }
}

// A quantity formula: decimal separators made the system's, variables
// expanded, evaluated. An empty value counts 0; a formula that does not
// compile (a name that is no variable, a broken expression) or fails in
// its evaluation stops the generation.
double quantity(const std::string& section, const std::string& value, int i0, int i1) {
    const std::string expanded = expand(section, "q", fix_decimal_separator(value), i0, i1);
    if (Trim(expanded).empty()) return 0;
    TCalcExpress formula(nullptr);
    formula.SetFormula(expanded);
    try {
        return static_cast<double>(formula.evaluate({}));
    } catch (const EMathError& e) {
        throw generation_failure{section, "q", expanded + " (" + e.Message() + ")"};
    }
}

// A condition: 0 leaves the item out; a text that is no number stops the
// generation.
bool condition(const std::string& section, const std::string& value, int i0, int i1) {
    const std::string expanded = expand(section, "cond", value, i0, i1);
    double v = 0;
    if (!TryStrToFloat(Trim(expanded), v)) throw generation_failure{section, "cond", expanded};
    return v != 0;
}

double rounded_share(double part, double whole) {
    return whole == 0 ? 0 : static_cast<double>(Round(part / whole * 100)) / 100;
}

bool bill_section(const std::string& name) {
    for (const char* s : {"rury", "pipes", "izolacje", "insulations", "armatura", "fittings", "urzadzenia", "devices",
                          "studzienki przepompowni", "pump sumps", "studzienki", "sumps"})
        if (name == s) return true;
    return false;
}

// The text of a manhole's position: shown in the language shown, keyed in
// the program's own.
std::string manhole(int32_t id, bool own_language) {
    return own_language ? Format("studzienka fi %d", {id}) : Format(msg("msg_MatManhole2", "studzienka fi %d"), {id});
}
std::string meter_manhole(int32_t id, bool own_language) {
    const char* builtin = "studzienka wodomierzowa fi %d";
    return Format(own_language ? std::string(builtin) : msg("msg_MatWMManhole2", builtin), {id});
}

// The positions a bill section makes from the project's bill.
void bill_positions(const std::string& section, const std::vector<mat_stat>& bill, const std::vector<std::string>& keys,
                    generated_element& element) {
    std::size_t at = 0;  // the line taken
    auto add = [&](const mat_stat& line, std::string text, std::string key, double par1) {
        generated_position p;
        p.text = std::move(text);
        p.key = std::move(key);
        p.section = section;
        p.ilosc = line.main.quantity;
        p.par1_value = par1;
        p.kat_jedn = static_cast<uint16_t>(line.main.unit);
        p.measure = bars_in_words(line.bars);
        element.positions.push_back(std::move(p));
    };
    // A line priced by its own name: keyed by the name it has in the
    // program's own language.
    auto by_name = [&](const mat_stat& line, double par1) {
        add(line, line.main.name, at < keys.size() ? keys[at] : line.main.name, par1);
    };
    auto kind = [](const mat_stat& line) { return line.adds.type.empty() ? '\0' : line.adds.type[0]; };
    const double none = 0;
    for (at = 0; at < bill.size(); ++at) {
        const mat_stat& line = bill[at];
        const char k = kind(line);
        const mat_main& m = line.main;
        if ((section == "rury" || section == "pipes") && k == 'r') by_name(line, none);
        if ((section == "izolacje" || section == "insulations") && k == 'i') by_name(line, none);
        if ((section == "armatura" || section == "fittings") && k == 'a') {
            const std::string key = at < keys.size() ? keys[at] : m.name;
            const std::size_t comma = m.name.find(','), key_comma = key.find(',');
            if (m.id == 123 && comma != std::string::npos)
                add(line, m.name.substr(0, comma), key.substr(0, key_comma), m.quantity2);
            else by_name(line, m.quantity2);
        }
        if ((section == "urzadzenia" || section == "devices") && k == 'u') by_name(line, m.quantity2);
        if ((section == "studzienki przepompowni" || section == "pump sumps") && k == 'p')
            add(line, manhole(m.id, false), manhole(m.id, true), rounded_share(m.quantity2, m.quantity));
        if ((section == "studzienki" || section == "sumps") && (k == 's' || k == 'w')) {
            if (m.id >= 9009201 && m.id <= 9009204) by_name(line, m.quantity2);
            else if (k == 'w')
                add(line, meter_manhole(m.id, false), meter_manhole(m.id, true),
                    rounded_share(m.quantity2, m.quantity));
            else add(line, manhole(m.id, false), manhole(m.id, true), rounded_share(m.quantity2, m.quantity));
        }
    }
    if (section == "studzienki" || section == "sumps")
        for (at = 0; at < bill.size(); ++at)
            if (kind(bill[at]) == 'd') by_name(bill[at], bill[at].main.quantity2);
}

bool ignored(const std::string& key) {
    const TStringList& lines = tKosztorysOptions->m_IgnoredList->Lines();
    for (int i = 0; i < lines.Count(); ++i)
        if (AnsiCompareText(lines[i], key) == 0) return true;
    return false;
}

// Nothing half-built stays of a generation that failed: its estimate and
// this run's warnings go, and the window shows what was there before.
void take_back(uint16_t estimate, uint16_t shown_before) {
    kosztorysy& c = cost_data();
    if (estimate < c.estimates.size()) c.estimates.erase(c.estimates.begin() + estimate);
    c.current_estimate = shown_before;
    error_del('k');
    costing().ignored_found.clear();
    tKosztorys->przelicz();
    tKosztorys->tabs_odswiez(c.current_estimate < c.estimates.size() ? c.current_estimate : 0);
    tKosztorys->utworz_drzewo();
}

}  // namespace

std::vector<generated_element> read_cost_template(const IniFile& ini, const std::vector<mat_stat>& bill,
                                                  const std::vector<std::string>& keys) {
    std::vector<generated_element> work;
    for (const std::string& section : ini.ReadSections()) {
        if (StrToIntDef(Trim(ini.ReadString(section, "el", "")), 0) == 1) {
            generated_element e;
            e.opis = section;
            const int index = static_cast<int>(work.size());
            e.ilosc = quantity(section, ini.ReadString(section, "q", "1"), index, 0);
            if (!condition(section, ini.ReadString(section, "cond", "1"), index, 0)) e.ilosc = 0;
            work.push_back(std::move(e));
        } else if (work.empty()) {
            continue;
        } else if (bill_section(section)) {
            bill_positions(section, bill, keys, work.back());
        } else {
            generated_element& e = work.back();
            generated_position p;
            p.text = p.key = section;
            p.section = section;
            p.ilosc = quantity(section, ini.ReadString(section, "q", "0"), 0, 0);
            const int element = static_cast<int>(work.size()) - 1;
            const int position = static_cast<int>(e.positions.size());
            if (!condition(section, ini.ReadString(section, "cond", "1"), element, position)) p.ilosc = 0;
            e.positions.push_back(std::move(p));
        }
    }
    return work;
}

std::string no_template_position_title() { return msg("msg_CalcNoTemplatePosition", "brak pozycji w szablonie"); }

std::vector<const mat_stat*> bill_lines_without_position(const IniFile& ini, const std::vector<mat_stat>& bill) {
    std::string kinds;
    std::vector<std::string> formulas;
    bool element = false;
    for (const std::string& section : ini.ReadSections()) {
        if (StrToIntDef(Trim(ini.ReadString(section, "el", "")), 0) == 1) element = true;
        if (!element) continue;
        if (section == "rury" || section == "pipes") kinds += "r";
        else if (section == "izolacje" || section == "insulations") kinds += "i";
        else if (section == "armatura" || section == "fittings") kinds += "a";
        else if (section == "urzadzenia" || section == "devices") kinds += "u";
        else if (section == "studzienki przepompowni" || section == "pump sumps") kinds += "p";
        else if (section == "studzienki" || section == "sumps") kinds += "swd";
        else formulas.push_back(ini.ReadString(section, "q", ""));
    }
    // Whether a formula names the variable "@_" + name, the name not being
    // the start of a longer one.
    auto named = [&](std::string_view name) {
        const std::string variable = "@_" + std::string(name);
        for (const std::string& f : formulas)
            for (std::size_t at = f.find(variable); at != std::string::npos; at = f.find(variable, at + 1)) {
                const std::size_t end = at + variable.size();
                if (end == f.size() || !(std::isalnum(static_cast<unsigned char>(f[end])) || f[end] == '_'))
                    return true;
            }
        return false;
    };
    std::vector<const mat_stat*> left;
    for (const mat_stat& line : bill) {
        if (line.main.quantity <= 0) continue;
        const char kind = line.adds.type.empty() ? '\0' : line.adds.type[0];
        if (kind != '\0' && kinds.find(kind) != std::string::npos) continue;
        const std::vector<std::string_view> variables = bill_line_variables(line);
        if (std::any_of(variables.begin(), variables.end(), named)) continue;
        left.push_back(&line);
    }
    return left;
}

void TForm1::kosztorysuj() {
    kosztorysy& c = cost_data();
    const std::string template_file = c.template_file;
    if (template_file.empty() || !FileExists(template_file)) {
        MessageBox("Pliku nie znaleziono:\r" + template_file, MB_OK | MB_ICONWARNING);
        return;
    }
    error_del('k');
    view().make_drawing();
    const std::vector<std::string> keys = zestawienie_materialow_keys(bill_mode_whole_pipes);
    const uint16_t shown_before = c.current_estimate;
    koszt_init();
    const auto estimate = static_cast<uint16_t>(c.estimates.size() - 1);
    c.estimates[estimate].title = model().project.dane;
    costing_state& s = costing();
    try {
        const IniFile ini(template_file);
        const std::vector<generated_element> work = read_cost_template(ini, model().project.bill, keys);
        const IniFile library(c.library_file);
        // What the bill holds and the template prices nowhere is named, so
        // that no line drops out of the estimate without a word.
        for (const mat_stat* line : bill_lines_without_position(ini, model().project.bill)) {
            c.estimates[estimate].left_out.push_back(left_out_line{line->main.name, line->main.quantity,
                                                                   static_cast<uint16_t>(line->main.unit)});
            error_spec warning;
            warning.kind = 'k';
            warning.title = no_template_position_title();
            warning.message = line->main.name;
            error_add(warning);
        }
        s.ignored_found.clear();
        for (const generated_element& e : work) {
            if (e.ilosc <= 0) continue;
            koszt_element element;
            element.opis = e.opis;
            element.ilosc = e.ilosc;
            element.spec.clear();
            const uint16_t at = koszt_wstaw_element(estimate, element);
            for (const generated_position& p : e.positions) {
                if (p.ilosc <= 0) continue;
                if (ignored(p.key) || ignored(p.text)) {
                    s.ignored_found.push_back(p.text);
                    continue;
                }
                koszt_pozycja position;
                // A library keyed by the names of the language shown is
                // read by them where it lacks the program's own.
                position.key = library.SectionExists(p.key) || !library.SectionExists(p.text) ? p.key : p.text;
                position.opis = p.text;
                position.ilosc = p.ilosc;
                position.par1_value = p.par1_value;
                position.kat_jedn = p.kat_jedn;
                wart_zero(position.values);
                const int count = static_cast<int>(c.estimates[estimate].elements[at].positions.size());
                const std::size_t warned = model().warnings.size();
                try {
                    koszt_wstaw_pozycje(at, count, position, true);
                } catch (const EConvertError& error) {
                    throw generation_failure{p.section, p.text, error.Message()};
                }
                // A position the library lacks is named as the bill names
                // it in the language shown; the warning's commands (a new
                // library position, an alias, the ignored list) still take
                // the key it was sought by.
                auto& warnings = model().warnings;
                for (std::size_t i = warned; i < warnings.size(); ++i)
                    if (error_spec& w = warnings[i]; w.kind == 'k' &&
                                                     w.title == msg("msg_CalcNoPosition", "brak pozycji") &&
                                                     !p.text.empty() && w.key.empty()) {
                        w.key = w.message;
                        w.message = p.text;
                    }
                // The position counts what the bill counts: a count in the
                // bill's word where the library's unit counts too, and the
                // bars a pipe is bought in.
                koszt_pozycja& made = c.estimates[estimate].elements[at].positions.back();
                const koszt_unit* library_unit = koszt_unit_of(made.kat_jedn);
                const koszt_unit* bill_unit = koszt_unit_of(p.kat_jedn);
                if (bill_section(p.section) && library_unit && bill_unit && library_unit->family == 'i' &&
                    bill_unit->family == 'i')
                    made.kat_jedn = p.kat_jedn;
                made.measure = p.measure;
            }
        }
    } catch (const generation_failure& failure) {
        take_back(estimate, shown_before);
        MessageBox(format_language_text(msg("msg_CalcGenerationFailed",
                                            "Kosztorys nie został utworzony.%sSekcja szablonu: [%s], klucz: %s%s%s"_cp),
                                        {"\r", failure.section, failure.key, "\r", failure.text}),
                   MB_OK | MB_ICONERROR);
        return;
    } catch (...) {
        take_back(estimate, shown_before);
        throw;
    }
    tKosztorys->przelicz();
    // The tab of the new estimate shows its tree.
    tKosztorys->tabs_odswiez(estimate);
    tKosztorys->utworz_drzewo();
    tKosztorys->odswiez_drzewo();
    if (!s.ignored_found.empty() && c.IgnoredMessage) {
        std::string text = "Zignorowane pozycje:\r\r";
        for (const std::string& key : s.ignored_found) text += key + "\r";
        MessageBox(text, MB_OK | MB_ICONINFORMATION);
    }
    // Missing positions and labour priced at nothing are shown at once.
    const auto& warnings = model().warnings;
    if (std::any_of(warnings.begin(), warnings.end(),
                    [](const error_spec& e) { return e.kind == 'k' || e.kind == 'z'; })) {
        tKosztorys->tv_koszt->FullExpand();
        view().show_warnings();
    }
}
