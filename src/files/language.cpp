// Choosing the language and applying a language file to the windows.
#include "files/language.h"

#include <algorithm>
#include <string>
#include <vector>

#include "files/project_writer.h"
#include "files/settings.h"
#include "files/settings_groups.h"
#include "files/settings_io.h"
#include "files/settings_tables.h"
#include "files/title_block.h"
#include "files/utils.h"
#include "files/wydruki.h"
#include "forms/opcje.h"
#include "forms/rys1.h"
#include "model/columns.h"
#include "model/messages.h"
#include "model/settings_state.h"
#include "model/project_edit.h"
#include "model/state.h"
#include "platform/comctrls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/grids.h"
#include "platform/ini.h"
#include "platform/menus.h"
#include "platform/named_bytes.h"
#include "platform/paths.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "widgets/aligrid.h"
#include "widgets/comctrls95.h"

namespace {

// Components marked with this tag (menu separators, fixed symbols) are
// left out of the language pass.
constexpr int fixed_tag = 100;

// The two-character separators of list parts and table columns.
const std::string part_separator = "\\n";
const std::string column_separator = "\\r";

std::vector<std::string> split_at(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = text.find(separator, from); at != std::string::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    parts.push_back(text.substr(from));
    return parts;
}

// The parts of a list value for `count` items: every part before a
// separator, and the last part when it is not empty.
template <class Set>
void apply_parts(const std::string& value, int count, Set set) {
    const std::vector<std::string> parts = split_at(value, part_separator);
    for (std::size_t n = 0; n < parts.size(); ++n) {
        const bool last = n + 1 == parts.size();
        if (last && parts[n].empty()) break;
        if (static_cast<int>(n) < count) set(static_cast<int>(n), parts[n]);
    }
}

std::string join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

std::vector<std::string> items_of(const TStringList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
    return out;
}

// A tab strip shows the program's data (the profiles' names and marks
// under the node table), not texts of the window: no language gives them.
bool tabs_hold_data(const TComponent* c) { return dynamic_cast<const TCustomTab95Control*>(c) != nullptr; }

// Kinds whose caption comes from the file, blank when the key is missing.
bool blanks_caption(TComponent* c) {
    if (auto* t = dynamic_cast<TToolButton*>(c)) return !t->Action();
    return dynamic_cast<TTabSheet*>(c) || dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioButton*>(c) ||
           dynamic_cast<TGroupBox*>(c) || dynamic_cast<TSpeedButton*>(c) || dynamic_cast<TButton*>(c);
}

// Kinds whose caption or text comes from the file only when it has the key.
bool keeps_caption(TComponent* c) {
    return dynamic_cast<TLabel*>(c) || dynamic_cast<TPanel*>(c) || dynamic_cast<TEdit*>(c);
}

void apply_to_list(TStringList& items, const std::string& value) {
    apply_parts(value, items.Count(), [&items](int n, const std::string& text) { items.SetString(n, text); });
}

void apply_to_grid(TStringGrid& grid, const std::string& value) {
    const std::vector<std::string> columns = split_at(value, column_separator);
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (static_cast<int>(k) >= grid.ColCount()) break;
        const std::vector<std::string> cells = split_at(columns[k], part_separator);
        for (std::size_t j = 0; j < cells.size(); ++j)
            if (!cells[j].empty() && static_cast<int>(j) < grid.RowCount())
                grid.SetCell(static_cast<int>(k), static_cast<int>(j), cells[j]);
    }
}

