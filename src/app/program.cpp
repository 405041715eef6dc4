#include "app/program.h"

#include "files/project_journal.h"

#include <cstdlib>

#include "app/main_view.h"
#include "editors/object_files.h"
#include "files/autosaves.h"
#include "files/language.h"
#include "model/pipe_series.h"
#include "forms/armatura.h"
#include "forms/cols.h"
#include "forms/dane.h"
#include "forms/dodaj_mat.h"
#include "forms/dxf_import.h"
#include "forms/ed_obiekt.h"
#include "forms/geo1.h"
#include "forms/granica_dzialki.h"
#include "forms/import.h"
#include "forms/kolizje.h"
#include "forms/kolory.h"
#include "forms/kopiuj.h"
#include "forms/kosztorys.h"
#include "forms/epanet_export.h"
#include "forms/kosztorys_alias.h"
#include "forms/kosztorys_options.h"
#include "forms/kosztorys_poz.h"
#include "forms/kosztprop.h"
#include "forms/material_prop.h"
#include "forms/materials.h"
#include "forms/media.h"
#include "forms/nazwa_terenu.h"
#include "forms/new_value.h"
#include "forms/objects.h"
#include "forms/opcje.h"
#include "forms/oslonowe.h"
#include "forms/pipes_params.h"
#include "forms/preview.h"
#include "forms/przekroje.h"
#include "forms/raport.h"
#include "forms/rys1.h"
#include "forms/rzedne.h"
#include "forms/search.h"
#include "forms/skojarzone.h"
#include "forms/studzienki.h"
#include "forms/typoszereg.h"
#include "forms/ustawienia_wydruku.h"
#include "forms/warnings.h"
#include "forms/wstaw_tab.h"
#include "halvoren_build_paths.h"
#include "model/messages.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/stdctrls.h"

namespace {
Program* g_program = nullptr;

// One window of the program: how it is made (with its handlers bound) and
// how its process-wide reference is emptied.
struct window_entry {
    TForm* (*create)(TComponent* owner);
    void (*forget)();
};

template <class F>
concept has_handlers = requires(F& f) {
    f.connect_handlers();
};

// The entry of the window class F whose process-wide reference is `Ref`.
template <class F, F** Ref>
constexpr window_entry window() {
    return {[](TComponent* owner) -> TForm* {
                *Ref = new F(owner);
                if constexpr (has_handlers<F>) (*Ref)->connect_handlers();
                return *Ref;
            },
            [] { *Ref = nullptr; }};
}

// Every window, in the order the program creates them.
const std::vector<window_entry>& windows() {
    static const std::vector<window_entry> list = {
        window<TForm1, &Form1>(),
        window<Ttopcje, &topcje>(),
        window<Ttraport, &traport>(),
        window<Ttcopy, &tcopy>(),
        window<Ttustawienia_wydruku, &tustawienia_wydruku>(),
        window<Ttwstaw_tab, &twstaw_tab>(),
        window<Ttkolizje, &tkolizje>(),
        window<Ttoslonowe, &toslonowe>(),
        window<Ttkolory, &tkolory>(),
        window<Ttdane, &tdane>(),
        window<Ttskojarzone, &tskojarzone>(),
        window<Ttprzekroje, &tprzekroje>(),
        window<TtPreview, &tPreview>(),
        window<TtKosztorys, &tKosztorys>(),
        window<TtKosztorysPoz, &tKosztorysPoz>(),
        window<TtKosztorysProp, &tKosztorysProp>(),
        window<TtAdd, &tAdd>(),
        window<Ttcols, &tcols>(),
        window<TtMaterials, &tMaterials>(),
        window<TtWarnings, &tWarnings>(),
        window<TtMaterialProp, &tMaterialProp>(),
        window<TtTerrainDesc, &tTerrainDesc>(),
        window<TtObjectProp, &tObjectProp>(),
        window<TtObjects, &tObjects>(),
        window<TtKosztorysOptions, &tKosztorysOptions>(),
        window<TtSumps, &tSumps>(),
        window<TtSearch, &tSearch>(),
        window<TtGeo, &tGeo>(),
        window<Ttarmatura, &tarmatura>(),
        window<TtPipeSystem, &tPipeSystem>(),
        window<TtPipesParams, &tPipesParams>(),
        window<TtNewValue, &tNewValue>(),
        window<TtKosztorysAlias, &tKosztorysAlias>(),
        window<TtBoundaryDesc, &tBoundaryDesc>(),
        window<TtOrdinates, &tOrdinates>(),
        window<TtDXFImport, &tDXFImport>(),
        window<TtMedia, &tMedia>(),
        window<TtImport, &tImport>(),
        window<TtEpanetExport, &tEpanetExport>(),
    };
    return list;
}

std::string with_separator(const std::string& folder) { return IncludeTrailingPathDelimiter(folder); }
}  // namespace

