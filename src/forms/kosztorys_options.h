// The estimate options dialog: the cost template, position library and
// RMS catalogue files, the display and print options, and the list of
// ignored positions (kept in "ignored.txt" from one run to the next). Its
// handlers are in src/costing/cost_dialogs.cpp.
#pragma once

#include "platform/comctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"

class TtKosztorysOptions : public TForm {
public:
    explicit TtKosztorysOptions(TComponent* owner);

    TPageControl* PageControl1;
    TTabSheet* ts_CalcProp;             // "Opcje"
    TTabSheet* ts_CalcPropIgnoredList;  // "Pozycje ignorowane"

    // Each file box shows the file's name; its hint holds the whole path.
    TLabel* l_CalcTemplate;
    TEdit* e_CalcTemplate;
    TSpeedButton* sb_ChooseTemplateFile;
    TSpeedButton* sb_EditTemplateFile;
    TLabel* l_CalcLibrary;
    TEdit* e_CalcLibrary;
    TSpeedButton* sb_ChooseLibraryFile;
    TSpeedButton* sb_EditLibraryFile;
    TLabel* l_Catalog;
    TEdit* e_Catalog;
    TSpeedButton* sb_ChooseCatalogFile;

    TCheckBox* cb_OnlyActiveTab;
    TCheckBox* cb_ContinuousPosNumbering;
    TCheckBox* cb_RoundingCorrection;
    TCheckBox* cb_IgnoredPositionMessages;
    // The ignored positions: one position-library key per line.
    TMemo* m_IgnoredList;

    TButton* b_Cancel;
    TButton* b_Save;
    TButton* b_OK;

    // --- cost_dialogs.cpp -------------------------------------------------------------
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void b_OKClick(TObject* Sender);
    void b_SaveClick(TObject* Sender);
    void b_CancelClick(TObject* Sender);
    void sb_ChooseTemplateFileClick(TObject* Sender);
    void sb_EditTemplateFileClick(TObject* Sender);
    void connect_handlers();
};

extern TtKosztorysOptions* tKosztorysOptions;
