// Bindings of the standard controls: labels, buttons, check boxes, radio
// buttons and groups, edits, memos, combo, list and check-list boxes, spin
// edits, panels, group boxes, scroll boxes, splitters, paint boxes and
// pictures.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <qdrawutil.h>

#include "gui/bindings.h"
#include "gui/key_map.h"
#include "gui/qt_canvas.h"
#include "gui/qt_text.h"
#include "platform/forms.h"
#include "platform/input.h"
#include "platform/services.h"
#include "platform/stdctrls.h"

namespace gui {

namespace {

// Only the horizontal part of the alignment comes from here; callers add the vertical flag
// themselves (the label adds AlignTop or AlignVCenter, the panel AlignVCenter). Left justification
// falls through to AlignLeft.
Qt::Alignment qt_alignment(TAlignment a) {
    switch (a) {
        case TAlignment::taRightJustify: return Qt::AlignRight;
        case TAlignment::taCenter: return Qt::AlignHCenter;
        case TAlignment::taLeftJustify: break;
    }
    return Qt::AlignLeft;
}

// --- owner-drawn items ------------------------------------------------------

using DrawItem = std::function<void(int index, TRect rect, TOwnerDrawState state, QPainter& painter)>;

// The handler paints through a QtCanvas set up on the Qt painter. It starts with the control's
// font and a brush of the control's colour, or of clHighlight with clHighlightText for a selected
// item. The host holds this canvas only while the handler runs, then is cleared, so it never keeps
// a pointer to the stack-local canvas after this call.
void draw_owner_item(TWinControl* control, TItemCanvasHost* host, const TDrawItemEvent& handler, int index,
                     const QRect& r, TOwnerDrawState state, QPainter& painter) {
    // save and restore keep any pen, brush or font the handler sets from carrying over into the
    // next item the view paints.
    painter.save();
    QtCanvas canvas(painter);
    canvas.Font = control->Font();
    const bool selected = state & odSelected;
    canvas.Brush.Color = selected ? clHighlight : control->Color();
    if (selected) canvas.Font.Color = clHighlightText;
    host->set_canvas(&canvas);
    // Qt's right() and bottom() are inclusive, the control's rect is exclusive: QRect(0, 0, 100,
    // 20) has right() 99 and bottom() 19, so the handler gets {0, 0, 100, 20}.
    const TRect rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    run_deferred_errors([&] { handler(control, index, rect, state); });
    host->set_canvas(nullptr);
    painter.restore();
}

// Item delegate for owner-drawn combo and list boxes. The handler and the item height are read
// through functions at each paint and size query. A handler the program assigns or replaces later
// on the control therefore takes effect at the next paint, without a new delegate.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(TWinControl* control, TItemCanvasHost* host, std::function<const TDrawItemEvent&()> handler,
                      std::function<int()> item_height, QObject* parent)
        : QStyledItemDelegate(parent),
          control_(control),
          host_(host),
          handler_(std::move(handler)),
          item_height_(std::move(item_height)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // With no OnDrawItem assigned, the item is painted the way Qt's default delegate paints
        // it.
        const TDrawItemEvent& h = handler_();
        if (!h) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Qt's style state maps to the owner-draw flags: selected to odSelected, focus to
        // odFocused, and a state without State_Enabled to odDisabled.
        TOwnerDrawState st = 0;
        if (option.state & QStyle::State_Selected) st |= odSelected;
        if (option.state & QStyle::State_HasFocus) st |= odFocused;
        if (!(option.state & QStyle::State_Enabled)) st |= odDisabled;
        QRect rect = option.rect;
        // A check list box draws the item's check box itself; the owner
        // paints the rest of the item.
        if (auto* checks = dynamic_cast<TCheckListBox*>(control_)) {
            const QWidget* w = option.widget;
            QStyle* style = w ? w->style() : QApplication::style();
            // The indicator size comes from the widget's style. The box sits 2 px from the left,
            // centred vertically, over a strip size + 4 wide filled with the base colour. With a
            // 13 px indicator in an item at x 0, the box spans 2..15 and the owner's rect starts
            // at 17.
            const int size = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w);
            QStyleOptionButton box;
            if (w) box.initFrom(w);
            box.rect = QRect(rect.left() + 2, rect.top() + (rect.height() - size) / 2, size, size);
            // The check mark follows the control's Checked(row), not Qt's own check state of the
            // item.
            box.state = QStyle::State_Enabled | (checks->Checked(index.row()) ? QStyle::State_On : QStyle::State_Off);
            painter->fillRect(QRect(rect.left(), rect.top(), size + 4, rect.height()), option.palette.base());
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, w);
            rect.setLeft(rect.left() + size + 4);
        }
        draw_owner_item(control_, host_, h, index.row(), rect, st, *painter);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // The width stays Qt's; the height is the control's ItemHeight, raised to at least 1 so a
        // zero or negative height still gives rows the view can show.
        s.setHeight(std::max(1, item_height_()));
        return s;
    }

private:
    TWinControl* control_;
    TItemCanvasHost* host_;
    std::function<const TDrawItemEvent&()> handler_;
    std::function<int()> item_height_;
};

// --- label ----------------------------------------------------------------------

