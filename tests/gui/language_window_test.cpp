// The program's languages as a person meets them in the real windows: the
// language chosen in the settings comes back at the next start, in English
// every text of the program's own is one of the English file, and in
// either language no caption is cut (a table's headers included). A switch
// of language changes texts alone: the menus show the same items and the
// profiles' tabs their names and marks; the file dialogs show the files'
// types, sizes and dates in the program's language whatever the desktop's.
// Each window is walked view by view (every page of its page controls),
// and screenshots of the main window, every settings page, the annotation
// editors, the object windows and the import windows in both languages are
// kept.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "files/project_writer.h"
#include "files/settings_groups.h"
#include "files/title_block.h"
#include "forms/dxf_import.h"
#include "forms/dodaj_mat.h"
#include "forms/kosztorys.h"
#include "forms/kosztorys_alias.h"
#include "forms/kosztorys_options.h"
#include "forms/kosztorys_poz.h"
#include "forms/kosztprop.h"
#include "forms/material_prop.h"
#include "forms/materials.h"
#include "forms/objects.h"
#include "forms/opcje.h"
#include "forms/raport.h"
#include "forms/rys1.h"
#include "forms/warnings.h"
#include "gui/gui_fixture.h"
#include "gui/main_window_fixture.h"
#include "gui/qt_text.h"
#include "halvoren_build_paths.h"
#include "model/columns.h"
#include "model/cost_state.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/state.h"
#include "platform/comctrls.h"
#include "platform/cp1250.h"
#include "platform/files.h"
#include "platform/grids.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/named_bytes.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"
#include "support/cost_builders.h"
#include "widgets/aligrid.h"
#include "widgets/comctrls95.h"
#include "widgets/zoom_panel.h"

namespace {

std::string shipped(const std::string& language) {
    return std::string(HALVOREN_RESOURCE_DIR) + "/lang/" + language + ".lng";
}

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    parts.push_back(text.substr(from));
    return parts;
}

bool has_polish_letter(const std::string& text);
bool has_polish_letter(const QString& text) { return has_polish_letter(gui::cp(text)); }

bool has_polish_letter(const std::string& text) {
    return text.find_first_of("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF") !=
           std::string::npos;
}

// What the two files say, to judge a text shown in English: every value of
// english.lng with each of its parts (list items, table columns and cells,
// the items of a stored row), its patterns, and the Polish file's texts.
class language_texts {
public:
    language_texts() {
        const IniFile english(shipped("english"));
        for (const std::string& s : english.ReadSections())
            for (const std::string& k : english.ReadSection(s)) add(english.ReadString(s, k, ""), english_);
        const IniFile polski(shipped("polski"));
        for (const std::string& s : polski.ReadSections())
            for (const std::string& k : polski.ReadSection(s)) add(polski.ReadString(s, k, ""), polish_);
        for (const std::string& t : english_) {
            if (t.find('%') == std::string::npos) continue;
            std::string rx;
            for (std::size_t i = 0; i < t.size(); ++i) {
                if (t[i] == '%' && i + 1 < t.size() && std::strchr("sdfm", t[i + 1])) {
                    rx += "[\\s\\S]*";
                    ++i;
                } else if (t[i] == '%' && i + 2 < t.size() && t[i + 1] == '.' && t[i + 3] == 'f') {
                    rx += "[\\s\\S]*";
                    i += 3;
                } else {
                    if (std::strchr("\\^$.|?*+()[]{}", t[i])) rx += '\\';
                    rx += t[i];
                }
            }
            patterns_.emplace_back(rx);
        }
        // The words only the English file uses, in small letters.
        std::set<std::string> polish_words;
        for (const std::string& t : polish_) words_of(t, polish_words);
        for (const std::string& t : english_) words_of(t, english_words_);
        for (const std::string& w : polish_words) english_words_.erase(w);
        // The longest first, for taking texts out of a composed one.
        by_length_.assign(english_.begin(), english_.end());
        std::sort(by_length_.begin(), by_length_.end(),
                  [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    }

    // Why a text shown in English is not the English file's, or "" when it
    // is (or is a value: numbers, names, paths, the user's data).
    std::string fault(const std::string& text, const std::set<std::string>& values) const {
        if (text.empty() || values.count(text)) return "";
        // The values a text holds (the user's names, the currency) may be
        // Polish; the rest may not.
        std::string own = text;
        for (const std::string& v : values)
            if (v.size() >= 2) own = replace(own, v);
        if (has_polish_letter(own)) return "Polish letters";
        if (english_.count(text)) return "";
        for (const std::regex& r : patterns_)
            if (std::regex_match(text, r)) return "";
        if (polish_.count(text)) return "the Polish file's text";
        // A text composed of the file's texts and values ("Node [1/1]:"):
        // once those are taken out, no word may be left.
        std::string rest = text;
        for (const std::string& v : values)
            if (v.size() >= 2) rest = replace(rest, v);
        for (const std::string& t : by_length_)
            if (t.size() >= 2) rest = replace(rest, t);
        if (std::regex_search(rest, std::regex("[A-Za-z]{2,}"))) return "not from the English file";
        return "";
    }

    // Why a text shown in Polish is English, or "" when it is not: a text
    // of the English file the Polish one does not have, or a word only the
    // English file uses once the values are taken out.
    std::string fault_in_polish(const std::string& text, const std::set<std::string>& values) const {
        if (text.empty() || values.count(text) || polish_.count(text)) return "";
        if (english_.count(text)) return "the English file's text";
        std::string own = text;
        for (const std::string& v : values)
            if (v.size() >= 2) own = replace(own, v);
        std::set<std::string> words;
        words_of(own, words);
        for (const std::string& w : words)
            if (english_words_.count(w)) return "the English word \"" + w + "\"";
        return "";
    }

private:
    std::set<std::string> english_, polish_, english_words_;
    std::vector<std::regex> patterns_;
    std::vector<std::string> by_length_;

    static void add(const std::string& value, std::set<std::string>& to) {
        to.insert(value);
        for (const std::string& column : split(value, "\\r"))
            for (const std::string& cell : split(column, "\\n")) {
                to.insert(cell);
                for (const std::string& item : split_items(cell, item_separator)) to.insert(item);
            }
    }
    // The words of three letters or more (runs of ASCII letters; a word
    // holding a Polish letter is no English word), in small letters.
    static void words_of(const std::string& text, std::set<std::string>& to) {
        std::string word;
        bool ascii = true;
        auto end_word = [&] {
            if (ascii && word.size() >= 3) to.insert(word);
            word.clear();
            ascii = true;
        };
        for (const char c : text) {
            const auto u = static_cast<unsigned char>(c);
            if (std::isalpha(u)) {
                word += static_cast<char>(std::tolower(u));
            } else if (u >= 0x80) {
                ascii = false;
                word += c;
            } else {
                end_word();
            }
        }
        end_word();
    }
    static std::string replace(std::string text, const std::string& part) {
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
            text.replace(at, part.size(), " ");
        return text;
    }
};

const language_texts& texts() {
    static const language_texts t;
    return t;
}

class LanguageWindows : public GuiTest {
protected:
    LanguageWindows() = default;
    explicit LanguageWindows(fresh_configuration fresh) : GuiTest(fresh) {}
    // The program started afresh on the same HALVOREN_HOME in the language
    // of the user's settings file, its main window shown and active.
    void start() {
        if (prog) prog.reset();
        settle();
        ini_cache_clear();
        prog = std::make_unique<Program>(qt(), std::vector<std::string>{home.file("bin/halvoren")});
        prog->show_main_window();
        settle();
        QApplication::setActiveWindow(window(*Form1));
        settle();
    }
    void start_in(const char* language) {
        ini_write(user_settings_file(), "inne", "lang", std::string(language) == "english" ? "0" : "1");
        start();
    }
    static std::string language() { return settings().language; }

    // Every view of every window: the window shown, then each page of its
    // page controls in turn (an inner page with the pages it stands on).
    void walk(const std::function<void(TForm&, const std::string& view)>& look) {
        std::vector<TForm*> forms;
        for (int i = 0; i < app().ComponentCount(); ++i)
            if (auto* f = dynamic_cast<TForm*>(app().Components(i))) forms.push_back(f);
        for (TForm* f : forms) {
            const bool main = f == app().MainForm();
            if (!main) f->Show();
            settle();
            look(*f, "");
            for (int k = 0; k < f->ComponentCount(); ++k) {
                auto* page = dynamic_cast<TTabSheet*>(f->Components(k));
                if (!page) continue;
                for (TControl* c = page; c; c = c->Parent())
                    if (auto* s = dynamic_cast<TTabSheet*>(c)) s->PageControl()->SetActivePage(s);
                settle();
                look(*f, page->Name());
            }
            if (!main) f->Hide();
            settle();
        }
        Form1->PageControl1->SetActivePage(Form1->ts_Data);
        settle();
    }

    // --- cut captions ---------------------------------------------------------------

    static QRect in_window(QWidget* w, const QRect& r, QWidget* top) {
        return QRect(w->mapTo(top, r.topLeft()), r.size());
    }

    // Where the text of a label, check box or radio button stands in its
    // widget; an empty rectangle for other widgets and for empty texts.
    static QRect text_rect(QWidget* w) {
        const QFontMetrics fm(w->font());
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty()) return {};
            if (l->wordWrap()) return QRect(0, 0, l->width(), l->heightForWidth(l->width()));
            const int width = fm.horizontalAdvance(l->text());
            int x = 0;
            if (l->alignment() & Qt::AlignRight) x = l->width() - width;
            else if (l->alignment() & Qt::AlignHCenter) x = (l->width() - width) / 2;
            return QRect(x, (l->height() - fm.height()) / 2, width, fm.height());
        }
        auto* b = qobject_cast<QAbstractButton*>(w);
        if (!b || !(qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) || b->text().isEmpty()) return {};
        // The indicator and the text, as wide as the button asks to be.
        QRect r(0, (b->height() - fm.height()) / 2, b->sizeHint().width(), fm.height());
        if (b->layoutDirection() == Qt::RightToLeft) r.moveRight(b->width() - 1);
        return r;
    }

