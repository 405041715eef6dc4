#include "forms/kosztorys.h"

#include "platform/sysutils.h"

TtKosztorys* tKosztorys = nullptr;

namespace {

TAction* action(TtKosztorys* f, const char* name, std::string_view caption, TShortCut key = 0) {
    auto* a = new TAction(f);
    a->SetName(name);
    a->SetCaption(caption);
    if (key != 0) a->SetShortCut(key);
    a->SetActionList(f->al_Calc);
    return a;
}

}  // namespace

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
    l_SumAll = new TLabel(this);
    l_SumAll->SetName("l_SumAll");
    l_SumAll->SetCaption("Razem:");
    l_SumAll->SetAlign(TAlign::alBottom);
    l_SumAll->SetParent(this);
    auto* menu = new TMainMenu(this);
    menu->SetName("MainMenu1");
    Menu = menu;
    mi_Calc = new TMenuItem(this);
    mi_Calc->SetName("mi_Calc");
    mi_Calc->SetCaption("Kosztorys");
    menu->Items()->Add(mi_Calc);

    al_Calc = new TActionList(this);
    al_Calc->SetName("al_Calc");
    a_CalcOpen = action(this, "a_CalcOpen", "Otwórz"_cp, ShortCut('O', ssCtrl));
    a_CalcSave = action(this, "a_CalcSave", "Zapisz", ShortCut('S', ssCtrl));
    a_CalcSaveAs = action(this, "a_CalcSaveAs", "Zapisz jako");
    a_CalcSaveAll = action(this, "a_CalcSaveAll", "Zapisz wsz.");
}
