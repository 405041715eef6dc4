// The estimate window opened from the real main window with Alt+K: the
// journeys through the cost windows share it.
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QtTest/QtTest>

#include <algorithm>
#include <functional>

#include "forms/kosztorys.h"
#include "forms/rys1.h"
#include "gui/main_window_fixture.h"
#include "model/cost_state.h"

class CostJourney : public MainWindowTest {
protected:
    // Runs `inside` with the estimate window once Alt+K shows it, then
    // closes it, its question about unsaved estimates answered No.
    void in_estimate_window(std::function<void(gui::FormWindow*)> inside) {
        gui::Renderer* r = &renderer();
        when([r] { return r->existing_window(*tKosztorys) && r->existing_window(*tKosztorys)->isVisible(); },
             [r, inside] {
                 settle();
                 gui::FormWindow* w = r->existing_window(*tKosztorys);
                 if (!w || !w->isVisible()) return;
                 inside(w);
                 const auto& estimates = cost_data().estimates;
                 close_answering(
                     w, std::any_of(estimates.begin(), estimates.end(), [](const kosztorys& k) { return k.modified; }),
                     QMessageBox::No);
             });
        key(window(*Form1), Qt::Key_K, Qt::AltModifier, QStringLiteral("k"));
        settle();
    }
    // The command of the window's menu bar that runs `action`, chosen with
    // the mouse; false when the bar shows none enabled.
    static bool choose_from_menu_bar(gui::FormWindow* w, TAction* action) {
        QMenuBar* bar = w->menu_bar();
        if (!bar) return false;
        for (QAction* title : bar->actions()) {
            QMenu* menu = title->menu();
            if (!menu) continue;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
            settle();
            for (QAction* a : menu->actions()) {
                const auto* item = reinterpret_cast<const TMenuItem*>(a->data().value<quintptr>());
                if (item && item->Action() == action && a->isVisible() && a->isEnabled()) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                    settle();
                    return true;
                }
            }
            menu->close();
            settle();
        }
        return false;
    }
};
