#include "interchange/text_import.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

#include "forms/import.h"
#include "forms/rys1.h"
#include "model/messages.h"
#include "model/names.h"
#include "model/pairs.h"
#include "model/profiles.h"
#include "model/project.h"
#include "model/project_edit.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "model/utils.h"
#include "platform/cp1250.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

std::string rozbij_linie(std::string_view line, const text_separators& separators) {
    std::string out(line);
    const auto replace = [&out](std::string_view separator) { out = string_replace_all(separator, "\r\n", out); };
    if (separators.blank) replace(" ");
    if (separators.tab) replace("\t");
    if (separators.comma) replace(",");
    if (separators.semicolon) replace(";");
    if (!separators.other.empty()) replace(separators.other);
    return out;
}

std::vector<std::string> import_fields(std::string_view line, const text_separators& separators) {
    const std::string text = Trim(rozbij_linie(line, separators));
    std::vector<std::string> fields;
    std::size_t start = 0;
    // The lines of the text, ended by CR, LF or CR LF.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        if (i > start) fields.push_back(text.substr(start, i - start));
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return fields;
}

namespace {

// Whether the bytes are valid UTF-8.
bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        if (cp1250_detail::decode_utf8(s.data(), s.size(), i) == 0xFFFFFFFF) return false;
    }
    return true;
}

}  // namespace

text_file_problem import_text_lines(std::string_view bytes, std::vector<std::string>& lines,
                                    std::vector<int64_t>* numbers) {
    lines.clear();
    if (numbers) numbers->clear();
    if (bytes.find('\0') != std::string_view::npos) return {text_file_problem::kind::not_text, -1};
    bool utf8 = false;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
        utf8 = true;
    } else {
        bool high = false;
        for (const char c : bytes) high = high || static_cast<unsigned char>(c) >= 0x80;
        utf8 = high && valid_utf8(bytes);
    }
    int64_t number = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') continue;
        if (i == bytes.size() && start == i) break;
        ++number;
        std::string_view raw = bytes.substr(start, i - start);
        if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
        start = i + 1;
        if (raw.empty()) continue;
        if (numbers) numbers->push_back(number);
        if (!utf8) {
            lines.emplace_back(raw);
            continue;
        }
        bool lossy = false;
        std::string line = utf8_to_cp1250(raw, '?', &lossy);
        if (lossy) {
            lines.clear();
            if (numbers) numbers->clear();
            return {text_file_problem::kind::unmappable, number};
        }
        lines.push_back(std::move(line));
    }
    return {};
}

std::size_t guess_header_lines(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::size_t digits = 0, letters = 0;
        for (const char c : lines[i]) {
            if (c >= '0' && c <= '9') ++digits;
            else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ++letters;
        }
        if (letters < digits) return i;
    }
    return lines.size();
}

import_rows read_import_rows(const std::vector<std::string>& lines, std::size_t skip,
                             const text_separators& separators) {
    import_rows out;
    std::size_t width = 0;
    for (std::size_t i = skip; i < lines.size(); ++i) {
        std::vector<std::string> fields = import_fields(lines[i], separators);
        if (i == skip) width = fields.size() < 1 ? 1 : fields.size();
        if (fields.size() == width) {
            out.rows.push_back(std::move(fields));
            out.line_of.push_back(i);
        } else {
            ++out.left_out;
        }
    }
    return out;
}

bool offered_import_role(column_kind kind) {
    switch (kind) {
        case column_kind::pipe:
        case column_kind::obiekt:
        case column_kind::kol:
        case column_kind::osl:
        case column_kind::sflow:
        case column_kind::user1: return false;
        default: return true;
    }
}

bool numeric_import_role(column_kind role) {
    switch (role) {
        case column_kind::wez:
        case column_kind::kom:
        case column_kind::mat: return false;
        default: return true;
    }
}

