// The dialog sweep: every dialog a command of the main window reaches,
// played through its own controls on the sweep's sample project from a
// fresh configuration folder (support/dialog_sweep.h says the rules). A
// dialog with OK and Cancel is played with a change and OK (one step that
// Ctrl+Z takes back and Ctrl+Y does again) and with a change and Cancel
// (nothing changed: what a save writes, the mark, the undo lists). A
// window that works live is opened, given one inner command and closed,
// once for each of its inner commands. Each dialog's inner commands are
// found in the dialog, and each is driven or named with its reason; every
// window the program makes is swept or named.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/project_journal.h"
#include "files/settings.h"
#include "files/title_block.h"
#include "forms/annotation_editor.h"
#include "forms/armatura.h"
#include "forms/dxf_import.h"
#include "forms/ed_obiekt.h"
#include "forms/geo1.h"
#include "forms/granica_dzialki.h"
#include "forms/import.h"
#include "forms/kolizje.h"
#include "forms/kolory.h"
#include "forms/kopiuj.h"
#include "forms/media.h"
#include "forms/nazwa_terenu.h"
#include "forms/objects.h"
#include "forms/opcje.h"
#include "forms/oslonowe.h"
#include "forms/przekroje.h"
#include "forms/dane.h"
#include "forms/new_value.h"
#include "forms/wstaw_tab.h"
#include "forms/cols.h"
#include "forms/search.h"
#include "forms/epanet_export.h"
#include "forms/ustawienia_wydruku.h"
#include "forms/raport.h"
#include "forms/skojarzone.h"
#include "model/columns.h"
#include "forms/rys1.h"
#include "forms/studzienki.h"
#include "forms/pipes_params.h"
#include "forms/typoszereg.h"
#include "forms/rzedne.h"
#include "model/annotations.h"
#include "model/crossings.h"
#include "model/project_edit.h"
#include "model/recalculation.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/menus.h"
#include "platform/sysutils.h"
#include "support/dialog_sweep.h"
#include "support/table_typing.h"
#include "support/text_import_play.h"
#include "widgets/aligrid.h"

namespace {

// The sample's sewer profile "Sieć kanalizacyjna" (S1, S2, S3), which
// holds one entry of every annotation kind.
constexpr uint16_t sewer = 2;

// Helpers the sweep's cases share: showing the sewer profile, finding a main-menu item by name or
// by the action it runs, opening it the way a user does, and running a callback inside a modal
// dialog while checking that the dialog showed. The derived fixtures below build every case on
// these.
class DialogSweepTest : public DialogSweep {
protected:
    // The tab is chosen only when another profile is current, so repeated calls from nested
    // helpers leave an already shown sewer profile alone instead of clicking its tab again.
    static void show_sewer() {
        if (model().current_profile != sewer) user::choose_tab(Form1->tab_profile, sewer);
    }

    // The item of the main menu that runs `action`, chosen as a user does:
    // its top menu opened first (its state handlers run), then the item.
    // An item of the main menu by its name.
    static TMenuItem* menu_item(const std::string& name) {
        // Stays null until the walk meets the first item with the name; the `!found` test in the
        // loop then stops the search at every level.
        TMenuItem* found = nullptr;
        // A std::function is used so the lambda can call itself. The walk is depth first: each
        // item's name is checked before its own sub-items are searched, and siblings after a match
        // are skipped.
        std::function<void(TMenuItem*)> walk = [&](TMenuItem* m) {
            for (int i = 0; i < m->Count() && !found; ++i) {
                if (m->Items(i)->Name() == name) found = m->Items(i);
                else walk(m->Items(i));
            }
        };
        // The search starts at the main menu's root, so items of popup menus are never found here.
        walk(Form1->MainMenu1->Items());
        // EXPECT rather than ASSERT: a missing item records a failure but the null is still
        // returned, and choose_item then returns without doing anything, so the case carries on.
        EXPECT_NE(found, nullptr) << "no menu item " << name;
        return found;
    }
    // Takes a null item quietly, which is what menu_item hands back when its search failed.
    static void choose_item(TMenuItem* item) {
        if (!item) return;
        // Climbs until the item's parent has no parent, that is, to the top menu just under the
        // root. For root > Plik > Import > item, the loop stops at Plik.
        TMenuItem* top = item;
        while (top->Parent() && top->Parent()->Parent()) top = top->Parent();
        // A top-level item is opened by itself only; any deeper item has its top menu opened first
        // so the state handlers of that menu run before the item is chosen.
        if (top != item) user::choose_menu(top);
        user::choose_menu(item);
    }
    // The same depth-first walk as menu_item, matched on the item's action instead of its name.
    static void choose_action(TAction* action) {
        TMenuItem* found = nullptr;
        std::function<void(TMenuItem*)> walk = [&](TMenuItem* m) {
            for (int i = 0; i < m->Count() && !found; ++i) {
                if (m->Items(i)->Action() == action) found = m->Items(i);
                else walk(m->Items(i));
            }
        };
        walk(Form1->MainMenu1->Items());
        // ASSERT_NE in a void function returns from choose_action at once when no item runs the
        // action, so the null is never climbed or chosen.
        ASSERT_NE(found, nullptr) << "no menu item runs " << action->Name();
        // Climbs to the top menu as choose_item does, for the same reason: the top menu is opened
        // before the item.
        TMenuItem* top = found;
        while (top->Parent() && top->Parent()->Parent()) top = top->Parent();
        if (top != found) user::choose_menu(top);
        user::choose_menu(found);
    }

    // The dialog of class `cls` opened by `open`, `play` run while it
    // shows (a responder left without a result closes it as with its
    // title bar's button); fails when it did not show.
    void in_dialog(const std::string& cls, const std::function<void()>& open, const std::function<void(TForm&)>& play) {
        // Set by the responder, which runs only if a window of class `cls` shows while `open`
        // runs.
        bool shown = false;
        // The responder is registered before `open` runs, because the dialog shows modally inside
        // that call and must find it already in place.
        ui().on_modal(cls, [&](TForm& f) {
            shown = true;
            play(f);
        });
        // The command runs here; the modal dialog, if it shows, is handled by the responder before
        // this call returns.
        open();
        // Fails the case with the class name when the command opened no window of that class, for
        // example when a menu item was disabled.
        EXPECT_TRUE(shown) << cls << " did not show";
    }
};

// --- the annotation editors -------------------------------------------------------------

// One annotation editor: its class, the command that opens it, its window,
// the titles of a number column and a text column to type into, what a
// second entry (for the commands between two rows) is made from the
// sample's, and what it departs in.
struct annotation_case {
    std::string cls;
    // Read through a function, so the action pointer is taken when the case runs rather than when
    // the list of cases is built.
    std::function<TAction*()> command;
    // The editor's global window, cast to the common base so one sweep serves all six classes.
    std::function<TAnnotationEditor*()> window;
    // Matched against the header row of the editor's table by column_titled; the text is compared
    // as it stands, so a title in CP1250 needs its `_cp` form.
    std::string number_title;
    std::string text_title;
    // Adds a second entry, a copy of the sample's with other values.
    std::function<void(odcinek&)> second;
    bool paste = false;  // Ctrl+V into one cell
};

// Searches the header row left to right and returns the first column whose title matches. A
// missing title records a failure and returns column 1, so the case still types somewhere instead
// of indexing past the table.
int column_titled(const TAnnotationEditor& e, const std::string& title) {
    for (int c = 0; c < e.sag->ColCount(); ++c)
        if (e.sag->Cells(c, 0) == title) return c;
    ADD_FAILURE() << e.ClassName() << ": no column \"" << cp1250_to_utf8(title) << "\"";
    return 1;
}

// The order of this list matters: each test takes its case by index (0 the casings, 1 the terrain
// descriptions, up to 5 the crossings), so inserting or moving an entry shifts the cases the tests
// run.
std::vector<annotation_case> annotation_cases() {
    return {
        {"Ttoslonowe", [] { return Form1->a_ProtectingTubes; },
         [] { return static_cast<TAnnotationEditor*>(toslonowe); }, "Średnica"_cp, "Opis",
         [](odcinek& p) {
             // The new casing starts as a copy of the sample's first one, so every field holds a
             // value the program accepts, and only the fields below differ; `at(0)` throws if the
             // profile has no casing at all.
             p.casings.push_back(p.casings.at(0));
             p.casings.back().diameter = 160;
             p.casings.back().description = "druga";
             p.casings.back().distance = 1;
         }},
        {"TtTerrainDesc", [] { return Form1->a_TerrainDescription; },
         [] { return static_cast<TAnnotationEditor*>(tTerrainDesc); }, "Długość"_cp, "Opis",
         [](odcinek& p) {
             // Copied from the first terrain description, then given its own length, text and
             // place so the two rows can be told apart.
             p.terrain_descriptions.push_back(p.terrain_descriptions.at(0));
             p.terrain_descriptions.back().length = 4;
             p.terrain_descriptions.back().description = "pole";
             p.terrain_descriptions.back().distance = 1;
         },
         true},
        {"Ttprzekroje", [] { return Form1->a_CrossSections; },
         [] { return static_cast<TAnnotationEditor*>(tprzekroje); }, "Odległość"_cp, "Nazwa",
         [](odcinek& p) {
             // A second cross-section mark copied from the first, renamed and moved to 2.5 so it
             // sorts apart from the original.
             p.sections.push_back(p.sections.at(0));
             p.sections.back().name = "B-B";
             p.sections.back().distance = 2.5;
         }},
        {"TtBoundaryDesc", [] { return Form1->a_BoundaryDescription; },
         [] { return static_cast<TAnnotationEditor*>(tBoundaryDesc); }, "Odległość"_cp, "Opis z lewej",
         [](odcinek& p) {
             // A second plot boundary copied from the first, with another left-hand text and a
             // distance of 1.
             p.boundaries.push_back(p.boundaries.at(0));
             p.boundaries.back().left_text = "dz. 13";
             p.boundaries.back().distance = 1;
         },
         true},
        {"TtOrdinates", [] { return Form1->a_Ordinates; }, [] { return static_cast<TAnnotationEditor*>(tOrdinates); },
         "Odległość"_cp, "Opis",
         [](odcinek& p) {
             // A second ordinate entry copied from the first, with its own description and a
             // distance of 0.5.
             p.ordinates.push_back(p.ordinates.at(0));
             p.ordinates.back().description = "rów"_cp;
             p.ordinates.back().distance = 0.5;
         }},
        {"Ttkolizje", [] { return Form1->a_Crossing; }, [] { return static_cast<TAnnotationEditor*>(tkolizje); },
         "Kąt"_cp, "Opis",
         [](odcinek& p) {
             // The copy's twin profile and node ids are both cleared to 0, so the second crossing
             // carries none of the first one's link.
             kolizja k = p.crossings.at(0);
             k.twin_profile_id = k.twin_node_id = 0;
             k.medium = "woda";
             k.description = "druga";
             // At the first one's place: the rows follow the chainage, and
             // a move exchanges two crossings of one place.
             p.crossings.push_back(k);
         },
         true},
    };
}

// Runs every command common to the six annotation editors on the sewer profile, with a second
// entry added so commands that act between two rows (move, copy up or down) have somewhere to go.
class AnnotationEditorSweep : public DialogSweepTest {
protected:
    // The sample's entry and a second one below it (made as the sample
    // would hold it, saved), the sewer profile shown.
    void prepare(const annotation_case& c) {
        // The sewer is shown first, so the editor opened by the command works on the profile that
        // receives the second entry.
        show_sewer();
        {
            // The second entry is added while this project_edit exists; the braces end its life
            // before the project is saved.
            project_edit edit;
            c.second(model().profiles[sewer]);
        }
        // Saved after the change, so every case of the sweep starts from the project with both
        // entries rather than from the bare sample.
        save_clean();
    }

    // The editor opened by its command, `play` run in it, closed with its
    // title bar's button unless play closed it.
    void in_editor(const annotation_case& c, const std::function<void(TAnnotationEditor&)>& play) {
        // The editor is opened by its command through the main menu, so the menu's state handlers
        // run as they would for a user.
        in_dialog(
            c.cls, [&] { choose_action(c.command()); },
            [&](TForm& f) {
                // The window of class `c.cls` is taken as an annotation editor; every class in
                // annotation_cases is reached through this same cast in `window`.
                auto& e = static_cast<TAnnotationEditor&>(f);
                play(e);
                // A play that already ended the dialog (Esc, OK, a confirmed delete) leaves a
                // modal result set, and the window is then left to close on its own.
                if (e.ModalResult() == mrNone) user::close(&e);
            });
    }
    // A cell clicked, text typed and Enter pressed; an editor the key
    // leaves open on the next cell is closed with Esc (a suggestion list
    // over it takes the first).
    static void enter_text(TAnnotationEditor& e, int col, int row, const std::string& text) {
        // The cell is scrolled into view first so the click lands on it, as a user scrolls before
        // clicking a column out of view.
        e.sag->FocusCell(col, row, true);  // scrolled to, as a user does before the click
        user::click_cell(e.sag, col, row);
        user::type(e.sag, text);
        user::key(VK_RETURN);
        // At most two Esc presses: the first leaves a cell editor opened on the next cell, the
        // second a suggestion list over it. The bound ends the loop even if the editor stays open.
        for (int i = 0; i < 2 && e.sag->EditorMode(); ++i) user::key(VK_ESCAPE);
    }
    // Makes the cell current and gives the table keyboard focus, so the key or button that follows
    // acts on that cell.
    static void at(TAnnotationEditor& e, int col, int row) {
        e.sag->FocusCell(col, row, true);
        user::focus(e.sag);
    }
    // Only the popup's top-level items are searched. A missing action records a failure and
    // returns the first item, so the popup still has a caption to pick.
    static TMenuItem* menu_item_of(TPopupMenu* menu, TAction* action) {
        for (int i = 0; i < menu->Items()->Count(); ++i)
            if (menu->Items()->Items(i)->Action() == action) return menu->Items()->Items(i);
        ADD_FAILURE() << "no item of " << action->Name();
        return menu->Items()->Items(0);
    }
    // The pick is queued before the menu pops up, because Popup shows the menu and waits inside
    // the call. The `&` is stripped since captions mark their accelerator key with it: "&Kopiuj"
    // is listed as "Kopiuj".
    void popup(TAnnotationEditor& e, TMenuItem* item) {
        e.pm_Table->PopupComponent = e.sag;
        ui().pick_from_popup(StringReplace(item->Caption(), "&", "", rfReplaceAll));
        e.pm_Table->Popup(0, 0);
    }

