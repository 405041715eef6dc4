#include "forms/kosztorys.h"

TtKosztorys* tKosztorys = nullptr;

TtKosztorys::TtKosztorys(TComponent* owner) : TForm(owner) {
    set_class_name("TtKosztorys");
    SetName("tKosztorys");
    tv_koszt = new TTreeView(this);
    tv_koszt->SetName("tv_koszt");
    tv_koszt->SetAlign(TAlign::alClient);
    tv_koszt->SetParent(this);
    tab_koss = new TTab95Control(this);
    tab_koss->SetName("tab_koss");
    tab_koss->SetAlign(TAlign::alTop);
    tab_koss->SetParent(this);
    auto* menu = new TMainMenu(this);
    menu->SetName("MainMenu1");
    Menu = menu;
    mi_Calc = new TMenuItem(this);
    mi_Calc->SetName("mi_Calc");
    mi_Calc->SetCaption("Kosztorys");
    menu->Items()->Add(mi_Calc);
}
