// The pipe-series window, the pipe table and the fittings chooser driven as
// a user drives them: the windows opened by their openers, the user's part
// played inside the modal windows (lines chosen, buttons and keys pressed,
// cells typed, questions answered).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "forms/armatura.h"
#include "forms/ed_obiekt.h"
#include "forms/objects.h"
#include "forms/pipes_params.h"
#include "forms/rys1.h"
#include "forms/typoszereg.h"
#include "model/messages.h"
#include "model/project_edit.h"
#include "model/records.h"
#include "model/state.h"
#include "model/sumps.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"
#include "support/object_files_fixture.h"
#include "support/model_builders.h"
#include "support/profile_fixture.h"
#include "widgets/aligrid.h"

namespace {

class PipeSeriesWindow : public ProgramTest {
protected:
    // The library folder under the config folder is removed and made again, so each test's library
    // holds only the files that test writes.
    PipeSeriesWindow() {
        keep_entered_values();
        decimal_separator = ',';
        model().profiles.clear();
        std::filesystem::remove_all(folders().config_folder + "objects");
        ForceDirectories(folders().config_folder + "objects");
    }

    // One profile per letter of `types` (its network type), ids 1, 2, ...,
    // each with two nodes of diameter 160; the first profile shows.
    static void profiles(const std::string& types) {
        model().profiles.clear();
        for (std::size_t i = 0; i < types.size(); ++i) {
            // The network type is set per profile from one letter of types, so "kkw" gives two
            // profiles of type 'k' and one of type 'w'.
            const uint16_t p = add_profile("P" + std::to_string(i + 1), static_cast<uint16_t>(i + 1), {0, 10});
            odcinek& pr = model().profiles[p];
            pr.networktype = types[i];
            // Every node asks for diameter 160, which lets the tests check which size of a series
            // a node finds.
            for (wezel& w : pr.nodes) w.fi = value_pair(160);
            pr.nodes[0].dlug = 10;
        }
        Form1->tabs_odswiez(0);
    }
    static odcinek& profile(std::size_t i) { return model().profiles.at(i); }
    static projekt& project() { return model().project; }

    // A series of the project with the id, name and sizes.
    static void add_series(int id, const std::string& name, std::vector<std::string> diameters = {"110", "160"}) {
        mat_rura_typosz s;
        s.main.id = id;
        s.main.name = name;
        s.adds.type = "pipe";
        s.adds.producer = "M";
        s.adds.color = clRed;
        for (const std::string& d : diameters) {
            s.diameter.push_back(d);
            s.thickness.push_back("3,2");
            s.length.push_back("6000");
            s.indexes.push_back("K" + d);
        }
        project().pipe_series.push_back(s);
        // next_typosz_id is kept above the largest id added: add_series(7) with next_typosz_id at
        // 1 leaves it at 8.
        project().next_typosz_id = std::max(project().next_typosz_id, id + 1);
    }

    // An object file of the library (under "objects", or a subfolder).
    static std::string object_file(const std::string& name,
                                   const std::vector<std::pair<std::string, std::string>>& keys) {
        return library_object_file(name, keys);
    }

    // The window opened by its command; `play` runs while it shows, then it
    // closes (unless play closed it).
    void open(const std::function<void()>& play) {
        bool shown = false;
        ui().on_modal("TtPipeSystem", [&](TForm&) {
            shown = true;
            play();
        });
        Form1->a_PipeSystem->Execute();
        EXPECT_TRUE(shown);
    }
    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (int i = 0; i < tPipeSystem->lb_System->Items().Count(); ++i)
            out.push_back(tPipeSystem->lb_System->Items()[i]);
        return out;
    }
    // The text a list line is drawn with, and whether in bold.
    static std::pair<std::string, bool> drawn(int line) {
        RecordingCanvas canvas;
        tPipeSystem->lb_System->set_canvas(&canvas);
        tPipeSystem->lb_SystemDrawItem(tPipeSystem->lb_System, line, TRect{0, 0, 300, 18}, 0);
        tPipeSystem->lb_System->set_canvas(nullptr);
        for (const RecordingCanvas::Op& op : canvas.ops)
            if (op.kind == "text") return {op.text, (op.font.Style & TFontStyles{fsBold}) != 0};
        return {};
    }
};

