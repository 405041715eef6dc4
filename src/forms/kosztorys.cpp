#include "forms/kosztorys.h"

TtKosztorys* tKosztorys = nullptr;

TtKosztorys::TtKosztorys(TComponent* owner) : TForm(owner) {
    set_class_name("TtKosztorys");
    SetName("tKosztorys");
    tv_koszt = new TTreeView(this);
    tv_koszt->SetName("tv_koszt");
    tv_koszt->SetAlign(TAlign::alClient);
    tv_koszt->SetParent(this);
}
