// Alt+K over a small project opens the estimate window; Ctrl+D makes an
// estimate through the cost template; a double click on a position opens
// the real position editor, where a new quantity typed into its grid
// changes the amounts at once, and OK writes it into the estimate. Ctrl+Enter
// on the library list edits a library position in the same editor, and OK
// writes it into the library file. A key the library lacks, found by Ctrl+D,
// is sent by the warnings dialog to the alias chooser. The editor on every
// page in both modes and the chooser are kept as pictures.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QtTest>

#include <functional>
#include <memory>
#include <vector>

#include "forms/kosztorys.h"
#include "forms/kosztorys_alias.h"
#include "forms/kosztorys_poz.h"
#include "forms/kosztprop.h"
#include "forms/materials.h"
#include "forms/rys1.h"
#include "forms/warnings.h"
#include "gui/cost_journey_fixture.h"
#include "gui/qt_text.h"
#include "model/cost_state.h"
#include "model/state.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/sysutils.h"
#include "support/model_builders.h"
#include "support/sheet_defaults.h"

namespace position_editor_journey {

class PositionEditorJourney : public CostJourney {
protected:
    void seed() {
        const std::string library = home.file("knrw.ini");
        write_file(library,
                   "[Wykop]\r\nopis=Wykop koparką\r\nkat_nazwa=KNR\r\nkat_nr=2-01\r\nkat_tab=218\r\nkat_jedn=60\r\n"_cp
                   "1=r¤0.5¤1\r\n2=s¤0.1¤2\r\n"_cp);
        const std::string tmpl = home.file("calculation_scheme.ini");
        write_file(tmpl, "[Roboty ziemne]\r\nel=1\r\n[Wykop]\r\nq=10\r\n");
        kosztorysy& c = cost_data();
        c.library_file = library;
        c.template_file = tmpl;
        c.catalog_file.clear();
        c.CalculationMode = 1;
        c.rms_catalogue = {catalogue_entry('r', 1, "Robotnik", 149, 2500),
                           catalogue_entry('s', 2, "Koparka", 148, 15000)};
        default_drawing_settings(home.file("none.ini"));
        Form1->tb_bezmetryki->SetDown(true);
        add_pipe_profile("p1", 1, {0, 10, 25});
        Form1->tabs_odswiez(0);
        settle();
    }
    // The library's first position opened in its editor with Ctrl+Enter
    // from the estimate window, `in_editor` run in the editor's window; any
    // other window that opens over the estimate window is closed.
    void edit_library_position(const std::function<void(QWidget*)>& in_editor) {
        in_estimate_window([&](gui::FormWindow* shown) {
            shown->resize(900, 560);
            settle();
            click_line(tKosztorys->lb_knrs, 0, false);
            when_modal_over(shown, [&](QWidget* dialog) {
                settle();
                if (dialog != window(*tKosztorysPoz)) {
                    dialog->close();
                    return;
                }
                in_editor(dialog);
            });
            key(widget(tKosztorys->lb_knrs), Qt::Key_Return, Qt::ControlModifier, QStringLiteral("\r"));
            settle();
        });
    }
    // The estimate's tree expanded (kept as `picture` when one is named),
    // its first position clicked, then double-clicked with `in_editor` run
    // in the window that opens over `shown`.
    void open_first_position(QWidget* shown, const std::function<void(QWidget*)>& in_editor,
                             const QString& picture = {}) {
        auto* tree = widget(tKosztorys->tv_koszt)->findChild<QTreeWidget*>();
        if (!tree) tree = widget_as<QTreeWidget>(tKosztorys->tv_koszt);
        ASSERT_NE(tree, nullptr);
        tree->expandAll();
        settle();
        if (!picture.isEmpty()) screenshot(shown, picture);
        const QPoint at = tree->visualItemRect(tree->topLevelItem(0)->child(0)).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        settle();
        when_modal_over(shown, in_editor);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        settle();
    }
    // Text typed into the editor's main grid at a row of column 1.
    void type_in_cell(int row, const std::string& text) {
        click_cell(tKosztorysPoz->sag_Position, 1, row);
        QWidget* grid = widget(tKosztorysPoz->sag_Position);
        key(grid, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
        QWidget* target = editor_target(tKosztorysPoz->sag_Position);
        key(target, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        type_into(target, text);
        key(target, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
    }
    static koszt_material catalogue_entry(char kind, uint32_t id, const char* name, uint8_t unit, uint32_t price) {
        koszt_material r;
        r.kind = kind;
        r.id = id;
        r.name = name;
        r.unit = unit;
        r.price = r.price_min = price;
        return r;
    }
};

TEST_F(PositionEditorJourney, AltKCtrlDAndAQuantityChangedInTheEditor) {
    seed();
    bool made = false, opened = false;
    std::string net_before, net_typed;
    double stored = 0;
    QWidget* estimates = nullptr;
    // The editor: 20 typed into "Obmiar", Enter, then OK.
    auto in_editor = [&](QWidget* dialog) {
        settle();
        opened = dialog == window(*tKosztorysPoz);
        if (!opened) return;
        screenshot(dialog, QStringLiteral("TtKosztorysPoz_main"));
        net_before = tKosztorysPoz->sag_Position->Cells(1, 6);
        type_in_cell(3, "20");
        net_typed = tKosztorysPoz->sag_Position->Cells(1, 6);
        tKosztorysPoz->PageControl1->SetActivePage(tKosztorysPoz->ts_Details);
        settle();
        screenshot(dialog, QStringLiteral("TtKosztorysPoz_resources"));
        QTest::mouseClick(widget(tKosztorysPoz->b_OK), Qt::LeftButton);
        settle();
    };
    // The template prices no pipe: the warnings list opens on the
    // generation and names the project's 25 m of PVC 200 (in the
    // language of the run); closed.
    bool pipe_named = false;
    auto in_warnings = [&](QWidget* dialog) {
        settle();
        if (dialog == window(*tWarnings)) {
            TStringList& lines = tWarnings->lb_err->Items();
            for (int i = 0; i < lines.Count(); ++i) pipe_named |= lines[i].find("PVC 200") != std::string::npos;
        }
        dialog->close();
    };
    auto inside = [&](gui::FormWindow* shown) {
        estimates = shown;
        shown->resize(900, 560);
        settle();
        when_modal_over(shown, in_warnings);
        key(shown, Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
        settle();
        made = cost_data().estimates.size() == 1 && !cost_data().estimates[0].elements.empty() &&
               !cost_data().estimates[0].elements[0].positions.empty();
        if (!made) return;
        open_first_position(shown, in_editor, QStringLiteral("TtKosztorys_generated"));
        stored = cost_data().estimates[0].elements[0].positions[0].ilosc;
    };
    // Closing: the unsaved estimate stays open, not saved.
    in_estimate_window(inside);

    EXPECT_NE(estimates, nullptr);
    EXPECT_TRUE(made);
    EXPECT_TRUE(pipe_named);
    EXPECT_TRUE(opened);
    EXPECT_DOUBLE_EQ(stored, 20);
    EXPECT_NE(net_before, net_typed);
    EXPECT_EQ(gui::qs(net_typed), gui::qs(Format("%.2f", {2 * StrToFloat(net_before)})));
}

// In the simple method a net value is typed for the template's 10 units:
// 100.05 is no 10 x a price in whole grosze (10.005), so the editor takes
// 10.005 -> 10.01 a unit and 10 x 10.01 = 100.10, says so in a box over
// it, and the estimate keeps 100.10.
TEST_F(PositionEditorJourney, AValueTypedThatNoUnitPriceGivesIsSaidAndTheNearestKept) {
    seed();
    cost_data().CalculationMode = 0;
    QString said;
    std::string net_shown;
    auto in_editor = [&](QWidget* dialog) {
        settle();
        if (dialog != window(*tKosztorysPoz)) {
            dialog->close();
            return;
        }
        when_modal_over(dialog, [&said](QWidget* over) {
            if (auto* box = qobject_cast<QMessageBox*>(over)) said = box->text();
            over->close();
        });
        type_in_cell(6, "100.05");
        net_shown = tKosztorysPoz->sag_Position->Cells(1, 6);
        screenshot(dialog, QStringLiteral("TtKosztorysPoz_value_kept"));
        QTest::mouseClick(widget(tKosztorysPoz->b_OK), Qt::LeftButton);
        settle();
    };
    in_estimate_window([&](gui::FormWindow* shown) {
        shown->resize(900, 560);
        settle();
        when_modal_over(shown, [](QWidget* over) { over->close(); });
        key(shown, Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
        settle();
        ASSERT_EQ(cost_data().estimates.size(), 1u);
        open_first_position(shown, in_editor);
    });
    ASSERT_EQ(cost_data().estimates[0].elements[0].positions[0].ilosc, 10);
    EXPECT_EQ(net_shown, Format("%.2f", {100.10}));
    EXPECT_TRUE(said.contains(gui::qs(Format("%.2f x %.2f = %.2f", {10.0, 10.01, 100.10})))) << said.toStdString();
    EXPECT_EQ(cost_data().estimates[0].elements[0].positions[0].values.wart_netto, 10005);
    EXPECT_EQ(cost_data().estimates[0].elements[0].positions[0].values.netto, 10010);
}

// A position the library lacks comes without resources, at 0. With the
// detailed method (the default) its net value cannot be typed: "1000"
// typed on the grey cell opens no editor and leaves 0.00. "Parametry",
// page "Ceny", "Uproszczona" chosen with the mouse and OK: the same value
// typed fixes the unit price at 1000 / 320 = 3.125, 3.13, and the value at
// 320 x 3.13 = 1001.60, which the editor says; the position is no longer
// among those priced at 0.
TEST_F(PositionEditorJourney, AnUnpricedPositionTakesATypedValueOnlyWithTheSimplifiedMethod) {
    seed();
    write_file(cost_data().template_file, "[Roboty ziemne]\r\nel=1\r\n[Brak w bibliotece]\r\nq=320\r\n");
    // The positions the first estimate leaves at 0 (the pipe, which the
    // template prices nowhere, is a bill line left out besides).
    const auto unpriced_positions = [] {
        std::size_t n = 0;
        for (const unpriced_entry& e : unpriced_entries(cost_data().estimates.at(0))) n += e.element >= 0 ? 1 : 0;
        return n;
    };
    std::string net_detailed, net_simple;
    bool editor_opened_detailed = true, simple_chosen = false;
    QString said;
    in_estimate_window([&](gui::FormWindow* shown) {
        shown->resize(900, 560);
        settle();
        when_modal_over(shown, [](QWidget* over) { over->close(); });
        key(shown, Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
        settle();
        ASSERT_EQ(cost_data().estimates.size(), 1u);
        ASSERT_EQ(unpriced_positions(), 1u);
        open_first_position(shown, [&](QWidget* dialog) {
            settle();
            if (dialog != window(*tKosztorysPoz)) {
                dialog->close();
                return;
            }
            click_cell(tKosztorysPoz->sag_Position, 1, 6);
            type_into(widget(tKosztorysPoz->sag_Position), "1000");
            settle();
            auto* edit = widget(tKosztorysPoz->sag_Position)->findChild<QLineEdit*>();
            editor_opened_detailed = edit && edit->isVisible();
            net_detailed = tKosztorysPoz->sag_Position->Cells(1, 6);
            screenshot(dialog, QStringLiteral("TtKosztorysPoz_value_grey_detailed"));
            QTest::mouseClick(widget(tKosztorysPoz->b_Cancel), Qt::LeftButton);
            settle();
        });
        when_modal_over(shown, [&](QWidget* dialog) {
            settle();
            if (dialog != window(*tKosztorysProp)) {
                dialog->close();
                return;
            }
            click_tab(tKosztorysProp->PageControl1, tKosztorysProp->ts_Prices);
            auto radios = widget(tKosztorysProp->rg_CalculationMode)->findChildren<QRadioButton*>();
            ASSERT_EQ(radios.size(), 3);
            QTest::mouseClick(radios[0], Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
            settle();
            simple_chosen = tKosztorysProp->rg_CalculationMode->ItemIndex() == 0;
            QTest::mouseClick(widget(tKosztorysProp->b_OK), Qt::LeftButton);
            settle();
        });
        EXPECT_TRUE(choose_from_menu_bar(shown, tKosztorys->a_CalcProp));
        settle();
        open_first_position(shown, [&](QWidget* dialog) {
            settle();
            if (dialog != window(*tKosztorysPoz)) {
                dialog->close();
                return;
            }
            when_modal_over(dialog, [&said](QWidget* over) {
                if (auto* box = qobject_cast<QMessageBox*>(over)) said = box->text();
                over->close();
            });
            type_in_cell(6, "1000");
            net_simple = tKosztorysPoz->sag_Position->Cells(1, 6);
            QTest::mouseClick(widget(tKosztorysPoz->b_OK), Qt::LeftButton);
            settle();
        });
    });
    EXPECT_FALSE(editor_opened_detailed);
    EXPECT_EQ(net_detailed, Format("%.2f", {0.0}));
    EXPECT_TRUE(simple_chosen);
    EXPECT_EQ(cost_data().CalculationMode, 0);
    EXPECT_EQ(net_simple, Format("%.2f", {1001.60}));
    EXPECT_TRUE(said.contains(gui::qs(Format("%.2f x %.2f = %.2f", {320.0, 3.13, 1001.60})))) << said.toStdString();
    const koszt_pozycja& p = cost_data().estimates.at(0).elements.at(0).positions.at(0);
    EXPECT_TRUE(p.resources.empty());
    EXPECT_EQ(p.values.netto, 100160);
    EXPECT_EQ(unpriced_positions(), 0u);
}

TEST_F(PositionEditorJourney, ALibraryPositionEditedWithCtrlEnterIsWrittenToTheLibrary) {
    seed();
    bool library_mode = false;
    edit_library_position([&](QWidget* dialog) {
        library_mode = !tKosztorysPoz->editing_estimate;
        screenshot(dialog, QStringLiteral("TtKosztorysPoz_library_main"));
        type_in_cell(2, "Wykop mechaniczny");
        click_tab(tKosztorysPoz->PageControl1, tKosztorysPoz->ts_Details);
        screenshot(dialog, QStringLiteral("TtKosztorysPoz_library_resources"));
        click_tab(tKosztorysPoz->PageControl1, tKosztorysPoz->ts_Other);
        auto* parameter = widget_as<QLineEdit>(tKosztorysPoz->e_ExtraParameterDescription);
        ASSERT_NE(parameter, nullptr);
        parameter->setFocus();
        QTest::keyClicks(parameter, QStringLiteral("glebokosc"));
        settle();
        screenshot(dialog, QStringLiteral("TtKosztorysPoz_library_other"));
        QTest::mouseClick(widget(tKosztorysPoz->b_OK), Qt::LeftButton);
        settle();
    });

    EXPECT_TRUE(library_mode);
    EXPECT_FALSE(window(*tKosztorysPoz)->isVisible());
    const std::string library = cost_data().library_file;
    EXPECT_EQ(ini_read(library, "Wykop", "opis", ""), "Wykop mechaniczny");
    EXPECT_EQ(ini_read(library, "Wykop", "par1", ""), "glebokosc");
    EXPECT_FALSE(ini_read(library, "Wykop", "2", "").empty());
    // The list's entry took the new text in place.
    ASSERT_EQ(cost_data().position_library.size(), 1u);
    EXPECT_EQ(cost_data().position_library[0].opis, "Wykop mechaniczny");
    EXPECT_EQ(tKosztorys->lb_knrs->Items().Count(), 1);
}

// On the editor's "RMS" page, "Wstaw" opens the catalogue; a row clicked
// there and confirmed with OK joins the position's resources.
TEST_F(PositionEditorJourney, ACatalogueRowChosenWithOkJoinsThePositionsResources) {
    seed();
    std::vector<uint32_t> before, after;
    bool catalogue_shown = false;
    edit_library_position([&](QWidget* dialog) {
        click_tab(tKosztorysPoz->PageControl1, tKosztorysPoz->ts_Details);
        for (const koszt_material& r : tKosztorysPoz->working().resources) before.push_back(r.id);
        when_modal_over(dialog, [&](QWidget* catalogue) {
            settle();
            catalogue_shown = catalogue == window(*tMaterials);
            if (!catalogue_shown) {
                catalogue->close();
                return;
            }
            int koparka = -1;
            for (int r = 1; r < tMaterials->sag_mats->RowCount(); ++r)
                if (tMaterials->sag_mats->Cells(2, r) == "Koparka") koparka = r;
            ASSERT_GT(koparka, 0);
            click_cell(tMaterials->sag_mats, 2, koparka);
            screenshot(catalogue, QStringLiteral("TtMaterials_insert_chosen"));
            QTest::mouseClick(widget(tMaterials->b_OK), Qt::LeftButton);
            settle();
        });
        QTest::mouseClick(widget(tKosztorysPoz->tb_ItemInsert), Qt::LeftButton);
        settle();
        for (const koszt_material& r : tKosztorysPoz->working().resources) after.push_back(r.id);
        screenshot(dialog, QStringLiteral("TtKosztorysPoz_resource_inserted"));
        QTest::mouseClick(widget(tKosztorysPoz->b_Cancel), Qt::LeftButton);
        settle();
    });
    EXPECT_TRUE(catalogue_shown);
    // The library position's two resources (1 and 2), then Koparka (2) again.
    EXPECT_EQ(before, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(after, (std::vector<uint32_t>{1, 2, 2}));
}

TEST_F(PositionEditorJourney, AKeyMissingFromTheLibraryBecomesAnAliasInTheChooser) {
    seed();
    const std::string library = cost_data().library_file;
    write_file(library,
               read_file(library) +
                   "[Odwoz]\r\nopis=Wywóz urobku samochodami\r\nkat_nazwa=KNR\r\nkat_nr=4-04\r\nkat_tab=1101\r\n"_cp);
    write_file(cost_data().template_file, "[Roboty ziemne]\r\nel=1\r\n[Wykop]\r\nq=10\r\n[Wywoz urobku]\r\nq=5\r\n");
    bool warnings_shown = false;
    int offered = -1, lines_before = -1, lines_after = -1;
    auto in_chooser = [&](QWidget* chooser) {
        settle();
        if (chooser != window(*tKosztorysAlias)) {
            chooser->close();
            return;
        }
        offered = tKosztorysAlias->lb_knrs->Items().Count();
        screenshot(chooser, QStringLiteral("TtKosztorysAlias"));
        click_line(tKosztorysAlias->lb_knrs, 0, true);
    };
    auto in_warnings = [&](QWidget* dialog) {
        settle();
        warnings_shown = dialog == window(*tWarnings);
        if (!warnings_shown) {
            dialog->close();
            return;
        }
        TStringList& lines = tWarnings->lb_err->Items();
        lines_before = lines.Count();
        int missing = -1;
        for (int i = 0; i < lines.Count(); ++i)
            if (lines[i].find("Wywoz urobku") != std::string::npos) missing = i;
        ASSERT_GE(missing, 0);
        click_line(tWarnings->lb_err, missing, false);
        auto* list = widget_as<QListWidget>(tWarnings->lb_err);
        ASSERT_NE(list, nullptr);
        const QPoint at = list->visualItemRect(list->item(missing)).center();
        EXPECT_TRUE(choose_from_context_menu(list->viewport(), at, tWarnings->mi_UseExistingItem->Caption(),
                                             [&, dialog] { when_modal_over(dialog, in_chooser); }));
        settle();
        lines_after = lines.Count();
        dialog->close();
    };
    in_estimate_window([&](gui::FormWindow* shown) {
        shown->resize(900, 560);
        settle();
        when_modal_over(shown, in_warnings);
        key(shown, Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
        settle();
    });

    EXPECT_TRUE(warnings_shown);
    // Only the library position of the missing one's unit is offered.
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(lines_after, lines_before - 1);
    EXPECT_FALSE(window(*tKosztorysAlias)->isVisible());
    EXPECT_EQ(ini_read(library, "Wywoz urobku", "alias", ""), "Odwoz");
}

}  // namespace position_editor_journey
