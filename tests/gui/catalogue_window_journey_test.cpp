// "RMS" of the estimate window opens the real catalogue window on the
// estimate's resources; the user turns to the catalogue tab, types a
// search, opens an entry with Enter, types a new price into the resource
// dialog, confirms it and saves the catalogue with Ctrl+S; closing then
// asks nothing. Both tabs and the dialog in both heights are kept as
// pictures.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QtTest/QtTest>

#include "forms/kosztorys.h"
#include "forms/material_prop.h"
#include "forms/materials.h"
#include "gui/main_window_fixture.h"
#include "model/cost_state.h"
#include "platform/files.h"
#include "support/cost_builders.h"

namespace catalogue_window_journey {

class CatalogueWindowJourney : public MainWindowTest {
protected:
    void seed() {
        seed_cost_estimates();
        kosztorysy& c = cost_data();
        c.rms_catalogue = {resource('r', 1, "Robotnik", 149, 2350), resource('s', 2, "Koparka", 148, 14500),
                           resource('m', 3, "Piasek", 60, 1290), resource('m', 4, "Rura PVC", 40, 9999),
                           resource('m', 5, "Rura PP", 40, 3175)};
        c.rms_catalogue_file = home.file("baza.rms");
        c.rms_catalogue_changed = false;
        tKosztorys->tabs_odswiez(0);
        tKosztorys->utworz_drzewo();
        tKosztorys->przelicz();
    }
};

TEST_F(CatalogueWindowJourney, RmsASearchAPriceEditedAndTheCatalogueSaved) {
    seed();
    bool opened = false, edited = false;
    int found = -1;
    std::string shown_price;
    auto in_dialog = [&](QWidget* dialog) {
        settle();
        edited = dialog == window(*tMaterialProp);
        if (!edited) return;
        screenshot(dialog, QStringLiteral("TtMaterialProp_catalogue"));
        auto* price = widget_as<QLineEdit>(tMaterialProp->e_Price);
        ASSERT_NE(price, nullptr);
        shown_price = price->text().toStdString();
        price->setFocus();
        price->selectAll();
        QTest::keyClicks(price, QStringLiteral("14.5"));
        settle();
        QTest::mouseClick(widget(tMaterialProp->b_OK), Qt::LeftButton);
        settle();
    };
    auto in_catalogue = [&](QWidget* shown) {
        settle();
        opened = shown == window(*tMaterials);
        if (!opened) return;
        screenshot(shown, QStringLiteral("TtMaterials_estimate"));
        auto* tabs = widget(tMaterials->tc_CatCal)->findChild<QTabBar*>();
        if (tabs) tabs->setCurrentIndex(0);
        else tMaterials->tc_CatCal->user_select(0);
        settle();
        auto* search = widget_as<QLineEdit>(tMaterials->e_search);
        ASSERT_NE(search, nullptr);
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("pias"));
        settle();
        found = tMaterials->empty_list ? 0 : tMaterials->sag_mats->RowCount() - 1;
        screenshot(shown, QStringLiteral("TtMaterials_catalogue"));
        when_modal_over(shown, in_dialog);
        key(search, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        settle();
        key(shown, Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"));
        settle();
        QTest::mouseClick(widget(tMaterials->b_OK), Qt::LeftButton);
        settle();
    };
    gui::Renderer* r = &renderer();
    when([r] { return r->existing_window(*tKosztorys) && r->existing_window(*tKosztorys)->isVisible(); },
         [&, r] {
             settle();
             gui::FormWindow* w = r->existing_window(*tKosztorys);
             if (!w) return;
             when_modal_over(w, in_catalogue);
             QTest::mouseClick(widget(tKosztorys->tb_RMS), Qt::LeftButton);
             settle();
             // The resource dialog over a position, in its taller form.
             when_modal_over(w, [this](QWidget* over) {
                 settle();
                 screenshot(over, QStringLiteral("TtMaterialProp_position"));
                 QTest::mouseClick(widget(tMaterialProp->b_Cancel), Qt::LeftButton);
             });
             cost_data().position_buffer = cost_data().estimates[0].elements[0].positions[0];
             tMaterialProp->PrepareToShow(cost_data().position_buffer.resources[0], 0, true, 0, 0);
             tMaterialProp->ShowModal();
             settle();
             when_modal_over(w, [](QWidget* over) {
                 if (auto* box = qobject_cast<QMessageBox*>(over))
                     QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
             });
             w->close();
             settle();
         });
    key(window(*Form1), Qt::Key_K, Qt::AltModifier, QStringLiteral("k"));
    settle();

    EXPECT_TRUE(opened);
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(edited);
    // Materials show and take their prices with the factor 1.05 of the
    // seed's rates: 12.90 shows as 13.55, 14.50 typed is stored as 13.81.
    EXPECT_EQ(shown_price, "13.55");
    EXPECT_EQ(cost_data().rms_catalogue[2].price, 1381u);
    EXPECT_FALSE(cost_data().rms_catalogue_changed);
    ASSERT_TRUE(FileExists(home.file("baza.rms")));
    EXPECT_NE(read_file(home.file("baza.rms"))
                  .find("m\xA4"
                        "3\xA4"
                        "60\xA4"
                        "1381\xA4"),
              std::string::npos)
        << read_file(home.file("baza.rms"));
}

}  // namespace catalogue_window_journey
