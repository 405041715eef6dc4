/*
 * Checks the program's start and teardown through the ProgramTest fixture, whose prog member holds
 * the running Program. One test compares the application's components with the expected window
 * classes in creation order and checks that the global form references point at them. Another
 * shows that the documents and configuration folders come from registry values when their
 * directories exist and otherwise fall back to the home folder. The last resets prog and checks
 * that OnDestroy runs in reverse creation order, that the globals return to their defaults, and
 * that the model accessors throw once no program exists.
 */
#include <gtest/gtest.h>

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
#include "forms/epanet_export.h"
#include "forms/rys1.h"
#include "forms/rzedne.h"
#include "forms/search.h"
#include "forms/skojarzone.h"
#include "forms/studzienki.h"
#include "forms/typoszereg.h"
#include "forms/ustawienia_wydruku.h"
#include "forms/warnings.h"
#include "forms/wstaw_tab.h"
#include "model/messages.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/paths.h"
#include "support/fixture.h"

namespace {

using ProgramStart = ProgramTest;

TEST_F(ProgramStart, CreatesEveryWindowInOrderWithItsReference) {
    TApplication& app = prog->application();
    // Class names in creation order: index 0 is the main form and index 38, TtEpanetExport, is the
    // last of 39.
    const char* expected[] = {
        "TForm1",
        "Ttopcje",
        "Ttraport",
        "Ttcopy",
        "Ttustawienia_wydruku",
        "Ttwstaw_tab",
        "Ttkolizje",
        "Ttoslonowe",
        "Ttkolory",
        "Ttdane",
        "Ttskojarzone",
        "Ttprzekroje",
        "TtPreview",
        "TtKosztorys",
        "TtKosztorysPoz",
        "TtKosztorysProp",
        "TtAdd",
        "Ttcols",
        "TtMaterials",
        "TtWarnings",
        "TtMaterialProp",
        "TtTerrainDesc",
        "TtObjectProp",
        "TtObjects",
        "TtKosztorysOptions",
        "TtSumps",
        "TtSearch",
        "TtGeo",
        "Ttarmatura",
        "TtPipeSystem",
        "TtPipesParams",
        "TtNewValue",
        "TtKosztorysAlias",
        "TtBoundaryDesc",
        "TtOrdinates",
        "TtDXFImport",
        "TtMedia",
        "TtImport",
        "TtEpanetExport",
    };
    // Asserted rather than expected, so the loop below never reads past the end of expected.
    ASSERT_EQ(app.ComponentCount(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < app.ComponentCount(); ++i) EXPECT_STREQ(app.Components(i)->ClassName(), expected[i]);
    // The first window created is the one the application treats as its main form.
    EXPECT_EQ(app.MainForm(), Form1);
    // Spot checks that the global references are the very objects created, at index 1 (topcje) and
    // index 37 (tImport, second to last).
    EXPECT_EQ(app.Components(1), topcje);
    EXPECT_EQ(app.Components(37), tImport);
}

TEST_F(ProgramStart, FoldersComeFromTheRegistryOrFallBackToTheHome) {
    // With no registry values written yet, both folders are the home path with a trailing
    // delimiter.
    EXPECT_EQ(folders().config_folder, IncludeTrailingPathDelimiter(home.path()));
    EXPECT_EQ(folders().documents_folder, IncludeTrailingPathDelimiter(home.path()));
    const std::string docs = home.file("docs");
    ForceDirectories(docs);
    services().registry().WriteString(halvoren_registry_key, "userdocs_dir", docs);
    // This value names a directory that is never created, so it must not be taken.
    services().registry().WriteString(halvoren_registry_key, "userconfig_dir", home.file("missing"));
    // Folders are only re-read on this call, so the registry writes above take effect here.
    prog->read_folders();
    // The existing directory is accepted and stored with a trailing slash.
    EXPECT_EQ(folders().documents_folder, docs + "/");
    // The missing configuration directory falls back to the home path.
    EXPECT_EQ(folders().config_folder, IncludeTrailingPathDelimiter(home.path()));
}

TEST_F(ProgramStart, TearingDownRunsOnDestroyInReverseOrder) {
    std::vector<std::string> order;
    // Only two handlers are installed, so the recorded order shows just these two windows.
    Form1->OnDestroy = [&](TObject*) { order.push_back("Form1"); };
    topcje->OnDestroy = [&](TObject*) { order.push_back("topcje"); };
    // A lambda rather than a stored vector, so each call reads the global references afresh; after
    // the reset it sees their cleared values.
    auto references = [] {
        return std::vector<const TForm*>{Form1,
                                         topcje,
                                         traport,
                                         tcopy,
                                         tustawienia_wydruku,
                                         twstaw_tab,
                                         tkolizje,
                                         toslonowe,
                                         tkolory,
                                         tdane,
                                         tskojarzone,
                                         tprzekroje,
                                         tPreview,
                                         tKosztorys,
                                         tKosztorysPoz,
                                         tKosztorysProp,
                                         tAdd,
                                         tcols,
                                         tMaterials,
                                         tWarnings,
                                         tMaterialProp,
                                         tTerrainDesc,
                                         tObjectProp,
                                         tObjects,
                                         tKosztorysOptions,
                                         tSumps,
                                         tSearch,
                                         tGeo,
                                         tarmatura,
                                         tPipeSystem,
                                         tPipesParams,
                                         tNewValue,
                                         tKosztorysAlias,
                                         tBoundaryDesc,
                                         tOrdinates,
                                         tDXFImport,
                                         tMedia,
                                         tImport,
                                         tEpanetExport};
    };
    const auto running = references();
    // Pairing every reference with its component, index by index, makes the null check below cover
    // every window.
    ASSERT_EQ(static_cast<int>(running.size()), prog->application().ComponentCount());
    for (std::size_t i = 0; i < running.size(); ++i)
        EXPECT_EQ(running[i], prog->application().Components(static_cast<int>(i))) << i;

    // Non-default values are set here so that the teardown's reset to defaults can be observed.
    euro_rounding = false;
    language_file = "english.lng";
    // Destroying the Program tears down all windows and the state it owns.
    prog.reset();
    // topcje was created after Form1, so it is destroyed first.
    EXPECT_EQ(order, (std::vector<std::string>{"topcje", "Form1"}));
    EXPECT_TRUE(euro_rounding);  // the runtime's settings and the language start afresh
    EXPECT_TRUE(language_file.empty());
    // Every global form reference is cleared, not left dangling.
    for (const TForm* f : references()) EXPECT_EQ(f, nullptr);
    EXPECT_EQ(program(), nullptr);
    // With no program, the model, settings and cost data accessors throw ScriptError instead of
    // returning stale objects.
    EXPECT_THROW(model(), ScriptError);
    EXPECT_THROW(settings(), ScriptError);
    EXPECT_THROW(cost_data(), ScriptError);
    // The folders are cleared too, so the next program start reads them again.
    EXPECT_TRUE(folders().config_folder.empty());
}

}  // namespace
