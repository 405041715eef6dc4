// The insert-profiles dialog: inserts empty profiles, or copies of profiles
// of the open project or of another project file, before or after the
// current profile; in its other mode it renames the current profile. Its
// handlers are in src/app/wstaw_tab.cpp.
#pragma once

#include <string>

#include "platform/forms.h"
#include "platform/stdctrls.h"

class Ttwstaw_tab : public TForm {
public:
    explicit Ttwstaw_tab(TComponent* owner);

    // "Nazwa: "; its Tag is the mode: 1 inserts profiles, 0 renames the
    // current one.
    TLabel* l_ProfileName;
    TEdit* e_tab_nazwa;
    TCheckBox* cb_InsertBefore;  // "&Przed bieżącym profilem"; kept between showings
    TLabel* l_Quantity;
    TSpinEdit* se_Quantity;  // "Krotność": how many times, 1 to 200
    // The source of copies: the open project or another project file.
    TGroupBox* gb_InsertFromFile;
    TRadioButton* rb_InsertFromCurrentFile;
    TRadioButton* rb_InsertFromFile;
    TLabel* st_FileName;   // the chosen file's name, without its folder
    TListBox* lb_odcinki;  // the source's profiles, several may be selected
    TPanel* p_Buttons;
    TButton* sb_ok;
    TButton* sb_cancel;

    // The file chosen with "istniejącego... " (its whole path), empty when
    // none is.
    std::string source_file;

    // The height of the window in each mode.
    static constexpr int insert_height = 381;
    static constexpr int rename_height = 100;

    void FormShow(TObject* Sender);
    void sb_okClick(TObject* Sender);
    void sb_ChooseFileClick(TObject* Sender);
    void rb_InsertFromCurrentFileClick(TObject* Sender);
    void lb_odcinkiDblClick(TObject* Sender);
    void lb_odcinkiKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void connect_handlers();
};

extern Ttwstaw_tab* twstaw_tab;
