// The estimate position editor "Pozycja - edycja danych": an element or a
// position of the current estimate, or a position of the position library,
// on three pages (the main values, the resources, the library extras). Its
// handlers are in src/costing/position_editor.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/comctrls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "widgets/aligrid.h"

struct editor_overlay;
struct koszt_material;
struct koszt_pozycja;

class TtKosztorysPoz : public TForm {
public:
    explicit TtKosztorysPoz(TComponent* owner);

    TPageControl* PageControl1;
    TTabSheet* ts_Main;     // "Główne"
    TTabSheet* ts_Details;  // "RMS": the resources (positions only)
    TTabSheet* ts_Other;    // "Inne": library positions only

    // The main values: titles in column 0, values in column 1; rows
    // catalogue, key, description, quantity, unit, specification, net value,
    // VAT rate, VAT amount, gross value.
    TStringAlignGrid* sag_Position;
    // The catalogue reference, edited in five boxes over row 0.
    TEdit* e_KnrName;
    TEdit* e_KnrNr;
    TEdit* e_KnrTab;
    TEdit* e_KnrCol;
    TEdit* e_KnrRow;
    // The item's share of the estimate's and of its element's net value.
    TPanel* p_Percentage;
    TLabel* l_Percentage;
    TProgressBar* g_c;
    TLabel* l_PercentCalcValue;
    TProgressBar* g_e;
    TLabel* l_PercentElementValue;

    TActionList* al_Items;
    TAction* a_ItemInsert;  // "Insert" (Ins in the resource grid)
    TAction* a_ItemEdit;    // "Edit"
    TAction* a_ItemDelete;  // "Delete"
    TAction* a_ItemChange;  // "Change"
    TToolBar* tb_Details;
    TToolButton* tb_ItemInsert;
    TToolButton* tb_ItemEdit;
    TToolButton* tb_ItemDelete;
    TToolButton* tb_ItemChange;
    TLabel* l_rp;
    TEdit* e_rp;  // own additions on labour, materials, equipment [%]
    TLabel* l_mp;
    TEdit* e_mp;
    TLabel* l_sp;
    TEdit* e_sp;
    // The resources: kind, index, name, unit, norm, limit, value.
    TStringAlignGrid* sag_Details;

    // The colour box of the position in the catalogue; a caller that asks
    // for a new library position sets its tag to 1.
    TLabel* l_Color;
    TPanel* pColor;
    TLabel* l_ExtraParameterDescription;
    TEdit* e_ExtraParameterDescription;
    TColorDialog* ColorDialog1;

    TButton* b_Cancel;
    TButton* b_OK;

    // --- position_editor.cpp ----------------------------------------------------------
    // The tree's selected item was taken (else a library position), and a
    // position (else an element) is edited.
    bool editing_estimate = false;
    bool editing_position = false;
    // A library key another window hands the editor (with the colour box's
    // tag 1): the new library position takes it. Used by one opening.
    std::string passed_key;

    // The item being edited: the editor's own record, made afresh at each
    // opening from the item, the library entry or an empty position; OK
    // puts it into the estimate or the library.
    koszt_pozycja& working();

    // Shows the working record in both grids and the boxes, after
    // recalculating every estimate with it in place of the edited item.
    void PozRefresh();
    // Refills the resource grid from the working record's resources.
    void MatRefresh();
    // A resource chosen in the catalogue: appended with the norm it carries
    // (insert) or put in place of the selected one, keeping its norm
    // (change).
    void MatInsert(const koszt_material& resource, bool insert);
    // Removes resource `index` of the working record.
    void mat_delete(int32_t index);
    // What the calculation reads while the editor shows over an item of
    // the current estimate; false otherwise.
    bool overlay(editor_overlay& out);
    // The VAT rate the net and gross cells use.
    int vat_rate() const;

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void b_OKClick(TObject* Sender);
    void b_CancelClick(TObject* Sender);
    void sag_DetailsAfterEdit(TObject* Sender, int ACol, int ARow);
    void sag_PositionKeyPress(TObject* Sender, char& Key);
    void sag_DetailsKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void sag_DetailsRowMoved(TObject* Sender, int FromIndex, int ToIndex);
    void a_ItemInsertExecute(TObject* Sender);
    void a_ItemEditExecute(TObject* Sender);
    void a_ItemDeleteExecute(TObject* Sender);
    void a_ItemChangeExecute(TObject* Sender);
    void e_KnrNameExit(TObject* Sender);
    void e_rpChange(TObject* Sender);
    void e_mpChange(TObject* Sender);
    void e_spChange(TObject* Sender);
    void e_rpExit(TObject* Sender);
    void e_ExtraParameterDescriptionExit(TObject* Sender);
    void pColorClick(TObject* Sender);
    void connect_handlers();

private:
    bool showing_ = false;
    std::shared_ptr<koszt_pozycja> edited_;
    // Stores the library position; false when the user cancelled.
    bool store_library_position();
    void read_library_position();
    void surcharge_change(TEdit* box, uint16_t& field);
    void choose_from_catalogue(bool insert);
};

extern TtKosztorysPoz* tKosztorysPoz;
