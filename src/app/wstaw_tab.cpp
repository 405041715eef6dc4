// The insert-profiles dialog: empty profiles, copies of profiles of the open
// project (through the autosave file, so unsaved changes come along) or of
// another project file with the sumps of their nodes, and the renaming of
// the current profile.
#include "forms/wstaw_tab.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "files/project_reader.h"
#include "files/project_writer.h"
#include "forms/rys1.h"
#include "model/messages.h"
#include "model/names.h"
#include "model/pipe_series.h"
#include "model/profiles.h"
#include "model/project.h"
#include "model/project_edit.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/sysutils.h"

namespace {

constexpr uint16_t all = 65535;

// What a source file is, by its extension.
enum class source_kind { none, project, legacy, other };

source_kind kind_of(const std::string& path) {
    if (path.empty()) return source_kind::none;
    const std::string ext = LowerCase(ExtractFileExt(path));
    if (ext == ".hlv" || ext == ".~hl") return source_kind::project;
    if (ext == ".txt") return source_kind::legacy;
    return source_kind::other;
}

// "Uszkodzony plik: " CR path, then why.
void refuse_source(const std::string& path, const std::string& reason) {
    MessageBox(damaged_file_message(path, reason), MB_OK);
}

// The profile id a link names ("12|3" names 12), nullopt for a link
// without a number before its "|".
std::optional<uint16_t> link_profile(const std::string& link) {
    const std::size_t bar = link.find('|');
    if (bar == std::string::npos) return std::nullopt;
    int id = 0;
    if (!TryStrToInt(link.substr(0, bar), id) || id < 0 || id > 65535) return std::nullopt;
    return static_cast<uint16_t>(id);
}

// One insertion run: creates the profiles one by one, each becoming the
// current one, and stops for good at the project's profile limit (with
// one note).
class insertion {
public:
    insertion(bool before, std::string name) : before_(before), name_(std::move(name)) {}

    // A new empty profile after the current one (or at its place), named
    // after the name edit or with the first free "profil" number; made
    // current. nullopt when the limit stops the run.
    std::optional<uint16_t> make_profile() {
        model_state& m = model();
        if (stopped_) return std::nullopt;
        if (!room_for_profile()) {
            stopped_ = true;
            return std::nullopt;
        }
        const std::string name = name_.empty() ? new_profile_name() : name_;
        // Before the current profile: at its place, that is after the one
        // before it (65535 + 1 is the first place).
        const uint16_t position = before_ ? static_cast<uint16_t>(m.current_profile - 1) : m.current_profile;
        const uint16_t index = prof_kreator(position, name, false, true);
        made_ = true;
        return index;
    }
    bool stopped() const { return stopped_; }
    bool made() const { return made_; }
    const std::string& name() const { return name_; }

private:
    bool before_;
    std::string name_;
    bool stopped_ = false;
    bool made_ = false;
};

// The copies of the chosen sections of a project file, `count` times, with
// the sumps of their nodes. The file is read and checked whole before
// anything is made, so a damaged file changes nothing.
void insert_from_project(insertion& run, const std::string& path, const std::vector<int>& sections, int count) {
    std::unique_ptr<project_text> text;
    std::vector<uint16_t> source_ids;
    std::vector<mat_studzienka> sumps;
    cell_faults faults;  // of the chosen sections, each counted once
    try {
        text = std::make_unique<project_text>(file_bytes(path));
        for (const int n : sections) {
            odcinek probe;
            odczytaj_tabele(probe, n, *text, false, faults);
            source_ids.push_back(probe.idp);
        }
        for (int i = 0;; ++i) {
            const std::optional<std::string_view> line = text->value("sumps", "m_st" + IntToStr(i), true);
            if (!line) break;
            mat_studzienka s;
            linia2sump(*line, s);
            sumps.push_back(std::move(s));
        }
    } catch (const Exception& e) {
        refuse_source(path, e.what());
        return;
    }

    model_state& m = model();
    for (int copy = 0; copy < count && !run.stopped(); ++copy) {
        // The id of each copied profile of the source -> its copy's id.
        std::map<uint16_t, uint16_t> new_ids;
        std::unordered_set<std::string> node_names;
        for (std::size_t k = 0; k < sections.size(); ++k) {
            const std::optional<uint16_t> index = run.make_profile();
            if (!index) break;
            odcinek& p = m.profiles[*index];
            cell_faults counted;
            odczytaj_tabele(p, sections[k], *text, true, counted);
            if (!run.name().empty()) p.nazwa = run.name();
            odswiez_idx_w_odc(*index, all);
            new_ids[source_ids[k]] = p.idp;
            for (const wezel& w : p.nodes)
                if (!w.wez.empty()) node_names.insert(w.wez);
        }
        // The sumps of the copied nodes, bound to the copies: links to a
        // copied profile name its copy, links to any other are dropped.
        project_edit edit;
        for (const mat_studzienka& source : sumps) {
            if (source.adds.node_name.empty() || node_names.count(source.adds.node_name) == 0) continue;
            std::vector<std::string> links;
            for (const std::string& link : split_links(source.connections)) {
                const std::optional<uint16_t> id = link_profile(link);
                const auto to = id ? new_ids.find(*id) : new_ids.end();
                if (to != new_ids.end()) links.push_back(IntToStr(to->second) + link.substr(link.find('|')));
            }
            if (links.empty()) continue;
            mat_studzienka s = source;
            s.connections = join_links(links);
            m.project.sumps.add(edit, std::move(s));
        }
    }
    // Node cells that did not convert, once, in the open command's words.
    if (faults.count > 0 && run.made())
        MessageBox(wrong_format_message(faults.first) +
                       format_language_text(msg("msg_WrongDataInFile",
                                                "%sTakich wartości w pliku: %d; odczytano je jako 0."_cp),
                                            {"\r", static_cast<int64_t>(faults.count)}),
                   MB_OK | MB_ICONWARNING);
}

// The nodes of a legacy project text, each time in a new profile. A text
// that cannot be read makes nothing.
void insert_from_legacy(insertion& run, const std::string& path, int count) {
    try {
        const project_text text{file_bytes(path)};
        project_content content;
        read_project(text, project_kind::legacy, content);
    } catch (const Exception& e) {
        refuse_source(path, e.what());
        return;
    }
    for (int copy = 0; copy < count; ++copy) {
        if (!run.make_profile()) break;
        Form1->otworz(path, true);
    }
}

}  // namespace