namespace {

bool number(const std::string& text, double& out) { return TryStrToFloat(text, out) && std::isfinite(out); }

// The two sides of a field: one number for both, or two joined by "/" (an
// empty half is 0).
bool sides(std::string_view field, double& s1, double& s2) {
    const std::string text = fix_decimal_separator(field);
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) {
        if (!number(text, s1)) return false;
        s2 = s1;
        return true;
    }
    s1 = s2 = 0;
    if (slash > 0 && !number(text.substr(0, slash), s1)) return false;
    return slash + 1 >= text.size() || number(text.substr(slash + 1), s2);
}

}  // namespace

bool import_value_converts(column_kind role, std::string_view field) {
    if (!numeric_import_role(role)) return true;
    double s1 = 0, s2 = 0;
    if (!sides(field, s1, s2)) return false;
    return role != column_kind::scale || std::fabs(s1) < static_cast<double>(std::numeric_limits<int32_t>::max());
}

void write_import_value(wezel& node, column_kind role, const std::string& field) {
    switch (role) {
        case column_kind::wez: node.wez = field; return;
        case column_kind::kom: node.kom = field; return;
        case column_kind::mat: node.mat = field; return;
        default: break;
    }
    double s1 = 0, s2 = 0;
    if (!sides(field, s1, s2)) return;
    const value_pair both{s1, s2};
    switch (role) {
        case column_kind::ter: node.ter = node.ter_used = both; break;
        case column_kind::terp: node.terp = node.terp_used = both; break;
        case column_kind::lin: node.lin = node.lin_used = both; break;
        case column_kind::lin2: node.lin2 = node.lin2_used = both; break;
        case column_kind::dno: node.dno = both; break;
        case column_kind::zag: node.zag = both; break;
        case column_kind::fi: node.fi = both; break;
        case column_kind::szer: node.szer = both; break;
        case column_kind::dlug: node.dlug = s1; break;
        case column_kind::odl: node.odl = s1; break;
        case column_kind::spad: node.spad = s1; break;
        case column_kind::kat: node.kat = s1; break;
        case column_kind::rad: node.rad = s1; break;
        case column_kind::flow: node.flow = s1; break;
        case column_kind::wsplx: node.wsplx = s1; break;
        case column_kind::wsply: node.wsply = s1; break;
        case column_kind::scale: node.scale = static_cast<int32_t>(Round(s1)); break;
        default: break;
    }
}

std::vector<import_bad_field> import_bad_fields(const import_rows& read, const std::vector<import_column>& columns) {
    std::vector<import_bad_field> out;
    for (std::size_t r = 0; r < read.rows.size(); ++r)
        for (const import_column& c : columns)
            if (c.column < read.rows[r].size() && !import_value_converts(c.role, read.rows[r][c.column]))
                out.push_back({r, c.column});
    return out;
}

// --- the command and the dialog ------------------------------------------------------