void apply_to_component(const IniFile& file, const std::string& section, TComponent* c) {
    const std::string& key = c->Name();
    const bool has_key = file.ValueExists(section, key);
    const std::string value = file.ReadString(section, key, "");
    if (!runtime_language_key(section, key)) {
        if (auto* mi = dynamic_cast<TMenuItem*>(c)) {
            if (!mi->Action()) mi->SetCaption(value);
        } else if (blanks_caption(c)) {
            static_cast<TControl*>(c)->SetCaption(value);
        } else if (keeps_caption(c)) {
            if (has_key) static_cast<TControl*>(c)->SetCaption(value);
        } else if (auto* a = dynamic_cast<TAction*>(c)) {
            if (has_key) a->SetCaption(value);
        }
        if (has_key) {
            if (auto* cb = dynamic_cast<TComboBox*>(c)) {
                const int selected = cb->ItemIndex();
                apply_to_list(cb->Items(), value);
                if (selected >= 0) cb->SetItemIndex(std::min(selected, cb->Items().Count() - 1));
            } else if (auto* lb = dynamic_cast<TListBox*>(c); lb && !dynamic_cast<TCheckListBox*>(c)) {
                const int selected = lb->ItemIndex();
                apply_to_list(lb->Items(), value);
                if (selected != lb->ItemIndex()) lb->SetItemIndex(selected < lb->Items().Count() ? selected : 0);
            } else if (auto* tc = dynamic_cast<TTabControl*>(c); tc && !tabs_hold_data(c)) {
                const int selected = tc->TabIndex();
                apply_parts(value, tc->TabCount(), [tc](int n, const std::string& text) { tc->SetTabText(n, text); });
                if (selected != tc->TabIndex()) tc->SetTabIndex(selected < tc->TabCount() ? selected : 0);
            } else if (auto* tv = dynamic_cast<TTreeView*>(c)) {
                TTreeNodes& nodes = tv->Items();
                apply_parts(value, nodes.Count(),
                            [&nodes](int n, const std::string& text) { nodes.Item(n)->SetText(text); });
            } else if (auto* rg = dynamic_cast<TRadioGroup*>(c)) {
                const std::size_t r = value.find(column_separator);
                if (r != std::string::npos) rg->SetCaption(value.substr(0, r));
                apply_to_list(rg->Items(), r == std::string::npos ? value : value.substr(r + column_separator.size()));
            } else if (auto* g = dynamic_cast<TStringGrid*>(c)) {
                apply_to_grid(*g, value);
            }
        }
    }
    if (auto* control = dynamic_cast<TControl*>(c)) control->SetHint(file.ReadString("h", key, control->Hint()));
    else if (auto* a = dynamic_cast<TAction*>(c)) a->SetHint(file.ReadString("h", key, a->Hint()));
    else if (auto* item = dynamic_cast<TMenuItem*>(c)) item->SetHint(file.ReadString("h", key, item->Hint()));
}

// Tables whose first column, though not fixed, holds texts of the window:
// the captions of the built-in rows (the drawing elements of the settings).
bool captions_in_first_column(const std::string& window, const std::string& table) {
    return SameText(window, "topcje") && SameText(table, "sag_Lines");
}

// The value of a table's fixed cells (and of its caption column), column by
// column; its other cells are empty pieces, which leave them as they are.
std::string grid_value(const TStringGrid& g, bool caption_column) {
    std::vector<std::string> columns;
    for (int k = 0; k < g.ColCount(); ++k) {
        std::vector<std::string> cells;
        const bool texts = k < g.FixedCols() || (caption_column && k == 0);
        for (int j = 0; j < g.RowCount(); ++j)
            cells.push_back(texts || j < g.FixedRows() ? g.Cells(k, j) : std::string());
        while (!cells.empty() && cells.back().empty()) cells.pop_back();
        columns.push_back(join(cells, part_separator));
    }
    while (!columns.empty() && columns.back().empty()) columns.pop_back();
    return join(columns, column_separator);
}

}  // namespace

bool runtime_language_key(const std::string& window, const std::string& component) {
    static const std::pair<const char*, const char*> keys[] = {
        {"topcje", "e_FileNamePattern"},
        {"topcje", "l_FileSettings"},
        {"topcje", "l_DefaultInfotableChoose"},
        {"Form1", "mi_OnlyTheSameType"},
        // The treatment page's figures, computed from its controls.
        {"Form1", "l_DrainageRealLength"},
        {"Form1", "l_DrainageTrenchWidth"},
        {"Form1", "l_SandFilterDimensions"},
        {"Form1", "l_SandFilterRealArea"},
        {"tustawienia_wydruku", "l_CurrentPrinter"},
    };
    return std::any_of(std::begin(keys), std::end(keys),
                       [&](const auto& k) { return SameText(window, k.first) && SameText(component, k.second); });
}