void Ttwstaw_tab::connect_handlers() {
    OnShow = [this](TObject* s) { FormShow(s); };
    sb_ok->OnClick = [this](TObject* s) { sb_okClick(s); };
    rb_InsertFromFile->OnClick = [this](TObject* s) { sb_ChooseFileClick(s); };
    rb_InsertFromCurrentFile->OnClick = [this](TObject* s) { rb_InsertFromCurrentFileClick(s); };
    lb_odcinki->OnDblClick = [this](TObject* s) { lb_odcinkiDblClick(s); };
    lb_odcinki->OnKeyDown = [this](TObject* s, Word& key, TShiftState shift) { lb_odcinkiKeyDown(s, key, shift); };
}

void Ttwstaw_tab::FormShow(TObject*) {
    lb_odcinki->Clear();
    rb_InsertFromCurrentFile->SetChecked(false);
    rb_InsertFromFile->SetChecked(false);
    se_Quantity->SetValue(1);
    st_FileName->SetCaption("");
    source_file.clear();

    const bool inserting = l_ProfileName->Tag == 1;
    for (TControl* c : std::initializer_list<TControl*>{cb_InsertBefore, l_Quantity, se_Quantity, gb_InsertFromFile}) {
        c->SetEnabled(inserting);
        c->SetVisible(inserting);
    }
    SetHeight(inserting ? insert_height : rename_height);
    const model_state& m = model();
    if (inserting || m.profiles.empty()) e_tab_nazwa->SetText("");
    else e_tab_nazwa->SetText(m.profiles.at(m.current_profile).nazwa);
    SetActiveControl(e_tab_nazwa);
    e_tab_nazwa->SelectAll();
}

void Ttwstaw_tab::rb_InsertFromCurrentFileClick(TObject*) {
    lb_odcinki->BeginUpdate();
    lb_odcinki->Clear();
    for (const odcinek& p : model().profiles) lb_odcinki->Items().Add(p.nazwa);
    lb_odcinki->EndUpdate();
    st_FileName->SetCaption("");
    source_file.clear();
    if (lb_odcinki->Items().Count() > 0) lb_odcinki->SetItemIndex(0);
}

