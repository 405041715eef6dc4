// The value lists: the pick list lb_listy that drops down under a cell of
// the node table or the side panel while a list column is being edited.
#include "forms/rys1.h"
#include "platform/sysutils.h"

bool TForm1::steer_value_list(bool object_row, Word& key) {
    if (!lb_listy->Visible() || lb_listy->Items().Count() == 0) return false;
    const int count = lb_listy->Items().Count();
    switch (key) {
        case VK_RETURN:
            if (lb_listy->OnDblClick) fire(lb_listy, lb_listy->OnDblClick, lb_listy);
            break;
        case VK_ESCAPE: lb_listy->SetVisible(false); break;
        case VK_UP: lb_listy->SetItemIndex(lb_listy->ItemIndex() <= 0 ? count - 1 : lb_listy->ItemIndex() - 1); break;
        case VK_DOWN: lb_listy->SetItemIndex(lb_listy->ItemIndex() >= count - 1 ? 0 : lb_listy->ItemIndex() + 1); break;
        default: break;
    }
    if (object_row && lb_listy->OnClick) fire(lb_listy, lb_listy->OnClick, lb_listy);
    if (key != VK_LEFT && key != VK_RIGHT && key != VK_DELETE) key = 0;
    return true;
}

void TForm1::connect_value_list_handlers() {}