// Two rounds each add the one library series. They take ids 5 and 6 from next_typosz_id and show
// as "id=name" lines. The lists come from the file, '|' alternatives included.
TEST_F(PipeSeriesWindow, EverySeriesAddedFromTheLibraryBecomesTheProfilesDefault) {
    object_file("rury/pvc.hlo", {{"type", "pipe"},
                                 {"name", "PVC-U SN8"},
                                 {"producer", "W"},
                                 {"diameter",
                                  "110\xA4"
                                  "160\xA4"},
                                 {"thickness",
                                  "3.2\xA4"
                                  "4.7\xA4"},
                                 {"length",
                                  "3000|6000\xA4"
                                  "6000\xA4"},
                                 {"indexes",
                                  "A|B\xA4"
                                  "C\xA4"}});
    profiles("i");
    project().next_typosz_id = 5;
    std::vector<std::string> seen;
    for (int round = 0; round < 2; ++round) {
        // "?" is no value the search field can show, so a TtObjects handler that never ran fails
        // the check instead of passing.
        std::string search = "?";
        open([&] {
            ui().on_modal("TtObjects", [&](TForm&) {
                search = tObjects->e_Search->Text();
                ASSERT_EQ(tObjects->lb_Objects->Items().Count(), 1);
                user::choose(tObjects->lb_Objects, 0);
                user::click(tObjects->b_OK);
            });
            user::click(tPipeSystem->tb_Add);
            seen = lines();
        });
        EXPECT_EQ(search, "") << "no network type, no search";
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"5=PVC-U SN8", "6=PVC-U SN8"}));
    ASSERT_EQ(project().pipe_series.size(), 2u);
    EXPECT_EQ(project().pipe_series[0].diameter, (std::vector<std::string>{"110", "160"}));
    EXPECT_EQ(project().pipe_series[0].length, (std::vector<std::string>{"3000|6000", "6000"}));
    EXPECT_EQ(project().next_typosz_id, 7);
    // Each one added became the default in its turn: the second (id 6,
    // the project's second series, index 1) is the default now.
    EXPECT_EQ(profile(0).main_typosz_id, 6);
    EXPECT_EQ(profile(0).nodes[0].series_index, 1);
    EXPECT_EQ(profile(0).nodes[0].size_index, 1);
    EXPECT_TRUE(model().project_modified);
}

// Each case switches the network type and the language file. A search "PVC" typed beforehand must
// still be gone when the library opens.
TEST_F(PipeSeriesWindow, TheLibraryOpensUnfilteredWhateverTheNetworkTypeAndLanguage) {
    // The shipped series' names hold no network type's letters ("wod",
    // "sew"): a search made of them found none, so the library opens with
    // an empty search, a search typed before included.
    struct Case {
        char type;
        const char* language;
    } cases[] = {
        {'w', "polski.lng"}, {'k', "polski.lng"}, {'d', "polski.lng"}, {'d', "english.lng"}, {'i', "polski.lng"},
    };
    for (const Case& c : cases) {
        profiles(std::string(1, c.type));
        language_file = path_join(folders().config_folder, c.language);
        std::string search = "?";
        tObjects->e_Search->SetText("PVC");
        open([&] {
            ui().on_modal("TtObjects", [&](TForm& f) {
                search = tObjects->e_Search->Text();
                f.SetModalResult(mrCancel);
            });
            user::click(tPipeSystem->tb_Add);
        });
        EXPECT_EQ(search, "") << c.type << " " << c.language;
        EXPECT_TRUE(project().pipe_series.empty());
    }
}

// Set as default toggles. A second click on the series that is already the default clears the
// profile's default to -1 and takes the node's series away. Lines are drawn as name and producer
// in brackets, the default in bold.
TEST_F(PipeSeriesWindow, SetAsDefaultTwiceLeavesTheProfileWithoutOneAndTheDefaultIsDrawnBold) {
    profiles("k");
    add_series(3, "A");
    add_series(4, "B");
    open([] {
        user::choose(tPipeSystem->lb_System, 1);
        user::click(tPipeSystem->tb_SetAsDefault);
        EXPECT_EQ(profile(0).main_typosz_id, 4);
        EXPECT_EQ(profile(0).nodes[0].series_index, 1);
        EXPECT_EQ(drawn(1), (std::pair<std::string, bool>{"B [M]", true}));
        EXPECT_EQ(drawn(0), (std::pair<std::string, bool>{"A [M]", false}));
        user::click(tPipeSystem->tb_SetAsDefault);
        EXPECT_EQ(profile(0).main_typosz_id, -1);
        EXPECT_EQ(profile(0).nodes[0].series_index, -1);
        EXPECT_FALSE(drawn(1).second);
    });
}

