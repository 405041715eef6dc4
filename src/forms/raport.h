// The statistics dialog "Statystyki": the statistics of one profile or of
// every profile included in the drawing, and the bill of materials of one
// profile, of the project or of one network type. Its handlers are in
// src/costing/raport.cpp.
#pragma once

#include <cstdint>

#include "platform/comctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"
#include "widgets/aligrid.h"

// The rows of the statistics table: the excavation, then what it is dug for
// (the pipe trench, the manholes' pits, the treatment plant's works) and
// what of it is sand, then the rest.
enum stat_row : int {
    sr_excavation,
    sr_trench,
    sr_pits,
    sr_plant,
    sr_sidefill,
    sr_bedding,
    sr_embankment,
    sr_depth_max,
    sr_depth_min,
    sr_slope_max,
    sr_slope_min,
    sr_length,
    sr_sections,
    sr_section_max,
    sr_turf,
    sr_walls,
    sr_to_exchange,
    sr_infrastructure,
    stat_row_count
};

class Ttraport : public TForm {
public:
    explicit Ttraport(TComponent* owner);

    // The profiles by index, then the entry of every included profile
    // (the statistics pass fills it; an index past the last profile is
    // that entry).
    TComboBox* lb_ProfileList;
    TSpeedButton* sb_GoToNode;  // enabled on the rows that lead to a node
    TSpeedButton* sb_CopyToClipboard;
    TGroupBox* gb_Filters;
    TLabel* l_NetworkType;
    // The network-type filter of the materials table: item 0 the whole
    // project, item k the k-th network type (filled when the dialog shows).
    TComboBox* cb_NetworkType;
    TPageControl* PageControl1;
    TTabSheet* ts_Stat;
    TTabSheet* ts_Materials;
    TStringAlignGrid* sag_Stat;  // one row per stat_row: label, unit, value
    TStringAlignGrid* sag_Mat;   // a title row, then one row per bill line
    TButton* b_OK;

    void FormShow(TObject* Sender);
    void lb_ProfileListChange(TObject* Sender);
    void sag_StatClick(TObject* Sender);
    void sag_StatDblClick(TObject* Sender);
    void sag_StatMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormResize(TObject* Sender);
    void PageControl1Change(TObject* Sender);
    void sb_GoToNodeClick(TObject* Sender);
    void sb_CopyToClipboardClick(TObject* Sender);
    void b_OKClick(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    // Shows node `node` of profile `profile` in the main table, in the
    // column of the statistics row `row_kind` + 1 (the depths, the slopes
    // and the longest segment), and closes the dialog; other rows and
    // missing nodes do nothing.
    void pokaz(int node, int profile, int row_kind);
    void connect_handlers();
};

extern Ttraport* traport;
