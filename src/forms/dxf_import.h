// The DXF import dialog: the layer to read, the rounding of the values, and
// what the chains become: routes of a network type with the column that
// takes the height and the length of their arcs, crossings with a medium
// and a depth, or plot boundaries. Its handlers are in src/interchange/dxf_import.cpp.
#pragma once

#include "platform/forms.h"
#include "platform/stdctrls.h"

class TtDXFImport : public TForm {
public:
    explicit TtDXFImport(TComponent* owner);

    // What the import makes of the chains; the command sets it before the
    // dialog shows.
    enum class import_mode { route, crossing, boundary };
    import_mode mode = import_mode::route;

    TLabel* l_LayerChoosing;
    TListBox* lb_Layers;  // the file's layers in file order; double click = OK
    TLabel* l_ImportPrecision;
    TComboBox* cb_Precision;  // "Bez zaokrąglania", then "0" .. "10" decimals
    // Route mode: the network type of the new profiles and the column that
    // takes z ("key=title" items, drawn without the key).
    TGroupBox* gb_ImportAs;
    TLabel* l_NetworkType;
    TComboBox* cb_NetworkType;
    TLabel* l_Coordinate_Z;
    TComboBox* cb_Z;
    // How the arcs of the polylines (their bulges) count: 0 along the arc,
    // 1 as the chord between the nodes at its ends.
    TLabel* l_Arcs;
    TComboBox* cb_Arcs;
    // Crossing mode, where gb_ImportAs stands: the medium ("medium|depth"
    // allowed) and the depth of the crossings.
    TGroupBox* gb_ImportCrossingsAs;
    TLabel* l_Medium;
    TComboBox* cb_Medium;
    TLabel* l_Depth;
    TEdit* e_Depth;
    // The diameter of the crossing pipes in mm; empty: the automatic diameter.
    TLabel* l_Diameter;
    TEdit* e_Diameter;
    // Whether the crossings are existing utilities (item 0, as a survey
    // gives them) or designed ones (item 1).
    TLabel* l_CrossingKind;
    TComboBox* cb_CrossingKind;
    // A TEXT of the layer lying within this distance (m) of a crossing's
    // line becomes the crossing's description.
    TLabel* l_TextDistance;
    TEdit* e_TextDistance;
    // Route mode: shared points of the profiles that were there before the
    // import are named too.
    TCheckBox* cb_ForceNodeNamesForExistingProfiles;
    TButton* b_OK;
    TButton* b_Cancel;

    // Puts the crossing group where the route group stands.
    void FormCreate(TObject* Sender);
    // Fills the media, the network types (the last chosen) and the z
    // columns (the first chosen).
    void FormShow(TObject* Sender);
    void lb_LayersDblClick(TObject* Sender);
    void cb_ZDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    // In crossing mode a depth or a diameter that is no number keeps the
    // dialog open.
    void b_OKClick(TObject* Sender);
    void connect_handlers();
};

extern TtDXFImport* tDXFImport;