// With IDNO nothing is assigned. With IDYES the same-type action sets series 2 on both 'k'
// profiles and leaves 'w' at -1, while the all action sets every profile. The same-type action is
// enabled only in "kkw", where another profile shares the shown profile's type; in "kw" it is not.
TEST_F(PipeSeriesWindow, DefaultsForTheTypeOrForAllAfterTheQuestion) {
    struct Case {
        std::string types;
        bool all;
        int answer;
        std::vector<int32_t> defaults;
    } cases[] = {
        {"kkw", false, IDNO, {-1, -1, -1}},
        {"kkw", false, IDYES, {2, 2, -1}},
        {"kkw", true, IDYES, {2, 2, 2}},
        {"kw", true, IDYES, {2, 2}},
    };
    for (const Case& c : cases) {
        profiles(c.types);
        project().pipe_series.clear();
        add_series(1, "A");
        add_series(2, "B");
        ui().boxes.clear();
        ui().answer(c.answer);
        bool type_enabled = false, all_enabled = false;
        open([&] {
            type_enabled = tPipeSystem->a_SetAsDefaultForAllTheSameType->Enabled();
            all_enabled = tPipeSystem->a_SetAsDefaultForAll->Enabled();
            user::choose(tPipeSystem->lb_System, 1);
            if (c.all) tPipeSystem->a_SetAsDefaultForAll->Execute();
            else tPipeSystem->a_SetAsDefaultForAllTheSameType->Execute();
        });
        ASSERT_EQ(ui().boxes.size(), 1u);
        // The question names the type in quotes, with a trailing space, only for the same-type
        // action.
        const std::string type = c.all ? "" : "\"deszcz\" ";
        EXPECT_EQ(ui().boxes[0].text,
                  "Czy przypisać wybrany typoszereg do wszystkich profili "_cp + type + "w projekcie?");
        for (std::size_t i = 0; i < c.defaults.size(); ++i)
            EXPECT_EQ(profile(i).main_typosz_id, c.defaults[i]) << c.types << " " << i;
        EXPECT_EQ(type_enabled, c.types == "kkw");
        EXPECT_TRUE(all_enabled);
        // Series 2 is the second in pipe_series, so a node of a profile whose default is 2 finds
        // series index 1.
        const int expected_series = c.defaults[0] == 2 ? 1 : -1;
        EXPECT_EQ(profile(0).nodes[1].series_index, expected_series);
    }
}

TEST_F(PipeSeriesWindow, DeletingASeriesSendsItsNodesToTheirProfilesDefault) {
    profiles("kk");
    add_series(1, "A");
    add_series(2, "B");
    add_series(3, "C");
    profile(0).main_typosz_id = 2;
    profile(0).nodes[0].tidx = 3;
    profile(1).nodes[1].tidx = 3;
    profile(1).nodes[0].tidx = 1;
    struct Case {
        int line;
        int answer;
        std::vector<std::string> lines;
        int selected;
    } cases[] = {
        {2, IDNO, {"1=A", "2=B", "3=C"}, 2},
        {2, IDYES, {"1=A", "2=B"}, 1},
        {0, IDYES, {"2=B"}, 0},
    };
    for (const Case& c : cases) {
        ui().boxes.clear();
        ui().answer(c.answer);
        open([&] {
            user::choose(tPipeSystem->lb_System, c.line);
            user::focus(tPipeSystem->lb_System);
            user::key(VK_DELETE);
            EXPECT_EQ(lines(), c.lines);
            EXPECT_EQ(tPipeSystem->lb_System->ItemIndex(), c.selected);
        });
        ASSERT_EQ(ui().boxes.size(), 1u);
        EXPECT_EQ(ui().boxes[0].text, "Na pewno usunąć typoszereg z projektu?"_cp);
    }
    EXPECT_EQ(profile(0).nodes[0].tidx, -1);
    EXPECT_EQ(profile(1).nodes[1].tidx, -1);
    EXPECT_EQ(profile(1).nodes[0].tidx, -1);
    // The profile's default names a series no longer there: nothing is found.
    EXPECT_EQ(profile(0).main_typosz_id, 2);
    EXPECT_EQ(profile(0).nodes[0].series_index, 0);
    profile(0).main_typosz_id = 1;
    open([] {});
    EXPECT_EQ(profile(0).nodes[0].series_index, -1);
}

// With 100 series, Insert shows the limit message, opens no library window (only TtPipeSystem is
// modal), and adds nothing.
TEST_F(PipeSeriesWindow, TheHundredAndFirstSeriesIsRefused) {
    profiles("k");
    for (int id = 1; id <= 100; ++id) add_series(id, "S" + std::to_string(id));
    ui().modal_forms.clear();
    open([] {
        user::focus(tPipeSystem->lb_System);
        user::key(VK_INSERT);
    });
    EXPECT_EQ(ui().modal_forms, std::vector<std::string>{"TtPipeSystem"});
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Projekt może zawierać maks. 100 typoszeregów"_cp);
    EXPECT_EQ(project().pipe_series.size(), 100u);
}