namespace {

// The most fields that do not convert the question names one by one.
constexpr std::size_t listed_bad_fields = 5;

text_separators ticked_separators(const TtImport& d) {
    text_separators s;
    s.blank = d.cb_Space->Checked();
    s.tab = d.cb_Tab->Checked();
    s.comma = d.cb_Comma->Checked();
    s.semicolon = d.cb_Semicolon->Checked();
    if (d.cb_Other->Checked()) s.other = d.e_OtherSeparatorValue->Text();
    return s;
}

const std::string& kind_title(column_kind k) { return model().column_titles[static_cast<std::size_t>(index_of(k))]; }

// The preview's columns that have a role, left to right, with their kinds.
std::vector<import_column> role_columns(const TtImport& d) {
    std::vector<import_column> out;
    for (int c = 0; c < d.sag->ColCount(); ++c) {
        const int role = d.column_role(c);
        if (role >= 0) out.push_back({static_cast<std::size_t>(c), model().kind_at(static_cast<uint8_t>(role))});
    }
    return out;
}

// The question about fields that do not convert: their count and the
// first of them (line in the file, column title, text). True when there
// are none or the user imports the rest.
bool accept_bad_fields(const TtImport& d, const import_rows& read, const std::vector<import_column>& columns) {
    const std::vector<import_bad_field> bad = import_bad_fields(read, columns);
    if (bad.empty()) return true;
    std::string list;
    for (std::size_t i = 0; i < bad.size() && i < listed_bad_fields; ++i) {
        const std::size_t line = read.line_of[bad[i].row];
        column_kind role = column_kind::ter;
        for (const import_column& c : columns)
            if (c.column == bad[i].column) role = c.role;
        const int64_t number = line < d.line_numbers.size() ? d.line_numbers[line] : static_cast<int64_t>(line + 1);
        list += "\r" + format_language_text(msg("msg_ImportBadValue", "wiersz %d, kolumna \"%s\": \"%s\""),
                                            {number, kind_title(role), read.rows[bad[i].row][bad[i].column]});
    }
    const std::string text = format_language_text(
        msg("msg_ImportBadValues",
            "Pola, które nie są liczbą: %d.%s%sOK importuje pozostałe dane, a te wartości węzłów pozostają bez "_cp
            "zmian; Anuluj nie zmienia niczego."_cp),
        {static_cast<int64_t>(bad.size()), list, "\r\r"});
    return MessageBox(text, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

// Writes the row's fields of the columns into the node; a field that does
// not convert leaves the node's value as it was.
void write_row(wezel& node, const std::vector<std::string>& row, const std::vector<import_column>& columns) {
    for (const import_column& c : columns)
        if (c.column < row.size() && import_value_converts(c.role, row[c.column]))
            write_import_value(node, c.role, row[c.column]);
}

// Every node of every profile that bears a row's name gets the row's
// other fields (of the text roles only comment and material); each
// profile changed is recalculated.
void update_named_nodes(const import_rows& read, const std::vector<import_column>& columns, std::size_t name_column) {
    std::vector<import_column> written;
    for (const import_column& c : columns)
        if (c.column != name_column &&
            (numeric_import_role(c.role) || c.role == column_kind::kom || c.role == column_kind::mat))
            written.push_back(c);
    model_state& m = model();
    // The nodes of each name, in profile and node order.
    std::unordered_map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> named;
    for (std::size_t p = 0; p < m.profiles.size(); ++p)
        for (std::size_t n = 0; n < m.profiles[p].nodes.size(); ++n)
            named[m.profiles[p].nodes[n].wez].emplace_back(p, n);
    std::vector<char> changed(m.profiles.size(), 0);
    for (const std::vector<std::string>& row : read.rows) {
        const std::string& name = row[name_column];
        if (name.empty()) continue;
        const auto found = named.find(name);
        if (found == named.end()) continue;
        for (const auto& [p, n] : found->second) {
            write_row(m.profiles[p].nodes[n], row, written);
            changed[p] = 1;
        }
    }
    project_edit edit;
    for (std::size_t p = 0; p < changed.size(); ++p) {
        if (!changed[p]) continue;
        edit.changed();
        if (p != m.current_profile) przelicz(static_cast<uint16_t>(p), false, all_columns);
    }
}

// Nodes made blank at the end of the profile until it has `count`, each
// with the next free id; the ids are checked before any node is added.
void extend_profile(uint16_t profile, std::size_t count) {
    auto& nodes = model().profiles[profile].nodes;
    if (nodes.size() >= count) return;
    const std::size_t added = count - nodes.size();
    if (static_cast<std::size_t>(next_node_id(profile)) + added - 1 > 65535)
        throw Exception(
            msg("msg_NodeIdsUsedUp",
                "Nie można dodać węzła: profil ma już węzeł o identyfikatorze 65535, największym możliwym."_cp));
    nodes.reserve(count);
    while (nodes.size() < count) {
        wezel w;
        czysty_wezel(w);
        w.id = next_node_id(profile);
        nodes.push_back(std::move(w));
    }
}

}  // namespace

int TtImport::column_role(int col) const {
    int role = -1;
    if (!TryStrToInt(sag->cell_hint(col, 0), role) || role < 0 || role >= column_kind_count) return -1;
    return role;
}

int TtImport::skipped_lines() const { return cb_SkipHeader->Checked() ? se_header_count->Value() : 0; }

void TtImport::refresh() {
    const text_separators separators = ticked_separators(*this);
    const std::size_t skip = static_cast<std::size_t>(skipped_lines());
    for (int c = 0; c < sag->ColCount(); ++c)
        for (int r = 1; r < sag->RowCount(); ++r) sag->SetCell(c, r, "");
    // The first line after the header gives the number of columns; as many
    // lines as the table has data rows are shown.
    const std::size_t shown = static_cast<std::size_t>(sag->RowCount() - 1);
    for (std::size_t line = skip; line < lines.size() && line < skip + shown; ++line) {
        const std::vector<std::string> fields = import_fields(lines[line], separators);
        if (line == skip) sag->SetColCount(std::max<int>(1, static_cast<int>(fields.size())));
        for (std::size_t c = 0; c < fields.size() && c < static_cast<std::size_t>(sag->ColCount()); ++c)
            sag->SetCell(static_cast<int>(c), static_cast<int>(line - skip + 1), fields[c]);
    }
    refresh_titles();
    sagClick(sag);
}

void TtImport::refresh_titles() {
    rb_UpdateNodes->SetEnabled(false);
    for (int c = 0; c < sag->ColCount(); ++c) {
        const int role = column_role(c);
        TFont& title = sag->fixed_col_font(c);
        TFont& column = sag->col_font(c);
        if (role < 0) {
            sag->SetCell(c, 0, "");
            title.Style &= ~fsBold;
            column.Style &= ~fsBold;
            continue;
        }
        const column_kind kind = model().kind_at(static_cast<uint8_t>(role));
        sag->SetCell(c, 0, kind_title(kind));
        title.Style |= fsBold;
        column.Style |= fsBold;
        if (kind == column_kind::wez) rb_UpdateNodes->SetEnabled(true);
    }
    // A title wider than its column wraps, its column and row growing as
    // it needs.
    sag->fit_headers();
    sag->Invalidate();
}

void TtImport::FormShow(TObject* Sender) {
    lb_Columns->BeginUpdate();
    lb_Columns->Clear();
    lb_Columns->Items().Add("-1=" + format_language_text("---- %s ----", {msg("msg_Clear", "Wyczyść"_cp)}));
    for (int p = 0; p < column_kind_count; ++p) {
        const column_kind kind = model().kind_at(static_cast<uint8_t>(p));
        if (offered_import_role(kind)) lb_Columns->Items().Add(IntToStr(p) + "=" + kind_title(kind));
    }
    lb_Columns->EndUpdate();
    cb_SkipHeaderClick(Sender);
}

void TtImport::cb_SpaceClick(TObject* Sender) {
    refresh();
    if (Sender == e_OtherSeparatorValue && !e_OtherSeparatorValue->Text().empty()) cb_Other->SetChecked(true);
}

void TtImport::cb_SkipHeaderClick(TObject*) {
    refresh();
    const int count = static_cast<int>(lines.size());
    sb->Panels(0)->SetText(IntToStr(cb_SkipHeader->Checked() ? count - se_header_count->Value() : count));
}

void TtImport::sagClick(TObject*) {
    const int col = std::clamp(sag->Col(), 0, sag->ColCount() - 1);
    sag->SetSelection(TGridRect{col, 1, col, sag->RowCount() - 1});
}

void TtImport::sagFixedColClick(TObject* Sender, int col) {
    if (col != sag->Col()) sag->SetCol(col);
    sagClick(Sender);
}

void TtImport::lb_ColumnsDblClick(TObject*) {
    const int i = lb_Columns->ItemIndex();
    if (i < 0 || i >= lb_Columns->Items().Count()) return;
    const std::string& item = lb_Columns->Items()[i];
    const std::string key = item.substr(0, item.find('='));
    sag->set_cell_hint(sag->Col(), 0, key == "-1" ? std::string() : key);
    refresh_titles();
}

void TtImport::lb_ColumnsKeyDown(TObject* Sender, Word& Key, TShiftState) {
    if (Key != VK_RETURN) return;
    Key = 0;
    lb_ColumnsDblClick(Sender);
}

void TtImport::lb_ColumnsDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* canvas = lb_Columns->Canvas();
    if (!canvas || Index < 0 || Index >= lb_Columns->Items().Count()) return;
    const std::string& item = lb_Columns->Items()[Index];
    const std::size_t eq = item.find('=');
    const bool selected = (State & odSelected) != 0;
    canvas->Brush.Style = TBrushStyle::bsSolid;
    canvas->Brush.Color = selected ? TColor(0x800000) : clWhite;  // navy: red 0, green 0, blue 128
    canvas->FillRect(Rect);
    canvas->Font.Color = selected ? clWhite : clBlack;
    canvas->TextOut(Rect.Left + 3, Rect.Top + 1, eq == std::string::npos ? item : item.substr(eq + 1));
}

void TtImport::b_OKClick(TObject*) {
    model_state& m = model();
    const import_rows read =
        read_import_rows(lines, static_cast<std::size_t>(skipped_lines()), ticked_separators(*this));
    const std::vector<import_column> columns = role_columns(*this);
    const auto recalculate_current = [&m] { przelicz(m.current_profile, false, all_columns); };

    if (rb_UpdateNodes->Checked()) {
        const auto name = std::find_if(columns.begin(), columns.end(),
                                       [](const import_column& c) { return c.role == column_kind::wez; });
        if (name == columns.end()) {
            MessageBox(msg("msg_UpdateNodes",
                           "Wśród importowanych danych musi znajdować się i być oznaczona kolumna "_cp
                           "zawierająca nazwy węzłów"_cp),
                       MB_OK);
        } else {
            if (!accept_bad_fields(*this, read, columns)) return;
            update_named_nodes(read, columns, name->column);
        }
        recalculate_current();
        SetModalResult(mrOk);
        return;
    }
    if (!rb_ToNewProfile->Checked() && !rb_ToCurrentProfile->Checked()) {
        recalculate_current();
        SetModalResult(mrOk);
        return;
    }
    if (!accept_bad_fields(*this, read, columns)) return;
    const bool append = rb_ToNewProfile->Checked() || cb_Add->Checked();
    if (rb_ToNewProfile->Checked()) {
        if (!room_for_profile()) {
            SetModalResult(mrOk);
            return;
        }
        prof_kreator(0, "profil" + IntToStr(new_profil_number("profil")), true, true);
    } else if (!append && !m.profiles[m.current_profile].nodes.empty()) {
        const int answer =
            MessageBox(format_language_text(msg("msg_ImportRewriteExistingDataQuestion",
                                                "Istniejące dane zostaną nadpisane importowanymi. %sKontynuować?"_cp),
                                            {"\r"}),
                       MB_OKCANCEL | MB_ICONQUESTION);
        if (answer != IDOK) {
            SetModalResult(mrOk);
            return;
        }
    }
    const uint16_t profile = m.current_profile;
    std::size_t start = 0;
    {
        project_edit edit;
        auto& nodes = m.profiles[profile].nodes;
        if (append) {
            start = nodes.size();
            extend_profile(profile, start + read.rows.size());
        } else {
            extend_profile(profile, read.rows.size());
        }
        for (std::size_t r = 0; r < read.rows.size(); ++r) write_row(nodes[start + r], read.rows[r], columns);
        edit.changed();
    }
    std::string note = "Zaimportowano dane do %d węzłów."_cp;
    std::vector<FormatArg> args{static_cast<int64_t>(read.rows.size())};
    if (read.left_out > 0) {
        note +=
            "%sPominięto import %d węzłów z powodu niezgodności ilości kolumn w stosunku do pierwszego "_cp
            "importowanego węzła "_cp;
        args.emplace_back(std::string("\r\n"));
        args.emplace_back(static_cast<int64_t>(read.left_out));
    }
    view().show_hint(Format(note, args));
    recalculate_current();
    SetModalResult(mrOk);
}

void TtImport::connect_handlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    for (TCheckBox* box : {cb_Space, cb_Tab, cb_Comma, cb_Semicolon, cb_Other})
        box->OnClick = [this](TObject* s) { cb_SpaceClick(s); };
    e_OtherSeparatorValue->OnChange = [this](TObject* s) { cb_SpaceClick(s); };
    cb_SkipHeader->OnClick = [this](TObject* s) { cb_SkipHeaderClick(s); };
    se_header_count->OnChange = [this](TObject* s) { cb_SkipHeaderClick(s); };
    sag->OnClick = [this](TObject* s) { sagClick(s); };
    sag->OnFixedColClick = [this](TObject* s, int c) { sagFixedColClick(s, c); };
    lb_Columns->OnDblClick = [this](TObject* s) { lb_ColumnsDblClick(s); };
    // The window's default button would take Enter before the list hears
    // it: the window looks at the keys first.
    KeyPreview = true;
    OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) {
        if (ActiveControl() == lb_Columns) lb_ColumnsKeyDown(s, k, sh);
    };
    lb_Columns->OnDrawItem = [this](TWinControl* c, int i, TRect r, TOwnerDrawState st) {
        lb_ColumnsDrawItem(c, i, r, st);
    };
    b_OK->OnClick = [this](TObject* s) { b_OKClick(s); };
}

