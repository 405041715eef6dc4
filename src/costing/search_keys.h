// The keys of a search box that walks the list under it: Up and Down move
// the list's selection (and are used up), Enter acts as it does in the list.
#pragma once

#include "platform/stdctrls.h"
#include "platform/types.h"

// Moves `list`'s selection for Up and Down and clears `key`; true when the
// key was one of them.
inline bool walk_list_by_arrow(TListBox& list, Word& key) {
    const int index = list.ItemIndex();
    if (key == VK_UP) {
        if (index > 0) list.SetItemIndex(index - 1);
    } else if (key == VK_DOWN) {
        if (index + 1 < list.Items().Count()) list.SetItemIndex(index + 1);
    } else {
        return false;
    }
    key = 0;
    return true;
}