Program* program() { return g_program; }

Program::Program(Services& services, std::vector<std::string> arguments) : services_(services) {
    // Nothing of an earlier run survives: the runtime's settings, the
    // language and the cached ini files start afresh.
    reset_runtime_settings();
    init_locale_settings();
    language_file.clear();
    help_file.clear();
    program_title = "Halvoren";
    ini_cache_clear();
    set_services(&services_);
    set_model(&state_);
    set_settings(&settings_);
    set_cost_data(&cost_data_);
    set_costing(&costing_);
    set_drawing(&drawing_);
    app_ = std::make_unique<TApplication>();
    set_application(app_.get());
    g_program = this;
    app_->arguments = std::move(arguments);
    app_->Title = "Halvoren";

    // The program's own folders (languages, help, the shipped templates and
    // objects, icons) stand beside it: beside the file it was started as,
    // else beside its installed file, else in the source tree it was built
    // from.
    std::string exe_folder = app_->ExeFolder();
    if (exe_folder.empty() || !DirectoryExists(path_join(exe_folder, "lang"))) exe_folder = running_program_folder();
    if (exe_folder.empty() || !DirectoryExists(path_join(exe_folder, "lang"))) exe_folder = HALVOREN_RESOURCE_DIR;
    folders().program_folder = with_separator(exe_folder);
    load_shipped_pipe_series();
    read_folders();
    // What saves killed in an earlier run left behind, in the object
    // library and the templates too; an autosave left whole under its
    // temporary name first takes its own.
    finish_killed_autosave_writes();
    remove_stale_temp_files(folders().config_folder, true);
    remove_stale_scratch_folders();
    // What the start says before the main window applies the language is
    // said in that language already.
    language_file = language_file_of(start_language());
    create_windows();
}

Program::~Program() {
    set_command_observer(nullptr);
    command_edits_.watch_typing(nullptr);
    remove_project_journal();
    // Windows go in the reverse order of their creation, each running its
    // OnDestroy first; their references are emptied once all are gone.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) app_->run_guarded([f = *it] { f->DoDestroy(); });
    set_view(nullptr);
    main_view_.reset();
    app_.reset();
    for (auto it = windows().rbegin(); it != windows().rend(); ++it) it->forget();
    set_application(nullptr);
    set_model(nullptr);
    set_settings(nullptr);
    set_cost_data(nullptr);
    set_costing(nullptr);
    set_drawing(nullptr);
    // Without the orderly close (a test's restart) the autosaves stay, as
    // a killed run leaves them, and their locks go with the run.
    release_autosaves();
    folders() = {};
    language_file.clear();
    help_file.clear();
    program_title = "Halvoren";
    ini_cache_clear();
    reset_runtime_settings();
    if (g_program == this) g_program = nullptr;
    set_services(nullptr);
}