bool language_value(TComponent* c, std::string& value) {
    if (!c || c->Name().empty() || c->Tag == fixed_tag) return false;
    TComponent* owner = c->Owner();
    if (auto* form = dynamic_cast<TForm*>(c)) {
        value = form->Caption();
        return true;
    }
    if (!owner || runtime_language_key(owner->Name(), c->Name())) return false;
    if (auto* mi = dynamic_cast<TMenuItem*>(c)) {
        if (mi->Action()) return false;
        value = mi->Caption();
    } else if (blanks_caption(c)) {
        value = static_cast<TControl*>(c)->Caption();
    } else if (dynamic_cast<TEdit*>(c)) {
        // An edit holds what the user or a setting put there.
        return false;
    } else if (keeps_caption(c)) {
        // An empty label or panel shows a value the program puts there.
        value = static_cast<TControl*>(c)->Caption();
        if (value.empty()) return false;
    } else if (auto* a = dynamic_cast<TAction*>(c)) {
        value = a->Caption();
    } else if (auto* cb = dynamic_cast<TComboBox*>(c)) {
        value = join(items_of(cb->Items()), part_separator);
    } else if (auto* lb = dynamic_cast<TListBox*>(c); lb && !dynamic_cast<TCheckListBox*>(c)) {
        value = join(items_of(lb->Items()), part_separator);
    } else if (tabs_hold_data(c)) {
        return false;
    } else if (auto* tc = dynamic_cast<TTabControl*>(c)) {
        std::vector<std::string> tabs;
        for (int i = 0; i < tc->TabCount(); ++i) tabs.push_back(tc->Tab(i).Text);
        value = join(tabs, part_separator);
    } else if (auto* tv = dynamic_cast<TTreeView*>(c)) {
        std::vector<std::string> texts;
        for (int i = 0; i < tv->Items().Count(); ++i) texts.push_back(tv->Items().Item(i)->Text());
        value = join(texts, part_separator);
    } else if (auto* rg = dynamic_cast<TRadioGroup*>(c)) {
        value = rg->Caption() + column_separator + join(items_of(rg->Items()), part_separator);
    } else if (auto* g = dynamic_cast<TStringGrid*>(c)) {
        value = grid_value(*g, captions_in_first_column(owner->Name(), c->Name()));
    } else {
        return false;
    }
    // A list without items at design time is filled with data while the
    // program runs.
    if (value.empty() && (dynamic_cast<TComboBox*>(c) || dynamic_cast<TListBox*>(c) || dynamic_cast<TTabControl*>(c) ||
                          dynamic_cast<TTreeView*>(c) || dynamic_cast<TStringGrid*>(c)))
        return false;
    return true;
}

void apply_language_file(const std::string& path) {
    const IniFile file(path);
    const int charset = file.ReadInteger("main", "charset", 1);
    TApplication* app = Application();
    for (int i = 0; i < app->ComponentCount(); ++i) {
        auto* form = dynamic_cast<TForm*>(app->Components(i));
        if (!form) continue;
        const std::string& section = form->Name();
        form->DisableAlign();
        if (form->Tag != fixed_tag) form->SetCaption(file.ReadString(section, section, ""));
        TFont font = form->Font();
        font.Charset = charset;
        form->SetFont(font);
        for (int k = 0; k < form->ComponentCount(); ++k) {
            TComponent* c = form->Components(k);
            if (c->Tag != fixed_tag && !c->Name().empty()) apply_to_component(file, section, c);
        }
        // The tables' headers take the room their new captions need.
        for (int k = 0; k < form->ComponentCount(); ++k)
            if (auto* table = dynamic_cast<TStringAlignGrid*>(form->Components(k)); table && table->FixedRows() > 0)
                table->fit_headers();
        form->EnableAlign();
    }
}

bool polish_system() {
    const std::string locale = LowerCase(services().system_language());
    return locale.starts_with("pl") && (locale.size() == 2 || !std::isalpha(static_cast<unsigned char>(locale[2])));
}

const std::vector<std::string>& language_names() {
    static const std::vector<std::string> names{"english", "polski"};
    return names;
}

namespace {

// The index kept in the user's settings file, whatever settings file the
// project names; -1 when none (or none that names a language) is kept.
int stored_language() {
    const int stored = StrToIntDef(ini_string(user_settings_file(), "inne", "lang", "-1"), -1);
    return stored >= 0 && stored < static_cast<int>(language_names().size()) ? stored : -1;
}

}  // namespace

std::string start_language() {
    const int stored = stored_language();
    if (stored >= 0) return language_names()[static_cast<std::size_t>(stored)];
    return polish_system() ? "polski" : "english";
}

std::string language_file_of(const std::string& language) {
    return folders().program_folder + "lang/" + language + ".lng";
}

