// The main window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/comctrls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grids.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "widgets/aligrid.h"
#include "widgets/comctrls95.h"
#include "widgets/zoom_panel.h"

class DXF_Object;
class Entity_List;
class selection_lists;
struct commit_batch;

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* owner);

    TMainMenu* MainMenu1;
    TMenuItem* mi_ObjectInsert;  // "Wstaw &obiekt"; its items come from the object table
    TMenuItem* mi_All;           // "Wszystkie profile"
    TActionList* ActionList1;
    TAction* a_SewageTreatmentPlant;  // shows the treatment-plant page
    TAction* a_it_WithoutInfoTable;   // drawings without the title block
    TToolBar* ToolBar1;
    TToolButton* tb_bezmetryki;
    TToolButton* tb_HideCrossing;
    TToolButton* tb_HideProtectingPipes;
    TToolButton* tb_HideCrossSections;
    TToolButton* tb_HideBoundaryDesc;
    TToolButton* tb_HidePageBorders;
    TSpeedButton* sb_LockTabShifting;
    TStatusBar* StatusBar1;
    TTimer* t_Save;   // autosave
    TTimer* t_Hints;  // restores the status bar after a short note
    TOpenDialog* OD1;
    TSaveDialog* SD1;

    // The pages: treatment plant, data, preview.
    TPageControl* PageControl1;
    TTabSheet* ts_SewageTreatment;
    TTabSheet* ts_Data;
    TTabSheet* ts_DrawingPreview;
    TStringAlignGrid* sg1;  // the node table
    Zoom_panel* Zoombox;    // the drawing preview

    // The side panel: the current profile's drawing parameters, those of
    // the table in gb_DataPanel, those of the drawing in gb_PreviewPanel
    // (shown with the preview).
    TPanel* p_Side;
    TGroupBox* gb_DataPanel;
    TGroupBox* gb_PreviewPanel;
    TRadioGroup* rg_ManuallyValue;
    TRadioGroup* rg_ManuallyValueDistance;
    TRadioGroup* rg_PipeOrdinateMode;
    TCheckBox* cb_CalculateTerrainFromDepth;
    TCheckBox* cb_PipellTerrain;
    TCheckBox* cb_CompareLevel;
    TEdit* e_CompareLevel;
    TCheckBox* cb_CustomXScale;
    TEdit* e_ProfileXScale;
    TEdit* e_StartX;
    TEdit* e_StartY;
    TEdit* e_StartAngle;
    TRadioButton* rb_FlowDirectionLR;
    TRadioButton* rb_FlowDirectionRL;
    TComboBox* cb_NetworkType;
    TComboBox* cb_NodeDescription;
    TComboBox* cb_NodeWithSumpDescription;
    TComboBox* cb_SectionDescription;
    TEdit* e_CrossingDescription;
    TEdit* e_ProtectingPipeDescription;
    TCheckBox* cb_CrossingDescLikeInEditor;
    TCheckBox* cb_ProtectingPipeDescLikeInEditor;

    // The treatment-plant page.
    TPageControl* PageControl2;
    TTabSheet* ts_Drainage;
    TTabSheet* ts_SandFilter;
    TEdit* e_ElectrLength;
    TEdit* e_VentLength;
    TRadioButton* rb_VentWallInside;
    TRadioButton* rb_VentWallOutside;
    TCheckBox* cb_VentMast;
    TTrackBar* tb_DrainageTrenchAmount;
    TTrackBar* tb_DrainageTrenchLength;
    TSpinEdit* se_DrainageBedsAmount;
    TSpinEdit* se_DrainageMinLength;
    TEdit* e_DistanceBetweenPipes;
    TCheckBox* cb_IsEndBar;
    TCheckBox* cb_DrainageEndBar;
    TEdit* e_SandLayerHeight;
    TEdit* e_GravelLayerHeight;
    TCheckBox* cb_MarkDrainageLayersOnDrawing;
    TCheckBox* cb_DrainagePiezometer;
    TStringAlignGrid* sg_FirstSump;
    TStringAlignGrid* sg_LastSump;
    TTrackBar* tb_SandFilterWidth;
    TTrackBar* tb_SandFilterLength;
    TSpinEdit* se_SandFilterMinArea;
    TCheckBox* cb_SandFilterAutoCorrect;
    // --- treatment-plant page: groups, sketches and handlers ---
    TGroupBox* gb_Layout;           // "Układ": the two pages and the connection
    TGroupBox* gb_HighVentilation;  // "Wentylacja wysoka"
    TGroupBox* gb_VentOutlet;       // "Miejsce wyprowadzenia"
    TGroupBox* gb_DrainageLayers;   // the bedding layers' heights
    TGroupBox* gb_EndBar;           // "Poprzeczka"
    TLabel* l_DrainageDimensions;   // "n x L m" over the drainage sketch
    TLabel* l_SandFilterDimensions;
    TLabel* l_DrainageRealLength;   // navy, or red when short
    TLabel* l_SandFilterRealArea;   // navy, or red when short
    TLabel* l_DrainageTrenchWidth;  // the drain trench's width the quantities take
    TPaintBox* Shape1;              // the drainage bed, black and hatched
    TPaintBox* Shape2;              // the sand filter, black and hatched
    // The drainage sketch and real length; its colour against the minimum;
    // the filter sketch; the filter's colour and correction.
    void aktual();
    void korekta();
    void aktual_filtr();
    void korekta_filtr();
    // The drains' length of the page given to the drainage segments of the
    // project (the table shows it and says so); the drain trench's width
    // shown.
    void drainage_length_to_segments();
    void show_drain_trench_width();
    void tb_DrainageTrenchLengthChange(TObject* Sender);
    void se_DrainageBedsAmountChange(TObject* Sender);
    void se_DrainageMinLengthChange(TObject* Sender);
    void cb_IsEndBarClick(TObject* Sender);
    void e_DistanceBetweenPipesExit(TObject* Sender);
    void tb_SandFilterLengthChange(TObject* Sender);
    // The filter's real area and its colour: red under the minimum area.
    void show_filter_area();
    void sg_FirstSumpSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
    void e_ElectrLengthExit(TObject* Sender);
    void e_VentLengthKeyPress(TObject* Sender, char& Key);
    void tb_DrainageTrenchAmountKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void tb_DrainageTrenchLengthKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void tb_SandFilterWidthKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void tb_SandFilterLengthKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void a_SewageTreatmentPlantExecute(TObject* Sender);
    void connect_treatment_handlers();
    // --- end of the treatment-plant page ---

    // The profiles: the tab strip under the node table (the selected tab is
    // the current profile), its popup menu and the "Profil" menu.
    TTab95Control* tab_profile;
    TPopupMenu* pm_tabs;
    TMenuItem* mi_Draw;  // "Uwzględnij": the profiles included in the drawing
    TMenuItem* mi_that1;
    TMenuItem* mi_only1;
    TMenuItem* mi_OnlyTheSameType;  // its caption names the current profile's network type
    TMenuItem* mi_AllWithout1;
    TMenuItem* mi_Profile;
    // The imports from a drawing (routes, crossings, plot boundaries), the
    // linked crossings between the profiles and the removal of what was
    // added automatically (src/interchange/dxf_import.cpp, auto_crossings.cpp).
    TMenuItem* mi_ImportFromDxfFile;
    TMenuItem* mi_ImportCrossingsFromDxfFile;  // enabled while the project holds something
    TMenuItem* mi_ImportBoundariesFromDxfFile;
    TMenuItem* mi_SearchAndAddCrossings;
    TMenuItem* mi_RemoveAutoCrossings;
    TMenuItem* mi_RemoveAutoCrossingsFromCurrentProfile;
    TMenuItem* mi_RemoveAutoCrossingsFromProject;
    TMenuItem* mi_RemoveAutoBoundaries;
    TMenuItem* mi_RemoveAutoBoundariesFromCurrentProfile;
    TMenuItem* mi_RemoveAutoBoundariesFromProject;
    void mi_ImportFromDxfFileClick(TObject* Sender);
    void mi_SearchAndAddCrossingsClick(TObject* Sender);
    void mi_RemoveAutoCrossingsFromCurrentProfileClick(TObject* Sender);
    void mi_RemoveAutoCrossingsFromProjectClick(TObject* Sender);
    void mi_RemoveAutoBoundariesFromCurrentProfileClick(TObject* Sender);
    void mi_RemoveAutoBoundariesFromProjectClick(TObject* Sender);
    TAction* a_ProfileNew;
    TAction* a_ProfileRename;
    TAction* a_ProfileDelete;
    TAction* a_ProfileDuplicate;
    TAction* a_ProfileChangeOrder;
    TAction* a_ProfileMarkAsMain;
    TAction* a_ProfileJoin;
    TAction* a_ProfileSplit;
    TAction* a_SearchNodeProfil;
    // The objects: the editor of the current node's object (F3, enabled by
    // the table when a node with an object is chosen) and the library.
    TAction* a_ObjectEdit;
    // The sheet of the manhole at the current node (the table's popup menu).
    TAction* a_SumpSheet;
    TAction* a_Objects;
    // The terrain-description editor of the current profile; its caption
    // also heads the terrain descriptions in the profile sheet's legend.
    TAction* a_TerrainDescription;
    TSpeedButton* sb_ObjectParameters;
    // The pick list shown under a cell of the node table.
    TListBox* lb_listy;
    // The position in mi_ObjectInsert of the group submenu whose items the
    // object pick list shows (the pick list remembers it when a group
    // entry is chosen).
    int object_category = 0;

    // The object text of the current node before the object menu changed it;
    // an object insertion the user cancels restores it.
    std::string previous_object;

    // The click of the object items of mi_ObjectInsert: puts the item's
    // object on the current node and inserts it.
    void mi_InspectionChamberClick(TObject* Sender);
    // The node of the current table row (its row less the two header rows).
    int current_node() const;

    // The node table: empties the data cells; shows the profile's nodes
    // (for now its row count: the nodes and the two header rows, at least 3).
    void czysc_dane();
    void odswiez_dane(uint16_t profile, bool flag);
    // The flows of the whole project summed again (a flow, a name, a
    // direction, a network type or the profiles drawn changed) and the
    // current profile's table and panel shown with them.
    void flows_again();
    // A pending cell edit of the node table or the side panel is finished:
    // what was typed is committed.
    void finish_cell_edit();

    // --- the node table and the side panel (app/rys1_columns.cpp, rys1_edit.cpp,
    // undo.cpp, rys1_nodes.cpp, rys1_colours.cpp) -----------------------------
    TLabel* st_ProfileName;       // "%s [%d/%d]": the current profile
    TLabel* l_NodeNo;             // "%s [%d/%d]:": the current node
    TStringAlignGrid* sag_Panel;  // the kinds that stand in the side panel, one row each
    TAction* a_Exit;
    TAction* a_Undo;
    TAction* a_Redo;
    TMenuItem* mi_Edit;  // "&Edycja"
    TMenuItem* mi_Node;  // "Węzeł"
    TAction* a_NodeInsert;
    TAction* a_NodeAdd;
    TAction* a_NodeDelete;
    TAction* a_NodeCut;
    TAction* a_NodeCopy;
    TAction* a_NodePaste;
    TPopupMenu* pm_dane;
    TAction* a_CellCut;
    TAction* a_CellCopy;
    TAction* a_CellPaste;
    TMenuItem* sb_CopyToClipboard;
    TAction* a_AdjustColWidths;
    // An edit was cancelled; the end of edit that may follow is ignored.
    bool edit_cancelled = false;

    // Columns: rebuilds the table columns and the panel rows from the column
    // order (every kind to the panel with `all_to_panel`).
    void przypisz_kolumny(bool all_to_panel);
    // Writes the nodes of the profiles first..last into the table. The last
    // row shows the values of the section to a node not yet added, as the
    // others do (the flag is kept for the callers' sake).
    void odswiez_dane(uint16_t first, uint16_t last, bool blank_last_row);
    // Fills the panel's value column for a node of the current profile.
    void odcinek_2_panel(int node);
    // "Edytuj obiekt" and the object cell's button follow the object of the
    // node at the table's row: after a selection and after every refresh.
    void follow_node_object(int col, int row);
    // The model's czy_sa_dane.
    bool czy_sa_dane(uint16_t profile, const std::string& what) const;
    void sg1ColumnMoved(TObject* Sender, int from, int to);
    void sg1ColWidthsChanged(TObject* Sender);
    void sg1FixedColClick(TObject* Sender, int col);
    void a_AdjustColWidthsExecuate(TObject* Sender);
    // The column position a panel row stands for.
    int panel_position(int panel_row) const;
    // The text written for a column position in a table row: the table's
    // cell, or for a position past the table's columns the text kept for it.
    const std::string& table_text(int position, int row) const;
    std::vector<std::vector<std::string>> hidden_cells;  // [row][position]: past the table's columns

    // The road of one edit.
    void sg1BeforeEdit(TObject* Sender, int col, int row);
    void sg1KeyPress(TObject* Sender, char& key);
    void sg1CancelEdit(TObject* Sender, int col, int row);
    void sg1AfterEdit(TObject* Sender, int col, int row);
    // How a text went into its node.
    enum class store_outcome { stored, unchanged, not_a_number, out_of_range };
    // Stores one text for the column position into node `node` of the
    // profile, as the table (or the side panel, `panel`) shows that kind:
    // converted, checked against the kind's range, recorded for undo, put
    // into the node and copied to the namesakes. A text left untouched
    // (`entered` false) that shows the node's value changes nothing. No
    // recalculation: the caller recalculates once for all it stored.
    store_outcome store_typed_text(uint8_t col, uint16_t profile, int node, const std::string& text, bool panel,
                                   bool entered, commit_batch& batch);
    // Whether a text can be stored for the column position, as a grid
    // shows its kind: `stored` when it can (an empty text empties), else why
    // not. Nothing is stored.
    store_outcome check_typed_text(uint8_t col, const std::string& text, bool panel) const;
    // The box that refuses a value out of its kind's range (for a pasted
    // line, naming the line, 1-based; 0 for a cell).
    void refuse_typed_value(uint8_t col, const std::string& text, store_outcome why, int line);
    // The recalculation and the colours after the values a commit or a
    // paste stored: the profile once for the column, the namesakes'
    // profiles, nodes first..last recoloured (the side panel when `panel`).
    void after_stored(uint16_t profile, uint8_t col, int first, int last, bool panel, commit_batch& batch);
    // Pastes the lines of a text into the column position from node `node`
    // down (the table's paste and the side panel's): every line checked
    // first, then stored as a typed text, as one undo step, the profile
    // recalculated and the table written once.
    void paste_lines(uint8_t col, int node, std::string text, bool panel);
    // The paste inside its edit; true when it stored the lines.
    bool paste_lines_in_edit(uint8_t col, int node, std::string text, bool panel);
    // Copies an edited terrain, design terrain or plan coordinate to the
    // same-named nodes of the other included, non-main profiles; the number
    // of nodes changed.
    int zmien_wartosc_wezla(uint8_t column, double first, double second, int node, const std::string& name,
                            commit_batch& batch);
    // The renaming of a node by its name cell: its namesakes (asked), its
    // sump, and the data of a node that already bears the new name: copied
    // at once when the nodes stand at the same place, else offered in the
    // strip under the table (never the pipe ordinate unless asked for).
    void rename_node(uint16_t profile, int node, const std::string& new_name);

    // The offer of the data of a node of another profile that bears the
    // name just given, shown in the strip under the node table while the
    // typing goes on in the table: the copy it offers, named in the strip,
    // is taken with the renaming as one undo step, or declined.
    TPanel* p_NodeCopyOffer;
    TLabel* l_NodeCopyOffer;
    TButton* b_NodeCopy;          // "Kopiuj": the data, the pipe ordinate kept
    TButton* b_NodeCopyWithPipe;  // "Kopiuj z rzędną rury"
    TButton* b_NodeCopyNo;        // "Nie kopiuj"
    struct node_copy_offer {
        uint16_t source_profile = 0;                         // odcinek.idp
        uint16_t source_node = 0;                            // wezel.id
        std::vector<std::pair<uint16_t, uint16_t>> targets;  // the nodes renamed: profile id, node id
        std::string name;
        uint64_t step = 0;  // the renaming's undo step
    } copy_offer;
    // The step that gave an empty profile its first node as an edit of it
    // began: the value typed joins it (0: none).
    uint64_t first_node_step = 0;
    // Takes the offered copy (with the pipe ordinate or without it).
    void take_node_copy(bool with_pipe);
    // The strip hidden and its offer forgotten.
    void withdraw_node_copy();

    // Takes the newest undo step back (`backwards`) or does the newest redo
    // step again, and shows its profile and the cell it changed.
    void take_undo_step(bool backwards);
    // The commands follow the undo and redo lists.
    void undo_lists_changed();
    void a_UndoExecute(TObject* Sender);
    void a_RedoExecute(TObject* Sender);

    // Keys, node commands and the clipboards.
    void sg1KeyDown(TObject* Sender, Word& key, TShiftState shift);
    void sg1Click(TObject* Sender);
    void Wstaw1Click(TObject* Sender);
    void usun_wezel(uint16_t profile, int first, bool silent, int last);
    void kasowanie_pustych();
    void wklej_wezel();
    void cell_copy(TStringAlignGrid* grid);
    void a_NodeExecute(TObject* Sender);
    void a_NodeAddExecute(TObject* Sender);
    void a_NodeDeleteExecute(TObject* Sender);
    void a_NodeCutExecute(TObject* Sender);
    void a_NodeCopyExecute(TObject* Sender);
    void a_NodePasteExecute(TObject* Sender);
    void a_CellCutExecute(TObject* Sender);
    void a_CellCopyExecute(TObject* Sender);
    void a_CellPasteExecute(TObject* Sender);
    void sb_CopyToClipboardClick(TObject* Sender);

    // Start and stop: the window's place from the settings and the missing
    // objects folder at creation; the language, the columns, the tabs and
    // the blank node buffer at the first showing; the view (place, tool
    // buttons, column order and widths) kept at the close, and the autosave
    // file deleted.
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    // Asks whether to recover the work the autosave file holds (naming its
    // project and the time it was saved) and, on Yes, opens it as a
    // modified project without a file name. True when recovered.
    bool recover_autosave(const std::string& autosave);
    void FormClose(TObject* Sender, TCloseAction& Action);
    // "Za&kończ" (Alt+F4): closes the window, asking first about unsaved work.
    void a_ExitExecute(TObject* Sender);

    // Colouring and the current cell.
    void koloruj_kolumny();
    void koloruj_komorki(int first, int last);
    void koloruj_panel(int row);
    void sg1SelectCell(TObject* Sender, int col, int row, bool& can_select);
    void sg1DblClick(TObject* Sender);

    // The profile panel (app/rys1_panel.cpp): every change the user makes is
    // written into the current profile (the sheet origins into the project)
    // at once and marks the project modified. The choices of the entered
    // values, the pipe reference and the parallel pipe recalculate the
    // profile; the network type and the flow direction sum its flows again.
    void rg_ManuallyValueClick(TObject* Sender);
    void cb_CalculateTerrainFromDepthClick(TObject* Sender);
    void rg_PipeOrdinateModeClick(TObject* Sender);
    void cb_PipellTerrainClick(TObject* Sender);
    void cb_NetworkTypeChange(TObject* Sender);
    void rb_FlowDirectionLRClick(TObject* Sender);
    void cb_CompareLevelClick(TObject* Sender);
    void cb_CustomXScaleClick(TObject* Sender);
    // The five number edits: "-" and "" count as 0; a text that does not
    // convert raises the conversion error and stores nothing.
    void e_CompareLevelChange(TObject* Sender);
    // Leaving the level or the own scale offers them to the other profiles;
    // the own scale of a one-profile project becomes the general one.
    void e_CompareLevelExit(TObject* Sender);
    void e_ProfileXScaleExit(TObject* Sender);
    void e_CompareLevelKeyPress(TObject* Sender, char& key);
    void e_ProfileXScaleKeyPress(TObject* Sender, char& key);
    // Enter: from the level or the scale to the node table; in the preview's
    // group the sheet shown is drawn again.
    void e_CompareLevelKeyDown(TObject* Sender, Word& key, TShiftState shift);
    void e_StartAngleKeyDown(TObject* Sender, Word& key, TShiftState shift);
    // The last entry of a description list opens the settings at its list.
    void cb_NodeDescriptionChange(TObject* Sender);
    void cb_CrossingDescLikeInEditorClick(TObject* Sender);
    void cb_ProtectingPipeDescLikeInEditorClick(TObject* Sender);
    // The description lists take their value lists and the customise entry;
    // their texts stay (an empty one too), or with `first_values` each takes
    // its list's first value, as a new project's do.
    void wypelnij_listy_opisow(bool first_values = false);
    // The sheet whose button is down is drawn again while the preview shows.
    void przerysuj_podglad();

    // The tab strip: rebuilds every tab and selects `index` (the last tab
    // when it is past the end), then runs the change handler; re-captions
    // the tabs in place.
    void tabs_odswiez(int index);
    void tabs_odswiez_nazwy();
    // Makes the selected tab's profile current and shows it.
    void tab_profileChange(TObject* Sender);
    // Loads the current profile's settings into the profile panel without
    // running the handlers that recalculate.
    void przypisz_wartosci_z_odcinka_do_kontrolek();
    // The side panel shows the profile's flow direction when it is current.
    void show_flow_direction(uint16_t profile);

    // The profile commands.
    void Dodajodcinek1Click(TObject* Sender);
    void mi_ChangeNameClick(TObject* Sender);
    void a_ProfileDeleteExecute(TObject* Sender);
    void a_ProfileDuplicateExecute(TObject* Sender);
    void a_ProfileChangeOrderExecute(TObject* Sender);
    void a_ProfileMarkAsMainExecute(TObject* Sender);
    void a_ProfileJoinExecute(TObject* Sender);
    // Asks before the source profile is appended at the end of the target
    // (or repeated at its own end); true on Yes, and where a profile without
    // nodes leaves nothing to join.
    bool join_confirmed(uint16_t target, uint16_t source);
    void a_ProfileSplitExecute(TObject* Sender);
    void a_SearchNodeProfilExecute(TObject* Sender);
    void pm_tabsPopup(TObject* Sender);
    void mi_ProfileClick(TObject* Sender);
    // The inclusion of profiles in the drawing.
    void mi_rysujClick(TObject* Sender);
    void mi_only1Click(TObject* Sender);
    void mi_OnlyTheSameTypeClick(TObject* Sender);
    void mi_AllWithout1Click(TObject* Sender);
    void mi_AllClick(TObject* Sender);

    // Objects: the pick list's items (".." or a group text ending in
    // "...") or the insertion of the named object at the current node.
    void obiekty(const std::string& text);
    void a_ObjectEditExecute(TObject* Sender);
    void a_SumpSheetExecute(TObject* Sender);
    void a_ObjectsExecute(TObject* Sender);

    // The tab-moving rule: the profile tabs move only while the button is up.
    void sb_LockTabShiftingClick(TObject* Sender);

    // The title block: the page "&Metryka" with its editing area, where the
    // boxes "tabs0" (the title list) and "tabs1", "tabs2", ... stand (they
    // are made at run time, owned by this window); its tool bar, its menu
    // and their actions.
    TTabSheet* ts_InfoTable;
    TScrollBox* ScrollBox1;         // the editing area
    TPaintBox* pb_InfoTableGround;  // its cross-hatched ground
    TToolBar* tb_InfoTable;
    TMenuItem* mi_InfoTable;  // "&Metryka"
    TAction* a_it_TemplateNew;
    TAction* a_it_TemplateOpen;
    TAction* a_it_TemplateSave;
    TAction* a_it_TitleList;
    TAction* a_it_TextboxInsert;
    TAction* a_it_TextboxDelete;
    // The arrows: their names end, after eleven characters, in the direction.
    TAction* a_it_Arrow_Left;
    TAction* a_it_Arrow_Right;
    TAction* a_it_Arrow_Up;
    TAction* a_it_Arrow_Down;
    // The arrows move or size the selected box, as one of these is chosen.
    TMenuItem* mi_Location;  // "Zmień &położenie"
    TMenuItem* mi_Size;      // "Zmień &rozmiar"
    TToolButton* tb_mprzesun;
    TToolButton* tb_mrozmiar;
    TToolButton* tb_m10;  // every arrow step times 10 while down
    TOpenDialog* OD_InfoTable;
    TSaveDialog* SD_InfoTable;
    // The name of the box that last received or lost the focus.
    std::string selected_title_box;

    // A text box "tabs" + n on the editing area: navy text, tabs kept as
    // text, no word wrap, the box handlers below; empty.
    TMemo* make_text_box(int n, int left, int top, int width, int height);
    // The title list "tabs0" on the editing area, flat, with the focus handler.
    TComboBox* make_title_list(int left, int top, int width);
    // What connect_handlers() gives every box: the focus (entering and
    // leaving), a change of its text, the mouse going down and moving.
    TNotifyEvent title_box_focus;
    TNotifyEvent title_box_change;
    TMouseEvent title_box_mouse_down;
    TMouseMoveEvent title_box_mouse_move;

    // Whether to keep the title block as a template first (IDYES, IDNO,
    // IDCANCEL); on Yes the template is saved.
    int czy_zapis_metryka();
    void a_it_TemplateNewExecute(TObject* Sender);
    void a_it_TemplateOpenExecute(TObject* Sender);
    void a_it_TemplateSaveExecute(TObject* Sender);
    void a_it_WithoutInfoTableExecute(TObject* Sender);
    void a_it_TitleListExecute(TObject* Sender);
    void a_it_TextboxInsertExecute(TObject* Sender);
    void a_it_TextboxDeleteExecute(TObject* Sender);
    void sb_r_Click(TObject* Sender);
    void mi_LocationClick(TObject* Sender);
    void mi_SizeClick(TObject* Sender);
    void tb_mprzesunClick(TObject* Sender);
    void tb_mrozmiarClick(TObject* Sender);
    // A box records its name as the selected one.
    void test(TObject* Sender);
    void Edit1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Edit1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ts_InfoTableShow(TObject* Sender);
    // The main pages changed: the commands and tool bars of each page.
    void PageControl1Change(TObject* Sender);

    // Documents from templates: the command "Dokumenty skojarzone" (Ctrl+D)
    // in the menu "&Narzędzia" shows the template chooser.
    TAction* a_Templates;
    TMenuItem* mi_Tools;
    void a_TemplatesExecute(TObject* Sender);

    // --- the warnings and the user checks (forms/rys1_warnings.cpp,
    // app/warnings.cpp, app/user_checks.cpp) ----------------------------------
    // "Ostrzeżenia i błędy": the warnings dialog; enabled exactly while the
    // warnings list is not empty. "Sprawdzenie": the user's check rules over
    // every node of every profile.
    TAction* a_Warnings;
    TAction* a_UserWarnings;
    void a_WarningsExecute(TObject* Sender);
    void a_UserWarningsExecute(TObject* Sender);
    void build_warning_commands();
    void connect_warning_handlers();
    // The preview's sheet buttons (exactly one is down; the sump button's
    // tag is 100 + the index of the sump its sheet shows) and the chooser
    // of the current profile's cross-section for the cross-section sheet.
    TToolButton* tb_PreviewProfile;
    TToolButton* tb_PreviewCrossSection;
    TToolButton* tb_PreviewScheme;
    TToolButton* tb_PreviewSump;
    TComboBox* cb_CrossSections;

    // The project file: the file commands, their tool bar and the "&Plik"
    // menu, the three recent-files menus (their names after the first six
    // characters give the sections "pliki", "pliki_metryka" and
    // "pliki_skojarzone" of the user's "halvoren.ini"), the project data
    // commands, help and the settings.
    TMenuItem* mi_File;
    TMenuItem* mi_SaveAs;  // "Z&apisz jako..."
    TMenuItem* mi_Export;  // "&Eksportuj..."
    TMenuItem* mi_Import;  // "&Importuj..."
    TMenuItem* mi_Help;
    TAction* a_ProjectNew;
    TAction* a_ProjectOpen;
    TAction* a_ProjectSave;  // enabled exactly while the project is modified
    TAction* a_ProjectData;
    TAction* a_CopyData;
    TAction* a_PasteData;
    TAction* a_Help;
    TAction* a_Configuration;
    TToolBar* tb_plik1;
    TToolButton* sb_nowy_projekt;
    TToolButton* PJSB_otworz;               // its drop-down: the recent projects
    TToolButton* PJLinkedMenuSpeedButton2;  // the recent title-block templates
    TToolButton* PJLinkedMenuSpeedButton3;  // the recent document templates
    TToolButton* SpeedButton6;              // help
    TToolButton* SpeedButton8;              // settings
    TPopupMenu* pm_rec;
    TPopupMenu* pm_rec_metryka;
    TPopupMenu* pm_rec_skojarzone;

    // The save-changes question (IDYES, IDNO, IDCANCEL): asked when the
    // project is modified and holds something; the project's file then
    // goes to the top of the recent projects unless the answer is Cancel;
    // Yes saves, and a save that does not complete answers Cancel.
    int czy_zapis();
    // At the close, after the save-changes question, and before a new or
    // opened project reads the settings again: settings applied with OK of
    // the settings dialog and not written are offered for keeping
    // (Yes/No/Cancel); Yes writes them where "Zapisz" would. False on
    // Cancel, or when the write fails.
    bool czy_zapis_ustawien();
    // True when none of the profiles first to last holds a node, a
    // crossing, a casing pipe or a cross-section.
    // Opens a project file (the legacy text included) in place of the
    // project; a file that cannot be read is refused with the reason and
    // the project stays. With `insert`, a legacy text's nodes go into the
    // current profile and nothing else changes.
    void otworz(const std::string& path, bool insert);
    // The remembered folder of a file dialog; with `write` it is stored.
    std::string dopisz_path(const std::string& path, const std::string& key, bool write);
    void sb_nowy_projektClick(TObject* Sender);
    void PJSB_otworzClick(TObject* Sender);
    void a_ProjectSaveExecute(TObject* Sender);
    void mi_SaveAsClick(TObject* Sender);
    // The export of the networks and of the node table; the two network
    // writers give whether they wrote the file and what kept them from it.
    // The EPANET file's reservoirs without a water level of their own stand
    // `reservoir_height` metres above their terrain, and its pipes of no
    // pipe series have the roughness `roughness` (mm); the export asks both
    // in its own window.
    void mi_ExportClick(TObject* Sender);
    // `declined` (when given) tells whether the user answered "No" to the
    // network's warnings.
    bool create_epa_water(const std::string& file, std::vector<std::string>& problems, double reservoir_height = 30,
                          bool* declined = nullptr, double roughness = 0.1);
    // `notes` takes what the written file assumes that the project does not
    // say (network_file::notes).
    bool create_epa_swmm(const std::string& file, std::vector<std::string>& problems, bool* declined = nullptr,
                         std::vector<std::string>* notes = nullptr);
    // The import of a delimited text (interchange/text_import.cpp): the file
    // chosen, read and its header lines guessed, then the import dialog.
    void mi_ImportClick(TObject* Sender);
    void t_SaveTimer(TObject* Sender);
    // Fills a recent-files menu as it pops up (the menu is the sender).
    void PJLinkedMenuSpeedButton1Click(TObject* Sender);
    void plik1Click(TObject* Sender);
    void plim1Click(TObject* Sender);
    void plis1Click(TObject* Sender);
    void a_ProjectDataExecute(TObject* Sender);
    void a_CopyDataExecute(TObject* Sender);
    void a_PasteDataExecute(TObject* Sender);
    void SpeedButton6Click(TObject* Sender);
    void SpeedButton8Click(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    // Fonts and row heights for a table font size in points: the node table
    // and the side panel take the size, the other windows' grids and lists
    // follow their own fonts.
    void resajz(uint8_t font_size);

    // The program's short note: the text in the first panel of the status
    // bar on a yellow ground; t_Hints restores the bar four seconds after
    // the last note. The note stays in the panel until a menu hint takes its
    // place, or until a later change of the project (or its undo or redo)
    // leaves it stale, which takes it away.
    void show_hint(std::string_view text);
    void t_HintsTimer(TObject* Sender);
    // The undo step the note shown belongs to: the step of the edit it was
    // shown in, or the newest step when it was shown outside an edit.
    uint64_t note_step = 0;
    std::string note_text;

    // The preview's drawing (its operations are in app/drawing_holder.cpp):
    // the drawing that every drawing file read for the preview merges into
    // (none until the first), its maximum and minimum extents (x, y, z), the
    // entity lists the preview and printing draw, an invisible list of the
    // drawing's layers and entity lists (each item carries its layer or
    // list), and whether the drawing file has been read. The drawing model
    // stands above the windows' classes, so the window holds its objects
    // through owners whose deleter that unit gives.
    template <class T>
    using drawing_owner = std::unique_ptr<T, void (*)(T*)>;
    drawing_owner<DXF_Object> preview_drawing{nullptr, nullptr};
    std::array<double, 3> preview_max_extents{};
    std::array<double, 3> preview_min_extents{};
    drawing_owner<selection_lists> selection{nullptr, nullptr};
    TListBox* Files_listbox;
    bool drawing_loaded = false;
    // The preview page's showing fitted the drawing: the page's tool bar and
    // side panel, placed after it, take room from the viewport, which the
    // drawing is then fitted to again (`preview_page_laid_out`).
    bool preview_fitted_on_show = false;
    // The file the last drawing was written to (empty before the first):
    // the configuration folder's "rysunek.dxf", or for the preview's own
    // drawing the cache folder's when the configuration folder cannot be
    // written.
    std::string drawing_path;
    // Makes the empty selection (when the window's handlers are bound).
    void make_selection();
    // The selection becomes the selected entity lists of Files_listbox
    // (block lists never); any other selected item is deselected.
    void rebuild_selection();
    // Files_listbox names the preview drawing, its layers and entity lists
    // (a drawing without layers is released), all selected when asked.
    void refill_drawing_list(bool select_all);
    // Reads a drawing file and merges it into the preview drawing, growing
    // its extents; the first becomes the preview drawing.
    void load_drawing_file(const std::string& path);

    // --- the preview (forms/rys1_preview.cpp, app/rys1_preview.cpp) ----------
    // Its tool bar, shown with the preview page only: the sheet buttons, the
    // cross-section chooser, the hide buttons, the zoom buttons, the button
    // of the separate window and the coordinates under the pointer.
    TToolBar* tb_podglad1;
    TAction* a_Zin;        // "Powiększ", keypad +
    TAction* a_Zout;       // "Pomniejsz", keypad - while the preview shows
    TAction* a_Zprevious;  // "Widok poprzedni", Alt+Left
    TAction* a_Zreset;     // "Widok oryginalny"
    TToolButton* tb_zoom_in;
    TToolButton* tb_zoom_out;
    TToolButton* tb_zoom_previous;
    TToolButton* tb_zoom_reset;
    TMemo* e_xy;  // " x: ..." CR " y: ...", read only
    // The pan reference point (pixels): the tab's middle until a key or a
    // drag moves it.
    TPoint zoombox_skok;
    // The sheet the side panel shows: 1 profile, 2 scheme, 3 cross-section
    // or sump; 0 before any sheet button.
    uint8_t preview_sheet_mode = 0;
    // The name of the sheet button pressed last.
    std::string last_preview_button;

    // Shows the preview: writes the drawing, reads it once, fits a viewport
    // that has no view, and with a sender (the page itself) refills the
    // cross-sections of the current profile.
    void ts_DrawingPreviewShow(TObject* Sender);
    void preview_page_laid_out();
    void ts_DrawingPreviewExit(TObject* Sender);
    // Reads the last drawing's "rysunek.dxf" (the configuration folder's
    // before any) into the emptied preview drawing; false when another
    // program holds it.
    bool wgraj_rysunek();
    // Adds the printer's page outlines to the preview drawing.
    void nanies_kontury();
    // The pan reference point back to the middle of the preview page.
    void zoombox_skok_reset();
    // What the preview's painting reads, taken on the main thread as a
    // painting begins (ZoomboxPaintBegin), before the parts are painted on
    // the front end's threads: the font's name and the entity lists to
    // draw, in the order of Files_listbox; no lists before the first view.
    struct preview_paint_state {
        std::string font;
        std::vector<const Entity_List*> lists;
    };
    preview_paint_state preview_paint;
    void ZoomboxPaintBegin(TObject* Sender);
    void ZoomboxPaint(TObject* Sender);
    void ZoomboxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ZoomboxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ZoomboxMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void FormMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void tb_zoom_inClick(TObject* Sender);
    void tb_zoom_outClick(TObject* Sender);
    void tb_prevClick(TObject* Sender);
    void zoomresetbuttonClick(TObject* Sender);
    // Every key goes past here first: the arrow and page keys pan the
    // preview while it shows, the window is active and p_Side is hidden.
    void AppMessage(TMsg& Msg, bool& Handled);
    void tb_PreviewProfileClick(TObject* Sender);
    void cb_CrossSectionsChange(TObject* Sender);
    void tb_PreviewOnOffClick(TObject* Sender);
    // The preview page shows, or the separate window is active.
    bool preview_active() const;
    // The drawing unit's factor U = 10^k of the settings' unit (mm to km).
    int preview_unit_divisor() const;
    // The drawing rectangle that the part of the viewport being painted
    // shows: xmin, ymin, xmax, ymax.
    void zoombox_visible_world(double& xmin, double& ymin, double& xmax, double& ymax) const;

    // The drawing: the command that writes "rysunek.dxf" (also run by the
    // statistics command) and the command that opens it in a CAD program,
    // with their tool buttons; the button that shows the preview in a window
    // of its own; the progress bar laid over the status bar while a drawing
    // is written, with the button "Przerwij" at its right end that stops the
    // drawing (as Esc does).
    TAction* a_DrawMake;
    TAction* a_Statistic;
    TAction* a_DrawOpenCad;
    TToolButton* SpeedButton9;   // statistics
    TToolButton* SpeedButton10;  // open in a CAD program
    TToolButton* tb_PreviewOnOff;
    TProgressBar* progres;
    TButton* b_DrawingCancel;
    // Shows the progress bar and its cancel button over the status bar, or
    // hides both.
    void show_drawing_progress(bool shown);
    // Checks the scales, collects the drawing warnings, recalculates the
    // project, lays out the profile sheet and writes the configuration
    // folder's "rysunek.dxf" for the chosen sheet; mode "in" (preview),
    // "print" or "out" (CAD). The preview's drawing goes to the cache folder
    // when the configuration folder cannot be written; a drawing that
    // cannot be written at all is refused with a message (EAbort).
    //
    // The drawing is a job the user may stop: with no `feedback` given it
    // runs as a window job (the window hears only "Przerwij" and Esc while
    // it runs), else the caller's feedback is checked. A stopped drawing
    // leaves the old file and no temporary file, says so in the status bar
    // and raises job_cancelled; one that passes the drawing budget does the
    // same with a box naming the sheet (EAbort). With `to_file` false the
    // sheet is drawn and no file is written.
    // The drawing scales of the settings' table are positive whole numbers:
    // any other text becomes "100" (a number that is not one said in a
    // warning). The open makes them so, and the drawing checks again.
    void check_drawing_scales();
    void draw_make(const std::string& mode, job_feedback* feedback = nullptr, bool to_file = true);
    void a_DrawMakeExecute(TObject* Sender);
    // A new cost estimate from the project through the cost template
    // (costing/generation.cpp): the drawing and the bill of materials made
    // first, then one element per element section and the positions of the
    // position and bill sections, filled from the position library. A
    // missing template or a condition, quantity or norm that does not
    // convert is reported and leaves no new estimate.
    void kosztorysuj();
    void SpeedButton9Click(TObject* Sender);
    void SpeedButton10Click(TObject* Sender);

    // Printing (app/rys1_print.cpp): the print command with its menu item
    // and tool button, the printer set-up, the printer's page and the grid
    // of pages of the print settings dialog, the page outlines the preview
    // shows.
    TAction* a_Print;            // "&Drukuj..." Ctrl+P
    TMenuItem* mi_PrinterSetup;  // "&Ustawienia drukarki..."
    TPrinterSetupDialog* psd;
    TToolButton* sb_print;
    void sb_printClick(TObject* Sender);
    void mi_PrinterSetupClick(TObject* Sender);
    // Reads the current printer's page and names the printer in the print
    // settings dialog (or that none is installed).
    void pobierz_param_strony();
    // The printer's unprintable strips and the dialog's margins, in
    // millimetres: left, right, top, bottom.
    void ofsety(double& left, double& right, double& top, double& bottom);
    void marginesy(double& left, double& right, double& top, double& bottom);
    // The printable width and height of the printer's page in millimetres,
    // less the larger of each side's margin and the printer's offset; the
    // dialog's margins then show those. Nothing without a printer.
    void wymiary_strony(double& width, double& height);
    // Rebuilds the dialog's page grid for the drawing, every page marked;
    // always true.
    bool odswiez_kartki();
    // Turns the printer's paper across for a drawing wider than tall and
    // upright otherwise; true when it turned.
    bool orient_paper_to_drawing();
    // 10 to the power of the drawing unit last used for a drawing.
    double jednostka_rysunku();
    // Prints a bitmap onto the printer's page, stretched into the page
    // rectangle, in bands of about 100 rows.
    void printBMP(TBitmap& bitmap, const std::string& title, const TRect& page);

    // --- the side panel (forms/rys1_panels.cpp, app/rys1_panel.cpp) ---------
    // The narrow bar at the panel's left edge: "»" while the panel shows,
    // "«" while it is hidden; a click shows or hides the panel.
    TSpeedButton* pan;
    TAction* a_Panel;       // "Panel" (F4): checked exactly while the panel shows
    TToolBar* tb_dane1;     // the data page's tool bar
    TToolButton* tb_panel;  // shows a_Panel
    void build_side_panel();
    // Moves the bar and the panel onto the data or the preview page and lays
    // them out there; with a sender the panel is shown or hidden first. On
    // the data page the table's kinds stay in the table, on the preview all
    // 26 stand in the panel. Nothing on the other pages.
    void panClick(TObject* Sender);
    // The bar at the panel's left edge, both at the page's right edge; the
    // table or the preview takes the rest.
    void lay_out_side_panel();
    // A click on the window's free area toggles the panel (data and preview).
    void FormClick(TObject* Sender);
    // The crossings row opens the crossing editor, the casing-pipes row the
    // casing-pipe editor, on the current node; the panel is filled again.
    void sag_PanelDblClick(TObject* Sender);
    void sag_PanelKeyDown(TObject* Sender, Word& key, TShiftState shift);
    void sag_PanelBeforeEdit(TObject* Sender, int col, int row);
    void sag_PanelAfterEdit(TObject* Sender, int col, int row);
    // A dragged row moves its column in the column order.
    void sag_PanelRowMoved(TObject* Sender, int from, int to);
    void sag_PanelSelectCell(TObject* Sender, int col, int row, bool& can_select);
    void sag_PanelShowHintCell(TObject* Sender, int col, int row, std::string& hint, bool& can_show, THintInfo& info);
    // The clipboard text into the current panel row, from the current node
    // down, one line a node, as the table's paste does; a number's "." or
    // "," becomes the decimal separator, also on the clipboard.
    void panel_paste();
    // False while every kind stands in the table: the panel's one row then
    // stands for no column and takes no edit.
    bool panel_has_columns() const;
    void connect_side_panel_handlers();
    // --- end of the side panel ---

    // --- the value lists and cell hints (app/rys1_value_lists.cpp) -----------
    // What the entry chosen in the object list stands for while the list is
    // open: the category (1 "sump", 2 "osadnik", 9 "inne", 10 "armatura", 0
    // none) and the item.
    int chosen_category = 0;
    int chosen_item = 0;
    // A key released in sg1 or sag_Panel: while the grid edits a cell of
    // the material, object, comment, pipe-series or diameter column, the
    // list of proposals for the cell's text drops down under the cell (or
    // above it), the first proposal that begins with the text selected;
    // hidden when none does. Up, Down, Enter and Escape leave the list as
    // the key left it. A key without Ctrl gives sg1 cell editing back.
    void sg1KeyUp(TObject* Sender, Word& key, TShiftState shift);
    // The object list's group entries remember their category and the
    // position of their group in mi_ObjectInsert.
    void lb_listyClick(TObject* Sender);
    // Takes the selected proposal into the cell of the grid the list serves
    // (an object is inserted, a pipe series set); the last entry of the
    // material, comment and pipe-series lists opens that list's editor.
    void lb_listyDblClick(TObject* Sender);
    void lb_listyKeyDown(TObject* Sender, Word& key, TShiftState shift);
    // One press takes the entry under the mouse.
    void lb_listyMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The column's title on the header, the stored values with more
    // decimals on the cells of several numeric columns.
    void sg1ShowHintCell(TObject* Sender, int col, int row, std::string& hint, bool& can_show, THintInfo& info);
    // A key pressed in a grid while a cell of a list column is being edited
    // and lb_listy shows items: Enter takes the selected value, Escape hides
    // the list, Up and Down move its selection round; on the object row the
    // list's click follows each key. Every key other than Left, Right and
    // Delete is then swallowed, but for the keys that type a character
    // (letters, digits, signs, blank, Backspace): those type on, as they
    // did in the old toolkit, where a swallowed key still typed its
    // character. False (the key untouched) while the list shows nothing.
    bool steer_value_list(bool object_row, Word& key);
    void connect_value_list_handlers();
    // --- end of the value lists ---

    // --- the annotation editors (app/rys1_launchers.cpp) ---------------------
    enum class annotation_editor : uint8_t {
        crossings,
        casing_pipes,
        cross_sections,
        terrain_descriptions,
        plot_boundaries,
        ordinates
    };
    // Opens an annotation editor on the current profile: marks the project
    // modified, prepares the editor's working line, deletes the nodes
    // without data, fills the editor's node choosers and rows and shows it
    // modally with the main window's style. With `preset_choosers` the
    // choosers are set to the current node and the one after it first.
    void open_annotation_editor(annotation_editor which, bool preset_choosers);
    // --- end of the annotation editors ---

    // --- the tools menu, the launchers and the profile tabs (forms/rys1_tools.cpp,
    // app/rys1_launchers.cpp) ---------------------------------------------------
    // The annotation editors of the current profile ("&Narzędzia"; the
    // terrain descriptions' action is a_TerrainDescription): only on the
    // "&Dane" page, and only for a profile of at least two nodes.
    TAction* a_Crossing;         // "Edytor kolizji" Ctrl+K
    TAction* a_ProtectingTubes;  // "Edytor rur osłonowych" Ctrl+R
    TAction* a_CrossSections;    // "Edytor przekrojów" Ctrl+T
    TAction* a_BoundaryDescription;
    TAction* a_Ordinates;
    // The other windows: the sump list (also the preview's sump button), the
    // pipe series, the node chooser ("Węzeł"), the estimate (Alt+K), the
    // maker's version page ("Pomo&c").
    TAction* a_Sumps;
    TAction* a_PipeSystem;
    TAction* a_NodePasteFrom;
    TAction* a_Calculation;
    TAction* a_Upgrades;
    // The editor launchers: the page and node-count checks (a plain box
    // "msg_AddNodesFirst" below two nodes), then open_annotation_editor.
    void launch_annotation_editor(annotation_editor which);
    void tb_kolizjeClick(TObject* Sender);
    void a_ProtectingTubesExecute(TObject* Sender);
    void a_CrossSectionsExecute(TObject* Sender);
    void a_TerrainDescriptionExecute(TObject* Sender);
    void a_BoundaryDescriptionExecute(TObject* Sender);
    void a_OrdinatesExecute(TObject* Sender);
    void a_SumpsExecute(TObject* Sender);
    void a_PipeSystemExecute(TObject* Sender);
    void a_NodePasteFromExecute(TObject* Sender);
    void a_CalculationExecute(TObject* Sender);
    void a_UpgradesExecute(TObject* Sender);
    // The profile tabs: the press remembers the tab under the pointer; the
    // left button's release, once the strip has moved a dragged tab, moves
    // that tab's profile to the selected tab's place; the hint names the
    // ends of the profile under the pointer.
    void tab_profileMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void tab_profileMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void tab_profileMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    int tab_pressed = -1;  // the tab under the press point, -1 when none
    void build_tool_commands();
    void connect_tool_handlers();
    // --- end of the tools menu ---

    // --- the search (app/search.cpp) -------------------------------------------
    // --- end of the search ---

    // --- the insert-profile dialog (app/wstaw_tab.cpp) -------------------------
    // --- end of the insert-profile dialog ---

    // --- column moves and transfer (app/rys1_column_moves.cpp) -----------------
    // The preview's button of the rows of the table under the profile (shown
    // with the profile sheet) and its menu, one checked item per shown row.
    TToolButton* tb_TableContent;
    TPopupMenu* pm_TableContent;
    // The items' states of pm_dane for the grid it opens over (nothing over
    // another control).
    void pm_danePopup(TObject* Sender);
    // The table column under the menu goes last into the side panel; the
    // side panel's current row goes back as the table's last column.
    void mi_col2panelClick(TObject* Sender);
    void mi_col2dataClick(TObject* Sender);
    // Opens the column data transfer for the column under the menu.
    void mi_ColExchangeClick(TObject* Sender);
    // Moves the data of the column kind `source` into the kind `target` for
    // the current profile's nodes (the current node alone when the dialog's
    // box says so), leaving in the source what the dialog chose, each cell
    // changed recorded for undo; then recalculates and recolours.
    void cols_exchange(uint8_t source, uint8_t target);
    // The kind of the column under pm_dane: the node table's current column,
    // or the side panel's current row when the menu opened over the panel;
    // -1 when there is none.
    int menu_column_kind() const;
    void pm_TableContentPopup(TObject* Sender);
    void pm_TableContentClick(TObject* Sender);
    // The column and block commands of pm_dane (their states are set as the
    // menu opens), the hidden terrain-interpolation command (Ctrl+I).
    TMenuItem* mi_col2panel;
    TMenuItem* mi_col2data;
    TMenuItem* mi_ColExchange;
    TMenuItem* mi_ChangeValue;
    TMenuItem* mi_InterpolationBetweenNodes;
    TMenuItem* mi_SlopeInterpolation;
    TMenuItem* mi_ObjectEdit;
    TAction* a_NodeInterpolation;
    void build_table_menu_items();
    void connect_column_move_handlers();
    // --- end of column moves ---

    // --- bulk change and interpolation (app/rys1_bulk.cpp) ----------------------
    // "Zmień wartość": a one-column block of the table through TtNewValue
    // (a single cell is simply opened for editing).
    void mi_ChangeValueClick(TObject* Sender);
    // "Interpoluj pomiędzy węzłami": the ordinate column between the first
    // and the last selected node; an end without an entered value keeps the
    // value it shows.
    void mi_InterpolationBetweenNodesClick(TObject* Sender);
    // "Spadek": the selected sections take the slope between the pipe
    // ordinates of the end nodes (nothing, with a note, over one chainage).
    void mi_SlopeInterpolationClick(TObject* Sender);
    // Ctrl+I: the current node's "*" (terrain interpolated there) toggled.
    void a_NodeInterpolationExecute(TObject* Sender);
    void connect_bulk_handlers();
    // --- end of bulk change ---

    // Fills the insert-object menu from the object table and binds the
    // controls' events to their handlers (the application's notes go to
    // show_hint); the Program calls it once the window is made.
    void connect_handlers();

private:
    // Names the pictures of the commands and tool buttons (rys1_images.cpp).
    void name_images();
    void build_panels();
    void build_table_commands();
    void connect_table_handlers();
    void build_template_controls();
    void connect_template_handlers();
    void build_profile_commands();
    void build_file_commands();
    void build_info_table();
    void connect_profile_handlers();
    void connect_file_handlers();
    void connect_info_table_handlers();
    void build_drawing_commands();
    void connect_drawing_handlers();
    void connect_panel_handlers();
    void build_print_commands();
    void connect_print_handlers();
    void build_preview_actions();
    void build_preview_controls();
    void connect_preview_handlers();
    // Where the mouse went down in the box being dragged.
    TPoint drag_start_;
    uint64_t drag_step_ = 0;  // the undo step of the drag under way
};

extern TForm1* Form1;
