/*
 * Translates Qt input into the program's key, modifier and mouse terms. vk_from_qt maps a Qt key
 * code to a virtual-key code. It checks keypad keys first, then the letter, digit and function
 * ranges, then the named and punctuation tables, and gives 0 when nothing matches. The
 * shift_from_qt overloads turn modifiers and pressed buttons into a TShiftState. char_from_event
 * turns a key event's text into one single-byte character.
 */
#include "gui/key_map.h"

#include <QKeyEvent>

#include "gui/qt_text.h"

namespace gui {

namespace {

// One Qt key code and the virtual-key code it becomes; the tables below are searched in order and
// the first match wins.
struct KeyPair {
    int qt;
    Word vk;
};

// Keys with their own codes; Backtab maps to Tab and keypad Enter to Return, so both keys of each
// pair read alike.
constexpr KeyPair named_keys[] = {
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, 0x14},      {Qt::Key_Print, 0x2C},       {Qt::Key_Menu, 0x5D},
    {Qt::Key_NumLock, 0x90},       {Qt::Key_ScrollLock, 0x91},
};

// Punctuation: the key's OEM code, shifted symbols of a US layout included.
constexpr KeyPair punctuation[] = {
    {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Colon, 0xBA},
    {Qt::Key_Equal, 0xBB},
    {Qt::Key_Plus, 0xBB},
    {Qt::Key_Comma, 0xBC},
    {Qt::Key_Less, 0xBC},
    {Qt::Key_Minus, 0xBD},
    {Qt::Key_Underscore, 0xBD},
    {Qt::Key_Period, 0xBE},
    {Qt::Key_Greater, 0xBE},
    {Qt::Key_Slash, 0xBF},
    {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},
    {Qt::Key_AsciiTilde, 0xC0},
    {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_BraceLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC},
    {Qt::Key_Bar, 0xDC},
    {Qt::Key_BracketRight, 0xDD},
    {Qt::Key_BraceRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_QuoteDbl, 0xDE},
    // Shifted digits.
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// Consulted only for keypad events, so a keypad Plus gives VK_ADD while the main-row Plus falls
// through to the punctuation code.
constexpr KeyPair numpad_keys[] = {
    {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, VK_SUBTRACT}, {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Slash, VK_DIVIDE}, {Qt::Key_Period, VK_DECIMAL}, {Qt::Key_Comma, VK_DECIMAL},
    {Qt::Key_Enter, VK_RETURN},
};

}  // namespace

Word vk_from_qt(int k, bool keypad) {
    if (keypad) {
        // Keypad digits are consecutive: keypad 7 gives VK_NUMPAD0 + 7.
        if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<Word>(VK_NUMPAD0 + (k - Qt::Key_0));
        for (const auto& p : numpad_keys)
            if (p.qt == k) return p.vk;
    }
    // Qt's letter codes equal the uppercase ASCII codes that the virtual-key letters use, so they
    // pass unchanged; the digits below do the same.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<Word>(k);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<Word>(k);
    // Function keys are consecutive in both schemes: Key_F5 gives VK_F1 + 4.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<Word>(VK_F1 + (k - Qt::Key_F1));
    for (const auto& p : named_keys)
        if (p.qt == k) return p.vk;
    for (const auto& p : punctuation)
        if (p.qt == k) return p.vk;
    // An unknown key gives 0.
    return 0;
}

// Only Shift, Control and Alt are kept; any other modifier is dropped.
TShiftState shift_from_qt(Qt::KeyboardModifiers mods) {
    TShiftState s = 0;
    if (mods & Qt::ShiftModifier) s |= ssShift;
    if (mods & Qt::ControlModifier) s |= ssCtrl;
    if (mods & Qt::AltModifier) s |= ssAlt;
    return s;
}

// Adds the mouse buttons held during the event to the keyboard modifiers.
TShiftState shift_from_qt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    TShiftState s = shift_from_qt(mods);
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

TMouseButton button_from_qt(Qt::MouseButton b) {
    switch (b) {
        case Qt::RightButton: return TMouseButton::mbRight;
        case Qt::MiddleButton: return TMouseButton::mbMiddle;
        // Any other button, including no button, is reported as the left one.
        default: return TMouseButton::mbLeft;
    }
}

// Gives 0 for every event that types no character. representable turns false only when the text
// exists but does not fit in one byte of the program's encoding.
char char_from_event(const QKeyEvent& e, bool& representable) {
    representable = true;
    const QString text = e.text();
    // Empty text (a bare modifier or arrow key) or text of more than one unit gives no character.
    if (text.size() != 1) return 0;
    // Ctrl or Alt make a command, not a character; both together are AltGr
    // on some systems, which types the layout's extra letters.
    const Qt::KeyboardModifiers ca = e.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // Ctrl alone or Alt alone gives 0, while Ctrl and Alt together let the character through.
    if (ca && ca != (Qt::ControlModifier | Qt::AltModifier)) return 0;
    const char16_t u = text.at(0).unicode();
    // Return, Backspace and Escape pass as their control codes; every other control code and DEL
    // give 0.
    if (u == '\r' || u == '\b' || u == 0x1B) return static_cast<char>(u);
    if (u < 32 || u == 0x7F) return 0;
    bool lossy = false;
    const std::string c = cp(text, &lossy);
    // A character that cp can convert only lossily, or only to more than one byte, is flagged as
    // not representable.
    if (lossy || c.size() != 1) {
        representable = false;
        return 0;
    }
    return c[0];
}

}  // namespace gui