namespace {

// What of the project a language gives its words: the sheets' titles and
// numbers in the scales table and the rows of the table under the
// profile, with their titles.
struct project_language_texts {
    std::vector<std::string> sheet_titles;
    std::vector<dane_pod_profil> band_rows;
    std::vector<std::string> descriptions;  // the scheme's description patterns
};

// The preview's description fields and the value lists whose items they
// offer (the node's, the node's with a sump, the section's).
struct description_field {
    TComboBox* combo;
    std::size_t list;
};
std::vector<description_field> description_fields() {
    return {{Form1->cb_NodeDescription, 5}, {Form1->cb_NodeWithSumpDescription, 11}, {Form1->cb_SectionDescription, 6}};
}

project_language_texts project_language_texts_now() {
    project_language_texts out;
    const TStringGrid& g = *topcje->sag_DrawingProperties;
    for (int row : {3, 4})
        for (int col = 1; col <= 3; ++col) out.sheet_titles.push_back(g.Cells(col, row));
    out.band_rows = settings().profile_table_rows;
    for (const description_field& f : description_fields()) out.descriptions.push_back(f.combo->Text());
    return out;
}

// A description pattern that is an item of its value list as the earlier
// language offered it (the program's own pattern, its codes named in that
// language) becomes the same item of the list the new language offers; a
// pattern of the user's own stays.
void descriptions_of_language(const std::vector<std::string>& earlier_lists) {
    const std::vector<description_field> fields = description_fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::vector<std::string> before = split_items(earlier_lists[i]);
        const std::vector<std::string> now = split_items(settings().data_lists[fields[i].list]);
        const std::string text = fields[i].combo->Text();
        const auto at = std::find(before.begin(), before.end(), text);
        if (text.empty() || at == before.end()) continue;
        const auto index = static_cast<std::size_t>(at - before.begin());
        if (index < now.size() && !now[index].empty()) fields[i].combo->SetText(now[index]);
    }
}

bool same_words(const project_language_texts& a, const project_language_texts& b) {
    if (a.descriptions != b.descriptions) return false;
    if (a.sheet_titles != b.sheet_titles || a.band_rows.size() != b.band_rows.size()) return false;
    for (std::size_t i = 0; i < a.band_rows.size(); ++i)
        if (a.band_rows[i].title != b.band_rows[i].title) return false;
    return true;
}

void put_back(const project_language_texts& texts) {
    TStringGrid& g = *topcje->sag_DrawingProperties;
    std::size_t i = 0;
    for (int row : {3, 4})
        for (int col = 1; col <= 3; ++col) g.SetCell(col, row, texts.sheet_titles[i++]);
    settings().profile_table_rows = texts.band_rows;
    RefreshSag_TableContent();
    const std::vector<description_field> fields = description_fields();
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i].combo->SetText(texts.descriptions[i]);
}

bool of_language(const std::string& section, const std::string& language) {
    return AnsiLowerCase(section).ends_with("_" + AnsiLowerCase(language));
}

// The project's words in the language in use (its band rows and sheet
// titles, as a save writes them) kept with its words in the other
// languages: the language is about to change, and a save in the next one
// still writes them.
void keep_project_words() {
    IniFile scratch("");
    zapisz_opcje(scratch, "plik");
    auto& kept = settings().other_language_sections;
    for (const std::string& name : scratch.ReadSections()) {
        if (!language_words_section(name) || !of_language(name, settings().language)) continue;
        std::erase_if(kept, [&name](const settings_state::language_section& s) { return SameText(s.name, name); });
        settings_state::language_section section{name, {}};
        for (const std::string& key : scratch.ReadSection(name))
            section.values.emplace_back(key, scratch.ReadStringLong(name, key, ""));
        kept.push_back(std::move(section));
    }
    scratch.DiscardChanges();
}

// The project's own words in the language now in use, where it has them
// (kept from a file or from an earlier switch), put in place of those the
// settings gave; false when it has none.
bool take_project_words() {
    auto& kept = settings().other_language_sections;
    IniFile scratch("");
    bool taken = false;
    for (auto it = kept.begin(); it != kept.end();) {
        if (!of_language(it->name, settings().language)) {
            ++it;
            continue;
        }
        for (const auto& [key, value] : it->values) scratch.WriteString(it->name, key, value);
        it = kept.erase(it);
        taken = true;
    }
    if (taken) {
        if (scratch.SectionExists(lang_section("table_content_"))) {
            read_band_rows(scratch, mode_plik);
            RefreshSag_TableContent();
        }
        read_project_drawing_titles(scratch);
    }
    scratch.DiscardChanges();
    return taken;
}

}  // namespace

