#include "forms/kosztorys_poz.h"

TtKosztorysPoz* tKosztorysPoz = nullptr;

TtKosztorysPoz::TtKosztorysPoz(TComponent* owner) : TForm(owner) {
    set_class_name("TtKosztorysPoz");
    SetName("tKosztorysPoz");
    pColor = new TPanel(this);
    pColor->SetName("pColor");
    pColor->SetColor(clWhite);
    pColor->SetBounds(8, 8, 60, 21);
    pColor->SetParent(this);
}
