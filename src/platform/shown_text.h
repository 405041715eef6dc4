// How wide a control must make room for a text it paints itself.
#pragma once

#include <string_view>

class TFont;

// The width of a text as the installed services write it on the screen,
// by the built-in metrics when none are installed.
int shown_text_width(const TFont& font, std::string_view text);