    // The commands every editor has, each opened, played and closed.
    void sweep_frame(const annotation_case& c, const std::string& number_text) {
        // Rows 2 and 3 of the table hold the sample's entry and the added one; most cases below
        // start on one of those two rows.
        prepare(c);
        const std::string& d = c.cls;
        TAnnotationEditor* w = c.window();
        const int num = column_titled(*w, c.number_title);
        const int text = column_titled(*w, c.text_title);
        // Stays -1 when the editor has no "Węzeł" column, and the suggestion-list case below is
        // then skipped. With two such columns the last one wins, since the loop does not stop at a
        // match.
        int node = -1;
        for (int col = 0; col < w->sag->ColCount(); ++col)
            if (w->sag->Cells(col, 0) == "Węzeł"_cp) node = col;

        // The editor opened and closed with nothing done.
        looks(d, "opened and closed", [&] { in_editor(c, [](TAnnotationEditor&) {}); });
        looks(d, "key Esc", [&] {
            in_editor(c, [](TAnnotationEditor& e) {
                user::focus(e.sag);
                user::key(VK_ESCAPE);
                // Esc on the table must end the dialog; a result still at mrNone means the key did
                // not reach the window.
                EXPECT_NE(e.ModalResult(), mrNone) << "Esc closes the editor";
            });
        });
        changes(d, "a number typed",
                [&] { in_editor(c, [&](TAnnotationEditor& e) { enter_text(e, num, 2, number_text); }); });
        changes(d, "a text typed",
                [&] { in_editor(c, [&](TAnnotationEditor& e) { enter_text(e, text, 2, "nowy tekst"); }); });
        // Only editors with a node column get the suggestion-list case.
        if (node >= 0)
            changes(d, "a node taken from the suggestion list", [&] {
                in_editor(c, [&](TAnnotationEditor& e) {
                    user::click_cell(e.sag, node, 2);
                    ASSERT_TRUE(e.lb_listy->Visible()) << d << ": no suggestion list on the node column";
                    // Moves the choice one item down and wraps to the first: with three nodes
                    // listed, index 2 goes to 0, and an unselected list (index -1) goes to 0.
                    e.lb_listy->SetItemIndex((e.lb_listy->ItemIndex() + 1) % e.lb_listy->Items().Count());
                    user::double_click(e.lb_listy);
                });
            });
        // Adding an empty row is filed under may_change, since whether a bare new row counts as a
        // change depends on the editor.
        may_change(d, inner_command(w->add_button), [&] {
            in_editor(c, [](TAnnotationEditor& e) {
                // The current column is kept and only the row moves to 2, so the add button acts
                // from the sample's entry.
                at(e, e.sag->Col(), 2);
                user::click(e.add_button);
            });
        });
        // The add is followed by text typed into the row it made current, so the new row holds a
        // value before the editor closes.
        changes(d, "a row added and a text typed into it", [&] {
            in_editor(c, [&](TAnnotationEditor& e) {
                at(e, text, 2);
                user::click(e.add_button);
                enter_text(e, text, e.sag->Row(), "dodany");
            });
        });
        // Ins on the second entry's row; like the add button, a bare inserted row may or may not
        // be a change.
        may_change(d, "key Ins", [&] {
            in_editor(c, [&](TAnnotationEditor& e) {
                at(e, text, 3);
                user::key(VK_INSERT);
            });
        });
        // The Yes is given before the click, so the confirmation the delete button asks for is
        // answered with it.
        changes(d, inner_command(w->delete_button), [&] {
            in_editor(c, [&](TAnnotationEditor& e) {
                at(e, text, 2);
                ui().answer(IDYES);
                user::click(e.delete_button);
            });
        });
        // The same delete answered No: the row stays.
        looks(d, inner_command(w->delete_button) + ": answered No", [&] {
            in_editor(c, [&](TAnnotationEditor& e) {
                at(e, text, 2);
                ui().answer(IDNO);
                user::click(e.delete_button);
            });
        });
        // Del on the second entry, confirmed with Yes.
        changes(d, "key Del", [&] {
            in_editor(c, [&](TAnnotationEditor& e) {
                at(e, text, 3);
                ui().answer(IDYES);
                user::key(VK_DELETE);
            });
        });
        // Each key pair is tried on its own. The Down keys start on row 2 and the Up keys on row
        // 3, so each moves toward the other of the two entries and never off the table.
        const std::pair<const char*, std::pair<Word, TShiftState>> copies[] = {
            {"key Shift+Down", {VK_DOWN, ssShift}},
            {"key Shift+Up", {VK_UP, ssShift}},
            {"key Shift+Alt+Down", {VK_DOWN, ssShift | ssAlt}},
            {"key Shift+Alt+Up", {VK_UP, ssShift | ssAlt}},
        };
        // `k = k` copies the pair into the lambda, because a structured binding cannot be named in
        // a lambda capture before C++20.
        for (const auto& [name, k] : copies)
            changes(d, name, [&, k = k] {
                in_editor(c, [&](TAnnotationEditor& e) {
                    at(e, text, k.first == VK_DOWN ? 2 : 3);
                    user::key(k.first, k.second);
                });
            });
        // Only editors that have move buttons get the four move cases; a null tb_MoveItemUp skips
        // the whole block, including the Ctrl+arrow keys.
        if (w->tb_MoveItemUp) {
            changes(d, inner_command(w->tb_MoveItemDown), [&] {
                in_editor(c, [&](TAnnotationEditor& e) {
                    at(e, text, 2);
                    user::click(e.tb_MoveItemDown);
                });
            });
            changes(d, inner_command(w->tb_MoveItemUp), [&] {
                in_editor(c, [&](TAnnotationEditor& e) {
                    at(e, text, 3);
                    user::click(e.tb_MoveItemUp);
                });
            });
            changes(d, "key Ctrl+Down", [&] {
                in_editor(c, [&](TAnnotationEditor& e) {
                    at(e, text, 2);
                    user::key(VK_DOWN, ssCtrl);
                });
            });
            changes(d, "key Ctrl+Up", [&] {
                in_editor(c, [&](TAnnotationEditor& e) {
                    at(e, text, 3);
                    user::key(VK_UP, ssCtrl);
                });
            });
        }
        // Down on the last row may add an empty row, so the case may or may not change the
        // project.
        may_change(d, "key Down on the last row", [&] {
            in_editor(c, [&](TAnnotationEditor& e) {
                at(e, text, e.sag->RowCount() - 1);
                user::key(VK_DOWN);
            });
        });
        // Copying the current cell is expected to leave the project as it was.
        looks(d, "key Ctrl+C", [&] {
            in_editor(c, [&](TAnnotationEditor& e) {
                at(e, text, 2);
                user::key('C', ssCtrl);
            });
        });
        // The table copied through the editor's popup menu.
        looks(d, inner_command(w->mi_CopyTable), [&] {
            in_editor(c, [&](TAnnotationEditor& e) {
                at(e, text, 2);
                popup(e, e.mi_CopyTable);
            });
        });
        // Only editors marked with `paste` get the Ctrl+V case.
        if (c.paste)
            changes(d, "key Ctrl+V", [&] {
                in_editor(c, [&](TAnnotationEditor& e) {
                    // The clipboard holds the same number the typing case uses, so the pasted
                    // value is one the number column accepts.
                    ui().clipboard = number_text;
                    at(e, num, 2);
                    user::key('V', ssCtrl);
                });
            });
        // The node filter moved to its second item and back to the first; both choices only change
        // which rows are shown.
        looks(d, "the node filter", [&] {
            in_editor(c, [](TAnnotationEditor& e) {
                user::choose(e.cb_wez_1, 1);
                user::choose(e.cb_wez_1, 0);
            });
        });
    }
};

// The casings' sweep; 250 is typed as a diameter. The empty list passed last names no inner
// command as left undriven, so every command the editor offers must be driven above.
TEST_F(AnnotationEditorSweep, Ttoslonowe_EachInnerCommandIsOneStep) {
    const annotation_case c = annotation_cases()[0];
    sweep_frame(c, "250");
    expect_every_inner_command(*c.window(), {});
}

// The terrain descriptions; 3 is typed as a length.
TEST_F(AnnotationEditorSweep, TtTerrainDesc_EachInnerCommandIsOneStep) {
    const annotation_case c = annotation_cases()[1];
    sweep_frame(c, "3");
    changes(c.cls, "the profile's hatching chosen", [&] {
        in_editor(c, [](TAnnotationEditor&) {
            TComboBox* b = tTerrainDesc->cb_TerrainHatchingAs;
            // Flips between the first two items, so the choice always differs from the one the
            // editor opened with.
            user::choose(b, b->ItemIndex() == 0 ? 1 : 0);
        });
    });
    expect_every_inner_command(*c.window(), {});
}

// The cross-section marks; -3 is typed as a distance.
TEST_F(AnnotationEditorSweep, Ttprzekroje_EachInnerCommandIsOneStep) {
    const annotation_case c = annotation_cases()[2];
    sweep_frame(c, "-3");
    expect_every_inner_command(*c.window(), {});
}

// The plot boundaries; -0.5 is typed as a distance.
TEST_F(AnnotationEditorSweep, TtBoundaryDesc_EachInnerCommandIsOneStep) {
    const annotation_case c = annotation_cases()[3];
    sweep_frame(c, "-0.5");
    // The automatic boundary placement, run through the popup from column 1 of the sample's row.
    changes(c.cls, inner_command(tBoundaryDesc->mi_Automatic), [&] {
        in_editor(c, [&](TAnnotationEditor& e) {
            at(e, 1, 2);
            popup(e, tBoundaryDesc->mi_Automatic);
        });
    });
    expect_every_inner_command(*c.window(), {});
}

// The ordinates; -2 is typed as a distance.
TEST_F(AnnotationEditorSweep, TtOrdinates_EachInnerCommandIsOneStep) {
    const annotation_case c = annotation_cases()[4];
    sweep_frame(c, "-2");
    expect_every_inner_command(*c.window(), {});
}

// The crossings: after the common sweep, the commands of the crossing editor's own popup menu and
// its link button.
TEST_F(AnnotationEditorSweep, Ttkolizje_EachInnerCommandIsOneStep) {
    const annotation_case c = annotation_cases()[5];
    sweep_frame(c, "45");
    Ttkolizje& k = *tkolizje;
    const std::string& d = c.cls;
    // Every crossing case below acts from the angle column, on row 2 or row 3.
    const int angle = column_titled(k, "Kąt"_cp);
    // No responder for the node chooser is registered here, unlike the a_LinkCreate case below.
    looks(d, inner_command(k.mi_LinkCreate) + ": the node chooser cancelled", [&] {
        in_editor(c, [&](TAnnotationEditor& e) {
            at(e, angle, 3);
            user::click(k.tb_LinkCreate);
        });
    });
    // The current crossing's value copied: expected to leave the project as it was.
    looks(d, "a_CrossingCopyValue", [&] {
        in_editor(c, [&](TAnnotationEditor& e) {
            at(e, angle, 2);
            popup(e, menu_item_of(k.pm_kolizje, k.a_CrossingCopyValue));
        });
    });
    // The clipboard is filled first, so the paste puts 30 into the angle of row 2.
    changes(d, "a_CrossingPasteValue", [&] {
        in_editor(c, [&](TAnnotationEditor& e) {
            ui().clipboard = std::string("30");
            at(e, angle, 2);
            popup(e, menu_item_of(k.pm_kolizje, k.a_CrossingPasteValue));
        });
    });
    looks(d, "a_CrossingCopy", [&] {
        in_editor(c, [&](TAnnotationEditor& e) {
            at(e, angle, 2);
            popup(e, menu_item_of(k.pm_kolizje, k.a_CrossingCopy));
        });
    });
    // Row 3's crossing is copied first, then pasted at row 2, all in one editor session, so the
    // paste has a crossing to put down.
    changes(d, "a_CrossingPaste", [&] {
        in_editor(c, [&](TAnnotationEditor& e) {
            at(e, angle, 3);
            popup(e, menu_item_of(k.pm_kolizje, k.a_CrossingCopy));
            at(e, angle, 2);
            popup(e, menu_item_of(k.pm_kolizje, k.a_CrossingPaste));
        });
    });
    // Cutting the second crossing asks for confirmation, answered Yes in advance.
    changes(d, "a_CrossingCut", [&] {
        in_editor(c, [&](TAnnotationEditor& e) {
            at(e, angle, 3);
            ui().answer(IDYES);
            popup(e, menu_item_of(k.pm_kolizje, k.a_CrossingCut));
        });
    });
    // The inserted row is given a description at once; it is the row the insert leaves current.
    changes(d, "a_CrossingInsert", [&] {
        in_editor(c, [&](TAnnotationEditor& e) {
            at(e, angle, 2);
            popup(e, menu_item_of(k.pm_kolizje, k.a_CrossingInsert));
            enter_text(e, column_titled(e, "Opis"), e.sag->Row(), "wstawiona");
        });
    });
    // Deleting the second crossing, with its confirmation answered Yes.
    changes(d, "a_CrossingDelete", [&] {
        in_editor(c, [&](TAnnotationEditor& e) {
            at(e, angle, 3);
            ui().answer(IDYES);
            popup(e, menu_item_of(k.pm_kolizje, k.a_CrossingDelete));
        });
    });
    // Deletes the link of the crossing on row 2.
    changes(d, "a_LinkDelete", [&] {
        in_editor(c, [&](TAnnotationEditor& e) {
            at(e, angle, 2);
            popup(e, menu_item_of(k.pm_kolizje, k.a_LinkDelete));
        });
    });
    // Ctrl+L opens the node chooser; the responder picks the sewer, its node at index 2 and a
    // distance of 1, then confirms.
    changes(d, "a_LinkCreate", [&] {
        in_editor(c, [&](TAnnotationEditor& e) {
            at(e, angle, 3);
            // Registered before the key is pressed, because the chooser shows modally inside the
            // key's handler.
            ui().on_modal("Ttcopy", [](TForm&) {
                user::choose(tcopy->lb_ProfileList, sewer);
                user::choose(tcopy->lb_NodeList, 2);
                user::set_text(tcopy->e_DistanceToCrossing, "1");
                user::click(tcopy->sb_OK);
            });
            user::key('L', ssCtrl);
        });
    });
    // The automatic crossings, run from the editor's popup.
    changes(d, inner_command(k.mi_Automatic), [&] {
        in_editor(c, [&](TAnnotationEditor& e) {
            at(e, angle, 2);
            popup(e, k.mi_Automatic);
        });
    });
    // The second ordinate mode chosen; filed under may_change since the mode may already match.
    may_change(d, "the ordinate mode",
               [&] { in_editor(c, [&](TAnnotationEditor&) { user::choose(k.rg_PipeOrdinateMode, 1); }); });
    // The medium filter set and cleared, which changes only what the table shows.
    looks(d, "the medium filter", [&] {
        in_editor(c, [&](TAnnotationEditor&) {
            user::set_text(k.cb_medium, "woda");
            user::set_text(k.cb_medium, "");
        });
    });
    expect_every_inner_command(*c.window(), {});
}

// The geotechnical section of the cross-section editor's current mark,
// opened by Enter on its "Geo" cell: a dialog with OK and Cancel inside
// the live editor, so each of its commands is the editor's command too.
TEST_F(AnnotationEditorSweep, TtGeo_OkIsOneStepAndCancelChangesNothing) {
    // The Geo dialog lives inside the cross-section editor, so the cross-section case is prepared:
    // the sample's mark and the added one.
    const annotation_case c = annotation_cases()[2];
    prepare(c);
    const std::string d = "TtGeo";
    // The Geo dialog of row 2 played by `play`, then closed by `close`.
    auto geo = [&](const std::function<void(TtGeo&)>& play, const std::function<void(TtGeo&)>& close) {
        in_editor(c, [&](TAnnotationEditor& e) {
            in_dialog(
                d,
                [&] {
                    // Row 2 of the "Geo" column, where Enter opens the Geo dialog of the first
                    // mark.
                    at(e, column_titled(e, "Geo"), 2);
                    user::key(VK_RETURN);
                },
                [&](TForm&) {
                    // Both callbacks get the global tGeo window; the TForm the responder receives
                    // is not used.
                    play(*tGeo);
                    close(*tGeo);
                });
        });
    };
    // Closing helpers shared by the cases below.
    auto ok = [](TtGeo& g) { user::click(g.b_OK); };
    auto cancel = [](TtGeo& g) { user::click(g.b_Cancel); };
    // Selects the fourth soil type, queues the action's caption with its `&` removed, then pops up
    // the soil menu over the list, so the action runs on that soil.
    auto pick = [this](TtGeo& g, TAction* a) {
        user::choose(g.lb_SoilType, 3);
        ui().pick_from_popup(StringReplace(a->Caption(), "&", "", rfReplaceAll));
        g.pm_SoilType->PopupComponent = g.lb_SoilType;
        g.pm_SoilType->Popup(0, 0);
    };
    // One soil layer added from the list; used both as a change kept by OK and one thrown away by
    // Cancel or the close button.
    auto layer_added = [&](TtGeo& g) { pick(g, g.a_LayerAdd); };

    // OK with nothing done is expected to leave the project as it was.
    looks(d, "b_OK: nothing changed", [&] { geo([](TtGeo&) {}, ok); });
    looks(d, "b_Cancel: after a layer added", [&] { geo(layer_added, cancel); });
    looks(d, "the close button after a layer added", [&] { geo(layer_added, [](TtGeo& g) { user::close(&g); }); });
    // Each popup action is confirmed by OK and must then be one step of its own.
    changes(d, "a_LayerAdd", [&] { geo(layer_added, ok); });
    changes(d, "a_AddToCurrent", [&] { geo([&](TtGeo& g) { pick(g, g.a_AddToCurrent); }, ok); });
    changes(d, "a_LayerExchange", [&] { geo([&](TtGeo& g) { pick(g, g.a_LayerExchange); }, ok); });
    // Index 5 is selected and double-clicked, so the soil added is another than the one the popup
    // cases use.
    changes(d, "a soil taken from the list by a double click", [&] {
        geo(
            [](TtGeo& g) {
                g.lb_SoilType->SetItemIndex(5);
                user::double_click(g.lb_SoilType);
            },
            ok);
    });
    // Index 6 taken with Enter from the focused list.
    changes(d, "a soil taken from the list by Enter", [&] {
        geo(
            [](TtGeo& g) {
                user::focus(g.lb_SoilType);
                user::choose(g.lb_SoilType, 6);
                user::key(VK_RETURN);
            },
            ok);
    });
    // Row 1, column 1 of the soil profile: a thickness of 2.5 typed over the first layer.
    changes(d, "a thickness typed", [&] {
        geo(
            [](TtGeo& g) {
                user::click_cell(g.sag_SoilProfile, 1, 1);
                user::type(g.sag_SoilProfile, "2.5");
                user::key(VK_RETURN);
            },
            ok);
    });
    // The ground-water level typed into its edit box, then confirmed.
    changes(d, "the ground water typed", [&] { geo([](TtGeo& g) { user::set_text(g.e_WaterAOD, "1.75"); }, ok); });
    // Del on the first layer's row, then OK.
    changes(d, "key Del", [&] {
        geo(
            [](TtGeo& g) {
                g.sag_SoilProfile->FocusCell(0, 1, true);
                user::focus(g.sag_SoilProfile);
                user::key(VK_DELETE);
            },
            ok);
    });
    // Ins on the first layer: a bare inserted layer may or may not count as a change.
    may_change(d, "key Ins", [&] {
        geo(
            [](TtGeo& g) {
                g.sag_SoilProfile->FocusCell(0, 1, true);
                user::focus(g.sag_SoilProfile);
                user::key(VK_INSERT);
            },
            ok);
    });
    // The soil list opened for editing, then the Geo dialog cancelled.
    looks(d, "b_EditList: the soil list opened in the text editor",
          [&] { geo([](TtGeo& g) { user::click(g.b_EditList); }, cancel); });
    // a_LayerDelete is the only command named as left undriven, with its reason; every other
    // command of the Geo dialog must be driven above.
    expect_every_inner_command(
        *tGeo, {{"a_LayerDelete", "no menu item, button or key shows it, and it has no handler: no user reaches it"}});
}

// --- the object editor, the library browser, the sump list, the pipe series ---------------------------

class ObjectSweep : public DialogSweepTest {
protected:
    // The object editor (F3) on the sewer profile's node `node` (2: S3, the
    // septic tank), `play` run in it, then closed by `close`.
    void object_editor(int node, const std::function<void()>& play, const std::function<void()>& close) {
        // The sewer is shown and the node's row made current before F3, so the editor opens on
        // that node's object.
        show_sewer();
        // Table rows start at 2, so node 2 (S3) is row 4; column 1 is the node's own column.
        Form1->sg1->FocusCell(1, node + 2, true);
        user::focus(Form1->sg1);
        // F3 on the main table opens the object editor of the current node.
        in_dialog(
            "TtObjectProp", [] { user::key(VK_F3); },
            [&](TForm&) {
                play();
                close();
            });
    }
    // The object editor's table of properties: captions in column 0, values in column 1.
    static TStringAlignGrid* props() { return tObjectProp->sag_ObjectProps; }
    // The editor's row captioned `caption`.
    static int row_of(const std::string& caption) {
        // Scans from row 1 and returns the first row with the caption. A missing caption records a
        // failure and returns row 1, so typing still lands somewhere.
        for (int r = 1; r < props()->RowCount(); ++r)
            if (props()->Cells(0, r) == caption) return r;
        ADD_FAILURE() << "no row \"" << cp1250_to_utf8(caption) << "\" in the object editor";
        return 1;
    }
    // A value typed over a row's value and Enter pressed.
    static void type_row(const std::string& caption, const std::string& text) {
        // F2 opens the cell's editor; sixteen backspaces then clear any value of up to sixteen
        // characters before the new text is typed.
        const int row = row_of(caption);
        props()->FocusCell(1, row, true);
        user::focus(props());
        user::key(VK_F2);
        for (int i = 0; i < 16; ++i) user::key(VK_BACK, 0, '\b');
        // When the row shows a suggestion list, Esc closes it first so the typed keys go to the
        // cell.
        if (tObjectProp->lb_listy->Visible()) user::key(VK_ESCAPE);
        user::type(props(), text);
        // Enter is sent with its character '\r' as well as its key code, so the cell editor
        // commits the value.
        user::key(VK_RETURN, 0, '\r');
    }
    // The sump list (Narzędzia > Studzienki), `play` run in it, then closed.
    void sump_list(const std::function<void()>& play) {
        // The sump list opened through its action, `play` run in it, and the window closed by its
        // title bar's button only when play did not end it.
        in_dialog(
            "TtSumps", [] { choose_action(Form1->a_Sumps); },
            [&](TForm&) {
                play();
                if (tSumps->ModalResult() == mrNone) user::close(tSumps);
            });
    }
    // The sump editor of the list's first sump ("Edytuj").
    void sump_editor(const std::function<void()>& play, const std::function<void()>& close) {
        // The first sump is selected in the list before "Edytuj", so the editor opens on it; the
        // editor nests inside the sump list's dialog.
        sump_list([&] {
            user::choose(tSumps->lb_sumps, 0);
            in_dialog(
                "TtObjectProp", [] { user::click(tSumps->tb_Edit); },
                [&](TForm&) {
                    play();
                    close();
                });
        });
    }
    // The sump editor's row of fittings made current: its "..." shows.
    static void fittings_row() {
        // Row index `r` of the editor's row list is table row `r + 1`, since row 0 is the header:
        // an entry at index 4 is row 5. With two fitting rows, the last one wins.
        int row = 0;
        for (std::size_t r = 0; r < tObjectProp->rows.size(); ++r)
            if (tObjectProp->rows[r].extra == "butt_fittings") row = static_cast<int>(r) + 1;
        ASSERT_GT(row, 0) << "no row of fittings in the object editor";
        props()->FocusCell(1, row, true);
        user::focus(props());
        // The "..." button shows only on the current row's parameters, so its being visible
        // confirms that the fittings row is the one made current.
        ASSERT_TRUE(tObjectProp->sb_ObjectParameters->Visible()) << "no \"...\" on the fittings row";
    }
    // The library browser's kind chosen, its first object selected.
    static void choose_library_kind(const std::string& kind) {
        // Every list entry equal to `kind` is clicked; the assertion then needs the chosen kind to
        // list at least one object before the first is selected.
        TListBox* kinds = tObjects->lb_Kinds;
        for (int i = 0; i < kinds->Items().Count(); ++i)
            if (kinds->Items()[i] == kind) user::choose(kinds, i);
        ASSERT_GT(tObjects->lb_Objects->Items().Count(), 0) << "the library lists no " << kind;
        user::choose(tObjects->lb_Objects, 0);
    }
    // Every object file of the configuration folder's library, read.
    static std::string library_text() {
        // Concatenates the text of every `.hlo` file in the configuration folder's library, giving
        // one string to compare before and after a save.
        std::string out;
        const std::string folder = folders().config_folder + "objects/";
        for (const std::string& f : list_folder(folder, "*.hlo", true)) out += read_file(folder + f);
        return out;
    }
    // OK and Cancel of the object editor, used to close the editor in most cases below.
    static void ok() { user::click(tObjectProp->b_OK); }
    static void cancel() { user::click(tObjectProp->b_Cancel); }
};

// The object editor on S3, the septic tank: OK with a change must be one step, and Cancel, the
// close button and Esc must leave the project as it was.
TEST_F(ObjectSweep, TtObjectProp_OkIsOneStepAndCancelChangesNothing) {
    const std::string d = "TtObjectProp";
    const int tank = 2;
    const std::string capacity = "Pojemność [m3]"_cp;
    // The confirmation puts the tank's length and drop on its node: the
    // sample's S3 holds another length than its tank's.
    may_change(d, "b_OK: nothing changed", [&] {
        object_editor(
            tank, [] {}, ok);
    });
    // A capacity of 3.5 typed and confirmed.
    changes(d, "b_OK: the capacity typed", [&] {
        object_editor(
            tank, [&] { type_row(capacity, "3.5"); }, ok);
    });
    // The same capacity typed, then thrown away by Cancel.
    looks(d, "b_Cancel: the capacity typed", [&] {
        object_editor(
            tank, [&] { type_row(capacity, "3.5"); }, cancel);
    });
    // The same capacity, thrown away by the title bar's button.
    looks(d, "the close button: the capacity typed", [&] {
        object_editor(
            tank, [&] { type_row(capacity, "3.5"); }, [] { user::close(tObjectProp); });
    });
    // The same capacity, thrown away by Esc.
    looks(d, "key Esc: the capacity typed", [&] {
        object_editor(
            tank, [&] { type_row(capacity, "3.5"); }, [] { user::key(VK_ESCAPE); });
    });
    // The colour is queued before Space opens the colour chooser on the "Kolor" row, so the
    // chooser returns red.
    changes(d, "b_OK: a colour chosen", [&] {
        object_editor(
            tank,
            [&] {
                props()->FocusCell(1, row_of("Kolor"), true);
                user::focus(props());
                ui().choose_color(clRed);
                user::key(VK_SPACE, 0, ' ');
            },
            ok);
    });
    // The library browser opened by the editor's button; its first tank is taken, then the editor
    // is confirmed.
    changes(d, "a_ObjectFromFile: a tank of the library taken, then OK", [&] {
        object_editor(
            tank,
            [&] {
                ui().on_modal("TtObjects", [](TForm&) {
                    // The assertion ends only the responder, not the case; with an empty library,
                    // OK is never clicked.
                    ASSERT_GT(tObjects->lb_Objects->Items().Count(), 0) << "the library lists no tank";
                    user::choose(tObjects->lb_Objects, 0);
                    user::click(tObjects->b_OK);
                });
                user::click(tObjectProp->tb_ObjectFromFile);
            },
            ok);
    });
    // The same tank taken from the library, then the object editor cancelled.
    looks(d, "a_ObjectFromFile: a tank of the library taken, then Cancel", [&] {
        object_editor(
            tank,
            [&] {
                ui().on_modal("TtObjects", [](TForm&) {
                    user::choose(tObjects->lb_Objects, 0);
                    user::click(tObjects->b_OK);
                });
                user::click(tObjectProp->tb_ObjectFromFile);
            },
            cancel);
    });
    // The object is written to this file while the editor is cancelled; the check below the case
    // requires that the file exists.
    const std::string file = home.file("zapisany.hlo");
    looks(d, "tb_SaveAs: the tank written to a file", [&] {
        object_editor(
            tank,
            [&] {
                ui().choose_file(file);
                user::click(tObjectProp->tb_SaveAs);
            },
            cancel);
    });
    EXPECT_TRUE(FileExists(file)) << "tb_SaveAs wrote no file";
    // The help button, with the editor then cancelled.
    looks(d, "BitBtn1: the help page", [&] {
        object_editor(
            tank, [] { user::click(tObjectProp->BitBtn1); }, cancel);
    });
    // A sump's fittings chosen through the "..." of its fittings row: catalog index 1
    // double-clicked, then both the chooser and the sump editor confirmed.
    changes(d, "sb_ObjectParameters: a sump's fittings chosen", [&] {
        sump_editor(
            [&] {
                fittings_row();
                in_dialog(
                    "Ttarmatura", [] { user::click(tObjectProp->sb_ObjectParameters); },
                    [](TForm&) {
                        tarmatura->lb_catalog->SetItemIndex(1);
                        user::double_click(tarmatura->lb_catalog);
                        user::click(tarmatura->b_OK);
                    });
            },
            ok);
    });
    // A library object looked at: "Zapisz" writes its file, the project
    // stays as it was.
    const std::string library_before = library_text();
    // The library browser opened by the septic-tank item, its first tank shown in the object
    // editor, a capacity typed and saved to the library, the editor confirmed, and the browser
    // then cancelled so no tank is inserted.
    looks(d, "tb_Save: a library tank looked at and saved", [&] {
        show_sewer();
        in_dialog(
            "TtObjects", [] { choose_item(menu_item("mi_SepticTank")); },
            [&](TForm&) {
                user::choose(tObjects->lb_Objects, 0);
                in_dialog(
                    "TtObjectProp", [] { user::click(tObjects->tb_Preview); },
                    [&](TForm&) {
                        type_row(capacity, "4.25");
                        user::click(tObjectProp->tb_Save);
                        ok();
                    });
                user::click(tObjects->b_Cancel);
            });
    });
    // The library must differ after tb_Save even though the project did not change.
    EXPECT_NE(library_text(), library_before) << "tb_Save wrote nothing into the library";
    expect_every_inner_command(*tObjectProp, {});
}

// The fittings chooser, opened by the "..." of the fittings row: of a sump
// in the sump editor, and of a fitting group (object "grupa") in the
// object editor (F3). What it takes counts only when the object editor is
// confirmed.
TEST_F(ObjectSweep, Ttarmatura_OkIsOneStepAndCancelChangesNothing) {
    // The fittings chooser needs an open object editor, because fittings_row and the "..." button
    // both read tObjectProp.
    const std::string d = "Ttarmatura";
    // The chooser opened from the current editor's fittings row, `play` run in it, then closed by
    // `close`.
    auto chooser = [&](const std::function<void()>& play, const std::function<void()>& close) {
        fittings_row();
        in_dialog(
            d, [] { user::click(tObjectProp->sb_ObjectParameters); },
            [&](TForm&) {
                play();
                close();
            });
    };
    // Catalog index 2 double-clicked, which moves that fitting to the chosen list.
    auto taken = [] {
        tarmatura->lb_catalog->SetItemIndex(2);
        user::double_click(tarmatura->lb_catalog);
    };
    auto chooser_ok = [] { user::click(tarmatura->b_OK); };
    // A fitting taken, the chooser confirmed, and the sump editor confirmed too.
    changes(d, "b_OK: a fitting taken by a double click",
            [&] { sump_editor([&] { chooser(taken, chooser_ok); }, ok); });
    // Catalog index 3 selected in the focused list and taken with Enter.
    changes(d, "a fitting taken by Enter", [&] {
        sump_editor(
            [&] {
                chooser(
                    [] {
                        user::focus(tarmatura->lb_catalog);
                        user::choose(tarmatura->lb_catalog, 3);
                        user::key(VK_RETURN);
                    },
                    chooser_ok);
            },
            ok);
    });
    // Del on the first chosen fitting; this needs the sample's first sump to have at least one
    // fitting chosen.
    changes(d, "key Del: a chosen fitting taken away", [&] {
        sump_editor(
            [&] {
                chooser(
                    [] {
                        user::focus(tarmatura->lb_choosen);
                        user::choose(tarmatura->lb_choosen, 0);
                        user::key(VK_DELETE);
                    },
                    chooser_ok);
            },
            ok);
    });
    // The chooser cancelled after a fitting is taken, while the sump editor is still confirmed:
    // the taken fitting must not reach the project.
    looks(d, "b_Cancel: a fitting taken",
          [&] { sump_editor([&] { chooser(taken, [] { user::click(tarmatura->b_Cancel); }); }, ok); });
    looks(d, "the close button: a fitting taken",
          [&] { sump_editor([&] { chooser(taken, [] { user::close(tarmatura); }); }, ok); });
    // The chooser confirmed but the sump editor cancelled: what the chooser took counts only with
    // the editor.
    looks(d, "b_OK: a fitting taken, the sump editor cancelled",
          [&] { sump_editor([&] { chooser(taken, chooser_ok); }, cancel); });

    // S2 made a fitting group, as a user types it into the object cell.
    show_sewer();
    // S2's object cell is given "grupa", so F3 on S2 opens the editor of a fitting group with its
    // own fittings row.
    type_into_cell(column_kind::obiekt, 1, "grupa");
    // Saved at once, so the two cases below start from the project where S2 is a group.
    save_clean();
    ASSERT_EQ(model().profiles[sewer].nodes[1].obiekt, "grupa");
    // The fitting taken in the group's chooser, with the object editor confirmed.
    changes(d, "b_OK: a fitting of a group taken, the object editor confirmed", [&] {
        object_editor(
            1, [&] { chooser(taken, chooser_ok); }, ok);
    });
    looks(d, "b_OK: a fitting of a group taken, the object editor cancelled", [&] {
        object_editor(
            1, [&] { chooser(taken, chooser_ok); }, cancel);
    });
    expect_every_inner_command(*tarmatura, {});
}

// The sump list works live: each of its commands is opened, played and
// closed; its editor ("Edytuj") has OK and Cancel.
TEST_F(ObjectSweep, TtSumps_EachInnerCommandIsOneStep) {
    // The sump list's sweep: each of its commands runs in a session of its own, opened and closed
    // each time.
    const std::string d = "TtSumps";
    // Selects the first sump with the list focused; most commands below act on the selected sump.
    auto first = [] {
        user::focus(tSumps->lb_sumps);
        user::choose(tSumps->lb_sumps, 0);
    };
    looks(d, "opened and closed", [&] { sump_list([] {}); });
    looks(d, "key Esc", [&] {
        sump_list([] {
            user::focus(tSumps->lb_sumps);
            user::key(VK_ESCAPE);
        });
    });
    // `this` is captured for ui(); the library's first sump is taken and added to the project.
    changes(d, "a_Add: a sump of the library chosen", [&] {
        sump_list([this] {
            ui().on_modal("TtObjects", [](TForm&) {
                ASSERT_GT(tObjects->lb_Objects->Items().Count(), 0) << "the library lists no sump";
                user::choose(tObjects->lb_Objects, 0);
                user::click(tObjects->b_OK);
            });
            user::click(tSumps->tb_Add);
        });
    });
    // The library cancelled, so no sump is added.
    looks(d, "a_Add: the library cancelled", [&] {
        sump_list([this] {
            ui().on_modal("TtObjects", [](TForm&) { user::click(tObjects->b_Cancel); });
            user::click(tSumps->tb_Add);
        });
    });
    // The first sump's name typed in its editor and confirmed.
    changes(d, "a_Edit: a value typed, OK", [&] { sump_editor([] { type_row("Nazwa", "Studnia X"); }, ok); });
    looks(d, "a_Edit: a value typed, Cancel", [&] { sump_editor([] { type_row("Nazwa", "Studnia X"); }, cancel); });
    looks(d, "a_Edit: a value typed, the close button",
          [&] { sump_editor([] { type_row("Nazwa", "Studnia X"); }, [] { user::close(tObjectProp); }); });
    // The editor confirmed with nothing typed may still write the sump back, so the case may or
    // may not change the project.
    may_change(d, "a_Edit: OK with nothing changed", [&] { sump_editor([] {}, ok); });
    // Deleting the first sump, with its confirmation answered Yes in advance.
    changes(d, "a_Delete", [&] {
        sump_list([&] {
            first();
            ui().answer(IDYES);
            user::click(tSumps->tb_Delete);
        });
    });
    looks(d, "a_Delete: answered No", [&] {
        sump_list([&] {
            first();
            ui().answer(IDNO);
            user::click(tSumps->tb_Delete);
        });
    });
    // A copy of the first sump added to the list.
    changes(d, "a_Duplicate", [&] {
        sump_list([&] {
            first();
            user::click(tSumps->tb_Duplicate);
        });
    });
    // The first sump disconnected from its node.
    changes(d, "a_UnconnectFromNode", [&] {
        sump_list([&] {
            first();
            user::click(tSumps->tb_UnconnectFromNode);
        });
    });
    // The first sump connected to the sewer's node at index 2 through the node chooser.
    changes(d, "a_ConnectToNode: a node chosen", [&] {
        sump_list([&] {
            first();
            ui().on_modal("Ttcopy", [](TForm&) {
                user::choose(tcopy->lb_ProfileList, sewer);
                user::choose(tcopy->lb_NodeList, 2);
                user::click(tcopy->sb_OK);
            });
            user::click(tSumps->tb_ConnectToNode);
        });
    });
    looks(d, "a_ConnectToNode: the chooser cancelled", [&] {
        sump_list([&] {
            first();
            ui().on_modal("Ttcopy", [](TForm&) { user::click(tcopy->sb_Cancel); });
            user::click(tSumps->tb_ConnectToNode);
        });
    });
    // The first sump dragged onto the second; the assertion needs at least two sumps in the list.
    changes(d, "a sump dragged onto another", [&] {
        sump_list([] {
            TListBox* l = tSumps->lb_sumps;
            ASSERT_GE(l->Items().Count(), 2);
            user::drag_item(l, 0, 1);
        });
    });
    // The caption is queued with its `&` removed before the popup shows over the list, as in the
    // other popup helpers.
    looks(d, "mi_Copy2Clipboard", [&] {
        sump_list([&] {
            first();
            ui().pick_from_popup(StringReplace(tSumps->mi_Copy2Clipboard->Caption(), "&", "", rfReplaceAll));
            tSumps->pm_Sumps->PopupComponent = tSumps->lb_sumps;
            tSumps->pm_Sumps->Popup(0, 0);
        });
    });
    // Every filter of the list changed: only connected sumps, a name, a least diameter and a node
    // name.
    looks(d, "the filters", [&] {
        sump_list([] {
            user::choose(tSumps->rg_ShowConnected, 1);
            user::set_text(tSumps->e_SearchName, "Studnia");
            user::set_text(tSumps->e_ShowDiameterFrom, "500");
            user::set_text(tSumps->e_SearchNodeName, "S");
        });
    });
    // A second template is chosen only when the box lists more than one, then a template text is
    // typed into the box.
    looks(d, "the label template", [&] {
        sump_list([] {
            if (tSumps->cb_Template->Items().Count() > 1) user::choose(tSumps->cb_Template, 1);
            user::set_text(tSumps->cb_Template, "@_ts_nazwa");
        });
    });
    expect_every_inner_command(*tSumps, {});
}

// The pipe-series window works live; its editor ("Edytuj...") has OK and
// Cancel, and the editor's "..." of the sizes opens the pipe table.
class SeriesSweep : public ObjectSweep {
protected:
    // The pipe-series window opened through its action on the sewer profile, and closed by its
    // title bar's button unless play ended it.
    void series_window(const std::function<void()>& play) {
        show_sewer();
        in_dialog(
            "TtPipeSystem", [] { choose_action(Form1->a_PipeSystem); },
            [&](TForm&) {
                play();
                if (tPipeSystem->ModalResult() == mrNone) user::close(tPipeSystem);
            });
    }
    // The list is focused before the choice, so keys such as Ins and Del that follow go to it.
    static void series(int index) {
        user::focus(tPipeSystem->lb_System);
        user::choose(tPipeSystem->lb_System, index);
    }
    // The series editor of the first series.
    void series_editor(const std::function<void()>& play, const std::function<void()>& close) {
        // The first series is selected before "Edytuj...", so the editor opens on it, nested in
        // the series window.
        series_window([&] {
            series(0);
            in_dialog(
                "TtObjectProp", [] { user::click(tPipeSystem->tb_Edit); },
                [&](TForm&) {
                    play();
                    close();
                });
        });
    }
    // The pipe table of the first series, opened by the "..." of its sizes.
    void pipe_table(const std::function<void()>& play, const std::function<void()>& close,
                    const std::function<void()>& editor_close) {
        // The sizes row is the first row whose entry is marked "butt_diam"; the `!row` test stops
        // at the first match, and entry `r` is table row `r + 1`.
        series_editor(
            [&] {
                int row = 0;
                for (std::size_t r = 0; r < tObjectProp->rows.size() && !row; ++r)
                    if (tObjectProp->rows[r].extra == "butt_diam") row = static_cast<int>(r) + 1;
                ASSERT_GT(row, 0) << "no row of sizes in the series editor";
                props()->FocusCell(1, row, true);
                user::focus(props());
                in_dialog(
                    "TtPipesParams", [] { user::click(tObjectProp->sb_ObjectParameters); },
                    [&](TForm&) {
                        play();
                        close();
                    });
            },
            editor_close);
    }
    // Types one cell of the pipe table: scrolled to, clicked, typed, and Enter pressed; a cell
    // editor left open on the next cell is closed with Esc.
    static void size_typed(int col, int row, const std::string& text) {
        TStringAlignGrid* g = tPipesParams->sag_Pipes;
        g->FocusCell(col, row, true);
        user::click_cell(g, col, row);
        user::type(g, text);
        user::key(VK_RETURN);
        if (g->EditorMode()) user::key(VK_ESCAPE);
    }
    // Pops the pipe table's menu over its table with the action's caption queued, `&` removed.
    void pipes_popup(TAction* action) {
        TPopupMenu* pm = tPipesParams->pm_Pipes;
        pm->PopupComponent = tPipesParams->sag_Pipes;
        ui().pick_from_popup(StringReplace(action->Caption(), "&", "", rfReplaceAll));
        pm->Popup(0, 0);
    }
};

// The series window's sweep; every command runs in its own session of the window.
TEST_F(SeriesSweep, TtPipeSystem_EachInnerCommandIsOneStep) {
    const std::string d = "TtPipeSystem";
    // Registers, for the next library browser, either a cancel or a choice of the first series.
    // The search box is cleared first so the list shows every series.
    auto library = [this](bool choose) {
        // `choose` is copied into the responder, which runs later, while the button or key opens
        // the browser.
        ui().on_modal("TtObjects", [choose](TForm&) {
            user::set_text(tObjects->e_Search, "");
            if (!choose) {
                user::click(tObjects->b_Cancel);
                return;
            }
            ASSERT_GT(tObjects->lb_Objects->Items().Count(), 0) << "the library lists no pipe series";
            user::choose(tObjects->lb_Objects, 0);
            user::click(tObjects->b_OK);
        });
    };
    looks(d, "opened and closed", [&] { series_window([] {}); });
    changes(d, "a_Add: a series of the library chosen", [&] {
        series_window([&] {
            library(true);
            user::click(tPipeSystem->tb_Add);
        });
    });
    looks(d, "a_Add: the library cancelled", [&] {
        series_window([&] {
            library(false);
            user::click(tPipeSystem->tb_Add);
        });
    });
    // Ins on the list opens the same library as the add button; here it is cancelled.
    looks(d, "key Ins: the library cancelled", [&] {
        series_window([&] {
            series(0);
            library(false);
            user::key(VK_INSERT);
        });
    });
    // The first series' name typed in its editor and confirmed.
    changes(d, "a_Edit: the name typed, OK", [&] { series_editor([] { type_row("Nazwa", "Seria X"); }, ok); });
    looks(d, "a_Edit: the name typed, Cancel", [&] { series_editor([] { type_row("Nazwa", "Seria X"); }, cancel); });
    looks(d, "a_Edit: the name typed, the close button",
          [&] { series_editor([] { type_row("Nazwa", "Seria X"); }, [] { user::close(tObjectProp); }); });
    // Enter on the second series opens its editor, where a name is typed and confirmed.
    changes(d, "key Enter: the name typed, OK", [&] {
        series_window([&] {
            series(1);
            in_dialog(
                "TtObjectProp", [] { user::key(VK_RETURN); },
                [](TForm&) {
                    type_row("Nazwa", "Seria Y");
                    ok();
                });
        });
    });
    // A double click on the second series opens its editor, which is cancelled.
    looks(d, "a double click: the editor cancelled", [&] {
        series_window([&] {
            series(1);
            in_dialog(
                "TtObjectProp", [] { user::double_click(tPipeSystem->lb_System); }, [](TForm&) { cancel(); });
        });
    });
    // Deleting the second series, with its confirmation answered Yes.
    changes(d, "a_Delete", [&] {
        series_window([&] {
            series(1);
            ui().answer(IDYES);
            user::click(tPipeSystem->tb_Delete);
        });
    });
    looks(d, "a_Delete: answered No", [&] {
        series_window([&] {
            series(1);
            ui().answer(IDNO);
            user::click(tPipeSystem->tb_Delete);
        });
    });
    // Del on the list, confirmed Yes, deletes the second series like the button.
    changes(d, "key Del", [&] {
        series_window([&] {
            series(1);
            ui().answer(IDYES);
            user::key(VK_DELETE);
        });
    });
    // The second series made the default of the current profile.
    changes(d, "a_SetAsDefault", [&] {
        series_window([&] {
            series(1);
            user::click(tPipeSystem->tb_SetAsDefault);
        });
    });
    // The second series made the default of every profile, with its question answered Yes.
    changes(d, "a_SetAsDefaultForAll", [&] {
        series_window([&] {
            series(1);
            ui().answer(IDYES);
            user::click(tPipeSystem->tb_SetAsDefaultForAll);
        });
    });
    looks(d, "a_SetAsDefaultForAll: answered No", [&] {
        series_window([&] {
            series(1);
            ui().answer(IDNO);
            user::click(tPipeSystem->tb_SetAsDefaultForAll);
        });
    });
    // Its command for the profiles of the current one's network type is
    // there while two profiles share it: the side profile made a storm
    // drain as the sewer is.
    {
        // The side profile (index 0) is given the sewer's network type, so two profiles share it
        // and the command for the same network type has something to act on.
        project_edit edit;
        model().profiles[0].networktype = model().profiles[sewer].networktype;
    }
    // Saved, so the case below starts from the project where both profiles share the type.
    save_clean();
    // The second series made the default of every profile of the sewer's network type, confirmed
    // Yes.
    changes(d, "a_SetAsDefaultForAllTheSameType", [&] {
        series_window([&] {
            series(1);
            ui().answer(IDYES);
            user::click(tPipeSystem->tb_SetAsDefaultForAllTheSameType);
        });
    });
    expect_every_inner_command(*tPipeSystem, {});
}

// The pipe table of the first series: the table's OK counts only when the series editor is
// confirmed too.
TEST_F(SeriesSweep, TtPipesParams_OkIsOneStepAndCancelChangesNothing) {
    const std::string d = "TtPipesParams";
    auto table_ok = [] { user::click(tPipesParams->b_OK); };
    // 555 typed over the first size's diameter, at column 0 of row 1.
    auto diameter_typed = [] { size_typed(0, 1, "555"); };
    // The table confirmed and the series editor confirmed: one step.
    changes(d, "b_OK: a diameter typed", [&] { pipe_table(diameter_typed, table_ok, ok); });
    looks(d, "b_Cancel: a diameter typed", [&] {
        pipe_table(
            diameter_typed, [] { user::click(tPipesParams->b_Cancel); }, ok);
    });
    looks(d, "the close button: a diameter typed", [&] {
        pipe_table(
            diameter_typed, [] { user::close(tPipesParams); }, ok);
    });
    // The table confirmed but the series editor cancelled: nothing must reach the project.
    looks(d, "b_OK: a diameter typed, the series editor cancelled",
          [&] { pipe_table(diameter_typed, table_ok, cancel); });
    // A size added at the end and 630 typed into it, the new last row.
    changes(d, "a_AddPipe: a size added", [&] {
        pipe_table(
            [] {
                user::click(tPipesParams->tb_AddPipe);
                size_typed(0, tPipesParams->sag_Pipes->RowCount() - 1, "630");
            },
            table_ok, ok);
    });
    // Ins on row 1 puts in a size above the first, and 90 is typed into it.
    changes(d, "a_InsertPipe: a size put in", [&] {
        pipe_table(
            [] {
                tPipesParams->sag_Pipes->FocusCell(0, 1, true);
                user::focus(tPipesParams->sag_Pipes);
                user::key(VK_INSERT);
                size_typed(0, 1, "90");
            },
            table_ok, ok);
    });
    // The first size removed through the table's popup.
    changes(d, "a_RemovePipe", [&] {
        pipe_table(
            [this] {
                tPipesParams->sag_Pipes->FocusCell(0, 1, true);
                user::focus(tPipesParams->sag_Pipes);
                pipes_popup(tPipesParams->a_RemovePipe);
            },
            table_ok, ok);
    });
    // One table row on the clipboard: three tab-separated values ending with CRLF, pasted from the
    // first row.
    changes(d, "a_Paste", [&] {
        pipe_table(
            [this] {
                ui().clipboard = std::string("710\t27.2\t6000\r\n");
                tPipesParams->sag_Pipes->FocusCell(0, 1, true);
                user::focus(tPipesParams->sag_Pipes);
                user::key('V', ssCtrl);
            },
            table_ok, ok);
    });
    // Copying the table is expected to leave the project as it was.
    looks(d, "a_Copy", [&] {
        pipe_table(
            [this] {
                user::focus(tPipesParams->sag_Pipes);
                pipes_popup(tPipesParams->a_Copy);
            },
            table_ok, ok);
    });
    expect_every_inner_command(*tPipesParams, {});
}

// The library browser, opened by the insertion of a septic tank at S2
// ("Wstaw obiekt"): OK inserts the chosen tank, Cancel leaves the node.
TEST_F(ObjectSweep, TtObjects_OkIsOneStepAndCancelChangesNothing) {
    // The browser opened from S2's row (row 3), its second tank (index 1) selected, and Cancel
    // clicked if play left it open.
    const std::string d = "TtObjects";
    auto browser = [&](const std::function<void()>& play) {
        show_sewer();
        Form1->sg1->FocusCell(1, 3, true);
        user::focus(Form1->sg1);
        in_dialog(
            d, [] { choose_item(menu_item("mi_SepticTank")); },
            [&](TForm&) {
                // More than one tank is needed, because the case selects the second.
                ASSERT_GT(tObjects->lb_Objects->Items().Count(), 1) << "the library lists too few tanks";
                user::choose(tObjects->lb_Objects, 1);
                play();
                if (tObjects->ModalResult() == mrNone) user::click(tObjects->b_Cancel);
            });
    };
    // OK inserts the selected tank at S2.
    changes(d, "b_OK: a tank inserted", [&] { browser([] { user::click(tObjects->b_OK); }); });
    // A double click on the list inserts the selected tank like OK.
    changes(d, "a double click: a tank inserted", [&] { browser([] { user::double_click(tObjects->lb_Objects); }); });
    looks(d, "b_Cancel", [&] { browser([] {}); });
    looks(d, "the close button", [&] { browser([] { user::close(tObjects); }); });
    // A value typed and confirmed in the preview editor, then the browser cancelled: the preview
    // must leave the project as it was.
    looks(d, "tb_Preview: a value typed and OK, the browser cancelled", [&] {
        browser([this] {
            in_dialog(
                "TtObjectProp", [] { user::click(tObjects->tb_Preview); },
                [](TForm&) {
                    type_row("Pojemność [m3]"_cp, "7");
                    ok();
                });
        });
    });
    // F3 on the focused list opens the same preview, which is cancelled here.
    looks(d, "key F3: the preview cancelled, the browser cancelled", [&] {
        browser([this] {
            in_dialog(
                "TtObjectProp",
                [] {
                    user::focus(tObjects->lb_Objects);
                    user::key(VK_F3);
                },
                [](TForm&) { cancel(); });
        });
    });
    // The selected object hidden, then the browser cancelled.
    looks(d, "tb_HideShowItem: an object hidden, the browser cancelled",
          [&] { browser([] { user::click(tObjects->tb_HideShowItem); }); });
    looks(d, "tb_ShowAllItems: the browser cancelled",
          [&] { browser([] { user::click(tObjects->tb_ShowAllItems); }); });
    // The search, the first kind and the second description chosen where the lists hold enough
    // items, then the browser cancelled.
    looks(d, "the search, the kinds and the description: the browser cancelled", [&] {
        browser([] {
            user::set_text(tObjects->e_Search, "a");
            if (tObjects->lb_Kinds->Items().Count() > 0) user::choose(tObjects->lb_Kinds, 0);
            if (tObjects->cb_Description->Items().Count() > 2) user::choose(tObjects->cb_Description, 1);
        });
    });
    expect_every_inner_command(*tObjects, {});
}

// The node chooser in its three uses: "Wklej z..." copies a node's data
// over the current node (or into a new one), the crossing editor links a
// crossing, the sump list connects a sump.
TEST_F(ObjectSweep, Ttcopy_OkIsOneStepAndCancelChangesNothing) {
    // "Wklej z..." opened on S1 (row 2), the sewer chosen and its node at index 2 (S3) selected
    // with the node list focused before `play`.
    const std::string d = "Ttcopy";
    auto paste_from = [&](const std::function<void()>& play) {
        show_sewer();
        Form1->sg1->FocusCell(1, 2, true);
        user::focus(Form1->sg1);
        in_dialog(
            d, [] { choose_action(Form1->a_NodePasteFrom); },
            [&](TForm&) {
                user::choose(tcopy->lb_ProfileList, sewer);
                user::focus(tcopy->lb_NodeList);
                user::choose(tcopy->lb_NodeList, 2);
                play();
            });
    };
    changes(d, "sb_OK: S3's data over S1", [&] { paste_from([] { user::click(tcopy->sb_OK); }); });
    // The box for a new node is ticked first, so S3's data go into a new node rather than over S1.
    changes(d, "sb_OK: S3's data into a new node", [&] {
        paste_from([] {
            user::click(tcopy->cb_Copy2NewNode);
            user::click(tcopy->sb_OK);
        });
    });
    // A double click on the node confirms the chooser like OK.
    changes(d, "a double click on a node", [&] { paste_from([] { user::double_click(tcopy->lb_NodeList); }); });
    // Enter on the focused node list confirms the chooser.
    changes(d, "key Enter", [&] { paste_from([] { user::key(VK_RETURN); }); });
    looks(d, "sb_Cancel", [&] { paste_from([] { user::click(tcopy->sb_Cancel); }); });
    looks(d, "the close button", [&] { paste_from([] { user::close(tcopy); }); });
    looks(d, "key Esc", [&] { paste_from([] { user::key(VK_ESCAPE); }); });
    // The second sump (index 1) connected to S3 through the chooser, opened from the sump list.
    changes(d, "sb_OK: a sump connected to S3", [&] {
        sump_list([&] {
            user::choose(tSumps->lb_sumps, 1);
            in_dialog(
                d, [] { user::click(tSumps->tb_ConnectToNode); },
                [](TForm&) {
                    user::choose(tcopy->lb_ProfileList, sewer);
                    user::choose(tcopy->lb_NodeList, 2);
                    user::click(tcopy->sb_OK);
                });
        });
    });
    // The chooser cancelled after a node is chosen, so no sump is connected.
    looks(d, "sb_Cancel: no sump connected", [&] {
        sump_list([&] {
            user::choose(tSumps->lb_sumps, 1);
            in_dialog(
                d, [] { user::click(tSumps->tb_ConnectToNode); },
                [](TForm&) {
                    user::choose(tcopy->lb_NodeList, 2);
                    user::click(tcopy->sb_Cancel);
                });
        });
    });
    expect_every_inner_command(*tcopy, {});
}

// --- the imports -------------------------------------------------------------------------

// The text import of levels into the sample's named sewer nodes, from a
// small file made here.
TEST_F(DialogSweepTest, TtImport_OkIsOneStepAndCancelChangesNothing) {
    // The levels file is written before the cases, read each time the import runs.
    const std::string d = "TtImport";
    const std::string levels = home.file("levels.csv");
    // Two rows, each a node name, a terrain level and a bottom level, separated by semicolons and
    // written with decimal commas; S1 and S3 are nodes of the sample's sewer.
    write_file(levels, "S1;121,90;118,20\r\nS3;123,10;116,05\r\n");
    auto import = [&](const std::function<void()>& close) {
        show_sewer();
        // The file is queued before the import command, so its file dialog takes it.
        ui().choose_file(levels);
        in_dialog(
            d, [] { user::choose_menu(Form1->mi_Import); },
            [&](TForm&) {
                // Column 0 is the node name, column 1 the terrain, column 2 the bottom.
                text_import_play::role(0, column_kind::wez);
                text_import_play::role(1, column_kind::ter);
                text_import_play::role(2, column_kind::dno);
                // The update mode, so the rows go into the named existing nodes.
                user::click(tImport->rb_UpdateNodes);
                close();
            });
    };
    // The import confirmed: one step.
    changes(d, "b_OK: levels imported into the named nodes", [&] { import([] { user::click(tImport->b_OK); });
});
// Cancel after the roles are chosen imports nothing.
looks(d, "b_Cancel: the roles chosen", [&] { import([] { user::click(tImport->b_Cancel); });
});
looks(d, "the close button: the roles chosen", [&] { import([] { user::close(tImport); });
});
// Esc on the focused column list closes the import without reading anything.
looks(d, "key Esc: the roles chosen", [&] {
        import([] {
            user::focus(tImport->lb_Columns);
        user::key(VK_ESCAPE);
});
});
expect_every_inner_command(*tImport, {});
}

// The DXF import of a route, of crossings and of plot boundaries, from a
// small drawing made here: one line across the sewer between S1 and S2
// (S1 at 5512345.125, 4623456.5 and S2 one metre east and south of it;
// the line runs from one metre south of S1 to one metre east of it, so it
// crosses the segment at its middle).
TEST_F(DialogSweepTest, TtDXFImport_OkIsOneStepAndCancelChangesNothing) {
    const std::string d = "TtDXFImport";
    const std::string file = home.file("trasa.dxf");
    // A layer table that names the layer GAZ, and one LINE on that layer. By the DXF group codes,
    // 10 and 20 give its start point and 11 and 21 its end point, which are the points the comment
    // above describes.
    write_file(file,
               "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n  2\r\nLAYER\r\n"
               "  0\r\nLAYER\r\n  2\r\nGAZ\r\n 70\r\n0\r\n  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n"
               "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
               "  0\r\nLINE\r\n  8\r\nGAZ\r\n 10\r\n5512345.125\r\n 20\r\n4623455.5\r\n 30\r\n0\r\n"
               " 11\r\n5512346.125\r\n 21\r\n4623456.5\r\n 31\r\n0\r\n"
               "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    // The drawing's first layer is chosen; the depth of 1.2 is typed only when the crossings box
    // shows, which is only in the crossings import.
    auto import = [&](const char* item, const std::function<void()>& close) {
        show_sewer();
        ui().choose_file(file);
        in_dialog(
            d, [&] { choose_item(menu_item(item)); },
            [&](TForm&) {
                ASSERT_GT(tDXFImport->lb_Layers->Items().Count(), 0) << "the drawing's layer is not listed";
                user::choose(tDXFImport->lb_Layers, 0);
                if (tDXFImport->gb_ImportCrossingsAs->Visible()) user::set_text(tDXFImport->e_Depth, "1.2");
                close();
            });
    };
    auto ok = [] { user::click(tDXFImport->b_OK); };
    auto cancel = [] { user::click(tDXFImport->b_Cancel); };
    // Each of the three imports from the same drawing, once confirmed and once cancelled.
    for (const char* item :
         {"mi_ImportFromDxfFile", "mi_ImportCrossingsFromDxfFile", "mi_ImportBoundariesFromDxfFile"}) {
        changes(d, std::string("b_OK: ") + item, [&] { import(item, ok); });
        looks(d, std::string("b_Cancel: ") + item, [&] { import(item, cancel); });
    }
    // A double click on the layer confirms the route import like OK.
    changes(d, "a double click on the layer: mi_ImportFromDxfFile", [&] { import("mi_ImportFromDxfFile", [] { user::double_click(tDXFImport->lb_Layers);
    });
});
looks(d, "the close button: mi_ImportCrossingsFromDxfFile", [&] { import("mi_ImportCrossingsFromDxfFile", [] { user::close(tDXFImport);
});
});
// The crossings as designed ones, no text taken for a description.
changes(d, "b_OK: mi_ImportCrossingsFromDxfFile, designed, no texts", [&] {
    import("mi_ImportCrossingsFromDxfFile", [] {
        // The second kind of crossing and a text distance of 0 chosen before OK.
        user::choose(tDXFImport->cb_CrossingKind, 1);
    user::set_text(tDXFImport->e_TextDistance, "0");
    user::click(tDXFImport->b_OK);
});
});
expect_every_inner_command(*tDXFImport, {});
}

// --- the settings -------------------------------------------------------------------------

class SettingsSweep : public DialogSweepTest {
protected:
    // "Plik > Konfiguracja" opened, the page shown through its tree node,
    // `play` run, then closed by `close`.
    void settings_dialog(TTabSheet* page, const std::function<void()>& play, const std::function<void()>& close) {
        // The settings opened by "Konfiguracja"; a null page keeps the page the dialog opens on.
        in_dialog(
            "Ttopcje", [] { choose_action(Form1->a_Configuration); },
            [&](TForm&) {
                if (page) show_page(page);
                play();
                close();
            });
    }
    // The tree node whose SelectedIndex equals the page's index is clicked; the assertion then
    // confirms that the page control shows that page.
    static void show_page(TTabSheet* page) {
        TTreeNodes& nodes = topcje->tv_Config->Items();
        for (int i = 0; i < nodes.Count(); ++i)
            if (nodes.Item(i)->SelectedIndex == page->PageIndex()) {
                user::choose_node(topcje->tv_Config, nodes.Item(i));
                break;
            }
        ASSERT_EQ(topcje->PageControl1->ActivePage(), page) << "no node of the tree shows " << page->Name();
    }
    // A table's first row changed: the band rows and the drawing elements
    // by their "shown" box (Space), the columns by a width, the layers by
    // a name, any other table by its first cell typed over.
    static void change_table(TStringAlignGrid* g) {
        const Ttopcje& d = *topcje;
        // Types whichever of two values the cell does not hold, so the change is always real: a
        // cell holding "Teren A" gets "Teren B", any other text gets "Teren A".
        auto typed = [g](int col, const std::string& a, const std::string& b) {
            g->FocusCell(col, 1, true);
            user::click_cell(g, col, 1);
            user::type(g, g->Cells(col, 1) == a ? b : a);
            user::key(VK_RETURN);
            if (g->EditorMode()) user::key(VK_ESCAPE);
        };
        // Space on the first row's column 1 flips its "shown" box.
        if (g == d.sag_TableContent || g == d.sag_Lines) {
            g->FocusCell(1, 1, true);
            user::focus(g);
            user::key(VK_SPACE, 0, ' ');
        } else if (g == d.sag_DataTable) {
            typed(2, "Teren A", "Teren B");
        } else if (g == d.sag_Layers) {
            // A layer added below the last and named (the first, "0",
            // keeps its name).
            g->FocusCell(1, g->RowCount() - 1, true);
            user::focus(g);
            user::key(VK_DOWN);
            const int row = g->RowCount() - 1;
            g->FocusCell(1, row, true);
            user::click_cell(g, 1, row);
            user::type(g, "NOWA");
            user::key(VK_RETURN);
            if (g->EditorMode()) user::key(VK_ESCAPE);
        } else {
            // The first column that is neither fixed nor column 0: a table with no fixed column is
            // typed at column 1, one with two fixed columns at column 2.
            typed(std::max(g->FixedCols(), 1), "3", "4");
        }
    }
    // The first control of a page (in the order it stands) that a user
    // changes, changed once: a check box ticked or cleared, an edit given
    // another number, a spin edit one more, a combo box or radio group
    // its next item, a memo one more line, a table's first cell typed
    // over. Its name, empty when the page offers none.
    static std::string change_first(TWinControl* parent) {
        // Controls are visited in the order they stand in their parent; containers are searched in
        // place, so the first changeable control found deepest in the first container wins.
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* c = parent->Controls(i);
            // Not the language (it rewrites every window) nor the chooser
            // of the value list the memo shows.
            if (!c->Visible() || !c->Enabled() || c == topcje->cb_Language || c == topcje->cb_listy) continue;
            // The specific classes are tried first and the generic TWinControl last, so only a
            // container that matches none of the others is searched inside.
            if (auto* b = dynamic_cast<TCheckBox*>(c)) {
                user::click(b);
            } else if (auto* s = dynamic_cast<TSpinEdit*>(c)) {
                // A spin edit is set one above its value: 4 becomes 5.
                user::set_value(s, s->Value() + 1);
            } else if (auto* m = dynamic_cast<TMemo*>(c)) {
                user::focus(m);
                // A line is added after the memo's text, then the focus goes to the tree, as a
                // user leaves the memo.
                user::set_text(m, m->Text() + "\r\nnowa pozycja");
                user::focus(topcje->tv_Config);
            } else if (auto* e = dynamic_cast<TEdit*>(c)) {
                // An edit showing "7" gets "8"; any other text gets "7", so the value always
                // changes.
                user::set_text(e, e->Text() == "7" ? "8" : "7");
            } else if (auto* cb = dynamic_cast<TComboBox*>(c)) {
                // A combo box with fewer than two items has no other item to move to. Otherwise
                // the next item is chosen with wrap-around: index 2 of 3 goes to 0, and an empty
                // choice (-1) goes to 0.
                if (cb->Items().Count() < 2) continue;
                user::choose(cb, (cb->ItemIndex() + 1) % cb->Items().Count());
            } else if (auto* r = dynamic_cast<TRadioGroup*>(c)) {
                if (r->Items().Count() < 2) continue;
                // A radio group moves to its next item in the same way.
                user::choose(r, (r->ItemIndex() + 1) % r->Items().Count());
            } else if (auto* g = dynamic_cast<TStringAlignGrid*>(c)) {
                // A table with no row or no column outside its fixed ones offers no cell to
                // change.
                if (g->RowCount() <= g->FixedRows() || g->ColCount() <= g->FixedCols()) continue;
                change_table(g);
            } else if (auto* w = dynamic_cast<TWinControl*>(c)) {
                // An empty name from the container means it offered nothing, and the search goes
                // on with the next sibling.
                const std::string inner = change_first(w);
                if (inner.empty()) continue;
                return inner;
            } else {
                // Controls that are not windows, such as labels, are passed over.
                continue;
            }
            // The name of the control changed is returned, so the cases can say what was changed
            // on the page.
            return c->Name();
        }
        return {};
    }
    // Cancel leaves the settings as they were too, as a save of them
    // writes them.
    std::string kept_state() const override { return settings_image(); }
};

// Every page of the settings, found in the dialog, given one change: OK
// applies it (a setting the project file holds is one step), Cancel leaves
// the settings and the project as they were.
TEST_F(SettingsSweep, Ttopcje_EveryPageOkIsOneStepAndCancelChangesNothing) {
    // Every page of the settings, found through the page control itself, so a page added later is
    // swept without naming it here.
    const std::string d = "Ttopcje";
    auto ok = [] { user::click(topcje->b_OK); };
    auto cancel = [] { user::click(topcje->b_Cancel); };
    for (int p = 0; p < topcje->PageControl1->PageCount(); ++p) {
        TTabSheet* page = topcje->PageControl1->Pages(p);
        const std::string name = "page " + page->Name();
        std::string changed;
        bool applied = false;
        // The settings image is taken before and after the dialog, so `applied` tells whether OK
        // actually changed them.
        may_change(d, "b_OK: " + name + " changed", [&] {
            const std::string before = settings_image();
            settings_dialog(
                page, [&] { changed = change_first(page); }, ok);
            applied = settings_image() != before;
        });
        // A page where change_first found nothing to change fails here with its name.
        EXPECT_FALSE(changed.empty()) << name << " offers nothing to change";
        // A change made and confirmed must alter the settings image.
        EXPECT_TRUE(applied) << name << ": the change of " << changed << " and OK left the settings as they were";
        // The same first change made again and cancelled: the settings and the project must stay
        // as they were.
        looks(d, "b_Cancel: " + name + " changed (" + changed + ")", [&] {
            settings_dialog(
                page, [&] { change_first(page); }, cancel);
        });
    }
    expect_known_faults_found(d);
}

// The clearance a crossing keeps by default: typed on "Inne" and applied by
// OK (the crossings then read it), left as it was by Cancel.
TEST_F(SettingsSweep, Ttopcje_TheCrossingsDefaultClearance) {
    // The default clearance is read before either case, to compare with after Cancel.
    const std::string d = "Ttopcje";
    const double before = default_crossing_clearance();
    // 0,35 is typed with a decimal comma; after OK the crossings read it as 0.35.
    looks(d, "b_Cancel: e_CrossingClearance changed", [&] {
        settings_dialog(
            topcje->ts_Other, [] { user::set_text(topcje->e_CrossingClearance, "0,35"); },
            [] { user::click(topcje->b_Cancel); });
    });
    // Cancel must leave the default clearance exactly as it was.
    EXPECT_EQ(default_crossing_clearance(), before);
    may_change(d, "b_OK: e_CrossingClearance changed", [&] {
        settings_dialog(
            topcje->ts_Other, [] { user::set_text(topcje->e_CrossingClearance, "0,35"); },
            [] { user::click(topcje->b_OK); });
    });
    // After OK the default clearance reads 0.35.
    EXPECT_DOUBLE_EQ(default_crossing_clearance(), 0.35);
}

// The settings' own buttons and the commands of its tables, each with OK
// (and, where it changes the settings, with Cancel).
TEST_F(SettingsSweep, Ttopcje_ButtonsAndTableCommands) {
    const std::string d = "Ttopcje";
    auto ok = [] { user::click(topcje->b_OK); };
    auto cancel = [] { user::click(topcje->b_Cancel); };
    // The row is clamped to the table's last row: asked for row 2 of a table with rows 0 and 1, it
    // takes row 1. The caption is queued with its `&` removed before the menu pops up.
    auto popup = [this](TStringAlignGrid* g, TPopupMenu* pm, const std::string& caption, int row) {
        g->FocusCell(1, std::min(row, g->RowCount() - 1), true);
        user::focus(g);
        pm->PopupComponent = g;
        ui().pick_from_popup(StringReplace(caption, "&", "", rfReplaceAll));
        pm->Popup(0, 0);
    };
    const Ttopcje& o = *topcje;

    // The drawing scales typed (300 and 250, then others for each way out),
    // as a user types them.
    int typed = 0;
    // Each call types other numbers: 300 and 250 first, then 310 and 260, then 320 and 270, so no
    // run types what an earlier OK already stored.
    auto scales = [&typed] {
        TStringAlignGrid* g = topcje->sag_DrawingProperties;
        const std::string x = IntToStr(300 + 10 * typed), y = IntToStr(250 + 10 * typed);
        ++typed;
        // Row 1 takes the first scale and row 2 the second, each typed and committed with Enter.
        for (const auto& [row, text] : {std::pair{1, x}, std::pair{2, y}}) {
            g->FocusCell(1, row, true);
            user::click_cell(g, 1, row);
            user::type(g, text);
            user::key(VK_RETURN);
            if (g->EditorMode()) user::key(VK_ESCAPE);
        }
    };
    // OK with the scales typed; filed under may_change.
    may_change(d, "b_OK: the drawing scales typed", [&] { settings_dialog(o.ts_Scale, scales, ok); });
    looks(d, "b_Cancel: the drawing scales typed", [&] { settings_dialog(o.ts_Scale, scales, cancel); });
    // Esc pressed with the tree focused, so it reaches the dialog rather than a cell editor.
    looks(d, "key Esc: the drawing scales typed", [&] {
        settings_dialog(o.ts_Scale, scales, [] {
            user::focus(topcje->tv_Config);
            user::key(VK_ESCAPE);
        });
    });
    looks(d, "the close button: the drawing scales typed",
          [&] { settings_dialog(o.ts_Scale, scales, [] { user::close(topcje); }); });
    // OK with nothing changed may still write the settings back.
    may_change(d, "b_OK: nothing changed", [&] {
        settings_dialog(
            nullptr, [] {}, ok);
    });

    // The defaults restored and confirmed.
    may_change(d, "b_Default: OK", [&] {
        settings_dialog(
            nullptr, [] { user::click(topcje->b_Default); }, ok);
    });
    // The defaults restored, then cancelled: the settings must stay as they were.
    looks(d, "b_Cancel: after b_Default", [&] {
        settings_dialog(
            nullptr, [] { user::click(topcje->b_Default); }, cancel);
    });
    // The settings file written here is read back by the cases that open a settings file.
    const std::string file = home.file("ustawienia.ini");
    looks(d, "b_PreferencesSaveAs: the settings written to a file", [&] {
        settings_dialog(
            nullptr,
            [&] {
                ui().choose_file(file);
                user::click(topcje->b_PreferencesSaveAs);
            },
            cancel);
    });
    // The save must have written the file, even though the dialog was cancelled.
    EXPECT_TRUE(FileExists(file)) << "b_PreferencesSaveAs wrote no file";
    // The file opened and not tied to the project (No to the question), then OK.
    may_change(d, "b_PreferencesOpen: a settings file read, not tied to the project, OK", [&] {
        settings_dialog(
            o.ts_CrossSection,
            [&] {
                ui().choose_file(file);
                ui().answer(IDNO);
                user::click(topcje->b_PreferencesOpen);
            },
            ok);
    });
    // The file opened and tied to the project (Yes), then OK: one step.
    changes(d, "b_PreferencesOpen: a settings file read and tied to the project, OK", [&] {
        settings_dialog(
            nullptr,
            [&] {
                ui().choose_file(file);
                ui().answer(IDYES);
                user::click(topcje->b_PreferencesOpen);
            },
            ok);
    });
    // The file opened and tied to the project, then cancelled: nothing must be kept.
    looks(d, "b_Cancel: a settings file read and tied to the project", [&] {
        settings_dialog(
            nullptr,
            [&] {
                ui().choose_file(file);
                ui().answer(IDYES);
                user::click(topcje->b_PreferencesOpen);
            },
            cancel);
    });
    // The button is clicked only when it is enabled, so the case may do nothing at all.
    may_change(d, "sb_ClearSettingsFile: OK", [&] {
        settings_dialog(
            nullptr,
            [&] {
                if (topcje->sb_ClearSettingsFile->Enabled()) user::click(topcje->sb_ClearSettingsFile);
            },
            ok);
    });
    counted(d, "sb_ClearSettingsFile");
    // b_Save is the closing action here: a bedding value of 0.15 is typed, then the settings file
    // in use is written.
    may_change(d, "b_Save: the settings file in use written, OK", [&] {
        settings_dialog(
            o.ts_CrossSection, [] { user::set_text(topcje->e_podsypka, "0.15"); }, [] { user::click(topcje->b_Save); });
    });
    const std::string title_block = home.file("metryka.hlm");
    // A minimal title-block template: one cell with a title and a section with its last index; the
    // `_cp` suffix turns it into CP1250.
    write_file(title_block, "[tabs0]\r\ntyp=c\r\nl=5\r\nt=5\r\nw=100\r\nh=20\r\nx=TYTUŁ\r\n[rozne]\r\nlast=0\r\n"_cp);
    // The template chosen as the default title block, then OK.
    may_change(d, "sb_DefaultInfotableChoose: a title-block template chosen, OK", [&] {
        settings_dialog(
            o.ts_Scale,
            [&] {
                ui().choose_file(title_block);
                user::click(topcje->sb_DefaultInfotableChoose);
            },
            ok);
    });
    // The same template chosen, then cancelled.
    looks(d, "b_Cancel: a title-block template chosen", [&] {
        settings_dialog(
            o.ts_Scale,
            [&] {
                ui().choose_file(title_block);
                user::click(topcje->sb_DefaultInfotableChoose);
            },
            cancel);
    });
    // Opening the documents folder changes nothing.
    looks(d, "sb_DocsExplore", [&] {
        settings_dialog(
            o.ts_AutoSave, [] { user::click(topcje->sb_DocsExplore); }, cancel);
    });
    looks(d, "sb_ConfigExplore", [&] {
        settings_dialog(
            o.ts_AutoSave, [] { user::click(topcje->sb_ConfigExplore); }, cancel);
    });
    // The fonts folder is made with one empty font file in it, so the folder chosen holds a font
    // file name.
    const std::string fonts = home.file("fonty");
    ForceDirectories(fonts);
    write_file(fonts + "/romans.shx", "");
    may_change(d, "sb_Folder: a fonts folder chosen, OK", [&] {
        settings_dialog(
            o.ts_Fonts,
            [&] {
                ui().choose_folder(fonts);
                user::click(topcje->sb_Folder);
            },
            ok);
    });

    // The tables' commands: their keys and popup menus.
    may_change(d, "a_AddTitle: OK", [&] {
        // A band row added through the titles' popup from row 1, then OK.
        settings_dialog(
            o.ts_Table, [&] { popup(topcje->sag_TableContent, topcje->pm_Titles, topcje->a_AddTitle->Caption(), 1); },
            ok);
    });
    // A band row inserted at row 2.
    may_change(d, "a_InsertTitle: OK", [&] {
        settings_dialog(
            o.ts_Table,
            [&] { popup(topcje->sag_TableContent, topcje->pm_Titles, topcje->a_InsertTitle->Caption(), 2); }, ok);
    });
    // The band row at row 2 deleted.
    may_change(d, "a_DeleteTitle: OK", [&] {
        settings_dialog(
            o.ts_Table,
            [&] { popup(topcje->sag_TableContent, topcje->pm_Titles, topcje->a_DeleteTitle->Caption(), 2); }, ok);
    });
    looks(d, "b_Cancel: a band row added", [&] {
        settings_dialog(
            o.ts_Table, [&] { popup(topcje->sag_TableContent, topcje->pm_Titles, topcje->a_AddTitle->Caption(), 1); },
            cancel);
    });
    // A warning rule added through its popup from row 1.
    may_change(d, "a_AddRule: OK", [&] {
        settings_dialog(
            o.ts_Warnings, [&] { popup(topcje->sag_Rules, topcje->pm_Rules, topcje->a_AddRule->Caption(), 1); }, ok);
    });
    may_change(d, "a_InsertRule: OK", [&] {
        settings_dialog(
            o.ts_Warnings, [&] { popup(topcje->sag_Rules, topcje->pm_Rules, topcje->a_InsertRule->Caption(), 1); }, ok);
    });
    // The rule at row 1 deleted, with its confirmation answered Yes.
    may_change(d, "a_DeleteRule: OK", [&] {
        settings_dialog(
            o.ts_Warnings,
            [&] {
                ui().answer(IDYES);
                popup(topcje->sag_Rules, topcje->pm_Rules, topcje->a_DeleteRule->Caption(), 1);
            },
            ok);
    });
    // Down on the last drawing element adds one below it.
    may_change(d, "a_LineAdd: key Down on the last drawing element, OK", [&] {
        settings_dialog(
            o.ts_Lines,
            [] {
                TStringAlignGrid* g = topcje->sag_Lines;
                g->FocusCell(0, g->RowCount() - 1, true);
                user::focus(g);
                user::key(VK_DOWN);
            },
            ok);
    });
    // An element added by Down on the last row, then the new last row made current and deleted
    // with Del, confirmed Yes.
    may_change(d, "a_LineDelete: a drawing element added and deleted, OK", [&] {
        settings_dialog(
            o.ts_Lines,
            [this] {
                TStringAlignGrid* g = topcje->sag_Lines;
                g->FocusCell(0, g->RowCount() - 1, true);
                user::focus(g);
                user::key(VK_DOWN);
                g->FocusCell(0, g->RowCount() - 1, true);
                ui().answer(IDYES);
                user::key(VK_DELETE);
            },
            ok);
    });
    // The first two items of the layers' popup, each run from row 1 and confirmed.
    for (TMenuItem* item : {o.pm_Layers->Items()->Items(0), o.pm_Layers->Items()->Items(1)})
        may_change(d, inner_command(item) + ": OK", [&] {
            settings_dialog(
                o.ts_Layers, [&] { popup(topcje->sag_Layers, topcje->pm_Layers, item->Caption(), 1); }, ok);
        });
    // The layer added by the popup's first item is deleted by its fourth item from the table's
    // last row, where the new layer stands.
    may_change(d, inner_command(o.pm_Layers->Items()->Items(3)) + ": a layer added and deleted, OK", [&] {
        settings_dialog(
            o.ts_Layers,
            [&] {
                popup(topcje->sag_Layers, topcje->pm_Layers, topcje->pm_Layers->Items()->Items(0)->Caption(), 1);
                popup(topcje->sag_Layers, topcje->pm_Layers, topcje->pm_Layers->Items()->Items(3)->Caption(),
                      topcje->sag_Layers->RowCount() - 1);
            },
            ok);
    });

    // The user folders go last: the running program takes the folder
    // chosen at once.
    const std::string docs = home.file("dokumenty");
    // The documents folder exists before it is chosen.
    ForceDirectories(docs);
    looks(d, "sb_ChangeDocsDirectory: a folder chosen, Cancel", [&] {
        settings_dialog(
            o.ts_AutoSave,
            [&] {
                ui().choose_folder(docs);
                user::click(topcje->sb_ChangeDocsDirectory);
            },
            cancel);
    });
    const std::string config = home.file("konfiguracja");
    // The configuration folder exists before it is chosen; both folder cases are then cancelled.
    ForceDirectories(config);
    looks(d, "sb_ChangeConfigDirectory: a folder chosen, Cancel", [&] {
        settings_dialog(
            o.ts_AutoSave,
            [&] {
                ui().choose_folder(config);
                user::click(topcje->sb_ChangeConfigDirectory);
            },
            cancel);
    });
    // Every inner command of the settings must have been driven by the cases above or by the page
    // sweep.
    expect_every_inner_command(*topcje, {});
    expect_known_faults_found(d);
}

// The colour chooser over a colour cell of the settings' tables (the first
// layer's colour, Enter), confirmed in the settings with OK: the layers
// are of the settings the project file holds.
TEST_F(SettingsSweep, Ttkolory_OkIsOneStepAndCancelChangesNothing) {
    // The colour chooser opened by Enter on the first layer's colour cell (column 2, row 1); the
    // settings are always closed with OK so the chosen colour reaches them.
    const std::string d = "Ttkolory";
    auto colour = [&](const std::function<void()>& play) {
        settings_dialog(
            topcje->ts_Layers,
            [&] {
                TStringAlignGrid* g = topcje->sag_Layers;
                g->FocusCell(2, 1, true);
                user::focus(g);
                in_dialog(
                    d, [] { user::key(VK_RETURN); }, [&](TForm&) { play(); });
            },
            [] { user::click(topcje->b_OK); });
    };
    // Each call clicks a cell one column further right on row 4 (columns 3, 4, 5...), so no case
    // clicks the colour an earlier one chose.
    int colours = 0;
    auto chosen = [&colours] { user::click_cell(tkolory->sag_Colors, 3 + colours++, 4); };
    changes(d, "sb_ok: a colour clicked", [&] {
        colour([&] {
            chosen();
            user::click(tkolory->sb_ok);
        });
    });
    // A double click on the main colours takes the colour under the mouse and closes the chooser.
    changes(d, "a colour double-clicked", [&] { colour([&] { user::double_click(tkolory->sag_MainColors); }); });
    // The colour number 77 set and confirmed by Enter in its spin edit.
    changes(d, "key Enter: a number typed", [&] {
        colour([&] {
            user::set_value(tkolory->se_kolor, 77);
            user::focus(tkolory->se_kolor);
            user::key(VK_RETURN);
        });
    });
    // A colour clicked, then the chooser cancelled.
    looks(d, "sb_Cancel: a colour clicked", [&] {
        colour([&] {
            chosen();
            user::click(tkolory->sb_Cancel);
        });
    });
    // Esc with the colour table focused closes the chooser without taking the colour.
    looks(d, "key Esc: a colour clicked", [&] {
        colour([&] {
            chosen();
            user::focus(tkolory->sag_Colors);
            user::key(VK_ESCAPE);
        });
    });
    looks(d, "the close button: a colour clicked", [&] {
        colour([&] {
            chosen();
            user::close(tkolory);
        });
    });
    expect_every_inner_command(*tkolory, {});
}

// The networks chooser of a drawing element (the first element's networks,
// Enter on their cell), confirmed in the settings with OK.
TEST_F(SettingsSweep, TtMedia_OkIsOneStepAndCancelChangesNothing) {
    // The networks chooser opened by Enter on the first drawing element's networks cell (column 5,
    // row 1), the settings then confirmed.
    const std::string d = "TtMedia";
    auto media = [&](const std::function<void()>& play) {
        settings_dialog(
            topcje->ts_Lines,
            [&] {
                TStringAlignGrid* g = topcje->sag_Lines;
                g->FocusCell(5, 1, true);
                user::focus(g);
                in_dialog(
                    d, [] { user::key(VK_RETURN); }, [&](TForm&) { play(); });
            },
            [] { user::click(topcje->b_OK); });
    };
    // The second network's box flipped, then OK.
    changes(d, "b_OK: a network unticked", [&] {
        media([] {
            user::toggle_check(tMedia->clb_Media, 1);
            user::click(tMedia->b_OK);
        });
    });
    // If the "all" box is clear it is ticked first, so the second click always clears it, whatever
    // state it opened in.
    changes(d, "b_OK: all unticked", [&] {
        media([] {
            if (!tMedia->cb_CheckAll->Checked()) user::click(tMedia->cb_CheckAll);
            user::click(tMedia->cb_CheckAll);
            user::click(tMedia->b_OK);
        });
    });
    // The third network's box flipped, then Cancel.
    looks(d, "b_Cancel: a network unticked", [&] {
        media([] {
            user::toggle_check(tMedia->clb_Media, 2);
            user::click(tMedia->b_Cancel);
        });
    });
    looks(d, "the close button: a network unticked", [&] {
        media([] {
            user::toggle_check(tMedia->clb_Media, 2);
            user::close(tMedia);
        });
    });
    expect_every_inner_command(*tMedia, {});
}

// --- the main window's other dialogs ----------------------------------------------------------

// "Plik > Dane projektu" works live: each change is a command of its own.
TEST_F(DialogSweepTest, Ttdane_EachInnerCommandIsOneStep) {
    // The project data window works live; each case opens it, plays one change and closes it by
    // its title bar's button unless the play ended it.
    const std::string d = "Ttdane";
    auto data = [&](const std::function<void()>& play) {
        in_dialog(
            d, [] { choose_action(Form1->a_ProjectData); },
            [&](TForm&) {
                play();
                if (tdane->ModalResult() == mrNone) user::close(tdane);
            });
    };
    // The cell is typed and committed; a cell editor left open and then a suggestion list are each
    // closed with Esc.
    auto typed = [](TStringAlignGrid* g, int col, int row, const std::string& text) {
        g->FocusCell(col, row, true);
        user::click_cell(g, col, row);
        user::type(g, text);
        user::key(VK_RETURN);
        for (int i = 0; i < 2 && g->EditorMode(); ++i) user::key(VK_ESCAPE);
        if (tdane->lb_listy->Visible()) user::key(VK_ESCAPE);
    };
    looks(d, "opened and closed", [&] { data([] {}); });
    // The investor typed into the first cell of the main data.
    changes(d, "the investor typed", [&] { data([&] { typed(tdane->sag_MainData, 1, 1, "Gmina Lipno"); }); });
    // The staff page chosen first, then the first designer typed.
    changes(d, "a designer typed", [&] {
        data([&] {
            user::choose_page(tdane->PageControl1, tdane->ts_dane_kadra->PageIndex());
            typed(tdane->sag_dane_kadra, 1, 1, "Anna Nowak");
        });
    });
    // Copying the project data is expected to leave the project as it was.
    looks(d, "a_CopyData", [&] { data([] { user::click(tdane->tb_CopyData); }); });
    // The clipboard holds `key=value` lines separated by CRLF, which the paste button reads into
    // the data.
    changes(d, "a_PasteData", [&] {
        data([this] {
            ui().clipboard = std::string("inwestor=Gmina Wola\r\nobiekt=Wodoci\xB9g\r\n");
            user::click(tdane->tb_PasteData);
        });
    });
    // Clearing the data, with its question answered Yes.
    changes(d, "tb_Clear: answered Yes", [&] {
        data([this] {
            ui().answer(IDYES);
            user::click(tdane->tb_Clear);
        });
    });
    looks(d, "tb_Clear: answered No", [&] {
        data([this] {
            ui().answer(IDNO);
            user::click(tdane->tb_Clear);
        });
    });
    // A project file holding only the project data section, so taking it changes the data and
    // nothing else.
    const std::string other = home.file("inny.hlv");
    write_file(other, "[dane_proj]\r\ninwestor=Gmina Inna\r\nobiekt=Sie\xE6\r\n");
    // The other file's data taken, with its question answered Yes.
    changes(d, "tb_PasteFromFile: another project's data taken", [&] {
        data([&] {
            ui().choose_file(other);
            ui().answer(IDYES);
            user::click(tdane->tb_PasteFromFile);
        });
    });
    looks(d, "tb_PasteFromFile: another project's data refused", [&] {
        data([&] {
            ui().choose_file(other);
            ui().answer(IDNO);
            user::click(tdane->tb_PasteFromFile);
        });
    });
    expect_every_inner_command(*tdane, {});
}

// The bulk change of the terrain of S1 to S3, from the table's popup menu.
TEST_F(DialogSweepTest, TtNewValue_OkIsOneStepAndCancelChangesNothing) {
    // The terrain of S1 to S3 (rows 2 to 4) is selected before the table's popup opens the bulk
    // change.
    const std::string d = "TtNewValue";
    auto bulk = [&](const std::function<void()>& close) {
        show_sewer();
        const int ter = model().position_of(column_kind::ter);
        Form1->sg1->FocusCell(ter, 2, true);
        Form1->sg1->SetSelection(TGridRect{ter, 2, ter, 4});
        user::focus(Form1->sg1);
        in_dialog(
            d,
            [this] {
                Form1->pm_dane->PopupComponent = Form1->sg1;
                ui().pick_from_popup("Zmień wartość"_cp);
                Form1->pm_dane->Popup(0, 0);
            },
            [&](TForm&) {
                // The third mode, adding to each value, with 0.5 typed as the amount.
                user::choose(tNewValue->rg_NewValue, 2);  // added
                user::set_text(tNewValue->e_NewValue, "0.5");
                close();
            });
    };
    // OK adds 0.5 to each of the three terrains in one step.
    changes(d, "b_OK: 0.5 added to the terrain", [&] { bulk([] { user::click(tNewValue->b_OK); }); });
    looks(d, "b_Cancel", [&] { bulk([] { user::click(tNewValue->b_Cancel); }); });
    looks(d, "the close button", [&] { bulk([] { user::close(tNewValue); }); });
    expect_every_inner_command(*tNewValue, {});
}

// The profile's name and the insertion of profiles ("Profil > Nowy",
// "Zmień nazwę").
TEST_F(DialogSweepTest, Ttwstaw_tab_OkIsOneStepAndCancelChangesNothing) {
    // Each case opens the same window through "Nowy" or "Zmień nazwę", with the sewer profile
    // shown.
    const std::string d = "Ttwstaw_tab";
    auto dialog = [&](TAction* command, const std::function<void()>& play) {
        show_sewer();
        in_dialog(
            d, [&] { choose_action(command); }, [&](TForm&) { play(); });
    };
    // A profile named and inserted.
    changes(d, "sb_ok: a profile inserted", [&] {
        dialog(Form1->a_ProfileNew, [] {
            user::set_text(twstaw_tab->e_tab_nazwa, "Nowy profil");
            user::click(twstaw_tab->sb_ok);
        });
    });
    looks(d, "sb_cancel: a profile's name typed", [&] {
        dialog(Form1->a_ProfileNew, [] {
            user::set_text(twstaw_tab->e_tab_nazwa, "Nowy profil");
            user::click(twstaw_tab->sb_cancel);
        });
    });
    // The sewer renamed.
    changes(d, "sb_ok: the profile renamed", [&] {
        dialog(Form1->a_ProfileRename, [] {
            user::set_text(twstaw_tab->e_tab_nazwa, "Kanał główny"_cp);
            user::click(twstaw_tab->sb_ok);
        });
    });
    looks(d, "the close button: a name typed", [&] {
        dialog(Form1->a_ProfileRename, [] {
            user::set_text(twstaw_tab->e_tab_nazwa, "Kanał główny"_cp);
            user::close(twstaw_tab);
        });
    });
    // The sample's own file is read for profiles; more than two must be listed, and the third is
    // inserted.
    changes(d, "sb_ok: a profile of a file inserted", [&] {
        dialog(Form1->a_ProfileNew, [this] {
            ui().choose_file(sample_path);
            user::click(twstaw_tab->rb_InsertFromFile);
            ASSERT_GT(twstaw_tab->lb_odcinki->Items().Count(), 2);
            user::choose(twstaw_tab->lb_odcinki, 2);
            user::click(twstaw_tab->sb_ok);
        });
    });
    expect_every_inner_command(*twstaw_tab, {});
}

// The column data transfer from the terrain column ("Wymiana danych").
TEST_F(DialogSweepTest, Ttcols_OkIsOneStepAndCancelChangesNothing) {
    // The data exchange opened from the sewer's first terrain cell; the first target column listed
    // is chosen before `close`.
    const std::string d = "Ttcols";
    auto transfer = [&](const std::function<void()>& close) {
        show_sewer();
        Form1->sg1->FocusCell(model().position_of(column_kind::ter), 2, true);
        user::focus(Form1->sg1);
        in_dialog(
            d,
            [this] {
                Form1->pm_dane->PopupComponent = Form1->sg1;
                ui().pick_from_popup("Wymiana danych");
                Form1->pm_dane->Popup(0, 0);
            },
            [&](TForm&) {
                ASSERT_GT(tcols->lb_ColumnList->Items().Count(), 0);
                user::choose(tcols->lb_ColumnList, 0);
                close();
            });
    };
    // The terrain taken into the chosen column: one step.
    changes(d, "sb_Ok: the terrain taken into another column", [&] { transfer([] { user::click(tcols->sb_Ok); }); });
    looks(d, "sb_Cancel", [&] { transfer([] { user::click(tcols->sb_Cancel); }); });
    looks(d, "the close button", [&] { transfer([] { user::close(tcols); }); });
    expect_every_inner_command(*tcols, {});
}

// The search: "Szukaj" goes to a node (it looks), "Dołącz profil" joins
// the chosen profile (one step).
TEST_F(DialogSweepTest, TtSearch_OkIsOneStepAndCancelChangesNothing) {
    // The text is typed into the search box, at least one result is required, and the first result
    // is chosen before `close`.
    const std::string d = "TtSearch";
    auto search = [&](TAction* command, const std::string& text, const std::function<void()>& close) {
        show_sewer();
        in_dialog(
            d, [&] { choose_action(command); },
            [&](TForm&) {
                user::set_text(tSearch->e_Search, text);
                ASSERT_GT(tSearch->l_Results->Items().Count(), 0) << "nothing found for " << text;
                user::choose(tSearch->l_Results, 0);
                close();
            });
    };
    // Going to S3 only moves the table, so it is expected to change nothing.
    looks(d, "b_GoTo: a node found",
          [&] { search(Form1->a_SearchNodeProfil, "S3", [] { user::click(tSearch->b_GoTo); }); });
    looks(d, "a double click: a node found",
          [&] { search(Form1->a_SearchNodeProfil, "S2", [] { user::double_click(tSearch->l_Results); }); });
    looks(d, "the close button", [&] { search(Form1->a_SearchNodeProfil, "S3", [] { user::close(tSearch); }); });
    looks(d, "key Esc", [&] {
        search(Form1->a_SearchNodeProfil, "S3", [] {
            user::focus(tSearch->e_Search);
            user::key(VK_ESCAPE);
        });
    });
    // A profile found by "Przy" and the join refused with No: nothing must change.
    looks(d, "b_GoTo: a join declined", [&] {
        search(Form1->a_ProfileJoin, "Przy", [this] {
            ui().answer(IDNO);
            user::click(tSearch->b_GoTo);
        });
    });
    expect_every_inner_command(*tSearch, {});
}

// A profile joined through the search ("Profil > Dołącz"): one step, which
// Ctrl+Z takes back whole (the first node of the joined profile came back
// with another angle once, S1: 1.2E-6 in place of 1).
TEST_F(DialogSweepTest, TtSearch_AJoinedProfileComesBackWholeOnCtrlZ) {
    // The join confirmed with Yes must be one step that Ctrl+Z takes back whole.
    show_sewer();
    changes("TtSearch", "b_GoTo: a profile joined", [&] {
        in_dialog(
            "TtSearch", [] { choose_action(Form1->a_ProfileJoin); },
            [this](TForm&) {
                user::set_text(tSearch->e_Search, "Przy");
                user::choose(tSearch->l_Results, 0);
                ui().answer(IDYES);
                user::click(tSearch->b_GoTo);
            });
    });
}

// The export's EPANET options: writing a file changes nothing of the
// project.
TEST_F(DialogSweepTest, TtEpanetExport_OkAndCancelChangeNothing) {
    // The export file is chosen ahead of each case; the export only writes that file.
    const std::string d = "TtEpanetExport";
    const std::string file = home.file("siec.inp");
    auto export_epanet = [&](const std::function<void()>& close) {
        ui().choose_file(file, 1);
        in_dialog(
            d, [] { user::choose_menu(Form1->mi_Export); },
            [&](TForm&) {
                // The reservoir's head and the roughness, typed with a decimal comma.
                user::set_text(tEpanetExport->e_ReservoirHead, "35");
                user::set_text(tEpanetExport->e_Roughness, "0,2");
                // What the file assumes is read only: a key typed in it
                // changes nothing.
                user::type(tEpanetExport->m_Assumptions, "X");
                close();
            });
    };
    ui().decline_unscripted = true;
    looks(d, "b_OK: the reservoir's head and the roughness typed, the file written",
          [&] { export_epanet([] { user::click(tEpanetExport->b_OK); }); });
    looks(d, "b_Cancel", [&] { export_epanet([] { user::click(tEpanetExport->b_Cancel); }); });
    looks(d, "the close button", [&] { export_epanet([] { user::close(tEpanetExport); }); });
    expect_every_inner_command(*tEpanetExport, {});
}

// The print dialog's options: printing and cancelling change nothing of the
// project.
TEST_F(DialogSweepTest, Ttustawienia_wydruku_PrintAndCancelChangeNothing) {
    // The options page chosen, the third kind of border and a left margin of 15 set before
    // `close`.
    const std::string d = "Ttustawienia_wydruku";
    auto print = [&](const std::function<void()>& close) {
        show_sewer();
        in_dialog(
            d, [] { choose_action(Form1->a_Print); },
            [&](TForm&) {
                user::choose_page(tustawienia_wydruku->PageControl1, tustawienia_wydruku->ts_Options->PageIndex());
                user::choose(tustawienia_wydruku->rg_Borders, 2);
                user::set_text(tustawienia_wydruku->e_ml, "15");
                close();
            });
    };
    looks(d, "b_Print: options changed", [&] { print([] { user::click(tustawienia_wydruku->b_Print); }); });
    looks(d, "b_Cancel: options changed", [&] { print([] { user::click(tustawienia_wydruku->b_Cancel); }); });
    // The printer's set-up confirmed, then the print dialog cancelled.
    looks(d, "b_PrinterSetup: the printer's set-up confirmed", [&] {
        print([this] {
            ui().confirm_printer_setup(true);
            user::click(tustawienia_wydruku->b_PrinterSetup);
            user::click(tustawienia_wydruku->b_Cancel);
        });
    });
    expect_every_inner_command(*tustawienia_wydruku, {});
}

// The statistics window only looks.
TEST_F(DialogSweepTest, Ttraport_ItsCommandsChangeNothing) {
    // The statistics window only reads the project, so every case is filed with looks.
    const std::string d = "Ttraport";
    // The statistics are made with the drawing: the project as a drawing
    // leaves it, saved (what a drawing changes is the looking commands'
    // sweep's to hold).
    user::choose_page(Form1->PageControl1, Form1->ts_DrawingPreview->PageIndex());
    // Saved with the preview page shown, so what making the drawing changes is already in the
    // project the cases start from.
    save_clean();
    auto statistics = [&](const std::function<void()>& play) {
        show_sewer();
        in_dialog(
            d,
            [] {
                // Its button on the preview page.
                user::choose_page(Form1->PageControl1, Form1->ts_DrawingPreview->PageIndex());
                // The preview page's statistics button opens the window.
                user::click(Form1->SpeedButton9);
            },
            [&](TForm&) {
                play();
                // OK is clicked only when play left the window open.
                if (traport->ModalResult() == mrNone) user::click(traport->b_OK);
            });
    };
    looks(d, "b_OK", [&] { statistics([] {}); });
    looks(d, "sb_CopyToClipboard", [&] { statistics([] { user::click(traport->sb_CopyToClipboard); }); });
    looks(d, "sb_GoToNode: the first row that leads to a node", [&] {
        statistics([] {
            TStringAlignGrid* g = traport->sag_Stat;
            // Rows are clicked from row 1 down until the go-to button turns enabled; if no row
            // enables it, nothing is clicked below.
            for (int r = 1; r < g->RowCount() && !traport->sb_GoToNode->Enabled(); ++r) user::click_cell(g, 1, r);
            if (traport->sb_GoToNode->Enabled()) user::click(traport->sb_GoToNode);
        });
    });
    expect_every_inner_command(*traport, {});
}

// The document templates: making a document, editing, hiding and showing
// a template change nothing of the project.
TEST_F(DialogSweepTest, Ttskojarzone_ItsCommandsChangeNothing) {
    // The first template is chosen when there is one, and Cancel is clicked if play left the
    // window open.
    const std::string d = "Ttskojarzone";
    auto templates = [&](const std::function<void()>& play) {
        in_dialog(
            d, [] { choose_action(Form1->a_Templates); },
            [&](TForm&) {
                if (tskojarzone->cb_Templates->Items().Count() > 0) user::choose(tskojarzone->cb_Templates, 0);
                play();
                if (tskojarzone->ModalResult() == mrNone) user::click(tskojarzone->sb_Cancel);
            });
    };
    ui().decline_unscripted = true;
    looks(d, "sb_Make: a document made", [&] { templates([] { user::click(tskojarzone->sb_Make); }); });
    looks(d, "sb_TemplateEdit", [&] { templates([] { user::click(tskojarzone->sb_TemplateEdit); }); });
    // The template hidden, the hidden templates shown, the first template chosen again, and the
    // hide button clicked once more.
    looks(d, "sb_TemplateHide: a template hidden and shown again", [&] {
        templates([] {
            user::click(tskojarzone->sb_TemplateHide);
            user::click(tskojarzone->sb_ShowHiddenTemplates);
            if (tskojarzone->cb_Templates->Items().Count() > 0) user::choose(tskojarzone->cb_Templates, 0);
            user::click(tskojarzone->sb_TemplateHide);
        });
    });
    looks(d, "sb_ShowHiddenTemplates", [&] { templates([] { user::click(tskojarzone->sb_ShowHiddenTemplates); }); });
    looks(d, "sb_Cancel", [&] { templates([] {}); });
    expect_every_inner_command(*tskojarzone, {});
}

// --- the title block ("Metryka") ------------------------------------------------------------

// The main window's page "Metryka": every item of its menu, found in the
// menu, and the boxes typed into and dragged, each a command of its own.
TEST_F(DialogSweepTest, Metryka_EachCommandIsOneStep) {
    // The title block page is shown before any case, so its boxes exist and the menu items act on
    // it.
    const std::string d = "Metryka";
    user::choose_page(Form1->PageControl1, Form1->ts_InfoTable->PageIndex());
    // The sample's title box 1 as a memo; the cast gives null when that box is not a memo, and the
    // assertion below stops the case then.
    auto box = [] { return dynamic_cast<TMemo*>(title_box(1)); };
    // The focus leaves the box for the page (a box keeps Ctrl+Z for its
    // own text).
    auto away = [] { user::focus(Form1->PageControl1); };
    ASSERT_NE(box(), nullptr) << "the sample's title block has no text box 1";
    const std::string template_file = home.file("szablon.hlm");
    // A template with a title cell and one memo box, the file the "open template" item reads.
    write_file(template_file,
               "[tabs0]\r\ntyp=c\r\nl=5\r\nt=500\r\nw=300\r\nh=21\r\nx=SCHEMAT\r\n"
               "[tabs1]\r\ntyp=m\r\nl=5\r\nt=5\r\nw=185\r\nh=19\r\nxc=1\r\nx0=Projekt\r\n"
               "[rozne]\r\nlast=1\r\ntytuly=1\r\n");
    // The menu items that raise a question or a file dialog get their answer or file queued before
    // they are chosen.
    const std::map<TAction*, std::function<void()>> prepare = {
        {Form1->a_it_TemplateOpen,
         [&] {
             ui().answer(IDNO);  // the title block in use is not kept as a template
             ui().choose_file(template_file);
         }},
        {Form1->a_it_TemplateSave, [&] { ui().choose_file(home.file("zapisany.hlm")); }},
        {Form1->a_it_TemplateNew, [&] { ui().answer(IDNO); }},
    };
    // Only saving the template is expected to leave the project as it was; every other item is
    // filed under may_change.
    const std::set<TAction*> looking = {Form1->a_it_TemplateSave};
    std::set<std::string> offered;
    // Every leaf of the title block's menu is driven, and its name kept, so the check at the end
    // can tell whether any leaf was missed.
    for (TMenuItem* item : menu_leaves(Form1->mi_InfoTable)) {
        const std::string name = inner_command(item);
        offered.insert(name);
        // Each item runs with box 1 focused, its answer or file queued if it needs one, and the
        // focus moved to the page afterwards.
        auto run = [&, item] {
            user::focus(box());
            if (item->Action() && prepare.count(item->Action())) prepare.at(item->Action())();
            choose_item(item);
            away();
        };
        if (item->Action() && looking.count(item->Action())) looks(d, name, run);
        else may_change(d, name, run);
    }
    // A word typed into box 1; the focus then leaves the box so the edit is committed as one step.
    changes(d, "a line typed into a box", [&] {
        user::focus(box());
        user::type(box(), "Inwestor");
        away();
    });
    // Box 1 dragged with Ctrl held, from (10, 6) to (40, 26) within the box: 30 pixels right and
    // 20 down.
    changes(d, "a box dragged with Ctrl", [&] {
        user::mouse_down(box(), TMouseButton::mbLeft, ssLeft | ssCtrl, 10, 6);
        user::mouse_move(box(), ssLeft | ssCtrl, 40, 26);
        user::mouse_up(box(), TMouseButton::mbLeft, ssCtrl, 40, 26);
        away();
    });
    // The move and size toolbar buttons only switch the page's mode.
    for (TControl* c : {static_cast<TControl*>(Form1->tb_mprzesun), static_cast<TControl*>(Form1->tb_mrozmiar)})
        looks(d, inner_command(c), [c] { user::click(c); });
    // Every leaf of the menu must have been driven by one of the cases above.
    for (const std::string& name : offered)
        EXPECT_TRUE(inner_driven[d].count(name)) << d << " offers " << name << ", which is not driven";
    expect_known_faults_found(d);
}

// --- the program's windows -----------------------------------------------------------------

// Every window the program makes (found among the application's forms) is
// a dialog the sweep drives, or named with its reason; each dialog on the
// list has a case of the sweep named after it, and each window named as
// not swept offers no command a dialog's sweep would miss.
TEST_F(DialogSweepTest, EveryWindowOfTheProgramIsSweptOrNamed) {
    // The swept list and the unswept windows, compared here with the windows the application
    // actually holds.
    const std::vector<std::string>& swept = swept_dialogs();
    std::set<std::string> made;
    TApplication* app = Application();
    // The class name of each form the application owns; a set, so a class with two windows is
    // counted once.
    for (int i = 0; i < app->ComponentCount(); ++i)
        if (auto* f = dynamic_cast<TForm*>(app->Components(i))) made.insert(f->ClassName());
    // Each window made must be either on the swept list or named with a reason.
    for (const std::string& cls : made)
        EXPECT_TRUE(std::count(swept.begin(), swept.end(), cls) || unswept_windows().count(cls))
            << "the program makes the window " << cls << ", which the dialog sweep neither drives nor names";
    // Each swept class must exist in the program and must not be named as unswept too.
    for (const std::string& cls : swept) {
        EXPECT_TRUE(made.count(cls)) << cls << " is on the swept list, but the program makes no such window";
        EXPECT_FALSE(unswept_windows().count(cls)) << cls << " is both swept and named as not swept";
    }
    // Every window named as unswept must exist, so the list holds no stale names.
    for (const auto& [cls, reason] : unswept_windows())
        EXPECT_TRUE(made.count(cls)) << cls << " is named as not swept (" << reason << "), but the program makes none";
    // The preview window offers nothing to drive.
    for (int i = 0; i < app->ComponentCount(); ++i)
        if (auto* f = dynamic_cast<TForm*>(app->Components(i)); f && f->ClassName() == std::string("TtPreview"))
            EXPECT_TRUE(inner_commands(*f).empty()) << "TtPreview offers commands the sweep does not drive";

    // Each swept dialog has its case: a test of the program named after it.
    std::set<std::string> cases;
    // The names of every test registered in the test program, from all suites and all files, not
    // only this one.
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            cases.insert(suite.GetTestInfo(t)->name());
        }
    }
    // A swept class needs a test whose name starts with the class and an underscore; the
    // underscore keeps "TtObjects" from matching "TtObjectProp_OkIsOneStep...".
    for (const std::string& cls : swept)
        EXPECT_TRUE(std::any_of(cases.begin(), cases.end(),
                                [&](const std::string& c) { return c.rfind(cls + "_", 0) == 0; }))
            << cls << " is on the swept list, but no case of the sweep is named after it";
}

}  // namespace
