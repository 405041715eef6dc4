// The title block on the main window's page "Metryka": its boxes, the
// template commands, the arrows and modes, dragging and the title list,
// run as a user runs them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "files/title_block.h"
#include "forms/rys1.h"
#include "halvoren_build_paths.h"
#include "model/state.h"
#include "platform/cp1250.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/sysutils.h"
#include "support/fixture.h"

namespace {

const std::string golden = std::string(HALVOREN_TEST_DATA) + "/project/title_block.hlm";

// Each test starts on the "Metryka" page, chosen as a user chooses it. The page's tool bar and
// menu are live only while that page shows, as the last test checks. The helpers below read the
// block by box number: 0 is the title list, and 1 and up are text boxes.
class TitleBlock : public ProgramTest {
protected:
    TitleBlock() { user::choose_page(Form1->PageControl1, Form1->ts_InfoTable->PageIndex()); }

    // Runs a command of the menu "Metryka" as a user does.
    static void run(TAction* command) {
        // Opens the menu and runs a command only through an item bound to that action. A command
        // missing from the menu fails the test instead of running by other means.
        user::choose_menu(Form1->mi_InfoTable);
        for (int i = 0; i < Form1->mi_InfoTable->Count(); ++i)
            if (Form1->mi_InfoTable->Items(i)->Action() == command) {
                user::choose_menu(Form1->mi_InfoTable->Items(i));
                return;
            }
        // FAIL() returns from run only, so the calling test goes on, but it is already marked as
        // failed.
        FAIL() << "no item of " << command->Name();
    }
    // dynamic_cast gives null both when box n is absent and when it is not a memo, so a test can
    // compare the result with nullptr after a delete or a new template.
    static TMemo* text_box(int n) { return dynamic_cast<TMemo*>(title_box(n)); }
    static TComboBox* title_list() { return dynamic_cast<TComboBox*>(title_box(0)); }
    // Copies the memo's lines into a vector, so that EXPECT_EQ compares them and prints them as a
    // whole.
    static std::vector<std::string> lines(int n) {
        std::vector<std::string> out;
        const TStringList& l = text_box(n)->Lines();
        for (int i = 0; i < l.Count(); ++i) out.push_back(l[i]);
        return out;
    }
    // "left,top,width,height" of a box.
    static std::string bounds(const TControl* c) {
        return Format("%d,%d,%d,%d", {c->Left(), c->Top(), c->Width(), c->Height()});
    }
    // Every box from "tabs0" to the last, as "name bounds [line|line]" (the
    // title list with its text).
    static std::string boxes() {
        // Goes through every number up to the highest in use and skips the gaps. Each entry ends
        // in a blank, so an empty block gives "" and every expected string ends in a blank. For
        // example, box 1 with lines "a" and "c" gives "tabs1 5,5,50,19 [a|c] ".
        std::string out;
        for (int n = 0; n <= last_busy("last"); ++n) {
            TControl* c = title_box(n);
            if (!c) continue;
            out += c->Name() + " " + bounds(c) + " [";
            if (auto* m = dynamic_cast<TMemo*>(c)) {
                for (int i = 0; i < m->Lines().Count(); ++i) out += (i ? "|" : "") + m->Lines()[i];
            } else {
                out += c->Text();
            }
            out += "] ";
        }
        return out;
    }
    std::string user_ini() const { return folders().config_folder + "halvoren.ini"; }
    // The head of the recent templates is key plik1, read as "" when none is stored.
    std::string recent_template() const { return IniFile(user_ini()).ReadString("pliki_metryka", "plik1", ""); }
    std::string new_file(const std::string& name, const std::string& content) {
        // Writes under the test's home folder; a name used again overwrites the earlier file, as
        // the cases below rely on.
        const std::string path = home.file(name);
        write_file(path, content);
        return path;
    }
    // The file choice is queued before the command, so the open dialog returns that path.
    void open_template(const std::string& path) {
        ui().choose_file(path);
        run(Form1->a_it_TemplateOpen);
    }
};

TEST_F(TitleBlock, ATemplateOpensAsItsBoxesAndSavesToTheSameBytes) {
    open_template(golden);
    EXPECT_EQ(boxes(),
              "tabs0 5,545,300,21 [PROFIL PODŁUŻNY] "_cp
              "tabs1 5,5,185,57 [  Projekt\tnr 1|Gmina Łódź|Skala 1:100] "_cp
              "tabs3 200,5,120,19 [Arkusz\t1] "_cp);
    // The golden file holds a tabs0, so opening it also checks the title list command.
    EXPECT_TRUE(Form1->a_it_TitleList->Checked());
    EXPECT_EQ(recent_template(), golden);

    // Read back, written again: the same bytes, and the file heads the
    // recent templates.
    const std::string out = home.file("kopia.hlm");
    ui().choose_file(out);
    run(Form1->a_it_TemplateSave);
    // Comparing bytes holds the writer to the golden file's key order and text encoding, not just
    // to its values.
    EXPECT_EQ(read_file(out), read_file(golden));
    EXPECT_EQ(ui().boxes.back().text, "Szablon zapisany pomyślnie."_cp);
    EXPECT_EQ(recent_template(), out);
    // The template opened before moves down to the second place of the recent list.
    EXPECT_EQ(IniFile(user_ini()).ReadString("pliki_metryka", "plik2", ""), golden);
}

TEST_F(TitleBlock, ALineTypedWithTwoLeadingBlanksAndATabIsStoredWithMarksAndReadBackAsTyped) {
    run(Form1->a_it_TextboxInsert);
    TMemo* box = text_box(1);
    ASSERT_NE(box, nullptr);
    user::type(box, "  Projekt");
    // The tab goes to the box, which keeps it as text instead of moving focus.
    user::key(VK_TAB, 0, '\t');
    user::type(box, "nr 1");
    EXPECT_EQ(lines(1), std::vector<std::string>{"  Projekt\tnr 1"});

    const std::string file = home.file("typed.hlm");
    ui().choose_file(file);
    run(Form1->a_it_TemplateSave);
    // The two leading blanks, the tab and the inner blank are stored as mark bytes, not as
    // themselves.
    EXPECT_EQ(IniFile(file).ReadString("tabs1", "x0", ""),
              "\xA4\xA4Projekt\xACnr\xA4"
              "1");

    // Queued ahead, because a new template asks whether to keep the current block when a text box
    // exists.
    ui().answer(IDNO);  // not kept as a template again
    run(Form1->a_it_TemplateNew);
    // A new template empties the block, so the line below can come only from the file.
    EXPECT_EQ(title_box(1), nullptr);
    open_template(file);
    EXPECT_EQ(lines(1), std::vector<std::string>{"  Projekt\tnr 1"});
}

TEST_F(TitleBlock, StoredBoxesAreReadWithTheirDefaultsAndDamagedCountsCannotAskForMore) {
    struct Case {
        const char* what;
        std::string file;
        std::string expected;
    };
    const Case cases[] = {
        {"an empty middle line is not restored",
         "[tabs1]\r\ntyp=m\r\nxc=3\r\nx0=a\r\nx1=\r\nx2=c\r\n[rozne]\r\nlast=1\r\n", "tabs1 5,5,50,19 [a|c] "},
        {"boxes 1 and 3 of last 3", "[tabs1]\r\ntyp=m\r\n[tabs3]\r\ntyp=e\r\nl=20\r\n[rozne]\r\nlast=3\r\n",
         "tabs1 5,5,50,19 [] tabs3 20,5,50,19 [] "},
        {"a box of another kind or none is skipped",
         "[tabs1]\r\ntyp=c\r\n[tabs2]\r\nl=9\r\n[tabs3]\r\ntyp=m\r\n[rozne]\r\nlast=3\r\n", "tabs3 5,5,50,19 [] "},
        {"an older box keeps its text in x", "[tabs1]\r\ntyp=m\r\nxc=2\r\nx=stary\xA4tekst\r\n[rozne]\r\nlast=1\r\n",
         "tabs1 5,5,50,19 [stary tekst|stary tekst] "},
        {"an older box's empty text gives no lines, as empty lines of a box saved line by line",
         "[tabs1]\r\ntyp=m\r\nxc=3\r\nx=\r\n[rozne]\r\nlast=1\r\n", "tabs1 5,5,50,19 [] "},
        {"a line count beyond the section's keys", "[tabs1]\r\ntyp=m\r\nxc=2000000000\r\nx1=b\r\n[rozne]\r\nlast=1\r\n",
         "tabs1 5,5,50,19 [b] "},
        {"at most 255 boxes", "[tabs255]\r\ntyp=m\r\n[tabs256]\r\ntyp=m\r\n[rozne]\r\nlast=100000\r\n",
         "tabs255 5,5,50,19 [] "},
        {"the title list's defaults", "[rozne]\r\ntytuly=1\r\nlast=0\r\n",
         "tabs0 5,545,300,21 [BIOLOGICZNA OCZYSZCZALNIA ŚCIEKÓW] "_cp},
        {"no sections: the first box only", "[tabs1]\r\ntyp=m\r\n[tabs2]\r\ntyp=m\r\n", "tabs1 5,5,50,19 [] "},
    };
    // Each case starts from an empty block, so boxes of the previous case cannot show up in this
    // one's listing.
    for (const Case& c : cases) {
        czysc_tabele();
        otworz_tabele(new_file("case.hlv", c.file));
        // The cases show read defaults of 5,5,50,19. The line count is bounded by the keys
        // actually present: xc=2000000000 with only x1 gives one line. Box numbers stop at 255
        // even when last says 100000. A file with no [rozne] gives box 1 only.
        EXPECT_EQ(boxes(), c.expected) << c.what;
    }
    // A project file is not a template: the recent templates stay empty.
    EXPECT_EQ(recent_template(), "");
}

// Boxes placed or sized beyond the sheet (a template whose numbers are all
// 2147483647, a project whose box starts 2147483000 pixels to the right)
// are refused with the damaged-file message: the boxes and the project on
// screen stay, and nothing computes past the range of an int.
TEST_F(TitleBlock, BoxesBeyondTheSheetAreRefusedAsADamagedFile) {
    // One box exists before the damaged opens, so "before" is not empty and a refused file visibly
    // leaves it alone.
    run(Form1->a_it_TextboxInsert);
    const std::string before = boxes();
    const std::string huge = std::string(HALVOREN_TEST_DATA) + "/project/title-box-huge.hlm";
    // Needed because opening a template with a text box on screen asks first.
    ui().answer(IDNO);  // the present boxes are not kept as a template
    open_template(huge);
    ASSERT_FALSE(ui().boxes.empty());
    // rfind at position 0 tests for a prefix: the heading, the file's path, then the section and
    // key at fault, separated by \r.
    EXPECT_EQ(ui().boxes.back().text.rfind("Uszkodzony plik: \r"_cp + huge + "\r[tabs1] l: ", 0), 0u)
        << ui().boxes.back().text;
    EXPECT_EQ(boxes(), before);

    const std::string project = std::string(HALVOREN_TEST_DATA) + "/project/title-box-overflow.hlv";
    const std::size_t shown = ui().boxes.size();
    Form1->otworz(project, false);
    // Exactly one message comes from the refused project.
    ASSERT_EQ(ui().boxes.size(), shown + 1);
    EXPECT_NE(ui().boxes.back().text.find("[tabs1] l: "), std::string::npos) << ui().boxes.back().text;
    EXPECT_EQ(boxes(), before);
    // The project path is not taken over, so the refused project did not replace the one on
    // screen.
    EXPECT_NE(model().project_path, project);

    // The edges of the sheet's neighbourhood are taken; one pixel beyond is not.
    const struct {
        const char* box;
        bool taken;
    } edges[] = {
        {"l=-997\r\nt=1140\r\nw=2991\r\nh=1710", true},
        {"l=1995", false},
        {"t=-571", false},
        {"w=-1", false},
        {"h=1711", false},
    };
    for (const auto& e : edges) {
        const std::string file =
            new_file("edge.hlm", std::string("[tabs1]\r\ntyp=m\r\n") + e.box + "\r\n[rozne]\r\nlast=1\r\n");
        // title_block_fault returns "" for an acceptable file. The first row holds accepted values
        // all at once. Each other row goes one step past a limit: l 1995 where 1994 is read below,
        // h 1711 against 1710, a negative width, or t -571.
        EXPECT_EQ(title_block_fault(IniFile(file)).empty(), e.taken) << e.box;
    }
    // The extent of boxes at the far edges stays within an int.
    czysc_tabele();
    otworz_tabele(new_file("far.hlm", "[tabs1]\r\ntyp=m\r\nl=1994\r\nw=2991\r\n[rozne]\r\nlast=1\r\n"));
    // The right edge of the far box is 1994 + 2991 = 4985, still within an int.
    EXPECT_EQ(last_busy("max_r"), 1994 + 2991);
}

TEST_F(TitleBlock, TheTitleListOffersTheUsersDrawingTitlesAndGoesWithItsCommand) {
    // The user's drawing titles come from [nazwa_rys], nazcount giving how many keys naz1.. are
    // read.
    ini_write(user_ini(), "nazwa_rys", "nazcount", "2");
    ini_write(user_ini(), "nazwa_rys", "naz1", "Profil");
    ini_write(user_ini(), "nazwa_rys", "naz2", "Schemat");
    run(Form1->a_it_TitleList);
    ASSERT_NE(title_list(), nullptr);
    EXPECT_TRUE(Form1->a_it_TitleList->Checked());
    // Made by the command, the list sits at 5,5. Read from a file with default bounds, it sits at
    // 5,545, as the golden file and the defaults case show.
    EXPECT_EQ(boxes(), "tabs0 5,5,300,21 [BIOLOGICZNA OCZYSZCZALNIA ŚCIEKÓW] "_cp);
    ASSERT_EQ(title_list()->Items().Count(), 2);
    EXPECT_EQ(title_list()->Items()[1], "Schemat");
    // A second list is never made.
    cre_combo(40, 40, "Inny", 100);
    EXPECT_EQ(bounds(title_list()), "5,5,300,21");

    // Stored with its text, read back in place.
    user::set_text(title_list(), "Schemat");
    const std::string file = home.file("list.hlv");
    zapisz_tabele(file);
    IniFile ini(file);
    EXPECT_EQ(ini.ReadString("tabs0", "typ", ""), "c");
    EXPECT_EQ(ini.ReadString("tabs0", "x", ""), "Schemat");
    EXPECT_EQ(ini.ReadString("rozne", "tytuly", ""), "1");
    // With only the list, last stays 0, and tytuly records that a list exists.
    EXPECT_EQ(ini.ReadString("rozne", "last", ""), "0");

    // The same command toggles the list off. No question appears because no text box exists.
    run(Form1->a_it_TitleList);
    EXPECT_EQ(title_list(), nullptr);
    EXPECT_FALSE(Form1->a_it_TitleList->Checked());
    EXPECT_TRUE(ui().boxes.empty());
    otworz_tabele(file);
    EXPECT_EQ(boxes(), "tabs0 5,5,300,21 [Schemat] ");
    // The stored text "Schemat" matches the second user title, so item 1 is selected.
    EXPECT_EQ(title_list()->ItemIndex(), 1);
}

TEST_F(TitleBlock, AnInsertTakesTheFirstFreeNumberAndADeleteNeedsASelectedBox) {
    for (int i = 0; i < 3; ++i) run(Form1->a_it_TextboxInsert);
    // Each new box goes 5 pixels further right: left = 5 x its number.
    EXPECT_EQ(boxes(), "tabs1 5,5,185,19 [] tabs2 10,5,185,19 [] tabs3 15,5,185,19 [] ");
    EXPECT_EQ(text_box(1)->Lines().Count(), 0);  // empty, as a file gives it back

    // Nothing chosen yet: the message, and every box stays.
    run(Form1->a_it_TextboxDelete);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Nie wybrano pola do usunięcia. \rKliknij w polu, które chcesz usunąć."_cp);
    // The refused delete leaves all three boxes, so the highest number in use is still 3.
    EXPECT_EQ(last_busy("last"), 3);

    user::focus(text_box(2));
    run(Form1->a_it_TextboxDelete);
    EXPECT_EQ(title_box(2), nullptr);
    // The freed number 2 is taken again, with the place that number gives (10,5), not the next
    // number's.
    run(Form1->a_it_TextboxInsert);
    EXPECT_EQ(bounds(text_box(2)), "10,5,185,19");
    // With 1 to 3 taken again, the first free number is 4.
    EXPECT_EQ(first_empty("tabs"), 4);
}

TEST_F(TitleBlock, ArrowsMoveOrSizeTheSelectedBoxAndKeepAMarginOfThreePixels) {
    enum Mode { move, size };
    struct Case {
        Mode mode;
        TAction* arrow;
        bool times10;
        int l, t, w, h;  // before
        std::string to;
    };
    // The right edge may reach 994 (943 + 50 + 1), the left edge no less than 3, and the bottom
    // 567 (548 + 19). A step of 10 that would cross a limit is refused whole: from 12 the box
    // stays, while from 13 it reaches 3. Sizing right stops at the same edge, and width 5 and
    // height 19 do not shrink.
    const Case cases[] = {
        {move, Form1->a_it_Arrow_Right, false, 943, 5, 50, 19, "944,5,50,19"},  // right edge 994: 3 pixels left
        {move, Form1->a_it_Arrow_Right, false, 944, 5, 50, 19, "944,5,50,19"},
        {move, Form1->a_it_Arrow_Left, false, 944, 5, 50, 19, "943,5,50,19"},
        {move, Form1->a_it_Arrow_Left, false, 3, 5, 50, 19, "3,5,50,19"},
        {move, Form1->a_it_Arrow_Left, true, 13, 5, 50, 19, "3,5,50,19"},
        {move, Form1->a_it_Arrow_Left, true, 12, 5, 50, 19, "12,5,50,19"},
        {move, Form1->a_it_Arrow_Up, false, 5, 3, 50, 19, "5,3,50,19"},
        {move, Form1->a_it_Arrow_Down, false, 5, 547, 50, 19, "5,548,50,19"},
        {move, Form1->a_it_Arrow_Down, false, 5, 548, 50, 19, "5,548,50,19"},
        {size, Form1->a_it_Arrow_Right, true, 900, 5, 84, 19, "900,5,94,19"},
        {size, Form1->a_it_Arrow_Right, false, 900, 5, 94, 19, "900,5,94,19"},
        {size, Form1->a_it_Arrow_Left, false, 5, 5, 5, 19, "5,5,5,19"},
        {size, Form1->a_it_Arrow_Down, false, 5, 5, 50, 19, "5,5,50,20"},
        {size, Form1->a_it_Arrow_Up, false, 5, 5, 50, 19, "5,5,50,19"},
    };
    run(Form1->a_it_TextboxInsert);
    TMemo* box = text_box(1);
    user::focus(box);
    for (const Case& c : cases) {
        user::choose_menu(Form1->mi_InfoTable);
        user::choose_menu(c.mode == move ? Form1->mi_Location : Form1->mi_Size);
        // tb_m10 is clicked only when its state differs, so each case sets the step size it names.
        if (Form1->tb_m10->Down() != c.times10) user::click(Form1->tb_m10);
        // Sets the starting bounds directly, so each case starts where it says and no command or
        // mark is involved.
        box->SetBounds(c.l, c.t, c.w, c.h);
        run(c.arrow);
        EXPECT_EQ(bounds(box), c.to) << (c.mode == move ? "move " : "size ") << c.arrow->Name() << " from " << c.l
                                     << "," << c.t << "," << c.w << "," << c.h;
    }
    // The title list is never made higher.
    run(Form1->a_it_TitleList);
    user::focus(title_list());
    run(Form1->a_it_Arrow_Down);
    EXPECT_EQ(bounds(title_list()), "5,5,300,21");
}

// The cases run in order on one box. "a box made larger" relies on the focus and the size mode
// left by the two cases before it. The arrow that cannot size sets 900 + 94 = 994, the right
// limit, so nothing changes and nothing is marked.
TEST_F(TitleBlock, EveryChangeOfTheBoxesMarksTheProjectAndLookingDoesNot) {
    run(Form1->a_it_TextboxInsert);
    TMemo* box = text_box(1);
    struct Case {
        const char* what;
        std::function<void()> act;
        bool marks;
    } cases[] = {
        {"a box chosen", [box] { user::focus(box); }, false},
        {"the mode menu",
         [] {
             user::choose_menu(Form1->mi_InfoTable);
             user::choose_menu(Form1->mi_Size);
         },
         false},
        {"a box made larger", [] { run(Form1->a_it_Arrow_Right); }, true},
        {"an arrow that cannot size it further",
         [box] {
             box->SetBounds(900, 5, 94, 19);
             run(Form1->a_it_Arrow_Right);
         },
         false},
        {"a line typed", [box] { user::type(box, "Inwestor"); }, true},
        {"a box dragged",
         [box] {
             user::mouse_down(box, TMouseButton::mbLeft, ssLeft | ssCtrl, 10, 6);
             user::mouse_move(box, ssLeft | ssCtrl, 30, 16);
         },
         true},
        {"the title list", [] { run(Form1->a_it_TitleList); }, true},
        {"a box inserted", [] { run(Form1->a_it_TextboxInsert); }, true},
        {"a box deleted",
         [box] {
             user::focus(box);
             run(Form1->a_it_TextboxDelete);
         },
         true},
        {"a new template",
         [this] {
             ui().answer(IDNO);
             run(Form1->a_it_TemplateNew);
         },
         true},
    };
    for (const Case& c : cases) {
        // The flag is cleared before each act, so each result shows only what that act did, both
        // in the model and in the Save command.
        set_project_modified(false);
        c.act();
        EXPECT_EQ(model().project_modified, c.marks) << c.what;
        EXPECT_EQ(Form1->a_ProjectSave->Enabled(), c.marks) << c.what;
    }
}

TEST_F(TitleBlock, TheModeMenuItemsAndToolButtonsFollowEachOther) {
    // The move mode is the starting state, shown on both the menu and the tool bar.
    EXPECT_TRUE(Form1->mi_Location->Checked());
    EXPECT_TRUE(Form1->tb_mprzesun->Down());
    user::choose_menu(Form1->mi_InfoTable);
    user::choose_menu(Form1->mi_Size);
    EXPECT_TRUE(Form1->tb_mrozmiar->Down());
    EXPECT_FALSE(Form1->tb_mprzesun->Down());
    EXPECT_FALSE(Form1->mi_Location->Checked());
    // Clicking a tool button updates the menu checks, just as choosing a menu item moves the
    // buttons.
    user::click(Form1->tb_mprzesun);
    EXPECT_TRUE(Form1->mi_Location->Checked());
    EXPECT_FALSE(Form1->mi_Size->Checked());
    EXPECT_FALSE(Form1->tb_mrozmiar->Down());
}

TEST_F(TitleBlock, ABoxDraggedWithCtrlFollowsTheMouse) {
    run(Form1->a_it_TextboxInsert);
    TMemo* box = text_box(1);
    user::mouse_down(box, TMouseButton::mbLeft, ssLeft | ssCtrl, 10, 6);
    user::mouse_move(box, ssLeft | ssCtrl, 40, 26);
    // The box moves by the mouse's travel from where it was pressed, (40 - 10, 26 - 6) = (30, 20),
    // taking it from 5,5 to 35,25.
    EXPECT_EQ(bounds(box), "35,25,185,19");
    EXPECT_EQ(box->Cursor, TCursor::crSizeAll);
    // Never past the area's left or top edge.
    user::mouse_move(box, ssLeft | ssCtrl, -100, 6);
    // 35 - 110 = -75 is clamped to 0. Dragging keeps no 3-pixel margin, unlike the arrows.
    EXPECT_EQ(bounds(box), "0,25,185,19");
    // Without Ctrl the mouse selects text as usual.
    user::mouse_move(box, ssLeft, 80, 6);
    EXPECT_EQ(bounds(box), "0,25,185,19");
    EXPECT_EQ(box->Cursor, TCursor::crDefault);
}

TEST_F(TitleBlock, TheTemplateQuestionComesOnlyWhenThereIsATextBox) {
    // Only the title list: no question before a new template.
    run(Form1->a_it_TitleList);
    // With only the list, no question comes, and the new template removes the list too.
    run(Form1->a_it_TemplateNew);
    EXPECT_TRUE(ui().boxes.empty());
    EXPECT_EQ(boxes(), "");

    run(Form1->a_it_TextboxInsert);
    ui().answer(IDCANCEL);
    run(Form1->a_it_TemplateNew);
    ASSERT_EQ(ui().boxes.size(), 1u);
    EXPECT_EQ(ui().boxes[0].text, "Czy zapisać bieżącą metrykę jako szablon?"_cp);
    // The question offers yes, no and cancel, and cancel keeps the block.
    EXPECT_EQ(ui().boxes[0].buttons(), static_cast<unsigned>(MB_YESNOCANCEL));
    EXPECT_NE(text_box(1), nullptr);

    // Cancel also ends the open command before its dialog.
    ui().answer(IDCANCEL);
    // No file is queued, since cancel ends the open command before its dialog.
    run(Form1->a_it_TemplateOpen);
    EXPECT_NE(text_box(1), nullptr);

    // Yes saves the template first.
    const std::string file = home.file("kept.hlm");
    // Yes saves through the save dialog, and only then is the block emptied.
    ui().answer(IDYES);
    ui().choose_file(file);
    run(Form1->a_it_TemplateNew);
    EXPECT_EQ(IniFile(file).ReadString("tabs1", "typ", ""), "m");
    EXPECT_EQ(text_box(1), nullptr);
}

TEST_F(TitleBlock, ASaveReplacesAnExistingTemplateWholeWithoutAQuestion) {
    const std::string file = new_file("stary.hlm", "[tabs9]\r\ntyp=m\r\nxc=1\r\nx0=stary\r\n[rozne]\r\nlast=9\r\n");
    run(Form1->a_it_TextboxInsert);
    ui().choose_file(file);
    run(Form1->a_it_TemplateSave);
    // The existing file is replaced with no question about overwriting it.
    ASSERT_EQ(ui().boxes.size(), 1u);  // only the note that it was saved
    const IniFile ini(file);
    // Its old box 9 is gone, not merged, and last now counts the one inserted box.
    EXPECT_FALSE(ini.SectionExists("tabs9"));
    EXPECT_EQ(ini.ReadString("rozne", "last", ""), "1");
    EXPECT_EQ(recent_template(), file);
    // The folder of the last saved template is stored with a trailing slash.
    EXPECT_EQ(IniFile(user_ini()).ReadString("program", "path_metryka", ""), home.path() + "/");
    // No backup or temporary file is left beside the saved one.
    EXPECT_EQ(list_folder(home.path(), "*.~hlm*", false), std::vector<std::string>{});
    EXPECT_EQ(list_folder(home.path(), ".*.halvoren-tmp", false), std::vector<std::string>{});

    // A file that cannot be replaced stays as it was, and nothing is left beside it.
    const std::string folder = home.file("folder.hlm");
    // A folder under the template's name cannot be replaced by the save.
    ForceDirectories(folder);
    ui().choose_file(folder);
    run(Form1->a_it_TemplateSave);
    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_EQ(ui().boxes.size(), 2u);  // the error box
    EXPECT_EQ(list_folder(home.path(), "*.~hlm*", false), std::vector<std::string>{});
    EXPECT_EQ(list_folder(home.path(), ".*.halvoren-tmp", false), std::vector<std::string>{});
    // The failed save leaves the recent list as it was.
    EXPECT_EQ(recent_template(), file);
}

TEST_F(TitleBlock, ASavedTemplateKeepsTheModeOfTheFileItReplacesAndANewOneTakesTheUsualMode) {
    run(Form1->a_it_TextboxInsert);
    const std::string shared = new_file("wspolny.hlm", "[rozne]\r\nlast=0\r\n");
    for (const mode_t mode : {0644, 0664, 0600}) {
        ASSERT_EQ(::chmod(shared.c_str(), mode), 0);
        ui().choose_file(shared);
        run(Form1->a_it_TemplateSave);
        struct stat st {};
        ASSERT_EQ(::stat(shared.c_str(), &st), 0);
        // Each save keeps the permission bits the replaced file had.
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(IniFile(shared).ReadString("rozne", "last", ""), "1");
    }
    // With umask 022 set, the new file's usual mode comes out as 0644 whatever mask the test
    // runner had.
    const mode_t old_mask = ::umask(022);
    ui().choose_file(home.file("nowy.hlm"));
    run(Form1->a_it_TemplateSave);
    ::umask(old_mask);
    struct stat st {};
    ASSERT_EQ(::stat(home.file("nowy.hlm").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(TitleBlock, TheExtentOfTheBoxesIsWhatTheDrawingPlacesTheTitleBlockBy) {
    EXPECT_EQ(last_busy("last"), 0);
    // With no boxes, the smallest corner starts at 400 and the extent at 0.
    EXPECT_EQ(last_busy("min_l"), 400);
    EXPECT_EQ(last_busy("min_t"), 400);
    EXPECT_EQ(last_busy("max_r"), 0);
    EXPECT_EQ(last_busy("max_b"), 0);
    otworz_tabele(golden);
    EXPECT_EQ(last_busy("last"), 3);
    EXPECT_EQ(last_busy("min_l"), 5);
    EXPECT_EQ(last_busy("min_t"), 5);
    // 200 + 120 = 320 from tabs3, and 545 + 21 = 566 from the title list.
    EXPECT_EQ(last_busy("max_r"), 320);
    EXPECT_EQ(last_busy("max_b"), 566);
    // The smallest corner never lies beyond 400.
    czysc_tabele();
    otworz_tabele(new_file("far.hlv", "[tabs1]\r\ntyp=m\r\nl=500\r\nt=450\r\n[rozne]\r\nlast=1\r\n"));
    // Box 1 at 500,450 leaves the smallest corner at 400, while max_r is 500 + 50 = 550 with the
    // default width.
    EXPECT_EQ(last_busy("min_l"), 400);
    EXPECT_EQ(last_busy("min_t"), 400);
    EXPECT_EQ(last_busy("max_r"), 550);
    // Only the title block's boxes carry such names.
    auto* odd = new TMemo(Form1);
    odd->SetName("tabsX");
    // Any control named with the "tabs" prefix is taken as a box, and its tail "X" fails to
    // convert to a number.
    EXPECT_THROW(last_busy("last"), EConvertError);
    // Deleted at once, so later calls in this test do not throw.
    delete odd;
    // Clearing removes every box.
    czysc_tabele();
    EXPECT_EQ(last_busy("last"), 0);
    // After clearing, no number is in use and numbering starts again at 1.
    EXPECT_EQ(first_empty("tabs"), 1);
}

TEST_F(TitleBlock, ThePageShowsItsToolBarAndMenuAndGreysItsCaptionWithoutTheTitleBlock) {
    EXPECT_TRUE(Form1->tb_InfoTable->Visible());
    EXPECT_TRUE(Form1->mi_InfoTable->Enabled());
    // Inserting objects belongs to another page and is disabled here.
    EXPECT_FALSE(Form1->mi_ObjectInsert->Enabled());
    // Showing the page changes nothing of the project.
    EXPECT_FALSE(model().project_modified);
    EXPECT_FALSE(Form1->a_ProjectSave->Enabled());

    user::click(Form1->tb_bezmetryki);
    EXPECT_TRUE(Form1->a_it_WithoutInfoTable->Checked());
    // Without the title block, the page's caption colour changes away from clWindowText.
    EXPECT_EQ(Form1->ts_InfoTable->Font().Color, static_cast<TColor>(8421504));
    user::choose_menu(Form1->mi_InfoTable);
    // The menu item, found through its action, turns the mode off and also raises the tool button.
    for (int i = 0; i < Form1->mi_InfoTable->Count(); ++i)
        if (Form1->mi_InfoTable->Items(i)->Action() == Form1->a_it_WithoutInfoTable)
            user::choose_menu(Form1->mi_InfoTable->Items(i));
    EXPECT_FALSE(Form1->tb_bezmetryki->Down());
    EXPECT_EQ(Form1->ts_InfoTable->Font().Color, clWindowText);

    // On another page, the title block's tool bar is hidden and its menu disabled.
    user::choose_page(Form1->PageControl1, Form1->ts_Data->PageIndex());
    EXPECT_FALSE(Form1->tb_InfoTable->Visible());
    EXPECT_FALSE(Form1->mi_InfoTable->Enabled());
    EXPECT_TRUE(Form1->mi_ObjectInsert->Enabled());
    // Set by the settings, the state shows when the page is shown again.
    Form1->a_it_WithoutInfoTable->SetChecked(true);
    user::choose_page(Form1->PageControl1, Form1->ts_InfoTable->PageIndex());
    EXPECT_EQ(Form1->ts_InfoTable->Font().Color, static_cast<TColor>(8421504));
}

}  // namespace