// A project without series leaves no node with a series after the window closes: the tidx 4 set
// here becomes -1, and so does series_index.
TEST_F(PipeSeriesWindow, ClosingTheWindowOfAProjectWithoutSeriesClearsTheNodesSeries) {
    profiles("kk");
    for (odcinek& p : model().profiles)
        for (wezel& w : p.nodes) w.tidx = 4;
    open([] {});
    for (const odcinek& p : model().profiles)
        for (const wezel& w : p.nodes) {
            EXPECT_EQ(w.tidx, -1);
            EXPECT_EQ(w.series_index, -1);
        }
}

// Enter on the list line opens the object editor, and its diameters row opens the pipe table. The
// table first shows the series' two sizes. The rows typed there replace its sizes, the editor's
// cell then shows the smallest and largest diameter, and the id stays 7.
TEST_F(PipeSeriesWindow, EditingASeriesThroughThePipeTableKeepsItsIdAndFindsTheNewSizes) {
    profiles("k");
    add_series(7, "A", {"110", "200"});
    profile(0).main_typosz_id = 7;
    profile(0).nodes[0].fi = value_pair(160);
    std::vector<std::vector<std::string>> shown;
    auto table = [&](TForm&) {
        TStringAlignGrid* g = tPipesParams->sag_Pipes;
        // Row 0 is the header, so the shown rows start at 1 and only the first three columns are
        // kept.
        for (int r = 1; r < g->RowCount(); ++r) shown.push_back({g->Cells(0, r), g->Cells(1, r), g->Cells(2, r)});
        const char* rows[][4] = {{"110", "2,7", "6000", "A1"}, {"", "", "3000", "A2"}, {"160", "3,9", "6000", "B1"}};
        g->SetRowCount(4);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) g->SetCell(c, r + 1, rows[r][c]);
        user::click(tPipesParams->b_OK);
    };
    auto editor = [&](TForm&) {
        ui().on_modal("TtPipesParams", table);
        TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
        int row = 1;
        while (row < g->RowCount() && g->Cells(0, row) != "Średnice [mm]"_cp) ++row;
        ASSERT_LT(row, g->RowCount());
        user::click_cell(g, 1, row);
        ASSERT_TRUE(tObjectProp->sb_ObjectParameters->Visible());
        user::click(tObjectProp->sb_ObjectParameters);
        EXPECT_EQ(g->Cells(1, row), "110 .. 160");
        user::click(tObjectProp->b_OK);
    };
    open([&] {
        ui().on_modal("TtObjectProp", editor);
        user::choose(tPipeSystem->lb_System, 0);
        user::focus(tPipeSystem->lb_System);
        user::key(VK_RETURN);
    });
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"110", "3,2", "6000"}, {"200", "3,2", "6000"}}));
    const mat_rura_typosz& s = project().pipe_series.at(0);
    EXPECT_EQ(s.main.id, 7);
    EXPECT_EQ(s.diameter, (std::vector<std::string>{"110", "160"}));
    EXPECT_EQ(s.thickness, (std::vector<std::string>{"2,7", "3,9"}));
    EXPECT_EQ(s.length, (std::vector<std::string>{"6000|3000", "6000"}));
    EXPECT_EQ(s.indexes, (std::vector<std::string>{"A1|A2", "B1"}));
    // The node's diameter 160 is now the second size of the edited series.
    EXPECT_EQ(profile(0).nodes[0].size_index, 1);
}

// --- the pipe table --------------------------------------------------------------------

class PipeTable : public PipeSeriesWindow {
protected:
    // The pipe table opened directly on the project's series_copy, without the window and editor
    // around it.
    static TStringAlignGrid* grid() { return tPipesParams->sag_Pipes; }
    // The table shown for the working series; `play` runs while it shows.
    int table(const std::function<void()>& play) {
        bool shown = false;
        ui().on_modal("TtPipesParams", [&](TForm&) {
            shown = true;
            play();
        });
        // The modal result is returned so tests can tell OK from Cancel.
        const int result = tPipesParams->ShowModal();
        EXPECT_TRUE(shown);
        return result;
    }
    static std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (int r = 1; r < grid()->RowCount(); ++r) {
            std::string line;
            // A row reads as four cells joined by '/', so an empty row is "///".
            for (int c = 0; c < 4; ++c) line += grid()->Cells(c, r) + (c < 3 ? "/" : "");
            out.push_back(line);
        }
        return out;
    }
    static void set_rows(const std::vector<std::vector<std::string>>& cells) {
        // One extra row for the header.
        grid()->SetRowCount(static_cast<int>(cells.size()) + 1);
        for (std::size_t r = 0; r < cells.size(); ++r)
            for (std::size_t c = 0; c < 4; ++c)
                grid()->SetCell(static_cast<int>(c), static_cast<int>(r) + 1, cells[r][c]);
    }
};

