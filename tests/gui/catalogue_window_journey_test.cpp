// "RMS" of the estimate window opens the real catalogue window on the
// estimate's resources; the user turns to the catalogue tab, types a
// search, opens an entry with Enter, types a new price into the resource
// dialog, confirms it and saves the catalogue with Ctrl+S; closing then
// asks nothing. An entry added with Ins marks the catalogue, and closing
// asks whether to save it: Cancel keeps the window, Yes writes the file.
// Both tabs and the dialog in both heights are kept as pictures.
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QtTest/QtTest>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/kosztorys.h"
#include "forms/kosztorys_poz.h"
#include "forms/material_prop.h"
#include "forms/materials.h"
#include "gui/qt_text.h"
#include "gui/cost_journey_fixture.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "platform/files.h"
#include "support/cost_builders.h"

namespace catalogue_window_journey {

class CatalogueWindowJourney : public CostJourney {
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
    in_estimate_window([&](gui::FormWindow* w) {
        when_modal_over(w, in_catalogue);
        QTest::mouseClick(widget(tKosztorys->tb_RMS), Qt::LeftButton);
        settle();
        // The resource dialog over a position, in its taller form.
        when_modal_over(w, [this](QWidget* over) {
            settle();
            screenshot(over, QStringLiteral("TtMaterialProp_position"));
            QTest::mouseClick(widget(tMaterialProp->b_Cancel), Qt::LeftButton);
        });
        tKosztorysPoz->working() = cost_data().estimates[0].elements[0].positions[0];
        tMaterialProp->PrepareToShow(tKosztorysPoz->working().resources[0], 0, true, 0, 0);
        tMaterialProp->ShowModal();
        settle();
    });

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

// The catalogue window opens where it was left, however many times it
// opens (given to the estimate window as its owner each time).
TEST_F(CatalogueWindowJourney, TheCatalogueOpensWhereItWasLeft) {
    seed();
    std::vector<QRect> frames;
    in_estimate_window([&](gui::FormWindow* w) {
        for (int round = 0; round < 3; ++round) {
            when_modal_over(w, [&, round](QWidget* shown) {
                settle();
                if (shown != window(*tMaterials)) {
                    shown->close();
                    return;
                }
                frames.push_back(shown->frameGeometry());
                // The first time, the user moves it (on the screen still).
                if (round == 0) {
                    shown->move(shown->pos() - QPoint(17, 23));
                    settle();
                    frames.back() = shown->frameGeometry();
                }
                QTest::mouseClick(widget(tMaterials->b_OK), Qt::LeftButton);
                settle();
            });
            QTest::mouseClick(widget(tKosztorys->tb_RMS), Qt::LeftButton);
            settle();
        }
    });
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1], frames[0]);
    EXPECT_EQ(frames[2], frames[0]);
}