    // The texts cut in the window as it shows now: wider than their widget,
    // reaching past a parent's edge, or covered by a widget on top of them.
    std::vector<std::string> cut_captions(TForm& f) {
        std::vector<std::string> out;
        QWidget* top = window(f);
        // A control standing partly outside its parent (a group box too
        // small for what it holds) is cut, whatever it shows.
        // The window's controls by their widgets.
        std::map<const QWidget*, const TComponent*> control_of;
        for (int k = 0; k < f.ComponentCount(); ++k)
            if (QWidget* w = renderer().widget_for(f.Components(k))) control_of[w] = f.Components(k);
        auto inside = [&](const TComponent* c, QWidget* w, const QRect& r, const std::string& what) {
            for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
                // A scroll area shows the rest of its content by scrolling.
                if (qobject_cast<QAbstractScrollArea*>(p->parentWidget())) break;
                // A group holds its controls inside its frame (2 pixels), under its title.
                QRect room = p->rect();
                const auto found = control_of.find(p);
                if (found != control_of.end() &&
                    (dynamic_cast<const TGroupBox*>(found->second) || dynamic_cast<const TRadioGroup*>(found->second)))
                    room.adjust(2, QFontMetrics(p->font()).height(), -2, -2);
                if (!in_window(p, room, top).contains(r)) {
                    out.push_back(what + "reaches past the edge of its parent " + parent_name(p));
                    return false;
                }
            }
            (void)c;
            return true;
        };
        auto check = [&](const TComponent* c, QWidget* w) {
            if (!w->isVisible()) return;
            const QRect local = text_rect(w);
            if (local.isEmpty()) {
                if (!dynamic_cast<const TForm*>(c) && qobject_cast<QWidget*>(w->parent()))
                    inside(c, w, in_window(w, w->rect(), top), f.Name() + "." + c->Name() + " ");
                return;
            }
            const std::string what = f.Name() + "." + c->Name() + " \"" + cp(w) + "\" ";
            if (local.left() < 0 || local.right() >= w->width() ||
                local.bottom() >= std::max(w->height(), local.height()) + 1) {
                out.push_back(what + "is wider than its widget");
                return;
            }
            const QRect r = in_window(w, local, top);
            if (!inside(c, w, r, what)) return;
            const QObjectList& siblings = w->parentWidget()->children();
            for (auto it = std::find(siblings.begin(), siblings.end(), w) + 1; it != siblings.end(); ++it) {
                auto* s = qobject_cast<QWidget*>(*it);
                if (s && s->isVisible() && in_window(s, s->rect(), top).intersects(r)) {
                    out.push_back(what + "is covered by " + parent_name(s));
                    return;
                }
            }
        };
        for (int k = 0; k < f.ComponentCount(); ++k) {
            auto* c = dynamic_cast<TControl*>(f.Components(k));
            QWidget* w = c ? renderer().widget_for(c) : nullptr;
            if (!w) continue;
            if (auto* g = dynamic_cast<TStringGrid*>(c); g && w->isVisible()) cut_headers(f, *g, out);
            if (dynamic_cast<TRadioGroup*>(c)) {
                for (QRadioButton* b : w->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) check(c, b);
            } else {
                check(c, w);
            }
        }
        return out;
    }
    // The headers of a table (its fixed rows) wider or taller than their
    // cells as the table paints them: 2 pixels in from each side, broken
    // into lines at blanks where the cell wraps. A column the table shows
    // only in part (scrolled to its edge) is left out.
    static void cut_headers(TForm& f, TStringGrid& g, std::vector<std::string>& out) {
        auto* aligned = dynamic_cast<TStringAlignGrid*>(&g);
        const int shown_width = g.ClientWidth() - (g.ScrollBarShown(true) ? TStringGrid::ScrollBarSize : 0);
        for (int row = 0; row < g.FixedRows(); ++row)
            for (int col = 0; col < g.ColCount(); ++col) {
                const std::string& text = g.Cells(col, row);
                const TRect r = g.CellRect(col, row);
                if (text.empty() || r.Width() <= 0 || r.Right > shown_width) continue;
                const QFontMetrics fm(gui::qfont(aligned ? aligned->effective_font(col, row) : g.Font()));
                const int width = r.Width() - 4;
                QStringList lines;
                if (aligned && aligned->cell_wordwrap(col, row) == ww_wordwrap) {
                    QString line;
                    for (const QString& word : gui::qs(text).split(u' ')) {
                        const QString longer = line.isEmpty() ? word : line + u' ' + word;
                        if (!line.isEmpty() && fm.horizontalAdvance(longer) > width) {
                            lines << line;
                            line = word;
                        } else {
                            line = longer;
                        }
                    }
                    lines << line;
                } else {
                    lines << gui::qs(text);
                }
                const std::string what = f.Name() + "." + g.Name() + " header \"" + cp1250_to_utf8(text) + "\" ";
                for (const QString& line : lines)
                    if (fm.horizontalAdvance(line) > width) out.push_back(what + "is wider than its column");
                if (lines.size() > 1 && lines.size() * fm.height() > r.Height() - 4)
                    out.push_back(what + "has more lines than its row holds");
            }
    }
    static std::string cp(QWidget* w) {
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();  // UTF-8 for the report
        return {};
    }
    std::string parent_name(QWidget* w) {
        for (int i = 0; i < app().ComponentCount(); ++i)
            if (auto* f = dynamic_cast<TForm*>(app().Components(i)))
                for (int k = 0; k < f->ComponentCount(); ++k)
                    if (renderer().widget_for(f->Components(k)) == w) return f->Components(k)->Name();
        return w->metaObject()->className();
    }

    // --- texts shown ------------------------------------------------------------------

    // The texts the window shows now (captions, items, cells, tab and tree
    // texts, hints of what is visible, its title and menus), each with
    // where it stands.
    std::map<std::string, std::string> shown_texts(TForm& f) {
        std::map<std::string, std::string> out;
        auto add = [&out](const std::string& where, const std::string& text) {
            if (!text.empty()) out.emplace(text, where);
        };
        auto items = [&add](const std::string& where, const TStringList& l) {
            for (int i = 0; i < l.Count(); ++i) add(where, l[i]);
        };
        gui::FormWindow* w = window(f);
        add(f.Name(), gui::cp(w->windowTitle()));
        if (QMenuBar* bar = w->menu_bar())
            for (QAction* a : bar->actions()) menu_texts(f.Name() + " menu", a, out);
        for (int k = 0; k < f.ComponentCount(); ++k) {
            TComponent* c = f.Components(k);
            const std::string where = f.Name() + "." + c->Name();
            if (auto* a = dynamic_cast<TAction*>(c)) {
                add(where + " hint", a->Hint());
                continue;
            }
            auto* control = dynamic_cast<TControl*>(c);
            QWidget* widget = control ? renderer().widget_for(control) : nullptr;
            if (!widget || !widget->isVisible()) continue;
            if (control->ShowHint) add(where + " hint", control->Hint());
            // What edits hold is the user's or the settings' value.
            if (!dynamic_cast<TCustomEdit*>(c) && !dynamic_cast<TComboBox*>(c)) add(where, control->Caption());
            if (auto* cb = dynamic_cast<TComboBox*>(c)) items(where, cb->Items());
            if (auto* lb = dynamic_cast<TListBox*>(c)) items(where, lb->Items());
            if (auto* rg = dynamic_cast<TRadioGroup*>(c)) items(where, rg->Items());
            if (auto* tc = dynamic_cast<TTabControl*>(c))
                for (int n = 0; n < tc->TabCount(); ++n) add(where, tc->Tab(n).Text);
            if (auto* tv = dynamic_cast<TTreeView*>(c))
                for (int n = 0; n < tv->Items().Count(); ++n) add(where, tv->Items().Item(n)->Text());
            if (auto* g = dynamic_cast<TStringGrid*>(c))
                for (int col = 0; col < g->ColCount(); ++col)
                    for (int row = 0; row < g->RowCount(); ++row)
                        add(where + "[" + IntToStr(col) + "," + IntToStr(row) + "]", g->Cells(col, row));
            if (control->PopupMenu) popup_texts(control, widget, where, out);
        }
        return out;
    }
    static void menu_texts(const std::string& where, QAction* a, std::map<std::string, std::string>& out) {
        if (!a->isVisible() || a->isSeparator()) return;
        // The shortcut after a tab is the key's name, not a text of the files.
        std::string text = gui::cp(a->text());
        text = text.substr(0, text.find('\t'));
        if (!text.empty()) out.emplace(text, where);
        if (QMenu* m = a->menu())
            for (QAction* sub : m->actions()) menu_texts(where + " > " + text, sub, out);
    }
    // The control's popup menu opened by a right click, as the user sees it.
    static void popup_texts(TControl* c, QWidget* w, const std::string& where,
                            std::map<std::string, std::string>& out) {
        QWidget* target = w;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) target = area->viewport();
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            opened = true;
            for (QAction* a : menu->actions()) menu_texts(where + " popup", a, out);
            menu->close();
        });
        const QPoint at(5, 5);
        QContextMenuEvent ev(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &ev);
        settle();
        (void)c;
        (void)opened;
    }

    // Values a window shows that no language file gives: the profiles'
    // names, the folders, the fonts and the check marks.
    static std::set<std::string> values() {
        std::set<std::string> out{std::string(1, check_on), std::string(1, check_off), "Halvoren"};
        for (const odcinek& p : model().profiles) out.insert(p.nazwa);
        for (const std::string& folder :
             {folders().config_folder, folders().documents_folder, folders().program_folder})
            out.insert(folder);
        out.insert(user_settings_file());
        for (int i = 0; i < topcje->cb_fonts->Items().Count(); ++i) out.insert(topcje->cb_fonts->Items()[i]);
        // The print dialog names the printer.
        for (const std::string& name : services().printer().Printers()) out.insert(name);
        // The catalogues' unit abbreviations are data of the cost files.
        for (const koszt_unit& u : koszt_units()) out.insert(u.text);
        // The object library's kinds and entries are data of its files.
        for (TListBox* list : {tObjects->lb_Kinds, tObjects->lb_Objects})
            for (int i = 0; i < list->Items().Count(); ++i) out.insert(list->Items()[i]);
        // The DXF import's height list joins a column's key and its title
        // (from [Columns]); the list shows the title alone.
        for (int i = 0; i < tDXFImport->cb_Z->Items().Count(); ++i) out.insert(tDXFImport->cb_Z->Items()[i]);
        // The cost files' texts are data: the catalogue's names, the
        // library's keys, descriptions and catalogue references; the
        // catalogue tab names its file after the menu's caption.
        const kosztorysy& c = cost_data();
        for (const koszt_material& r : c.rms_catalogue) out.insert(r.name);
        for (const koszt_pozycja& p : c.position_library) {
            std::string knr;
            koszt_zwroc_knr(p, knr);
            out.insert({p.key, p.opis, knr});
        }
        out.insert(Format("%s [%s]", {tMaterials->mi_Catalog->Caption(), ExtractFileName(c.rms_catalogue_file)}));
        // The default title block's label names its file in its hint.
        out.insert(topcje->l_DefaultInfotableChoose->Hint());
        // The estimate options' file boxes name their files in their hints.
        for (TEdit* box :
             {tKosztorysOptions->e_CalcTemplate, tKosztorysOptions->e_CalcLibrary, tKosztorysOptions->e_Catalog})
            out.insert(box->Hint());
        return out;
    }

    // What the main window's menus show, opened one by one as a person opens
    // them: each title, then its items (and those of its sub-menus) by the
    // name of the item or of its command; separators as "-".
    std::vector<std::string> menu_layout() {
        std::vector<std::string> out;
        // The bar is looked at afresh for each title: a bar that builds its
        // menus again while one opens loses what it showed.
        for (int i = 0;; ++i) {
            QMenuBar* bar = window(*Form1)->menu_bar();
            if (!bar || i >= bar->actions().size()) break;
            QAction* title = bar->actions()[i];
            if (!title->isVisible()) continue;
            out.push_back("menu");
            if (QMenu* m = title->menu()) opened_items(m, "  ", out);
        }
        return out;
    }
    static void opened_items(QPointer<QMenu> m, const std::string& indent, std::vector<std::string>& out) {
        Q_EMIT m->aboutToShow();  // as Qt does when the menu opens
        settle();
        if (!m) {
            out.push_back(indent + "(the menu went away)");
            return;
        }
        QList<QPointer<QAction>> actions;
        for (QAction* a : m->actions()) actions << a;
        for (const QPointer<QAction>& a : actions) {
            if (!a) {
                out.push_back(indent + "(the item went away)");
                continue;
            }
            if (!a->isVisible()) continue;
            if (a->isSeparator()) {
                out.push_back(indent + "-");
                continue;
            }
            const auto* item = reinterpret_cast<const TMenuItem*>(a->data().value<quintptr>());
            std::string name = item ? item->Name() : std::string("sub-menu");
            if (item && name.empty() && item->Action()) name = item->Action()->Name();
            out.push_back(indent + (name.empty() ? "(unnamed)" : name));
            if (a->menu()) opened_items(a->menu(), indent + "  ", out);
        }
    }

    void keep_screenshots(TForm& f, const std::string& view) {
        const std::string suffix = "_" + language();
        if (&f == Form1 && (view.empty() || view == "ts_DrawingPreview" || view == "ts_Drainage"))
            screenshot(window(f), QString::fromStdString("language_Form1" + (view.empty() ? "" : "_" + view) + suffix));
        if (&f == topcje && !view.empty())
            screenshot(window(f), QString::fromStdString("language_topcje_" + view + suffix));
        // The annotation editors, the object windows and the import windows.
        static const std::set<std::string> kept = {"tkolizje",  "toslonowe",     "tTerrainDesc", "tprzekroje",
                                                   "tGeo",      "tBoundaryDesc", "tOrdinates",   "tcopy",
                                                   "tObjects",  "tObjectProp",   "tPipeSystem",  "tPipesParams",
                                                   "tarmatura", "tSumps",        "tDXFImport",   "tImport",
                                                   "tMedia"};
        if (view.empty() && kept.count(f.Name()))
            screenshot(window(f), QString::fromStdString("language_" + f.Name() + suffix));
    }
};