// A size with several lengths takes one row per length: "6000|3000" gives a row with diameter and
// thickness, then a row with those two blank. A size without lengths still gets a row and comes
// back with "" so the lists stay parallel. Closing leaves a single empty row.
TEST_F(PipeTable, ASeriesIsShownOneRowPerLengthAndTakenBackOnOK) {
    struct Case {
        const char* what;
        std::vector<std::string> diameter, thickness, length, indexes;
        std::vector<std::string> rows;
        std::vector<std::string> length_after, indexes_after;
    } cases[] = {
        {"two sizes",
         {"110", "160"},
         {"2,7", "3,9"},
         {"6000|3000", "6000"},
         {"A1|A2", "B1"},
         {"110/2,7/6000/A1", "//3000/A2", "160/3,9/6000/B1"},
         {"6000|3000", "6000"},
         {"A1|A2", "B1"}},
        {"a size without lengths keeps its row",
         {"110", "160"},
         {"2,7", "3,9"},
         {"6000"},
         {"A1"},
         {"110/2,7/6000/A1", "160/3,9//"},
         {"6000", ""},
         {"A1", ""}},
        {"no sizes", {}, {}, {}, {}, {"///"}, {}, {}},
    };
    for (const Case& c : cases) {
        mat_rura_typosz& s = project().series_copy;
        s.diameter = c.diameter;
        s.thickness = c.thickness;
        s.length = c.length;
        s.indexes = c.indexes;
        std::vector<std::string> shown;
        EXPECT_EQ(table([&] {
                      shown = rows();
                      user::click(tPipesParams->b_OK);
                  }),
                  mrOk);
        EXPECT_EQ(shown, c.rows) << c.what;
        EXPECT_EQ(s.diameter, c.diameter) << c.what;
        EXPECT_EQ(s.thickness, c.thickness) << c.what;
        EXPECT_EQ(s.length, c.length_after) << c.what;
        EXPECT_EQ(s.indexes, c.indexes_after) << c.what;
        EXPECT_EQ(rows(), std::vector<std::string>{"///"}) << "closing empties the table";
    }
}

// On OK each new diameter starts a size and further rows add lengths and indexes to it. A diameter
// equal to the current one after trimming (" 110 " and "110") continues that size. Blank rows add
// nothing, and lengths before the first diameter are dropped. Every size gets a thickness, so the
// thickness count equals the diameter count.
TEST_F(PipeTable, OKMakesOneSizePerNewDiameter) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> cells;
        std::vector<std::string> diameter, length, indexes;
    } cases[] = {
        {"the sizes apart",
         {{"110", "2,7", "6000", "A1"}, {"", "", "3000", "A2"}, {"160", "3,9", "6000", "B1"}},
         {"110", "160"},
         {"6000|3000", "6000"},
         {"A1|A2", "B1"}},
        {"the diameter repeated goes on with the size",
         {{" 110 ", "2,7", "6000", "A1"}, {"110", "", "3000", "A2"}},
         {"110"},
         {"6000|3000"},
         {"A1|A2"}},
        {"a blank line adds no length",
         {{"110", "2,7", "6000", "A1"}, {"", "", "", ""}, {"160", "3,9", "", ""}},
         {"110", "160"},
         {"6000", ""},
         {"A1", ""}},
        {"lengths before any diameter belong to no size",
         {{"", "", "3000", "X"}, {"90", "2", "6000", "Y"}},
         {"90"},
         {"6000"},
         {"Y"}},
    };
    for (const Case& c : cases) {
        table([&] {
            set_rows(c.cells);
            user::click(tPipesParams->b_OK);
        });
        const mat_rura_typosz& s = project().series_copy;
        EXPECT_EQ(s.diameter, c.diameter) << c.what;
        EXPECT_EQ(s.length, c.length) << c.what;
        EXPECT_EQ(s.indexes, c.indexes) << c.what;
        EXPECT_EQ(s.thickness.size(), c.diameter.size()) << c.what;
    }
}

// The grey line of width 2 is drawn only at the top of row 3, where 160 starts. Row 2 continues
// size 110 and gets none.
TEST_F(PipeTable, AGreyLineSetsEachSizeApart) {
    project().series_copy = {};
    table([] {
        set_rows({{"110", "2", "6000", ""}, {"", "", "3000", ""}, {"160", "3", "6000", ""}});
        RecordingCanvas canvas;
        grid()->PaintTo(canvas);
        // The tops of the rows the grey lines run along.
        std::set<int> tops;
        for (const RecordingCanvas::Op& op : canvas.ops)
            if (op.kind == "line" && op.pen.Width == 2 && op.pen.Color == TColor(0x808080)) tops.insert(op.args.at(1));
        EXPECT_EQ(tops, std::set<int>{grid()->CellRect(0, 3).Top});
        user::click(tPipesParams->b_Cancel);
    });
}