class LabelBinding : public Binding {
public:
    // Plain text keeps the caption from being read as rich text. The label takes no focus.
    LabelBinding(Renderer& r, TLabel* l, QWidget* parent) : Binding(r, l), label_(new QLabel(parent)) {
        label_->setTextFormat(Qt::PlainText);
        label_->setFocusPolicy(Qt::NoFocus);
        attach(label_);
    }
    TLabel* lab() const { return static_cast<TLabel*>(control); }
    void sync_caption() override {
        // The text's size sets an autosized label's bounds, so each caption change places the
        // label again.
        label_->setText(strip_accelerator(qs(lab()->Caption())));
        place();
    }
    void sync_state(Prop) override {
        // A word-wrapped label starts at its top; a single-line label is centred vertically.
        label_->setAlignment(qt_alignment(lab()->Alignment) | (lab()->WordWrap ? Qt::AlignTop : Qt::AlignVCenter));
        label_->setWordWrap(lab()->WordWrap);
    }
    // Only an autosized label with alNone places itself. Any other label keeps the bounds the base
    // placement gives it.
    void place() override {
        TLabel* l = lab();
        if (!l->AutoSize || l->Align() != TAlign::alNone) {
            Binding::place();
            return;
        }
        if (l->WordWrap) {
            // Its width kept, as tall as its lines.
            const int width = std::max(0, l->Width());
            // The height is the larger of the control's Height and the height the wrapped text
            // needs at that width, so autosize grows the label but never makes it shorter than its
            // control. For example, three 15 px lines need 45 px.
            label_->setGeometry(l->Left(), l->Top(), width, std::max(l->Height(), label_->heightForWidth(width)));
            return;
        }
        // Sized to its text, the right edge kept for right-aligned text.
        const QSize hint = label_->sizeHint();
        int x = l->Left();
        // Right-justified text keeps the right edge: Left 10, Width 100 and a 60 px text give x =
        // 50, so the label still ends at 110. Centred text gives x = 10 + (100 - 60) / 2 = 30.
        if (l->Alignment == TAlignment::taRightJustify) x = l->Left() + l->Width() - hint.width();
        else if (l->Alignment == TAlignment::taCenter) x = l->Left() + (l->Width() - hint.width()) / 2;
        label_->setGeometry(x, l->Top(), hint.width(), std::max(hint.height(), 1));
    }
    // A transparent label leaves its background unfilled.
    bool fills_background() const override { return !lab()->Transparent; }
    void sync(Prop p) override {
        Binding::sync(p);
        if (p == Prop::Font) place();  // the text's size changed
    }

private:
    QLabel* label_;
};

// --- buttons ------------------------------------------------------------------

class ButtonBinding : public Binding {
public:
    // With autoDefault off, focus alone never makes the button the default. Only the control's
    // Default property does that, in sync_state. A click is handed to user::click.
    ButtonBinding(Renderer& r, TButton* b, QWidget* parent) : Binding(r, b), button_(new QPushButton(parent)) {
        button_->setAutoDefault(false);
        on(button_, &QPushButton::clicked, [this](bool) { user::click(control); });
        attach(button_);
    }
    void sync_caption() override { button_->setText(qs(control->Caption())); }
    void sync_state(Prop) override { button_->setDefault(static_cast<TButton*>(control)->Default); }
    bool passive_mouse() const override { return false; }

private:
    QPushButton* button_;
};

class SpeedButtonBinding : public Binding {
public:
    // Speed buttons never take focus. resync and sync_caption both go through sync_state, which
    // reapplies icon, text, style and down state together.
    SpeedButtonBinding(Renderer& r, TSpeedButton* b, QWidget* parent)
        : Binding(r, b), button_(new QToolButton(parent)) {
        button_->setFocusPolicy(Qt::NoFocus);
        on(button_, &QToolButton::clicked, [this](bool) { user::click(control); });
        attach(button_);
    }
    TSpeedButton* sb() const { return static_cast<TSpeedButton*>(control); }
    void resync() override { sync_state(Prop::Down); }
    void sync_caption() override { sync_state(Prop::Style); }
    void sync_state(Prop) override {
        // renderer.picture picks the icon from the image name, or from Images at ImageIndex. A
        // null icon means the button has no picture.
        const QIcon ic = renderer.picture(sb()->ImageName(), sb()->Images, sb()->ImageIndex);
        button_->setIcon(ic);
        // Without a picture the caption shows, or the hint's short part.
        button_->setText(qs(ic.isNull() ? caption_or_hint(sb()) : sb()->Caption()));
        // No icon shows text only. An icon with an empty caption shows the icon only. Otherwise
        // the text sits beside the icon.
        button_->setToolButtonStyle(ic.isNull()               ? Qt::ToolButtonTextOnly
                                    : sb()->Caption().empty() ? Qt::ToolButtonIconOnly
                                                              : Qt::ToolButtonTextBesideIcon);
        button_->setAutoRaise(sb()->Flat);
        // A grouped button (GroupIndex non-zero) is checkable, as is a button that is currently
        // Down, so a down button always shows pressed. The checked state mirrors Down.
        button_->setCheckable(sb()->GroupIndex != 0 || sb()->Down());
        button_->setChecked(sb()->Down());
    }
    bool passive_mouse() const override { return false; }

private:
    QToolButton* button_;
};