TEST_F(LanguageWindows, PolishChosenInTheSettingsComesBackAtTheNextStartWithQtsOwnButtonsPolish) {
    start_in("english");
    ASSERT_EQ(topcje->cb_Language->Text(), "english");
    // The settings command of the tool bar opens the dialog; the user picks
    // "Other" in the tree, "polski" in the list, and OK.
    QWidget* configuration = widget(Form1->SpeedButton8);
    ASSERT_NE(configuration, nullptr);
    ASSERT_TRUE(configuration->isVisible());
    bool acted = false;
    // What the user does in the dialog; whatever fails, the dialog closes.
    auto choose_polish = [&] {
        settle();
        auto* tree = widget_as<QTreeWidget>(topcje->tv_Config);
        if (!tree) return;
        QStringList shown;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) shown << (*it)->text(0);
        const QList<QTreeWidgetItem*> other =
            tree->findItems(QStringLiteral("Other"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(other.size(), 1) << shown.join(u'|').toStdString();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(other[0]).center());
        settle();
        ASSERT_EQ(topcje->PageControl1->ActivePage(), topcje->ts_Other);
        auto* combo = widget_as<QComboBox>(topcje->cb_Language);
        ASSERT_NE(combo, nullptr);
        QTest::mouseClick(combo, Qt::LeftButton);
        settle();
        // The list opened: down to its second item, and Enter.
        ASSERT_TRUE(combo->view()->isVisible());
        QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        settle();
        EXPECT_EQ(topcje->cb_Language->Text(), "polski");
        EXPECT_EQ(topcje->ts_Other->Caption(), "&Inne");
        QTest::mouseClick(widget_as<QPushButton>(topcje->b_OK), Qt::LeftButton);
        acted = true;
    };
    QTimer::singleShot(0, [&] {
        choose_polish();
        if (!acted) topcje->SetModalResult(mrCancel);
    });
    QTest::mouseClick(configuration, Qt::LeftButton);
    settle();
    ASSERT_TRUE(acted);
    EXPECT_FALSE(window(*topcje)->isVisible());
    // The program is closed by its window's title bar, which ends its event
    // loop, and started again.
    QTimer::singleShot(0, [this] { window(*Form1)->close(); });
    EXPECT_EQ(qt().exec_main_loop(), 0);
    EXPECT_TRUE(app().Terminated());
    start();
    EXPECT_EQ(topcje->cb_Language->Text(), "polski");
    EXPECT_EQ(window(*Form1)->menu_bar()->actions()[0]->text(), QStringLiteral("&Plik"));
    EXPECT_EQ(Form1->sg1->Cells(model().position_of(column_kind::fi), 0), "Średnica"_cp);
    // Qt's own buttons speak Polish too.
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons()) buttons << b->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(MessageBox(msg("msg_FileSaveQuestion", "Czy zapisać bieżące dane?"_cp), MB_YESNO | MB_ICONQUESTION),
              IDNO);
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Nie"), QStringLiteral("&Tak")}));
}