// 300 sizes is more than fits in 8 bits, and all of them must come back unchanged through OK.
TEST_F(PipeTable, MoreThan255SizesAllComeBack) {
    mat_rura_typosz& s = project().series_copy;
    s = {};
    for (int d = 1; d <= 300; ++d) {
        s.diameter.push_back(IntToStr(d));
        s.thickness.push_back("1");
        s.length.push_back("6000");
        s.indexes.push_back("");
    }
    const mat_rura_typosz before = s;
    table([] { user::click(tPipesParams->b_OK); });
    EXPECT_EQ(s, before);
}

// Add appends a blank row at the end even with the cursor in row 2. Insert puts one before the
// current row. Delete removes the current row, but the last row left is emptied instead of
// removed. While a cell editor is open, Delete and Insert go to the editor and the row count stays
// 6.
TEST_F(PipeTable, RowsAddedInsertedAndRemovedAndTheKeysWaitForACellEditor) {
    project().series_copy = {};
    table([] {
        set_rows({{"110", "2", "6000", "A"}, {"160", "3", "6000", "B"}});
        user::click_cell(grid(), 0, 2);
        user::click(tPipesParams->tb_AddPipe);
        EXPECT_EQ(rows(), (std::vector<std::string>{"110/2/6000/A", "160/3/6000/B", "///"}));
        // Down on the last row adds one more.
        user::key(VK_DOWN);
        EXPECT_EQ(grid()->RowCount(), 5);
        EXPECT_EQ(grid()->Row(), 4);
        user::click_cell(grid(), 1, 2);
        user::key(VK_INSERT);
        EXPECT_EQ(rows(), (std::vector<std::string>{"110/2/6000/A", "///", "160/3/6000/B", "///", "///"}));
        // While a cell is edited, Delete and Insert are the cell's.
        user::click_cell(grid(), 0, 1);
        user::key(VK_F2);
        ASSERT_TRUE(grid()->editing());
        user::key(VK_DELETE);
        user::key(VK_INSERT);
        EXPECT_EQ(grid()->RowCount(), 6);
        user::key(VK_ESCAPE);
        ASSERT_FALSE(grid()->editing());
        user::key(VK_DELETE);
        // After Escape, Delete removes row 1, which held 110, leaving four rows.
        EXPECT_EQ(rows(), (std::vector<std::string>{"///", "160/3/6000/B", "///", "///"}));
        for (int i = 0; i < 5; ++i) user::key(VK_DELETE);
        EXPECT_EQ(rows(), std::vector<std::string>{"///"}) << "the last row is emptied, not removed";
    });
}

// The diameter column keeps digits only and turns the dot into a comma, so "1a1.0" becomes "11,0",
// while the index column takes any text. A tab-separated paste fills rows from the clicked cell
// on. Ctrl+C copies the table with its header row first.
TEST_F(PipeTable, TypingPastingAndCopying) {
    project().series_copy = {};
    table([this] {
        user::click_cell(grid(), 0, 1);
        user::type(grid(), "1a1.0");
        user::key(VK_RETURN, 0, '\r');
        EXPECT_EQ(grid()->Cells(0, 1), "11,0") << "numbers only in the diameter";
        // The editor moved on to the next cell; Esc leaves it.
        user::key(VK_ESCAPE);
        user::click_cell(grid(), 3, 1);
        user::type(grid(), "Kat-1");
        user::key(VK_RETURN, 0, '\r');
        EXPECT_EQ(grid()->Cells(3, 1), "Kat-1");
        if (grid()->editing()) user::key(VK_ESCAPE);
        ui().clipboard = std::string("110\t2,7\t6000\tA1\r\n\t\t3000\tA2\r\n");
        user::click_cell(grid(), 0, 2);
        user::key('V', ssCtrl);
        EXPECT_EQ(rows(), (std::vector<std::string>{"11,0///Kat-1", "110/2,7/6000/A1", "//3000/A2"}));
        user::key('C', ssCtrl);
        ASSERT_TRUE(ui().clipboard.has_value());
        EXPECT_NE(ui().clipboard->find("110\t2,7\t6000\tA1"), std::string::npos);
        EXPECT_EQ(ui().clipboard->find("Średnica [mm]"_cp), 0u);
    });
}

// --- the fittings chooser ---------------------------------------------------------------