class CheckBoxBinding : public Binding {
public:
    // A click goes to user::click. The box's look is set from the control's State in sync_state,
    // and resync applies that again.
    CheckBoxBinding(Renderer& r, TCheckBox* b, QWidget* parent) : Binding(r, b), box_(new QCheckBox(parent)) {
        on(box_, &QCheckBox::clicked, [this](bool) { user::click(control); });
        attach(box_);
    }
    TCheckBox* cb() const { return static_cast<TCheckBox*>(control); }
    void resync() override { sync_state(Prop::Checked); }
    void sync_caption() override { box_->setText(qs(cb()->Caption())); }
    void sync_state(Prop) override {
        // Tristate is turned on when grayed is allowed, and also when the state is already grayed.
        // A grayed state set by the program can then be shown even without AllowGrayed.
        box_->setTristate(cb()->AllowGrayed || cb()->State() == TCheckBoxState::cbGrayed);
        box_->setCheckState(cb()->State() == TCheckBoxState::cbChecked  ? Qt::Checked
                            : cb()->State() == TCheckBoxState::cbGrayed ? Qt::PartiallyChecked
                                                                        : Qt::Unchecked);
        // taLeftJustify puts the text to the left of the box by reversing the layout direction.
        // Any other alignment keeps the box on the left.
        box_->setLayoutDirection(cb()->Alignment == TAlignment::taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
    }
    bool passive_mouse() const override { return false; }

private:
    QCheckBox* box_;
};

class RadioButtonBinding : public Binding {
public:
    RadioButtonBinding(Renderer& r, TRadioButton* b, QWidget* parent)
        : Binding(r, b), radio_(new QRadioButton(parent)) {
        // With auto-exclusion off, radio buttons that share a parent never uncheck one another
        // through Qt. Each one shows only its control's Checked value.
        radio_->setAutoExclusive(false);
        on(radio_, &QRadioButton::clicked, [this](bool) { user::click(control); });
        attach(radio_);
    }
    void resync() override { sync_state(Prop::Checked); }
    void sync_caption() override { radio_->setText(qs(control->Caption())); }
    void sync_state(Prop) override { radio_->setChecked(static_cast<TRadioButton*>(control)->Checked()); }
    bool passive_mouse() const override { return false; }

private:
    QRadioButton* radio_;
};

// The frame of a group box or radio group: through the middle of the
// caption, as the old toolkit drew it.
void paint_group_frame(QPainter& p, QWidget* w, const std::string& caption, bool enabled) {
    // top is half the font height, and the shaded frame starts there, so its top line runs through
    // the middle of the caption. A 16 px font starts the frame at y 8.
    const QFontMetrics fm(w->font());
    const int top = fm.height() / 2;
    qDrawShadeRect(&p, QRect(0, top, w->width(), w->height() - top), w->palette(), true, 1, 0);
    if (caption.empty()) return;
    const QString title = qs(caption);
    // The caption box starts at x 8. Its width is measured on the stripped text, since the
    // mnemonic marker is not drawn, plus 4 px of padding. It is filled with the window colour so
    // the frame line does not show through the text.
    const QRect text(8, 0, fm.horizontalAdvance(strip_accelerator(title)) + 4, fm.height());
    p.fillRect(text, w->palette().color(QPalette::Window));
    // A disabled group draws its caption in the palette's disabled text colour. TextShowMnemonic
    // underlines the accelerator character.
    p.setPen(w->palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(text, Qt::AlignCenter | Qt::TextShowMnemonic, title);
}

class RadioGroupBinding : public Binding {
public:
    // The box paints only the frame and caption. Each resize lays the buttons out again through
    // arrange.
    RadioGroupBinding(Renderer& r, TRadioGroup* g, QWidget* parent) : Binding(r, g), box_(new HookWidget(parent)) {
        box_->on_paint = [this](QPainter& p) { paint_group_frame(p, box_, control->Caption(), control->Enabled()); };
        box_->on_resize = [this] { arrange(); };
        attach(box_);
    }
    TRadioGroup* group() const { return static_cast<TRadioGroup*>(control); }
    QList<QRadioButton*> buttons() const { return QList<QRadioButton*>(buttons_.begin(), buttons_.end()); }
    void sync_caption() override { box_->update(); }
    void sync_state(Prop p) override {
        // A new item list rebuilds the buttons. Then only the button at ItemIndex is checked, so
        // an ItemIndex of -1 leaves every button unchecked.
        if (p == Prop::Items) rebuild();
        if (p == Prop::Items || p == Prop::ItemIndex)
            for (int i = 0; i < static_cast<int>(buttons_.size()); ++i)
                buttons_[static_cast<std::size_t>(i)]->setChecked(i == group()->ItemIndex());
    }
    void sync(Prop p) override {
        Binding::sync(p);
        if (p == Prop::Font) arrange();
    }
    // resync reapplies only the checked button from ItemIndex.
    void resync() override { sync_state(Prop::ItemIndex); }
    bool passive_mouse() const override { return false; }

private:
    HookWidget* box_;
    std::vector<QRadioButton*> buttons_;

    // The old buttons are deleted and one is made per item, with auto-exclusion off so checking
    // follows ItemIndex alone. A click sends that button's index through user::choose. arrange
    // runs last so the new buttons get their places.
    void rebuild() {
        for (QRadioButton* b : buttons_) delete b;
        buttons_.clear();
        const int n = group()->Items().Count();
        for (int i = 0; i < n; ++i) {
            auto* b = new QRadioButton(qs(group()->Items()[i]), box_);
            b->setAutoExclusive(false);
            b->show();
            on(b, &QRadioButton::clicked, [this, i](bool) { user::choose(group(), i); });
            buttons_.push_back(b);
        }
        arrange();
    }
    // Columns of equal width; the rows share the height below the caption.
    void arrange() {
        // Items fill each column top to bottom: item i goes to column i / rows, row i % rows. Five
        // items in two columns give 3 rows: items 0 to 2 in the first column, 3 and 4 in the
        // second.
        const int n = static_cast<int>(buttons_.size());
        if (n == 0) return;
        const int cols = std::max(1, group()->Columns);
        const int rows = (n + cols - 1) / cols;
        const int text = QFontMetrics(box_->font()).height();
        // avail is at least rows, so row_height never drops below 1. With a 100 px box, 16 px text
        // and 3 rows, avail is 79 and row_height is 26. The 1 px left over is halved to 0, so the
        // first row starts at 17.
        const int avail = std::max(rows, box_->height() - text - 5);
        const int row_height = avail / rows;
        const int top = text + 1 + (avail % rows) / 2;
        // Columns share the width less 10 px, each at least 1 px wide, and start 8 px in from the
        // left.
        const int col_width = std::max(1, (box_->width() - 10) / cols);
        for (int i = 0; i < n; ++i) {
            QRadioButton* b = buttons_[static_cast<std::size_t>(i)];
            // A button is at least as tall as its size hint and is centred in its row. When the
            // hint is taller than the row, (row_height - h) / 2 goes negative and the button is
            // shifted up.
            const int h = std::max(row_height, b->sizeHint().height());
            b->setGeometry((i / rows) * col_width + 8, top + (i % rows) * row_height + (row_height - h) / 2, col_width,
                           h);
        }
    }
};

// --- edits --------------------------------------------------------------------------

// The selection of an edit-like widget pushed into the control; `pushing`
// is set meanwhile, so that the control's change leaves the widget's caret.
void push_selection(Renderer& r, TCustomEdit* e, int start, int length, bool& pushing) {
    // Nothing is sent when the control already holds this range. Otherwise pushing stays true for
    // the whole input call, so the control's resulting selection change does not move the widget's
    // caret back through sync_selection.
    if (e->SelStart() == start && e->SelLength() == length) return;
    pushing = true;
    r.input([e, start, length] {
        e->SetSelStart(start);
        e->SetSelLength(length);
    });
    pushing = false;
}

// The line edit can be handed in (the spin box passes its own); otherwise a new one is made.
// attach is left to start(), so a subclass can attach its outer widget instead.
class EditBinding : public FieldBinding {
public:
    EditBinding(Renderer& r, TCustomEdit* e, QWidget* parent, QLineEdit* line = nullptr)
        : FieldBinding(r, e), line_(line ? line : new QLineEdit(parent)) {
        // Edited text reaches the control only when acceptable passes it.
        on(line_, &QLineEdit::textEdited, [this](const QString& text) {
            if (acceptable(text)) user::set_text(edit(), cp(text));
        });
        auto selection = [this] {
            // Selection changes the binding itself writes (syncing) or is already pushing are
            // ignored, so only moves made in the widget reach the control.
            if (syncing() || pushing_) return;
            // With nothing selected, the range is the caret with length 0.
            const int start = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
            const int length = line_->hasSelectedText() ? static_cast<int>(line_->selectedText().size()) : 0;
            push_selection(renderer, edit(), start, length, pushing_);
        };
        QObject::connect(line_, &QLineEdit::selectionChanged, line_, selection);
        QObject::connect(line_, &QLineEdit::cursorPositionChanged, line_, selection);
    }
    void start() { attach(line_); }
    TCustomEdit* edit() const { return static_cast<TCustomEdit*>(control); }
    void sync_caption() override {
        const QString t = qs(edit()->Text());
        if (line_->text() != t) line_->setText(t);
        sync_selection();
    }
    // A selection change touches only the selection. Any other change reapplies read-only, and any
    // non-zero PasswordChar switches to password echo.
    void sync_state(Prop p) override {
        if (p == Prop::Selection) {
            sync_selection();
            return;
        }
        line_->setReadOnly(edit()->ReadOnly());
        line_->setEchoMode(edit()->PasswordChar ? QLineEdit::Password : QLineEdit::Normal);
    }
    // The widget is written only when its caret or selection differs from the control's range.
    // This keeps the widget's own selection signals from firing for no change.
    void sync_selection() {
        if (pushing_) return;
        const int start = edit()->SelStart(), length = edit()->SelLength();
        const int qstart = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
        const int qlength = line_->hasSelectedText() ? static_cast<int>(line_->selectedText().size()) : 0;
        if (start == qstart && length == qlength) return;
        // A zero-length range just places the caret at start.
        if (length > 0) line_->setSelection(start, length);
        else line_->setCursorPosition(start);
    }
    // resync reapplies the text, then the selection.
    void resync() override { sync_caption(); }
    QWidget* focus_widget() const override { return line_; }

protected:
    QLineEdit* line_;
    bool pushing_ = false;
};

// Positions in the memo's text (lines joined with CR LF) and in Qt's (LF).
int qt_position(const std::string& text, int i) {
    // Converts an index in CR LF text to one in Qt's LF text: each CR LF pair before i counts one
    // less. In "ab\r\ncd", index 4 ('c') has the pair at 2 before it, so it becomes 3.
    int q = i;
    for (int k = 0; k < i && k + 1 < static_cast<int>(text.size()); ++k)
        if (text[static_cast<std::size_t>(k)] == '\r' && text[static_cast<std::size_t>(k + 1)] == '\n') --q;
    return q;
}

// The reverse walk: each of the q Qt characters steps over two bytes when it is a CR LF pair and
// one otherwise. The walk stops at the end of the text. In "ab\r\ncd", Qt position 3 becomes 4.
int core_position(const std::string& text, int q) {
    int k = 0;
    const int n = static_cast<int>(text.size());
    for (int pos = 0; pos < q && k < n; ++pos)
        k += (text[static_cast<std::size_t>(k)] == '\r' && k + 1 < n && text[static_cast<std::size_t>(k + 1)] == '\n')
                 ? 2
                 : 1;
    return k;
}

class MemoBinding : public FieldBinding {
public:
    // The memo's text lives as LF in the widget and as CR LF in the control. Both directions
    // convert, and the selection positions pass through qt_position and core_position.
    MemoBinding(Renderer& r, TMemo* m, QWidget* parent) : FieldBinding(r, m), text_(new QPlainTextEdit(parent)) {
        // The narrow margin of the system's edit control: a memo one line
        // high shows its line.
        text_->document()->setDocumentMargin(1);
        on(text_, &QPlainTextEdit::textChanged, [this] {
            // The widget's LF text becomes CR LF before the comparison. The control gets set_text
            // only when the result differs from its Text.
            QString t = text_->toPlainText();
            if (!acceptable(t)) return;
            t.replace(u'\n', QStringLiteral("\r\n"));
            const std::string s = cp(t);
            if (s != memo()->Text()) user::set_text(memo(), s);
        });
        // Qt's selection ends are mapped onto the control's current text. The length is counted in
        // the control's characters, so a selected line break counts 2.
        auto selection = [this] {
            if (syncing() || pushing_) return;
            const QTextCursor c = text_->textCursor();
            const std::string& s = memo()->Text();
            const int start = core_position(s, c.selectionStart());
            const int end = core_position(s, c.selectionEnd());
            push_selection(renderer, memo(), start, end - start, pushing_);
        };
        QObject::connect(text_, &QPlainTextEdit::selectionChanged, text_, selection);
        QObject::connect(text_, &QPlainTextEdit::cursorPositionChanged, text_, selection);
        attach(text_);
    }
    TMemo* memo() const { return static_cast<TMemo*>(control); }
    void resync() override { sync_caption(); }
    void sync_caption() override {
        QString t = qs(memo()->Text());
        // The text is replaced only when it differs, since setPlainText rebuilds the document and
        // moves the caret.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (text_->toPlainText() != t) text_->setPlainText(t);
        sync_selection();
    }
    void sync_state(Prop p) override {
        if (p == Prop::Selection) {
            sync_selection();
            return;
        }
        text_->setReadOnly(memo()->ReadOnly());
        // Word wrap breaks lines at the widget's width. ssVertical and ssBoth keep the vertical
        // bar always on; any other style leaves it as needed, never off. The horizontal bar
        // follows the same rule.
        text_->setLineWrapMode(memo()->WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        const TScrollStyle s = memo()->ScrollBars;
        text_->setVerticalScrollBarPolicy(s == TScrollStyle::ssVertical || s == TScrollStyle::ssBoth
                                              ? Qt::ScrollBarAlwaysOn
                                              : Qt::ScrollBarAsNeeded);
        text_->setHorizontalScrollBarPolicy(s == TScrollStyle::ssHorizontal || s == TScrollStyle::ssBoth
                                                ? Qt::ScrollBarAlwaysOn
                                                : Qt::ScrollBarAsNeeded);
    }
    void sync_selection() {
        if (pushing_) return;
        const std::string& s = memo()->Text();
        // In "ab\r\ncd", SelStart 4 with SelLength 2 becomes Qt positions 3 to 5.
        const int start = qt_position(s, memo()->SelStart());
        const int end = qt_position(s, memo()->SelStart() + memo()->SelLength());
        QTextCursor c = text_->textCursor();
        if (c.selectionStart() == start && c.selectionEnd() == end) return;
        // The anchor goes to start and the position to end with KeepAnchor, so the written
        // selection always runs forward.
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        text_->setTextCursor(c);
    }

private:
    QPlainTextEdit* text_;
    bool pushing_ = false;
};

// A spin box with no value of its own. Every step goes to on_step. validate accepts any text and
// both step directions stay enabled, so values and limits are left to the control.
class SpinWidget : public QAbstractSpinBox {
public:
    explicit SpinWidget(QWidget* parent) : QAbstractSpinBox(parent) {}
    std::function<void(int)> on_step;
    QLineEdit* edit() const { return lineEdit(); }
    void stepBy(int steps) override {
        if (on_step) on_step(steps);
    }
    QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

class SpinEditBinding : public EditBinding {
public:
    SpinEditBinding(Renderer& r, TSpinEdit* s, QWidget* parent, SpinWidget* w)
        : EditBinding(r, s, parent, w->edit()), spin_(w) {
        // Steps times Increment are added to Value: Value 5, Increment 2 and two steps down (-2)
        // give 1.
        spin_->on_step = input_handler([this](int steps) {
            auto* se = static_cast<TSpinEdit*>(control);
            user::set_value(se, se->Value() + steps * se->Increment);
        });
    }
    // The spin box is attached here in place of its line edit; the factory calls begin instead of
    // start for spin edits.
    void begin() { attach(spin_); }
    void sync_state(Prop p) override {
        EditBinding::sync_state(p);
        // The spin box takes the control's ReadOnly as well as its line edit.
        spin_->setReadOnly(edit()->ReadOnly());
    }

private:
    SpinWidget* spin_;
};

// --- combo and list boxes ---------------------------------------------------------

class ComboWidget : public QComboBox {
public:
    explicit ComboWidget(QWidget* parent) : QComboBox(parent) {}
    std::function<void()> on_drop_down;
    std::function<void()> on_close_up;
    // Paints the current item in the closed box (owner-drawn boxes).
    std::function<void(QPainter&, const QRect&)> paint_current;
    // on_drop_down runs before the list opens and on_close_up after it has closed, so the
    // control's DroppedDown is true while the list shows.
    void showPopup() override {
        if (on_drop_down) on_drop_down();
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        if (on_close_up) on_close_up();
    }

protected:
    // A non-editable owner-drawn box draws its frame and arrow with the text and icon cleared.
    // paint_current then paints the current item into the edit field's rect. An editable box, or
    // one without the hook, paints as Qt does.
    void paintEvent(QPaintEvent* e) override {
        if (!paint_current || isEditable()) {
            QComboBox::paintEvent(e);
            return;
        }
        QStylePainter p(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        opt.currentText.clear();
        opt.currentIcon = QIcon();
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        const QRect r = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        paint_current(p, r);
    }
};

class ComboBinding : public FieldBinding {
public:
    // NoInsert keeps Enter in an editable box from adding items. activated hands the chosen index
    // to user::choose.
    ComboBinding(Renderer& r, TComboBox* c, QWidget* parent) : FieldBinding(r, c), combo_(new ComboWidget(parent)) {
        combo_->setInsertPolicy(QComboBox::NoInsert);
        on(combo_, &QComboBox::activated, [this](int i) { user::choose(box(), i); });
        // Inside renderer.input the control first gets DroppedDown set, then its OnDropDown runs;
        // closing mirrors this with OnCloseUp.
        combo_->on_drop_down = [this] {
            TComboBox* cb = box();
            renderer.input([cb] {
                cb->DroppedDown = true;
                if (cb->OnDropDown) cb->OnDropDown(cb);
            });
        };
        combo_->on_close_up = [this] {
            TComboBox* cb = box();
            renderer.input([cb] {
                cb->DroppedDown = false;
                if (cb->OnCloseUp) cb->OnCloseUp(cb);
            });
        };
        attach(combo_);
    }
    ~ComboBinding() override {
        // The box closes its list as it goes: nothing of this binding runs then.
        if (widget) {
            combo_->on_drop_down = nullptr;
            combo_->on_close_up = nullptr;
            combo_->paint_current = nullptr;
        }
    }
    TComboBox* box() const { return static_cast<TComboBox*>(control); }
    // Owner drawing needs both an owner-draw style and an assigned OnDrawItem.
    bool owner_drawn() const {
        return (box()->Style == TComboBoxStyle::csOwnerDrawFixed ||
                box()->Style == TComboBoxStyle::csOwnerDrawVariable) &&
               box()->OnDrawItem;
    }
    void sync_caption() override { sync_current(); }
    void sync_state(Prop p) override {
        if (p == Prop::Items) {
            // The item list is rebuilt from the control's Items. The sync_current at the end of
            // sync_state sets the current index again.
            combo_->clear();
            for (int i = 0; i < box()->Items().Count(); ++i) combo_->addItem(qs(box()->Items()[i]));
        }
        if (p == Prop::Style || p == Prop::Items) {
            // csDropDown and csSimple are editable. The editable flag changes only when it
            // differs. A box that becomes editable gets its new line edit connected, and the
            // completer is removed so Qt does not complete typed text from the items.
            const bool editable = box()->Style == TComboBoxStyle::csDropDown ||
                                  box()->Style == TComboBoxStyle::csSimple;
            if (combo_->isEditable() != editable) {
                combo_->setEditable(editable);
                if (editable) {
                    combo_->setCompleter(nullptr);
                    on(combo_->lineEdit(), &QLineEdit::textEdited, [this](const QString& text) {
                        if (acceptable(text)) user::set_text(box(), cp(text));
                    });
                }
            }
            combo_->setMaxVisibleItems(std::max(1, box()->DropDownCount));
            // The delegate is made once, the first time the box is owner drawn, and then stays for
            // the box's life.
            if (owner_drawn() && !delegate_) {
                TComboBox* cb = box();
                delegate_ = new OwnerDrawDelegate(
                    cb, cb, [cb]() -> const TDrawItemEvent& { return cb->OnDrawItem; }, [cb] { return cb->ItemHeight; },
                    combo_);
                combo_->setItemDelegate(delegate_);
                // Nothing is painted without a current item or a handler. Otherwise the current
                // item is drawn with odComboBoxEdit, plus odFocused while the box has focus.
                combo_->paint_current = [this, cb](QPainter& painter, const QRect& r) {
                    if (cb->ItemIndex() < 0 || !cb->OnDrawItem) return;
                    draw_owner_item(cb, cb, cb->OnDrawItem, cb->ItemIndex(), r,
                                    odComboBoxEdit |
                                        (combo_->hasFocus() ? static_cast<TOwnerDrawState>(odFocused) : 0u),
                                    painter);
                };
            }
        }
        sync_current();
    }
    void sync_current() {
        // The index and edit text are written only when they differ. An ItemIndex of -1 clears the
        // current item. update repaints an owner-drawn current item.
        if (combo_->currentIndex() != box()->ItemIndex()) combo_->setCurrentIndex(box()->ItemIndex());
        if (combo_->isEditable() && combo_->currentText() != qs(box()->Text())) combo_->setEditText(qs(box()->Text()));
        combo_->update();
    }
    void resync() override { sync_current(); }

private:
    ComboWidget* combo_;
    OwnerDrawDelegate* delegate_ = nullptr;
};

class ListBinding : public FieldBinding {
public:
    // NoSelection keeps Qt from changing the selection on clicks; the shown selection comes only
    // from the control, in sync_state.
    ListBinding(Renderer& r, TListBox* l, QWidget* parent) : FieldBinding(r, l), list_(new QListWidget(parent)) {
        list_->setSelectionMode(QAbstractItemView::NoSelection);
        list_->setUniformItemSizes(true);
        // Focus given by the program (Down from the cell) still reaches it.
        if (!l->TakesFocusOnPress) list_->setFocusPolicy(Qt::NoFocus);
        attach(list_);
    }
    TListBox* lb() const { return static_cast<TListBox*>(control); }
    // Null for a plain list box.
    TCheckListBox* checks() const { return dynamic_cast<TCheckListBox*>(control); }
    bool starts_drag() const override { return true; }
    // The item under the point where the list's own item rows put it; past
    // the last item below them.
    TPoint drop_point(QPoint p) const override { return control_point(p); }
    // The list's rows on the screen are as high as its font makes them and
    // the view scrolls by itself, while the control reads a point by rows of
    // ItemHeight from TopIndex: the control's TopIndex becomes the first row
    // the view shows, and the point keeps its place in the row under it, so
    // that ItemAtPos finds the line a person sees under the mouse.
    TPoint control_point(QPoint p) const override {
        TListBox* l = lb();
        const QPoint in_view = list_->viewport()->mapFrom(list_, p);
        // The const method still writes the control's TopIndex: the first row the view shows, or 0
        // for an empty list.
        if (const QModelIndex top = list_->indexAt(QPoint(0, 0)); top.isValid()) l->TopIndex = top.row();
        else if (list_->count() == 0) l->TopIndex = 0;
        // A point above the viewport (on the frame) keeps its negative y.
        if (in_view.y() < 0) return {in_view.x(), in_view.y()};
        const int h = std::max(1, l->ItemHeight);
        const QModelIndex index = list_->indexAt(in_view);
        if (index.isValid()) {
            const QRect r = list_->visualRect(index);
            // With rows drawn 18 px tall, ItemHeight 13, TopIndex 3 and a point 9 px into row 5,
            // within is 9 * 13 / 18 = 6 and y is (5 - 3) * 13 + 6 = 32.
            const int within = (in_view.y() - r.top()) * h / std::max(1, r.height());
            return {in_view.x(), (index.row() - l->TopIndex) * h + within};
        }
        // Below the last row.
        const int n = list_->count();
        // With 4 items, TopIndex 0, ItemHeight 13, the last row ending at 72 and the point at y
        // 80, y is 4 * 13 + 8 = 60.
        const int end = n > 0 ? list_->visualRect(list_->model()->index(n - 1, 0)).bottom() + 1 : 0;
        return {in_view.x(), (n - l->TopIndex) * h + std::max(0, in_view.y() - end)};
    }
    void sync_state(Prop p) override {
        // The changes held by BeginUpdate come in any order: a selection
        // that arrives before the items it counts takes the items first.
        if (list_->count() != lb()->Items().Count()) p = Prop::Items;
        // The list is rebuilt from Items. The first time the style is not lbStandard, an
        // owner-draw delegate is added.
        if (p == Prop::Items) {
            list_->clear();
            for (int i = 0; i < lb()->Items().Count(); ++i) list_->addItem(qs(lb()->Items()[i]));
            if (lb()->Style != TListBoxStyle::lbStandard && !delegate_) {
                TListBox* l = lb();
                delegate_ = new OwnerDrawDelegate(
                    l, l, [l]() -> const TDrawItemEvent& { return l->OnDrawItem; }, [l] { return l->ItemHeight; },
                    list_);
                list_->setItemDelegate(delegate_);
            }
        }
        // Check-list items are user-checkable and selectable. They are enabled only where
        // ItemEnabled says so, and their check state comes from the control.
        if (TCheckListBox* cl = checks(); cl && (p == Prop::Items || p == Prop::Checked || p == Prop::Style)) {
            for (int i = 0; i < list_->count(); ++i) {
                QListWidgetItem* it = list_->item(i);
                Qt::ItemFlags f = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
                if (cl->ItemEnabled(i)) f |= Qt::ItemIsEnabled;
                it->setFlags(f);
                it->setCheckState(cl->Checked(i) ? Qt::Checked : Qt::Unchecked);
            }
        }
        if (p == Prop::Items || p == Prop::ItemIndex || p == Prop::Selection) {
            // The view is switched to MultiSelection only while each item takes the control's
            // Selected state, then back to NoSelection so clicks keep selecting nothing.
            list_->setSelectionMode(QAbstractItemView::MultiSelection);
            for (int i = 0; i < list_->count(); ++i) list_->item(i)->setSelected(lb()->Selected(i));
            list_->setSelectionMode(QAbstractItemView::NoSelection);
            if (lb()->ItemIndex() >= 0) {
                // The current row moves without touching the selection and is scrolled into view.
                // An ItemIndex of -1 leaves both alone.
                list_->setCurrentRow(lb()->ItemIndex(), QItemSelectionModel::NoUpdate);
                list_->scrollToItem(list_->item(lb()->ItemIndex()));
            }
        }
    }
    // A double click on a row other than ItemIndex chooses that row first, with the pressed
    // modifiers, so ItemIndex already names the row under the mouse.
    void before_double_click(QWidget* target, QMouseEvent* e) override {
        if (target != list_->viewport()) return;
        const QModelIndex index = list_->indexAt(e->position().toPoint());
        if (!index.isValid() || index.row() == lb()->ItemIndex()) return;
        TListBox* l = lb();
        const int row = index.row();
        const TShiftState shift = shift_from_qt(e->modifiers());
        renderer.input([l, row, shift] { user::choose(l, row, shift); });
    }
    // Only events on the viewport are handled. A left press on a row chooses it. In a check list,
    // a press within 20 px of the row's left edge also toggles its check. lifetime is taken before
    // the first input so the toggle is skipped if that input destroyed this binding.
    bool mouse_event(QWidget* target, QMouseEvent* e, QPoint) override {
        if (target != list_->viewport()) return false;
        if (e->type() == QEvent::MouseButtonPress && e->button() == Qt::LeftButton) {
            const QPoint vp = e->position().toPoint();
            const QModelIndex index = list_->indexAt(vp);
            if (index.isValid()) {
                const int row = index.row();
                TListBox* l = lb();
                TCheckListBox* cl = checks();
                const TShiftState shift = shift_from_qt(e->modifiers());
                const QPointer<QObject> alive = lifetime();
                renderer.input([l, row, shift] { user::choose(l, row, shift); });
                if (cl && alive && widget && vp.x() < list_->visualRect(index).left() + 20)
                    renderer.input([cl, row] { user::toggle_check(cl, row); });
            }
        }
        // Every event here returns true except a move made without the left button held.
        return e->type() != QEvent::MouseMove || (e->buttons() & Qt::LeftButton);
    }

private:
    QListWidget* list_;
    OwnerDrawDelegate* delegate_ = nullptr;
};

// --- containers and drawing surfaces ---------------------------------------------------

class PanelBinding : public Binding {
public:
    // The panel paints its outer bevel, then its inner one.
    PanelBinding(Renderer& r, TPanel* p, QWidget* parent) : Binding(r, p), panel_(new HookWidget(parent)) {
        panel_->on_paint = [this](QPainter& painter) { paint(painter); };
        attach(panel_);
    }
    TPanel* panel() const { return static_cast<TPanel*>(control); }
    void sync_caption() override { panel_->update(); }
    void sync_state(Prop) override { panel_->update(); }

private:
    HookWidget* panel_;
    void paint(QPainter& p) {
        QRect r = panel_->rect();
        auto bevel = [&](TBevelCut cut) {
            if (cut == TBevelCut::bvNone) return;
            // Each bevel other than bvNone takes 1 px off every side, bvSpace without drawing. A
            // lowered bevel is drawn sunken. The caption then goes 2 px in from the sides, centred
            // vertically and aligned by Alignment.
            if (cut != TBevelCut::bvSpace) qDrawShadePanel(&p, r, panel_->palette(), cut == TBevelCut::bvLowered, 1);
            r.adjust(1, 1, -1, -1);
        };
        bevel(panel()->BevelOuter);
        bevel(panel()->BevelInner);
        if (!panel()->Caption().empty()) {
            p.setPen(panel_->palette().color(QPalette::WindowText));
            p.drawText(r.adjusted(2, 0, -2, 0), static_cast<int>(qt_alignment(panel()->Alignment) | Qt::AlignVCenter),
                       strip_accelerator(qs(panel()->Caption())));
        }
    }
};

// The frame runs through the middle of the caption, as the old group box
// drew it; the children stand where their bounds say inside it.
class GroupBoxBinding : public Binding {
public:
    // The frame and caption come from paint_group_frame, the same painting the radio group uses.
    GroupBoxBinding(Renderer& r, TGroupBox* g, QWidget* parent) : Binding(r, g), box_(new HookWidget(parent)) {
        box_->on_paint = [this](QPainter& p) { paint(p); };
        attach(box_);
    }
    void sync_caption() override { box_->update(); }

private:
    HookWidget* box_;
    void paint(QPainter& p) { paint_group_frame(p, box_, control->Caption(), control->Enabled()); }
};

// The children stand on a surface inside a scroll area; the surface is as
// large as the box's ranges (at least the visible part), and follows the
// children as they come, go, move and change size.
class ScrollBoxBinding : public Binding {
public:
    // The surface is made without a parent and handed to the scroll area by setWidget. With
    // widgetResizable off, it keeps the size fit gives it. Both the surface and the viewport are
    // watched.
    ScrollBoxBinding(Renderer& r, TScrollBox* b, QWidget* parent)
        : Binding(r, b), area_(new QScrollArea(parent)), surface_(new HookWidget(nullptr)) {
        area_->setWidgetResizable(false);
        area_->setWidget(surface_);
        surface_->installEventFilter(&watcher_);
        area_->viewport()->installEventFilter(&watcher_);
        watcher_.on_change = [this] { schedule_fit(); };
        // Scroll bar moves are written straight into the control's scroll bar positions.
        on(area_->horizontalScrollBar(), &QScrollBar::valueChanged,
           [this](int v) { box()->HorzScrollBar().SetPosition(v); });
        on(area_->verticalScrollBar(), &QScrollBar::valueChanged,
           [this](int v) { box()->VertScrollBar().SetPosition(v); });
        attach(area_);
    }
    TScrollBox* box() const { return static_cast<TScrollBox*>(control); }
    QWidget* container() const override { return surface_; }
    void children_built() override { fit(); }
    void sync(Prop p) override {
        Binding::sync(p);
        // A colour change copies the area's palette and fill onto the surface and the viewport, so
        // the background matches across all three.
        if (p == Prop::Color) {
            surface_->setPalette(area_->palette());
            surface_->setAutoFillBackground(area_->autoFillBackground());
            area_->viewport()->setPalette(area_->palette());
            area_->viewport()->setAutoFillBackground(area_->autoFillBackground());
        }
    }
    // Only Prop::Selection acts. fit runs first, so the Qt bars have the range the control's
    // positions need before those positions are set.
    void sync_state(Prop p) override {
        if (p != Prop::Selection) return;
        fit();
        area_->horizontalScrollBar()->setValue(box()->HorzScrollBar().Position());
        area_->verticalScrollBar()->setValue(box()->VertScrollBar().Position());
    }
    bool passive_mouse() const override { return false; }

private:
    // Child widgets added, removed, moved or resized, or the view resized.
    class Watcher : public QObject {
    public:
        std::function<void()> on_change;
        // A widget added to the surface is watched as well, so its later moves, resizes, shows and
        // hides also call on_change. Events go on to their targets unchanged.
        bool eventFilter(QObject* obj, QEvent* e) override {
            switch (e->type()) {
                case QEvent::ChildAdded:
                    if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child()))
                        w->installEventFilter(this);
                    [[fallthrough]];
                case QEvent::ChildRemoved:
                case QEvent::Move:
                case QEvent::Resize:
                case QEvent::Show:
                case QEvent::Hide:
                    if (on_change) on_change();
                    break;
                default: break;
            }
            return QObject::eventFilter(obj, e);
        }
    };
    QScrollArea* area_;
    HookWidget* surface_;
    Watcher watcher_;
    bool fit_scheduled_ = false;

    // Many changes in one pass cost a single fit on the next turn of the event loop. The zero
    // timer is tied to lifetime(), so it does not fire once that object is gone.
    void schedule_fit() {
        if (fit_scheduled_) return;
        fit_scheduled_ = true;
        QTimer::singleShot(0, lifetime(), [this] {
            fit_scheduled_ = false;
            fit();
        });
    }
    void fit() {
        const QSize view = area_->viewport()->size();
        // The surface is the larger of the control's ranges and the viewport. Ranges 300 x 800 in
        // a 400 x 200 view give 400 x 800: no horizontal scrolling and 600 px of vertical.
        const QSize size(std::max(box()->HorzScrollBar().Range(), view.width()),
                         std::max(box()->VertScrollBar().Range(), view.height()));
        if (surface_->size() != size) surface_->resize(size);
    }
};

class SplitterBinding : public Binding {
public:
    // The bar paints a raised panel only when Beveled is set. sync_state gives it a vertical or
    // horizontal split cursor from Align.
    SplitterBinding(Renderer& r, TSplitter* s, QWidget* parent) : Binding(r, s), bar_(new HookWidget(parent)) {
        bar_->on_paint = [this](QPainter& p) {
            if (static_cast<TSplitter*>(control)->Beveled) qDrawShadePanel(&p, bar_->rect(), bar_->palette(), false, 1);
        };
        attach(bar_);
    }
    void sync_state(Prop) override {
        const TAlign a = control->Align();
        bar_->setCursor(a == TAlign::alTop || a == TAlign::alBottom ? Qt::SplitVCursor : Qt::SplitHCursor);
    }
    // A left press records the grab point on the axis the Align gives. Each move with the left
    // button held sends its offset from that point: grabbed at x 2 and now at x 7 gives 5. Release
    // ends the drag. Every event returns true.
    bool mouse_event(QWidget*, QMouseEvent* e, QPoint pos) override {
        const TAlign a = control->Align();
        const bool vertical = a == TAlign::alTop || a == TAlign::alBottom;
        if (e->type() == QEvent::MouseButtonPress && e->button() == Qt::LeftButton)
            grab_ = vertical ? pos.y() : pos.x();
        else if (e->type() == QEvent::MouseButtonRelease) grab_ = -1;
        else if (e->type() == QEvent::MouseMove && grab_ >= 0 && (e->buttons() & Qt::LeftButton)) {
            const int delta = (vertical ? pos.y() : pos.x()) - grab_;
            if (delta != 0) {
                auto* s = static_cast<TSplitter*>(control);
                renderer.input([s, delta] { user::drag_splitter(s, delta); });
            }
        }
        return true;
    }

private:
    HookWidget* bar_;
    int grab_ = -1;
};

class PaintBinding : public Binding {
public:
    // Mouse tracking delivers moves with no button held. Painting goes through paint_control with
    // the given fill flag.
    PaintBinding(Renderer& r, TControl* c, QWidget* parent, bool fill) : Binding(r, c), box_(new HookWidget(parent)) {
        box_->setMouseTracking(true);
        box_->on_paint = [this, fill](QPainter& p) { paint_control(control, p, fill); };
        attach(box_);
    }
    void sync_state(Prop) override { box_->update(); }
    bool fills_background() const override { return false; }

private:
    HookWidget* box_;
};

}  // namespace

// Text that fits cp1250 passes. Anything else calls refuse_unrepresentable_text and returns false,
// and callers then send nothing to the control.
bool acceptable(const QString& text) {
    if (fits_cp1250(text)) return true;
    refuse_unrepresentable_text();
    return false;
}

// A memo and a spin edit are also TCustomEdit, so they are tested before it. A control that
// matches no type gets nullptr.
Binding* make_standard_binding(Renderer& r, TControl* c, QWidget* parent) {
    if (auto* x = dynamic_cast<TLabel*>(c)) return new LabelBinding(r, x, parent);
    if (auto* x = dynamic_cast<TButton*>(c)) return new ButtonBinding(r, x, parent);
    if (auto* x = dynamic_cast<TSpeedButton*>(c)) return new SpeedButtonBinding(r, x, parent);
    if (auto* x = dynamic_cast<TCheckBox*>(c)) return new CheckBoxBinding(r, x, parent);
    if (auto* x = dynamic_cast<TRadioButton*>(c)) return new RadioButtonBinding(r, x, parent);
    if (auto* x = dynamic_cast<TRadioGroup*>(c)) return new RadioGroupBinding(r, x, parent);
    if (auto* x = dynamic_cast<TMemo*>(c)) return new MemoBinding(r, x, parent);
    // The spin widget is made here, and its line edit is handed to EditBinding; begin then
    // attaches the spin box. A plain edit is attached by start after construction.
    if (auto* x = dynamic_cast<TSpinEdit*>(c)) {
        auto* b = new SpinEditBinding(r, x, parent, new SpinWidget(parent));
        b->begin();
        return b;
    }
    if (auto* x = dynamic_cast<TCustomEdit*>(c)) {
        auto* b = new EditBinding(r, x, parent);
        b->start();
        return b;
    }
    if (auto* x = dynamic_cast<TComboBox*>(c)) return new ComboBinding(r, x, parent);
    if (auto* x = dynamic_cast<TListBox*>(c)) return new ListBinding(r, x, parent);
    if (auto* x = dynamic_cast<TPanel*>(c)) return new PanelBinding(r, x, parent);
    if (auto* x = dynamic_cast<TGroupBox*>(c)) return new GroupBoxBinding(r, x, parent);
    if (auto* x = dynamic_cast<TScrollBox*>(c)) return new ScrollBoxBinding(r, x, parent);
    if (auto* x = dynamic_cast<TSplitter*>(c)) return new SplitterBinding(r, x, parent);
    if (auto* x = dynamic_cast<TPaintBox*>(c)) return new PaintBinding(r, x, parent, false);
    // Paint boxes and images share PaintBinding, both without fill.
    if (auto* x = dynamic_cast<TImage*>(c)) return new PaintBinding(r, x, parent, false);
    return nullptr;
}

}  // namespace gui
