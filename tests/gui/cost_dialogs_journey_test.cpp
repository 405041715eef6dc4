// "Parametry" and "Opcje" of the estimate window as real dialogs: a new
// labour rate typed and confirmed with OK, the options dialog's pages
// looked at and left with "Anuluj". Every page is kept as a picture.
#include <QApplication>
#include <QLineEdit>
#include <QtTest/QtTest>

#include "forms/kosztorys.h"
#include "forms/kosztorys_options.h"
#include "forms/kosztprop.h"
#include "gui/main_window_fixture.h"
#include "model/cost_state.h"

namespace cost_dialogs_journey {

// Drives the estimate window's "Parametry" and "Opcje" dialogs from the shared main-window fixture
// and checks what reaches cost_data. Each handler given to when_modal_over is set before the
// action runs, so it is in place when the dialog opens. It checks which dialog opened, takes
// pictures, types or clicks, and closes it. The test then reads the stored values.
class CostDialogsJourney : public MainWindowTest {};

TEST_F(CostDialogsJourney, ParametersTakeANewRateAndTheOptionsShowTheirPages) {
    // CorM is set to a value the dialog is never asked to change, so the check after OK shows that
    // untouched fields survive the confirm.
    cost_data().CorM = 1.05;
    bool parameters_shown = false, options_shown = false;
    when_modal_over(nullptr, [&](QWidget* dialog) {
        settle();
        parameters_shown = dialog == window(*tKosztorysProp);
        // Any other modal dialog leaves the flag false and is not touched, so the later
        // expectation fails.
        if (!parameters_shown) return;
        int page = 0;
        for (TTabSheet* sheet : {tKosztorysProp->ts_Main, tKosztorysProp->ts_Rates, tKosztorysProp->ts_Prices}) {
            tKosztorysProp->PageControl1->SetActivePage(sheet);
            settle();
            screenshot(dialog, QStringLiteral("TtKosztorysProp_%1").arg(++page));
        }
        auto* rate = widget_as<QLineEdit>(tKosztorysProp->e_JobRate);
        ASSERT_NE(rate, nullptr);
        rate->setFocus();
        // Selecting all makes the typed text replace the old rate instead of adding to it.
        rate->selectAll();
        QTest::keyClicks(rate, QStringLiteral("31.5"));
        settle();
        QTest::mouseClick(widget(tKosztorysProp->b_OK), Qt::LeftButton);
        settle();
    });
    tKosztorys->a_CalcProp->Execute();
    settle();
    EXPECT_TRUE(parameters_shown);
    // The rate is kept in hundredths, so "31.5" typed is stored as 3150.
    EXPECT_EQ(cost_data().JobRate, 3150u);
    EXPECT_DOUBLE_EQ(cost_data().CorM, 1.05);
    EXPECT_FALSE(window(*tKosztorysProp)->isVisible());

    const bool numbering = cost_data().ContinuousPosNumbering;
    when_modal_over(nullptr, [&](QWidget* dialog) {
        settle();
        options_shown = dialog == window(*tKosztorysOptions);
        if (!options_shown) return;
        screenshot(dialog, QStringLiteral("TtKosztorysOptions_1"));
        // The click flips the checkbox, so Cancel has a real change to throw away, which the last
        // expectation checks against the value read before.
        QTest::mouseClick(widget(tKosztorysOptions->cb_ContinuousPosNumbering), Qt::LeftButton, {}, QPoint(6, 8));
        tKosztorysOptions->PageControl1->SetActivePage(tKosztorysOptions->ts_CalcPropIgnoredList);
        settle();
        screenshot(dialog, QStringLiteral("TtKosztorysOptions_2"));
        QTest::mouseClick(widget(tKosztorysOptions->b_Cancel), Qt::LeftButton);
        settle();
    });
    tKosztorys->a_CalcOptions->Execute();
    settle();
    EXPECT_TRUE(options_shown);
    EXPECT_EQ(cost_data().ContinuousPosNumbering, numbering);
}

}  // namespace cost_dialogs_journey