class FittingsChooser : public PipeSeriesWindow {
protected:
    // The chosen fittings as their list lines, "code=name".
    static std::vector<std::string> chosen() {
        std::vector<std::string> out;
        for (int i = 0; i < tarmatura->lb_choosen->Items().Count(); ++i)
            out.push_back(tarmatura->lb_choosen->Items()[i]);
        return out;
    }
    // A catalogue line double-clicked.
    static void add(const std::string& code) {
        const TStringList& lines = tarmatura->lb_catalog->Items();
        for (int i = 0; i < lines.Count(); ++i)
            if (lines[i].substr(0, lines[i].find('=')) == code) {
                user::choose(tarmatura->lb_catalog, i);
                user::double_click(tarmatura->lb_catalog);
                return;
            }
        FAIL() << code;
    }
    // The object editor shown for the sump of the project at node 0, the
    // chooser opened by the "..." of its fittings row; `play` runs in the
    // chooser. Returns the editor's fittings cell after the chooser.
    std::string through_sump_editor(const std::function<void()>& play) {
        std::string cell;
        ui().on_modal("TtObjectProp", [&](TForm&) {
            ui().on_modal("Ttarmatura", [&](TForm&) { play(); });
            TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
            int row = 1;
            while (row < g->RowCount() && g->Cells(0, row) != "Armatura [szt.]") ++row;
            ASSERT_LT(row, g->RowCount());
            // The arrow keys walk down to the row (the table scrolls to it).
            user::click_cell(g, 1, 2);
            for (int r = 2; r < row; ++r) user::key(VK_DOWN);
            EXPECT_TRUE(tObjectProp->sb_ObjectParameters->Visible());
            user::click(tObjectProp->sb_ObjectParameters);
            cell = g->Cells(1, row);
            user::click(tObjectProp->b_OK);
        });
        Form1->a_ObjectEditExecute(Form1->a_ObjectEdit);
        return cell;
    }
    // One 'k' profile with a single sump linked to its node 0. Existing sumps are erased through a
    // project_edit first. fittings_count is the number of ';' in the text, and row 2 of sg1 is
    // selected so the edit action works on that node.
    void sump(const std::string& fittings) {
        profiles("k");
        project_edit edit;
        mat_studzienka s;
        s.connections = link_text(0, 0) + link_end;
        s.fittings = fittings;
        // "r;z;zz;" gives 3.
        s.fittings_count = static_cast<uint8_t>(std::count(fittings.begin(), fittings.end(), ';'));
        while (project().sumps.size() > 0) project().sumps.erase(edit, 0);
        project().sumps.add(edit, s);
        profile(0).nodes[0].obiekt = "sump";
        Form1->tabs_odswiez(0);
        Form1->sg1->SetRow(2);
    }
};

// Codes show as "code=name", and a code the catalogue lacks shows as "xx=brak" and is kept. After
// a removal the line after the removed one is selected, or the new last line. Inserts go before
// the selected line, which stays selected as it moves down: z goes from 1 to 3. -1 means no line
// is selected.
TEST_F(FittingsChooser, ASumpsFittingsAreChosenFromTheCatalogue) {
    struct Case {
        const char* what;
        std::string fittings;
        std::vector<std::string> shown;
        std::function<void()> play;
        std::string result;
        int selected;
    } cases[] = {
        {"added in order",
         "",
         {},
         [] {
             add("zas");
             add("wod");
             add("zas");
         },
         "zas;wod;zas;",
         -1},
        {"a code the catalogue lacks is kept", "xx;r;", {"xx=brak", "r=rura"}, [] {}, "xx;r;", -1},
        {"all removed",
         "r;z;",
         {"r=rura", "z=zawór"_cp},
         [] {
             user::choose(tarmatura->lb_choosen, 0);
             user::focus(tarmatura->lb_choosen);
             user::key(VK_DELETE);
             user::key(VK_DELETE);
         },
         "",
         -1},
        {"the last of three removed selects the new last",
         "r;z;zz;",
         {"r=rura", "z=zawór"_cp, "zz=zawór zwrotny"_cp},
         [] {
             user::choose(tarmatura->lb_choosen, 2);
             user::focus(tarmatura->lb_choosen);
             user::key(VK_DELETE);
         },
         "r;z;",
         1},
        {"the middle one removed selects the one after it",
         "r;z;zz;",
         {"r=rura", "z=zawór"_cp, "zz=zawór zwrotny"_cp},
         [] {
             user::choose(tarmatura->lb_choosen, 1);
             user::focus(tarmatura->lb_choosen);
             user::key(VK_DELETE);
         },
         "r;zz;",
         1},
        {"inserted before the selected line",
         "r;z;",
         {"r=rura", "z=zawór"_cp},
         [] {
             user::choose(tarmatura->lb_choosen, 1);
             add("wod");
             user::focus(tarmatura->lb_catalog);
             user::key(VK_RETURN);
         },
         "r;wod;wod;z;",
         3},
    };
    for (const Case& c : cases) {
        sump(c.fittings);
        std::vector<std::string> shown;
        int selected = -2;
        const std::string cell = through_sump_editor([&] {
            shown = chosen();
            c.play();
            selected = tarmatura->lb_choosen->ItemIndex();
            user::click(tarmatura->b_OK);
        });
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(selected, c.selected) << c.what;
        // The editor's fittings cell shows a count, the number of ';' in the result.
        const int count = static_cast<int>(std::count(c.result.begin(), c.result.end(), ';'));
        EXPECT_EQ(cell, IntToStr(count)) << c.what;
        ASSERT_EQ(project().sumps.size(), 1u);
        EXPECT_EQ(project().sumps[0].fittings, c.result) << c.what;
        EXPECT_EQ(project().sumps[0].fittings_count, count) << c.what;
    }
}