TEST_F(CatalogueWindowJourney, AnEntryAddedWithInsAndTheCloseQuestion) {
    seed();
    const std::string file = home.file("baza.rms");
    bool added = false, kept_open = false;
    std::string marked_caption;
    QStringList questions;
    auto in_dialog = [&](QWidget* dialog) {
        settle();
        if (dialog != window(*tMaterialProp)) {
            dialog->close();
            return;
        }
        for (auto [edit, text] : {std::pair{tMaterialProp->e_Index, "6"}, std::pair{tMaterialProp->e_Name, "Zwir 8-16"},
                                  std::pair{tMaterialProp->e_Price, "85.5"}}) {
            auto* line = widget_as<QLineEdit>(edit);
            ASSERT_NE(line, nullptr);
            line->setFocus();
            line->selectAll();
            QTest::keyClicks(line, QString::fromLatin1(text));
        }
        settle();
        QTest::mouseClick(widget(tMaterialProp->b_OK), Qt::LeftButton);
        settle();
    };
    // Answers the close question with `answer`, then runs `then`.
    std::function<void(QWidget*, QMessageBox::StandardButton, std::function<void()>)> answer_with =
        [&questions](QWidget* below, QMessageBox::StandardButton answer, std::function<void()> then) {
            when_modal_over(below, [&questions, answer, then](QWidget* over) {
                auto* box = qobject_cast<QMessageBox*>(over);
                if (!box) {
                    over->close();
                    return;
                }
                questions << box->text();
                if (then) then();
                QTest::mouseClick(box->button(answer), Qt::LeftButton);
            });
        };
    auto in_catalogue = [&](QWidget* shown) {
        settle();
        if (shown != window(*tMaterials)) {
            shown->close();
            return;
        }
        // A click on the first tab.
        const TRect tab = tMaterials->tc_CatCal->TabRect(0);
        QTest::mouseClick(widget(tMaterials->tc_CatCal), Qt::LeftButton, {},
                          QPoint((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2));
        settle();
        if (tMaterials->tc_CatCal->TabIndex() != 0) {
            ADD_FAILURE() << "the catalogue tab is not shown";
            shown->close();
            return;
        }
        // Ins in the grid, a row of it clicked first.
        click_cell(tMaterials->sag_mats, 2, 1);
        when_modal_over(shown, in_dialog);
        key(editor_target(tMaterials->sag_mats), Qt::Key_Insert);
        settle();
        added = cost_data().rms_catalogue.size() == 6;
        marked_caption = tMaterials->tc_CatCal->Tab(0).Text;
        // The close box asks once the window's turn ends: Cancel, then,
        // with the window back, the close box again and Yes.
        answer_with(shown, QMessageBox::Cancel, [&, shown] {
            when([shown] { return QApplication::activeModalWidget() == shown; },
                 [&, shown] {
                     kept_open = shown->isVisible() && tMaterials->Visible();
                     answer_with(shown, QMessageBox::Yes, {});
                     shown->close();
                 });
        });
        shown->close();
    };
    in_estimate_window([&](gui::FormWindow* w) {
        when_modal_over(w, in_catalogue);
        QTest::mouseClick(widget(tKosztorys->tb_RMS), Qt::LeftButton);
        settle();
    });

    EXPECT_TRUE(added);
    EXPECT_EQ(marked_caption.back(), '*') << marked_caption;
    EXPECT_TRUE(kept_open);
    const QString question = gui::qs(msg("msg_CatalogSaveQuestion", ""));
    EXPECT_EQ(questions, (QStringList{question, question}));
    EXPECT_FALSE(window(*tMaterials)->isVisible());
    EXPECT_FALSE(cost_data().rms_catalogue_changed);
    ASSERT_TRUE(FileExists(file));
    // The price of a material is typed with the factor 1.05 of the seed's
    // rates: 85.50 is stored as 81.43.
    EXPECT_NE(read_file(file).find("m\xA4"
                                   "6\xA4"
                                   "20\xA4"
                                   "8143\xA4"
                                   "Zwir 8-16"),
              std::string::npos)
        << read_file(file);
}

// The catalogue's tab names its file after "Katalog"; the tab is as wide
// as the window writes that caption, so the whole of it shows, and the
// estimate's tab follows it.
TEST_F(CatalogueWindowJourney, TheCatalogueTabShowsItsWholeCaption) {
    seed();
    cost_data().rms_catalogue_file = home.file("catalog.rms");
    bool opened = false;
    std::string caption;
    in_estimate_window([&](gui::FormWindow* w) {
        when_modal_over(w, [&](QWidget* shown) {
            settle();
            opened = shown == window(*tMaterials);
            if (opened) {
                const TTabControl* tabs = tMaterials->tc_CatCal;
                caption = tabs->Tab(0).Text;
                const QFontMetrics font(gui::qfont(tabs->Font()));
                // Each text is written 6 pixels into its tab and ends inside it.
                for (int i = 0; i < tabs->TabCount(); ++i) {
                    const TRect r = tabs->TabRect(i);
                    EXPECT_LE(r.Left + 6 + font.horizontalAdvance(gui::qs(tabs->Tab(i).Text)), r.Right)
                        << tabs->Tab(i).Text;
                }
                EXPECT_EQ(tabs->TabRect(1).Left, tabs->TabRect(0).Right);
                screenshot(shown, QStringLiteral("TtMaterials_catalogue_tab"));
            }
            shown->close();
        });
        QTest::mouseClick(widget(tKosztorys->tb_RMS), Qt::LeftButton);
        settle();
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(caption, tMaterials->mi_Catalog->Caption() + " [catalog.rms]");
}

}  // namespace catalogue_window_journey