TEST_F(LanguageWindows, InEnglishEveryTextOfTheProgramsOwnComesFromTheEnglishFile) {
    start_in("english");
    ASSERT_EQ(language(), "english");
    std::set<std::string> faults;
    std::set<std::string> seen;
    walk([&](TForm& f, const std::string& view) {
        const std::set<std::string> known = values();
        for (const auto& [text, where] : shown_texts(f)) {
            seen.insert(text);
            const std::string why = texts().fault(text, known);
            if (!why.empty())
                faults.insert(where + (view.empty() ? "" : " (" + view + ")") + ": \"" + cp1250_to_utf8(text) + "\" " +
                              why);
        }
    });
    // The walk saw the windows' texts, the menus' and the popup menus' among them.
    EXPECT_GT(seen.size(), 600u);
    for (const char* t : {"&File", "Settings", "Add", "Trench bottom", "Diameter", "Terrain description"})
        EXPECT_TRUE(seen.count(t)) << t;
    // The messages a person meets on the way: a number the table cannot read.
    std::vector<std::string> messages;
    qt().answer_message_box = [&messages](std::string_view text, std::string_view caption, unsigned) {
        messages.emplace_back(text);
        messages.emplace_back(caption);
        return IDOK;
    };
    QWidget* table = widget(Form1->sg1);
    Form1->sg1->SetFocus();
    settle();
    for (const char k : std::string("12-3-4")) {
        QWidget* editor = table->findChild<QLineEdit*>();
        key(editor && editor->isVisible() ? editor : table, static_cast<Qt::Key>(k), Qt::NoModifier,
            QString(QChar::fromLatin1(k)));
    }
    QWidget* editor = table->findChild<QLineEdit*>();
    key(editor && editor->isVisible() ? editor : table, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    settle();
    qt().answer_message_box = nullptr;
    EXPECT_FALSE(messages.empty());
    if (!messages.empty()) {
        EXPECT_TRUE(messages[0].starts_with("Wrong data format: \r\" ")) << messages[0];
    }
    for (const std::string& m : messages) {
        const std::string why = texts().fault(m, values());
        if (!why.empty()) faults.insert("message \"" + cp1250_to_utf8(m) + "\" " + why);
    }
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

TEST_F(LanguageWindows, NoCaptionIsCutInEitherLanguage) {
    for (const char* lang : {"english", "polski"}) {
        start_in(lang);
        ASSERT_EQ(language(), lang);
        // Each cut caption once, with the first view that shows it.
        std::map<std::string, std::string> cut;
        walk([&](TForm& f, const std::string& view) {
            keep_screenshots(f, view);
            for (const std::string& c : cut_captions(f)) cut.emplace(c, view);
        });
        for (const auto& [c, view] : cut) ADD_FAILURE() << lang << ": " << c << (view.empty() ? "" : " (" + view + ")");
    }
}

TEST_F(LanguageWindows, ASwitchOfLanguageChangesTextsAloneTheMenusItemsAndTheProfilesTabsStay) {
    start_in("polski");
    const std::string tab = "[+] profil1";
    ASSERT_EQ(Form1->tab_profile->Tab(0).Text, tab);
    const std::vector<std::string> polish = menu_layout();
    ASSERT_GT(polish.size(), 40u);
    ASSERT_TRUE(switch_language_in_settings("english"));
    EXPECT_EQ(window(*Form1)->menu_bar()->actions()[0]->text(), QStringLiteral("&File"));
    EXPECT_EQ(Form1->tab_profile->Tab(0).Text, tab);
    EXPECT_EQ(menu_layout(), polish);
    screenshot(window(*Form1), QStringLiteral("language_switched_Form1_english"));
    // The same at a start in English, whose new project names its profile
    // in English, and back in Polish.
    start_in("english");
    const std::string english_tab = "[+] profile1";
    EXPECT_EQ(Form1->tab_profile->Tab(0).Text, english_tab);
    EXPECT_EQ(menu_layout(), polish);
    ASSERT_TRUE(switch_language_in_settings("polski"));
    EXPECT_EQ(Form1->tab_profile->Tab(0).Text, english_tab);
    EXPECT_EQ(menu_layout(), polish);
    screenshot(window(*Form1), QStringLiteral("language_switched_Form1_polski"));
}

TEST_F(LanguageWindows, FileDialogsShowTheFilesInTheProgramsLanguageWhateverTheDesktopSpeaks) {
    struct dialog_case {
        const char* language;
        QLocale desktop;  // the language the desktop speaks
        QLocale program;
        QStringList headers;
    };
    const dialog_case cases[] = {
        {"english",
         QLocale(QLocale::Polish, QLocale::Poland),
         QLocale(QLocale::English),
         {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"), QStringLiteral("Date Modified")}},
        {"polski",
         QLocale(QLocale::English),
         QLocale(QLocale::Polish, QLocale::Poland),
         {QStringLiteral("Nazwa"), QStringLiteral("Rozmiar"), QStringLiteral("Rodzaj"),
          QStringLiteral("Data modyfikacji")}},
    };
    QString english_type;
    for (const dialog_case& c : cases) {
        QLocale::setDefault(c.desktop);
        start_in(c.language);
        ASSERT_EQ(language(), c.language);
        // A project of 12345 bytes where the open dialog starts.
        const std::string project = project_dialog_folder() + "siec.hlv";
        write_file(project, std::string(12345, 'x'));
        const QFileInfo info(gui::os_path(project));
        const IniFile texts(shipped(c.language));
        QString title;
        QStringList headers, row;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            auto* files = dialog->findChild<QFileSystemModel*>();
            ASSERT_TRUE(view && files);
            // The list is read by Qt's own thread: the project's line is
            // waited for, however long the folder takes (a folder listed
            // before may show its other files first); a minute without it
            // ends the wait.
            QAbstractItemModel* shown = view->model();
            const auto project_row = [&] {
                const QModelIndex root = view->rootIndex();
                for (int r = 0; r < shown->rowCount(root); ++r)
                    if (shown->index(r, 0, root).data().toString() == info.fileName()) return r;
                return -1;
            };
            for (int waited = 0; project_row() < 0 && waited < 60; ++waited) {
                QEventLoop loop;
                QObject::connect(files, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
                QObject::connect(shown, &QAbstractItemModel::rowsInserted, &loop, &QEventLoop::quit);
                QObject::connect(shown, &QAbstractItemModel::dataChanged, &loop, &QEventLoop::quit);
                QTimer::singleShot(1000, &loop, &QEventLoop::quit);
                loop.exec();
            }
            for (int k = 0; k < shown->columnCount(); ++k) headers << shown->headerData(k, Qt::Horizontal).toString();
            if (const int r = project_row(); r >= 0)
                for (int k = 0; k < 4; ++k) row << shown->index(r, k, view->rootIndex()).data().toString();
            screenshot(dialog, QString::fromStdString(std::string("language_file_dialog_") + c.language));
            dialog->reject();
        });
        // The project's Open command, by its key.
        key(widget(Form1->sg1), Qt::Key_O, Qt::ControlModifier, QStringLiteral("\x0f"));
        settle();
        EXPECT_EQ(gui::cp(title), texts.ReadString("dialogs", "d_ProjectOpen", "?")) << c.language;
        EXPECT_EQ(headers.mid(0, 4), c.headers) << c.language;
        ASSERT_EQ(row.size(), 4) << c.language;
        EXPECT_EQ(row[1], c.program.formattedDataSize(12345)) << c.language;
        EXPECT_EQ(row[3], c.program.toString(info.lastModified(), QLocale::ShortFormat)) << c.language;
        if (english_type.isEmpty()) {
            english_type = row[2];
            EXPECT_FALSE(has_polish_letter(row[2])) << row[2].toStdString();
        } else {
            EXPECT_NE(row[2], english_type) << row[2].toStdString();
        }
    }
}

TEST_F(LanguageWindows, LabelsOnScreenTakeTheSizeOfTheirCaptions) {
    auto* form = new TForm(&app());
    form->SetBounds(0, 0, 400, 200);
    auto label = [form](TAlignment a, bool wrap) {
        auto* l = new TLabel(form);
        l->Alignment = a;
        l->WordWrap = wrap;
        l->SetBounds(100, 10, 120, 15);
        l->SetParent(form);
        return l;
    };
    TLabel* left = label(TAlignment::taLeftJustify, false);
    TLabel* right = label(TAlignment::taRightJustify, false);
    TLabel* wrapped = label(TAlignment::taLeftJustify, true);
    form->Show();
    settle();
    const std::string text = "Take a drop in the sump when the depth difference exceeds [mm]:";
    for (TLabel* l : {left, right, wrapped}) l->SetCaption(text);
    settle();
    auto* l = qobject_cast<QLabel*>(widget(left));
    auto* r = qobject_cast<QLabel*>(widget(right));
    auto* w = qobject_cast<QLabel*>(widget(wrapped));
    ASSERT_TRUE(l && r && w);
    const int width = QFontMetrics(l->font()).horizontalAdvance(l->text());
    // A left-aligned label grows to the right, a right-aligned one to the left.
    EXPECT_EQ(l->x(), 100);
    EXPECT_GE(l->width(), width);
    EXPECT_EQ(r->x() + r->width(), 220);
    EXPECT_GE(r->width(), width);
    // A word-wrapped one keeps its width and grows down to hold its lines.
    EXPECT_EQ(w->x(), 100);
    EXPECT_EQ(w->width(), 120);
    EXPECT_GE(w->height(), w->heightForWidth(120));
    EXPECT_GT(w->height(), 2 * QFontMetrics(w->font()).height());
    form->Hide();
    settle();
}

// The cost windows from a fresh configuration (only what ships), in use
// over the seed's two estimates and the shipped library and catalogue:
// each view of each window, in both languages, is kept as a picture and
// shows no caption cut; in English every text is the English file's, the
// estimate window's amounts and totals among them.
class CostLanguageWindows : public LanguageWindows {
protected:
    CostLanguageWindows() : LanguageWindows(fresh_configuration{}) {}

    // What the cost windows show that no language file gives: the seed's
    // estimates, the currency, the shipped library's names and
    // descriptions and the cost files' places, data in the language they
    // were written in.
    static std::set<std::string> cost_values() {
        std::set<std::string> known = values();
        known.insert(currency_string);
        for (const kosztorys& k : cost_data().estimates) {
            known.insert(k.title.inwestor);
            for (const koszt_element& e : k.elements) {
                known.insert(e.opis);
                for (const koszt_pozycja& p : e.positions) {
                    std::string knr;
                    koszt_zwroc_knr(p, knr);
                    known.insert({p.opis, knr});
                    for (const koszt_material& r : p.resources) known.insert(r.name);
                }
            }
        }
        const IniFile library(cost_data().library_file);
        for (const std::string& s : library.ReadSections()) {
            known.insert(s);
            for (const std::string& k : library.ReadSection(s)) known.insert(library.ReadString(s, k, ""));
        }
        for (const std::string* f : {&cost_data().template_file, &cost_data().library_file, &cost_data().catalog_file})
            known.insert(*f);
        return known;
    }

    // The user's client typed at the end of the title block's first box's
    // first line, key by key; false when the box is not shown.
    bool type_client(const char* text) {
        auto* client = widget_as<QPlainTextEdit>(title_box(1));
        if (!client) return false;
        client->setFocus();
        client->moveCursor(QTextCursor::EndOfLine);
        QTest::keyClicks(client, QString::fromUtf8(text));
        settle();
        return true;
    }
    // The lines of the title block's text boxes as the page "Metryka"
    // shows them, box by box.
    static std::vector<std::string> title_block_lines() {
        std::vector<std::string> out;
        for (int n = 1; n <= last_busy("last"); ++n)
            if (auto* box = dynamic_cast<TMemo*>(title_box(n)))
                for (int i = 0; i < box->Lines().Count(); ++i) out.push_back(box->Lines()[i]);
        return out;
    }
    // The lines of a title block the program ships, read from its file:
    // each blank is stored as "\xA4".
    static std::vector<std::string> shipped_title_block(const std::string& name) {
        const IniFile file(std::string(HALVOREN_RESOURCE_DIR) + "/templates/" + name);
        std::vector<std::string> out;
        for (int n = 1; n <= file.ReadInteger("rozne", "last", 0); ++n) {
            const std::string box = "tabs" + IntToStr(n);
            for (int i = 0; i < file.ReadInteger(box, "xc", 0); ++i) {
                std::string line = file.ReadString(box, "x" + IntToStr(i), "");
                std::replace(line.begin(), line.end(), '\xA4', ' ');
                out.push_back(line);
            }
        }
        return out;
    }

    // Each view of the cost windows as a person has them in front of him.
    void walk_cost_windows(const std::function<void(TForm&, const std::string& view)>& look) {
        auto show = [&](TForm& f, const std::string& view, const std::function<void()>& before = {}) {
            if (before) before();
            if (!f.Visible()) f.Show();
            settle();
            look(f, view);
            for (int k = 0; k < f.ComponentCount(); ++k) {
                auto* page = dynamic_cast<TTabSheet*>(f.Components(k));
                if (!page) continue;
                page->PageControl()->SetActivePage(page);
                settle();
                look(f, view + page->Name());
            }
        };
        TtKosztorys* w = tKosztorys;
        show(*w, "position", [w] {
            w->tabs_odswiez(0);
            w->utworz_drzewo();
            w->tv_koszt->FullExpand();
            w->przelicz();
            w->tv_koszt->SetSelected(w->tv_koszt->Items().Item(1));
        });
        w->tv_koszt->SetSelected(w->tv_koszt->Items().Item(0));
        settle();
        look(*w, "element");
        w->lb_knrs->SetItemIndex(0);
        show(*tAdd, "");
        tAdd->Hide();
        w->tv_koszt->SetSelected(w->tv_koszt->Items().Item(1));
        show(*tKosztorysPoz, "");
        tKosztorysPoz->Hide();
        for (TForm* f : std::initializer_list<TForm*>{tKosztorysProp, tKosztorysOptions, tKosztorysAlias, traport}) {
            show(*f, "");
            f->Hide();
        }
        for (int tab : {0, 1}) {
            show(*tMaterials, tab == 0 ? "catalogue" : "estimate", [tab] {
                tMaterials->tc_CatCal->SetTabIndex(tab);
                tMaterials->FormShow(tMaterials);
            });
        }
        const koszt_pozycja& p = cost_data().estimates[0].elements[0].positions[0];
        for (const bool of_position : {false, true}) {
            show(*tMaterialProp, of_position ? "position" : "catalogue",
                 [&p, of_position] { tMaterialProp->PrepareToShow(p.resources[0], 0, of_position, 0, 0); });
            tMaterialProp->Hide();
        }
        tMaterials->Hide();
        show(*tWarnings, "");
        tWarnings->Hide();
        w->Hide();
        settle();
    }
};

TEST_F(CostLanguageWindows, EveryViewIsWholeInBothLanguagesAndSpeaksEnglishInEnglish) {
    for (const char* lang : {"polski", "english"}) {
        start_in(lang);
        ASSERT_EQ(language(), lang);
        seed_cost_estimates();
        std::set<std::string> known = cost_values();
        std::map<std::string, std::string> cut;
        std::set<std::string> faults;
        int views = 0;
        walk_cost_windows([&](TForm& f, const std::string& view) {
            ++views;
            screenshot(window(f),
                       QString::fromStdString("cost_" + f.Name() + (view.empty() ? "" : "_" + view) + "_" + lang));
            for (const std::string& c : cut_captions(f)) cut.emplace(c, view);
            if (std::string(lang) != "english") return;
            known.insert(tKosztorys->tab_caption(0));
            known.insert(tKosztorys->tab_caption(1));
            // The catalogue, read as its window opens; its tab: the menu's
            // "Catalogue" and its file's name.
            for (const koszt_material& r : cost_data().rms_catalogue) known.insert(r.name);
            known.insert(tMaterials->mi_Catalog->Caption() + " [" + ExtractFileName(cost_data().rms_catalogue_file) +
                         "]");
            for (const auto& [text, where] : shown_texts(f)) {
                const std::string why = texts().fault(text, known);
                if (!why.empty())
                    faults.insert(where + (view.empty() ? "" : " (" + view + ")") + ": \"" + cp1250_to_utf8(text) +
                                  "\" " + why);
            }
        });
        EXPECT_GE(views, 20) << lang;
        for (const auto& [c, view] : cut) ADD_FAILURE() << lang << ": " << c << " (" << view << ")";
        for (const std::string& f : faults) ADD_FAILURE() << f;
        // The totals under the tree are in the window's language.
        EXPECT_NE(tKosztorys->l_Sum->Caption().find(std::string(lang) == "english" ? "gross" : "brutto"),
                  std::string::npos)
            << cp1250_to_utf8(tKosztorys->l_Sum->Caption());
    }
}

// A whole job's windows in Polish from a fresh configuration: every window
// of the program view by view, each view of the cost windows over two
// estimates, and the title block a new project takes: none shows a text
// of the English file or a word only the English file uses. The views are
// kept as pictures.
TEST_F(CostLanguageWindows, InPolishNoWindowOfAWholeJobSpeaksEnglish) {
    // English texts once met in Polish windows are known for what they are.
    for (const char* english : {"Warnings", "Price net.", "Copy from cat.", "Click to choose...", "sump"})
        EXPECT_NE(texts().fault_in_polish(english, {}), "") << english;
    EXPECT_EQ(texts().fault_in_polish("Ostrzeżenia"_cp, {}), "");
    start_in("polski");
    ASSERT_EQ(language(), "polski");
    seed_cost_estimates();
    std::set<std::string> known;
    std::set<std::string> faults, seen;
    auto judge = [&](TForm& f, const std::string& view) {
        keep_screenshots(f, view);
        // What the windows hold of the data as this view shows it.
        known = cost_values();
        known.insert(tKosztorys->tab_caption(0));
        known.insert(tKosztorys->tab_caption(1));
        for (const koszt_material& r : cost_data().rms_catalogue) known.insert(r.name);
        for (const auto& [text, where] : shown_texts(f)) {
            seen.insert(text);
            const std::string why = texts().fault_in_polish(text, known);
            if (!why.empty())
                faults.insert(where + (view.empty() ? "" : " (" + view + ")") + ": \"" + cp1250_to_utf8(text) + "\" " +
                              why);
        }
    };
    walk(judge);
    walk_cost_windows([&](TForm& f, const std::string& view) {
        screenshot(window(f), QString::fromStdString("polish_cost_" + f.Name() + (view.empty() ? "" : "_" + view)));
        judge(f, view);
    });
    // The walk saw the windows' texts, Polish ones among them.
    EXPECT_GT(seen.size(), 600u);
    for (const std::string t : {"&Plik", "Dodaj", "Ostrzeżenia"_cp, "Średnica"_cp})
        EXPECT_TRUE(seen.count(t)) << cp1250_to_utf8(t);
    // The title block of the new project is the Polish one the program
    // ships, and none of its texts is English (its variables left out).
    const std::vector<std::string> lines = title_block_lines();
    EXPECT_EQ(lines, shipped_title_block("metryka.hlm"));
    for (const std::string& line : lines) {
        const std::string text = std::regex_replace(line, std::regex("@_[A-Za-z0-9_]+"), " ");
        const std::string why = texts().fault_in_polish(text, known);
        if (!why.empty()) faults.insert("title block: \"" + cp1250_to_utf8(line) + "\" " + why);
    }
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

// In English from a fresh configuration a new project takes the English
// title block the program ships, and the profile sheet prints it: the
// drawing the preview shows holds its captions and none of the Polish
// one's.
TEST_F(CostLanguageWindows, InEnglishANewProjectPrintsTheEnglishTitleBlock) {
    start_in("english");
    ASSERT_EQ(language(), "english");
    EXPECT_EQ(title_block_lines(), shipped_title_block("title_block.hlm"));
    // A drawn profile of two nodes 10 m apart, then the preview's tab.
    two_node_profile();
    Form1->tb_PreviewProfile->SetDown(true);
    click_tab(Form1->PageControl1, Form1->ts_DrawingPreview);
    ASSERT_TRUE(Form1->Zoombox->view_set());
    const std::string drawing = read_file(folders().config_folder + "rysunek.dxf");
    for (const char* caption :
         {"Client:", "Project:", "Address:", "Drawing:", "Designer:", "Scale:", "Drawing no.:", "Discipline:", "Date:"})
        EXPECT_NE(drawing.find(caption), std::string::npos) << caption;
    for (const char* caption : {"Inwestor:", "Obiekt:", "Adres:", "Rysunek:", "Projektant:", "Skala:", "Data:"})
        EXPECT_EQ(drawing.find(caption), std::string::npos) << caption;
    screenshot(window(*Form1), QStringLiteral("language_title_block_printed_english"));
}

// A project with work of its own whose title block is still the shipped
// one of the earlier language: the switch asks whether to take the new
// language's; "Nie" keeps it, "Tak" takes it (the project modified). A title
// block the user changed is not asked about.
TEST_F(CostLanguageWindows, ALanguageSwitchOffersTheNewLanguagesTitleBlockToAProjectWithWork) {
    start_in("polski");
    two_node_profile();
    set_project_modified(true);
    ASSERT_EQ(title_block_lines(), shipped_title_block("metryka.hlm"));
    std::vector<std::string> asked;
    QMessageBox::StandardButton answer = QMessageBox::No;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        // The title block's question; the one of the sheet titles and the
        // table's rows, asked first, is answered alike.
        const std::string text = gui::cp(box->text());
        if (text.find(".hlm)") != std::string::npos) {
            asked.push_back(text);
            screenshot(box, QStringLiteral("language_title_block_question"));
        }
        box->button(answer)->click();
    });
    watch.start(5);

    ASSERT_TRUE(switch_language_in_settings("english"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("(metryka.hlm)"), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find("(title_block.hlm)"), std::string::npos) << asked[0];
    EXPECT_EQ(title_block_lines(), shipped_title_block("metryka.hlm"));

    ASSERT_TRUE(switch_language_in_settings("polski"));
    EXPECT_EQ(asked.size(), 1u);  // the Polish title block is the Polish language's
    answer = QMessageBox::Yes;
    ASSERT_TRUE(switch_language_in_settings("english"));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(title_block_lines(), shipped_title_block("title_block.hlm"));
    EXPECT_TRUE(model().project_modified);
    user::choose_page(Form1->PageControl1, Form1->ts_InfoTable->PageIndex());
    settle();
    screenshot(window(*Form1), QStringLiteral("language_title_block_taken"));

    // The user's own line: nothing is asked, the box keeps it.
    ASSERT_TRUE(type_client(" Gmina Lipno"));
    ASSERT_TRUE(switch_language_in_settings("polski"));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(title_block_lines().at(0), shipped_title_block("title_block.hlm").at(0) + " Gmina Lipno");
    watch.stop();
}

// A language switched in the settings over the new project a start made
// gives that project the title block of the new language, as a new project
// would take; a title block the user changed stays as it is.
TEST_F(CostLanguageWindows, ALanguageSwitchedOverANewProjectSwitchesItsTitleBlock) {
    start_in("polski");
    ASSERT_EQ(title_block_lines(), shipped_title_block("metryka.hlm"));
    ASSERT_TRUE(switch_language_in_settings("english"));
    EXPECT_EQ(title_block_lines(), shipped_title_block("title_block.hlm"));
    EXPECT_FALSE(model().project_modified);
    user::choose_page(Form1->PageControl1, Form1->ts_InfoTable->PageIndex());
    settle();
    screenshot(window(*Form1), QStringLiteral("language_switched_title_block_english"));
    // The user's client typed into the first box: back in Polish the box
    // keeps it, with the rest of the English title block.
    ASSERT_TRUE(type_client(" Gmina Lipno"));
    std::vector<std::string> typed = shipped_title_block("title_block.hlm");
    typed[0] += " Gmina Lipno";
    // The project now has work: the switch asks about its sheet titles and
    // table rows (taken), never about the changed title block.
    std::vector<std::string> asked;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        asked.push_back(gui::cp(box->text()));
        box->button(QMessageBox::Yes)->click();
    });
    watch.start(5);
    ASSERT_TRUE(switch_language_in_settings("polski"));
    watch.stop();
    EXPECT_EQ(title_block_lines(), typed);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].find(".hlm)"), std::string::npos) << asked[0];
}

}  // namespace