void Program::load_shipped_pipe_series() {
    // Every pipe series of the program's own library, in the order of their
    // files' paths.
    const std::string library = folders().program_folder + "objects";
    std::vector<mat_rura_typosz> series;
    std::vector<shipped_series_texts> texts;
    if (DirectoryExists(library))
        for (const std::string& name : list_folder(library, "*.hlo", true)) {
            mat_rura_typosz s = read_object_series(path_join(library, name));
            if (!SameText(s.adds.type, "pipe")) continue;
            // What every language calls the series and its material, read
            // while no language is chosen yet: the file's own texts stand in
            // the series itself.
            const std::string stem = LowerCase(ChangeFileExt(ExtractFileName(name), ""));
            shipped_series_texts t;
            for (const std::string& language : language_names()) {
                const std::string file = language_file_of(language);
                if (!FileExists(file)) continue;
                const IniFile lng(file);
                const auto add = [&lng, &stem](const char* field, std::vector<std::string>& to) {
                    const std::string text = lng.ReadString(object_library_section, stem + field, "");
                    if (!text.empty()) to.push_back(text);
                };
                add("_name", t.names);
                add("_material", t.materials);
            }
            series.push_back(std::move(s));
            texts.push_back(std::move(t));
        }
    set_shipped_pipe_series(std::move(series), std::move(texts));
}

void Program::read_folders() {
    Registry& reg = services_.registry();
    auto folder = [&reg](const char* name, const std::string& fallback) {
        const std::string stored = reg.ReadString(halvoren_registry_key, name, "");
        if (!stored.empty() && DirectoryExists(stored)) return with_separator(stored);
        ForceDirectories(fallback);
        return with_separator(fallback);
    };
    folders().config_folder = folder("userconfig_dir", default_config_folder());
    folders().documents_folder = folder("userdocs_dir", default_documents_folder());
    // The display name until the language gives its own.
    if (reg.KeyExists(halvoren_registry_key)) program_title = reg.ReadString(halvoren_registry_key, "name", "");
}

void Program::create_windows() {
    for (const window_entry& w : windows()) {
        TForm* form = w.create(app_.get());
        forms_.push_back(form);
        if (!app_->MainForm()) app_->set_main_form(form);
        form->DoCreate();
    }
    main_view_ = std::make_unique<main_window_view>(*Form1);
    set_view(main_view_.get());
    // Each command of the user is one edit of the project: one undo step,
    // and the modified mark where it changed what a save writes.
    install_project_journal();
    command_edits_.watch_typing(app_.get());
    set_command_observer(&command_edits_);
}

void Program::command_edit::command_began() {
    edit_.emplace();
    if (typing_) typing_->began();
}

void Program::command_edit::command_ended() noexcept {
    if (typing_ && edit_) typing_->ending(*edit_);
    edit_.reset();
    if (typing_) typing_->ended();
}

void Program::command_edit::watch_typing(TComponent* holder) {
    typing_.reset();
    if (holder) typing_ = std::make_unique<typing_steps>(holder);
}

namespace {

// Whether the modal window accepts nothing before its OK: it offers a
// Cancel (a button that Esc presses, or one that closes it as cancelled),
// which leaves the project as it was before the window.
bool waits_for_ok(const TForm& f) {
    for (int i = 0; i < f.ComponentCount(); ++i)
        if (const auto* b = dynamic_cast<const TButton*>(f.Components(i));
            b && (b->Cancel || b->ModalResult == mrCancel))
            return true;
    return false;
}

}  // namespace

// What a modal window changes goes into the project at once and becomes
// one step with the command that showed it (or, in a window that makes a
// step of each row of its table, with the row); the mark shows at once in
// a window that applies what is done in it (an editor of rows), never while
// a window that waits for its OK stands open: until then nothing is
// accepted, whatever its controls hold meanwhile (the settings dialog's
// controls are the settings).
void Program::command_edit::inner_command_began() {
    TApplication* app = current_application();
    if (edit_ && app && app->modal_depth() > 0) step_each_input::input_began();
}

void Program::command_edit::inner_command_ended() noexcept {
    TApplication* app = current_application();
    if (!edit_ || !app || app->modal_depth() == 0) return;
    try {
        step_each_input::input_ended();
    } catch (...) {
        // The command's end compares again and decides.
    }
    for (const TForm* f : app->modal_forms())
        if (waits_for_ok(*f)) return;
    show_mark_when_changed();
}

void Program::show_main_window() {
    // Its first showing applies the language and sets the window up.
    if (TForm* f = app_->MainForm()) app_->run_guarded([f] { f->Show(); });
}