void Ttwstaw_tab::sb_ChooseFileClick(TObject*) {
    TOpenDialog& d = *Form1->OD1;
    d.Filter =
        lang_text("dialogs", "d_ProjectOpenFilter", "projekt halvoren (.hlv)|*.hlv|projekt halvoren 1.x (.txt)|*.txt");
    d.Title = lang_text("dialogs", "d_ProjectOpen", "Otwórz projekt"_cp);
    d.Options = ofHideReadOnly | ofFileMustExist | ofEnableSizing;
    d.InitialDir = project_dialog_folder();
    d.FileName.clear();
    lb_odcinki->Clear();
    st_FileName->SetCaption("");
    source_file.clear();
    if (!d.Execute()) {
        // No file: no source.
        rb_InsertFromFile->SetChecked(false);
        return;
    }
    const std::string path = d.FileName;
    st_FileName->SetCaption(ExtractFileName(path));
    std::vector<std::string> names;
    try {
        switch (kind_of(path)) {
            case source_kind::project: {
                const project_text text{file_bytes(path)};
                for (int n = 0;; ++n) {
                    const std::string section = "p" + IntToStr(n);
                    if (!text.has_section(section)) break;
                    names.emplace_back(text.value(section, "nazwa").value_or("profil" + IntToStr(n + 1)));
                }
                break;
            }
            case source_kind::legacy: names.emplace_back("odcinek1"); break;
            default: break;
        }
    } catch (const Exception& e) {
        st_FileName->SetCaption("");
        rb_InsertFromFile->SetChecked(false);
        refuse_source(path, e.what());
        return;
    }
    source_file = path;
    lb_odcinki->BeginUpdate();
    for (const std::string& name : names) lb_odcinki->Items().Add(name);
    lb_odcinki->EndUpdate();
    if (lb_odcinki->Items().Count() > 0) lb_odcinki->SetItemIndex(0);
}

void Ttwstaw_tab::lb_odcinkiDblClick(TObject*) {
    const int i = lb_odcinki->ItemIndex();
    if (i >= 0 && i < lb_odcinki->Items().Count()) e_tab_nazwa->SetText(lb_odcinki->Items()[i]);
}

void Ttwstaw_tab::lb_odcinkiKeyDown(TObject*, Word& Key, TShiftState Shift) {
    if (Key != 'A' || !(Shift & ssCtrl)) return;
    for (int i = 0; i < lb_odcinki->Items().Count(); ++i) lb_odcinki->SetSelected(i, true);
    Key = 0;
}

void Ttwstaw_tab::sb_okClick(TObject*) {
    project_edit edit;
    model_state& m = model();
    if (m.profiles.empty()) return;
    const std::string name = e_tab_nazwa->Text();

    if (l_ProfileName->Tag != 1) {
        odcinek& p = m.profiles.at(m.current_profile);
        if (p.nazwa != name) {
            p.nazwa = name;
        }
        Form1->tabs_odswiez(m.current_profile);
        return;
    }

    // The source: the open project as the autosave writes it, or the
    // chosen file, or none.
    std::string source;
    if (rb_InsertFromCurrentFile->Checked()) {
        autozapis();
        source = autosave_path();
    } else if (rb_InsertFromFile->Checked()) {
        source = source_file;
    }
    std::vector<int> sections;
    for (int i = 0; i < lb_odcinki->Items().Count(); ++i)
        if (lb_odcinki->Selected(i)) sections.push_back(i);
    const int count = std::clamp(se_Quantity->Value(), se_Quantity->MinValue, se_Quantity->MaxValue);

    insertion run(cb_InsertBefore->Checked(), name);
    if (lb_odcinki->Items().Count() == 0) {
        // Empty profiles, unless a file was chosen that holds no profile.
        if (kind_of(source) == source_kind::none)
            for (int i = 0; i < count; ++i)
                if (!run.make_profile()) break;
    } else if (!sections.empty()) {
        switch (kind_of(source)) {
            case source_kind::project: insert_from_project(run, source, sections, count); break;
            case source_kind::legacy: insert_from_legacy(run, source, count); break;
            default: break;
        }
    }
    Form1->tabs_odswiez(m.current_profile);
    // The inserted profiles not shown are calculated as an open calculates them.
    if (run.made()) przelicz_pozostale();
}