// Cancel in the chooser leaves the sump's fittings and their count as they were.
TEST_F(FittingsChooser, CancelChangesNothing) {
    sump("r;");
    through_sump_editor([] {
        add("zz");
        user::click(tarmatura->b_Cancel);
    });
    EXPECT_EQ(project().sumps[0].fittings, "r;");
    EXPECT_EQ(project().sumps[0].fittings_count, 1);
}

// 255 fittings is the most a sump takes. The 256th is refused with one beep, and the list, text
// and count stay as they were.
TEST_F(FittingsChooser, TheTwoHundredAndFiftySixthFittingIsRefusedWithABeep) {
    std::string full;
    for (int i = 0; i < 255; ++i) full += "r;";
    sump(full);
    const int beeps = ui().beeps;
    through_sump_editor([] {
        add("zas");
        EXPECT_EQ(tarmatura->lb_choosen->Items().Count(), 255);
        user::click(tarmatura->b_OK);
    });
    EXPECT_EQ(ui().beeps, beeps + 1);
    EXPECT_EQ(project().sumps[0].fittings, full);
    EXPECT_EQ(project().sumps[0].fittings_count, 255);
}

// A group keeps its fittings in the node's var, before the '|'. Its row is the table's last,
// captioned "Armatura", and it shows the codes themselves rather than a count.
TEST_F(FittingsChooser, AGroupsFittingsLiveInItsNode) {
    profiles("k");
    profile(0).nodes[0].obiekt = "grupa";
    profile(0).nodes[0].var = "zas;wod;|";
    Form1->tabs_odswiez(0);
    Form1->sg1->SetRow(2);
    std::vector<std::string> shown;
    std::string cell;
    ui().on_modal("TtObjectProp", [&](TForm&) {
        ui().on_modal("Ttarmatura", [&](TForm&) {
            shown = chosen();
            add("zz");
            user::click(tarmatura->b_OK);
        });
        TStringAlignGrid* g = tObjectProp->sag_ObjectProps;
        const int row = g->RowCount() - 1;
        ASSERT_EQ(g->Cells(0, row), "Armatura");
        user::click_cell(g, 1, row);
        user::click(tObjectProp->sb_ObjectParameters);
        cell = g->Cells(1, row);
        user::click(tObjectProp->b_OK);
    });
    Form1->a_ObjectEditExecute(Form1->a_ObjectEdit);
    EXPECT_EQ(shown, (std::vector<std::string>{"zas=zasuwa", "wod=wodomierz"}));
    EXPECT_EQ(cell, "zas;wod;zz;");
    EXPECT_EQ(profile(0).nodes[0].var, "zas;wod;zz;|");
}

// Both lists draw only the name after '=', with 3 as the first argument of each text. The chosen
// list's line, drawn as selected, is bold and the catalogue line is not.
TEST_F(FittingsChooser, TheCatalogueLinesAreDrawnByNameTheChosenInBold) {
    sump("zas;");
    through_sump_editor([] {
        RecordingCanvas canvas;
        for (TListBox* l : {tarmatura->lb_choosen, tarmatura->lb_catalog}) {
            l->set_canvas(&canvas);
            if (l == tarmatura->lb_choosen) tarmatura->lb_choosenDrawItem(l, 0, TRect{0, 0, 200, 18}, odSelected);
            else tarmatura->lb_catalogDrawItem(l, 1, TRect{0, 0, 200, 18}, 0);
            l->set_canvas(nullptr);
        }
        std::vector<std::string> texts;
        std::vector<bool> bold;
        for (const RecordingCanvas::Op& op : canvas.ops)
            if (op.kind == "text") {
                texts.push_back(op.text);
                bold.push_back((op.font.Style & TFontStyles{fsBold}) != 0);
                EXPECT_EQ(op.args.at(0), 3);
            }
        EXPECT_EQ(texts, (std::vector<std::string>{"zasuwa", "wodomierz"}));
        EXPECT_EQ(bold, (std::vector<bool>{true, false}));
        user::click(tarmatura->b_Cancel);
    });
}

}  // namespace