void Ttopcje::cb_LanguageChange(TObject* Sender) {
    if (!Sender) cb_Language->SetItemIndex(cb_Language->Items().IndexOf(start_language()));
    if (cb_Language->ItemIndex() < 0)
        cb_Language->SetItemIndex(cb_Language->Items().IndexOf(polish_system() ? "polski" : "english"));
    const std::string language = cb_Language->Text();
    program_title = "Halvoren";
    Application()->Title = program_title;
    language_file = language_file_of(language);
    if (!FileExists(language_file)) {
        ShowMessage(format_language_text(msg("msg_LangFileMissing", "Brak pliku z wybraną wersją językową: %s%s"_cp),
                                         {"\n\r", language_file}));
        return;
    }
    Screen::SetCursor(TCursor::crHourGlass);
    help_file = folders().program_folder + "help/" + language + ".html";
    // A project with work of its own keeps its words in the language left.
    if (Sender && !SameText(settings().language, language) &&
        (!model().project_path.empty() || model().project_modified))
        keep_project_words();
    settings().language = language;
    // Amounts of money name their currency as the language does ("zł",
    // "PLN").
    currency_string = msg("msg_Currency", "zł"_cp);
    services().language_chosen(language);
    model_state& m = model();
    {
        const IniFile file(language_file);
        for (int k = 0; k < column_kind_count; ++k) {
            const auto i = static_cast<std::size_t>(k);
            const char* key = column_of(kind_from_index(k)).language_key;
            m.column_titles[i] = file.ReadString("Columns", key, m.column_titles[i]);
            m.column_units[i] = file.ReadString("Columns_units", key, m.column_units[i]);
        }
    }
    const std::string& own = m.project.ConfigFile;
    const std::string earlier_title_block = l_DefaultInfotableChoose->Hint();
    const project_language_texts earlier_texts = project_language_texts_now();
    std::vector<std::string> earlier_lists;
    for (const description_field& f : description_fields()) earlier_lists.push_back(settings().data_lists[f.list]);
    czytaj_opcje(!own.empty() ? own : user_settings_file(), "lang");
    descriptions_of_language(earlier_lists);
    // A project that has words of its own in the new language takes them.
    // Another with work of its own keeps its sheets' titles and its
    // table's row titles unless the user takes the new language's; a new
    // project nobody has touched takes them as a new project would.
    const bool own_words = Sender && take_project_words();
    if (Sender && !own_words && (!m.project_path.empty() || m.project_modified) &&
        !same_words(earlier_texts, project_language_texts_now()) &&
        MessageBox(format_language_text(msg("msg_ProjectTextsOfLanguage",
                                            "Tytuły rysunków, nazwy wierszy tabeli pod profilem i wzorce opisów "_cp
                                            "schematu są w projekcie "_cp
                                            "tekstami poprzedniego języka.%sZastąpić je tekstami wybranego języka "_cp
                                            "(%s)?"_cp),
                                        {"\r", language}),
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        put_back(earlier_texts);
    // A new project nobody has touched, its title block still the earlier
    // language's default, takes the new language's as a new project would.
    const std::string title_block = l_DefaultInfotableChoose->Hint();
    if (Sender && title_block != earlier_title_block && !title_block.empty() &&
        title_block_as_in(earlier_title_block) && title_block_readable(title_block)) {
        if (m.project_path.empty() && !m.project_modified) {
            // Made afresh, as a new project's: no step, nothing to save.
            project_edit fresh(project_edit::kind::load);
            czysc_tabele();
            otworz_tabele(title_block);
        } else if (MessageBox(format_language_text(
                                  msg("msg_TitleBlockOfLanguage",
                                      "Metryka projektu jest szablonem poprzedniego języka (%s).%sZastąpić ją "_cp
                                      "szablonem wybranego języka (%s)?"_cp),
                                  {ExtractFileName(earlier_title_block), "\r", ExtractFileName(title_block)}),
                              MB_YESNO | MB_ICONQUESTION) == IDYES) {
            // A project with work of its own: the title block the user never
            // changed takes the new language's as one undoable step.
            project_edit change;
            czysc_tabele();
            otworz_tabele(title_block);
        }
    }
    apply_language_file(language_file);
    sources().przypisz_kolumny(0);
    Screen::SetCursor(TCursor::crDefault);
    set_project_caption();
    // The user's choice is kept for the next start, in the user's settings
    // file whatever settings file the project names.
    if (Sender && cb_Language->ItemIndex() != stored_language())
        write_user_setting(user_settings_file(), [this] {
            std::string unused;
            ini_string(user_settings_file(), "inne", "lang", IntToStr(cb_Language->ItemIndex()), 'w', unused);
        });
    // The language's own settings came from the settings file and the
    // choice is kept: with nothing applied unsaved, the settings are still
    // the file's.
    if (!settings_unsaved()) settings_kept();
}