void TForm1::mi_ImportClick(TObject*) {
    TOpenDialog* d = OD1;
    d->FileName.clear();
    d->Filter.clear();
    d->DefaultExt.clear();
    d->Title = tImport->Caption();
    d->Options = ofHideReadOnly | ofFileMustExist | ofEnableSizing;
    // The program's own folder is read-only here.
    d->InitialDir = folders().documents_folder;
    if (!d->Execute()) return;
    const std::string path = d->FileName;
    std::vector<std::string> lines;
    std::vector<int64_t> numbers;
    const text_file_problem problem = import_text_lines(read_file(path), lines, &numbers);
    if (problem.what == text_file_problem::kind::not_text) {
        MessageBox(format_language_text(msg("msg_ImportNotText",
                                            "Pliku %s nie można zaimportować: nie jest to tekst "_cp
                                            "w kodowaniu Windows-1250 ani UTF-8."_cp),
                                        {path}),
                   MB_OK | MB_ICONWARNING);
        return;
    }
    if (problem.what == text_file_problem::kind::unmappable) {
        MessageBox(
            format_language_text(msg("msg_ImportUnmappable",
                                     "Pliku %s nie można zaimportować: wiersz %d zawiera znak, którego nie ma "_cp
                                     "w kodowaniu Windows-1250."_cp),
                                 {path, problem.line}),
            MB_OK | MB_ICONWARNING);
        return;
    }
    TtImport& dialog = *tImport;
    dialog.lines = std::move(lines);
    dialog.line_numbers = std::move(numbers);
    const std::size_t header = guess_header_lines(dialog.lines);
    dialog.se_header_count->SetValue(static_cast<int>(std::min<std::size_t>(header, 1000)));
    dialog.cb_SkipHeader->SetChecked(header > 0);
    model_state& m = model();
    dialog.rb_ToCurrentProfile->SetChecked(m.profiles[m.current_profile].nodes.empty());
    // There is always somewhere to import to.
    if (!dialog.rb_ToNewProfile->Checked() && !dialog.rb_ToCurrentProfile->Checked() &&
        !dialog.rb_UpdateNodes->Checked())
        dialog.rb_ToNewProfile->SetChecked(true);
    dialog.sb->Panels(1)->SetText(ExtractFileName(path));
    dialog.ShowModal();
}
