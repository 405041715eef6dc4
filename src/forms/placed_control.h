// A control made at a place in its parent, for windows laid out by hand.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms.h"

// A control of `form` in `parent` at the given place, named and, when a
// caption is given, captioned.
template <class T>
T* placed(TForm* form, TWinControl* parent, std::string_view name, std::string_view caption, int left, int top,
          int width, int height = 21) {
    auto* c = new T(form);
    c->SetName(std::string(name));
    c->SetBounds(left, top, width, height);
    if (!caption.empty()) c->SetCaption(caption);
    c->SetParent(parent);
    return c;
}
