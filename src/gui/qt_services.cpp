/*
 * Puts the program's platform services on Qt: message boxes, the file, colour, font, folder and
 * printer dialogs, the clipboard, timers, cursors, screens, fonts and the opening of files and
 * links. Forms, menus and timer events go through the Renderer, which the dialogs also ask,
 * through dialog_parent, for the window to sit above. Files are opened with the desktop's default
 * application, found by reading the XDG mimeapps lists and desktop entries directly. While a job
 * runs, job_started installs an application-wide event filter that drops the user's input, and
 * job_ended removes it once no job is left. The destructor undoes the translator, locale and
 * override cursor it may have set, and drops the timers and printer before the renderer.
 */
#include "gui/qt_services.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QDesktopServices>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QMimeType>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <set>

#include "gui/form_window.h"
#include "gui/qt_bitmap.h"
#include "gui/qt_printer.h"
#include "gui/qt_text.h"
#include "gui/renderer.h"
#include "platform/comctrls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/paths.h"
#include "platform/sysutils.h"

namespace gui {

// Builds Qt name filters from the program's filter string by letting a TOpenDialog split it. For
// example, the description "Text files (*.txt)" with masks "*.txt;*.log" becomes "Text files
// (*.txt *.log)". The description's own parenthesised masks are dropped, and the real masks are
// put in their place.
QStringList qt_filters(const std::string& filter) {
    TOpenDialog probe(nullptr);
    probe.Filter = filter;
    QStringList out;
    for (const auto& [description, masks] : probe.filter_pairs()) {
        QString patterns = qs(masks);
        // Qt separates the masks of one filter with blanks, not semicolons; simplified then
        // collapses the runs of blanks this can leave.
        patterns.replace(u';', u' ');
        patterns = patterns.simplified();
        QString d = qs(description).trimmed();
        // A description that shows its masks already keeps them, with the
        // real masks in the parentheses Qt reads.
        if (d.endsWith(u')') && d.contains(u'(') && d.mid(d.lastIndexOf(u'(')).contains(u'*'))
            d = d.left(d.lastIndexOf(u'(')).trimmed();
        out << d + QStringLiteral(" (") + patterns + u')';
    }
    return out;
}

// The extension of a filter entry whose masks are one "*.ext"; else empty.
QString single_suffix(const QString& filter) {
    // The last parentheses are searched for, so a description that contains parentheses of its own
    // still yields its masks.
    const qsizetype open = filter.lastIndexOf(u'(');
    const qsizetype close = filter.lastIndexOf(u')');
    if (open < 0 || close < open) return {};
    const QString mask = filter.mid(open + 1, close - open - 1).trimmed();
    // More than one mask ("*.txt *.log") or a mask that is not "*.ext" gives no suffix.
    if (!mask.startsWith(QStringLiteral("*.")) || mask.contains(u' ')) return {};
    const QString suffix = mask.mid(2);
    // "*.*" gives "*" and "*.tar.gz" gives "tar.gz"; both are refused, so only a plain extension
    // such as "txt" is returned.
    if (suffix.isEmpty() || suffix.contains(u'*') || suffix.contains(u'?') || suffix.contains(u'.')) return {};
    return suffix;
}

// Gives the first existing folder at or above InitialDir, or above the file name's folder when
// InitialDir is empty. For example, /home/u/gone/deeper climbs to /home/u when only that exists.
// The climb stops at the root, whose absolutePath is itself, and then falls back to the home
// folder.
QString dialog_start_folder(const std::string& initial_dir, const std::string& file_name) {
    const std::string dir = !initial_dir.empty() ? initial_dir : ExtractFileDir(file_name);
    QString folder = dir.empty() ? QString() : QDir::cleanPath(QFileInfo(os_path(dir)).absoluteFilePath());
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString above = QFileInfo(folder).absolutePath();
        folder = above == folder ? QString() : above;
    }
    return folder.isEmpty() ? QDir::homePath() : folder;
}

// FilterIndex is 1-based, so position 0 gives 1. A filter that is not in the list (for example,
// one the user typed) also gives 1, the first filter.
int filter_index(const QStringList& filters, const QString& chosen) {
    const int i = static_cast<int>(filters.indexOf(chosen));
    return i < 0 ? 1 : i + 1;
}

namespace {

// The files of a file dialog with their sizes and dates written in the
// program's language (Qt's file list writes them in the desktop's).
class FilesInLanguage : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the display texts of column 1 (size) and column 3 (date modified) are rewritten. Every
    // other column and role, and any source that is not a QFileSystemModel, passes through
    // unchanged.
    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files || role != Qt::DisplayRole || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        // A default-constructed QLocale is the default that language_chosen sets, so the date
        // follows the program's language.
        if (index.column() == 3) return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        // A folder shows no size.
        if (files->isDir(file)) return QString();
        return QLocale().formattedDataSize(files->size(file));
    }
};

// Qt's own file dialog (not the desktop's), which speaks the program's
// language: its texts through Qt's translation, the files' types, sizes
// and dates through Qt's locale.
void in_program_language(QFileDialog& d) {
    // The native dialog is turned off because it would ignore both the translator and the proxy
    // model.
    d.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog owns the proxy as its parent, so the proxy is destroyed together with the dialog.
    d.setProxyModel(new FilesInLanguage(&d));
}

}  // namespace

QtServices::QtServices()
    : renderer_(std::make_unique<Renderer>()),
      registry_(path_join(registry_folder(), "registry.ini")),
      locale_before_(std::make_unique<QLocale>()) {
    // tick_count reports the milliseconds since this start.
    clock_.start();
}

QtServices::~QtServices() {
    // The event filter goes first, while the renderer it refers to still exists.
    job_filter_.reset();
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
    QLocale::setDefault(*locale_before_);
    // The timers, whose timeout handlers call renderer_, are destroyed before it.
    timers_.clear();
    // set_cursor keeps at most one override cursor on Qt's stack, so one restore is enough.
    if (override_cursor_) QApplication::restoreOverrideCursor();
    printer_.reset();
    renderer_.reset();
}

// Any translator installed earlier is removed first, so choosing a language twice never stacks two
// translators.
void QtServices::language_chosen(std::string_view language) {
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    // The program's languages by their Qt locale; English is Qt's own.
    const bool polish = language == "polski";
    // Any name other than "polski" means English, whose texts are Qt's built-in ones, so no
    // translator is needed.
    QLocale::setDefault(polish ? QLocale(QLocale::Polish, QLocale::Poland) : QLocale(QLocale::English));
    if (!polish) return;
    auto translator = std::make_unique<QTranslator>();
    // If the Polish translation file cannot be loaded, the locale still becomes Polish (dates and
    // sizes), but Qt's own dialog texts stay English.
    if (!translator->load(QLocale(QLocale::Polish), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
}

// Looks for a parent in this order: the active modal widget, then the visible window of the active
// form, then Qt's active window, and finally the main window.
QWidget* QtServices::dialog_parent() const {
    if (QWidget* m = QApplication::activeModalWidget()) return m;
    // A ScriptError raised while finding the active form is swallowed, and the search goes on to
    // Qt's active window.
    try {
        if (TForm* f = Application()->ActiveForm())
            if (FormWindow* w = renderer_->existing_window(*f); w && w->isVisible()) return w;
    } catch (const ScriptError&) {
    }
    if (QWidget* w = QApplication::activeWindow()) return w;
    // While another program is active (a timer's message, say), the box
    // belongs to the main window and stays above it.
    return renderer_->main_window();
}

// When answer_message_box is set, it answers instead, and no box is shown.
int QtServices::message_box(std::string_view text, std::string_view caption, unsigned flags) {
    if (answer_message_box) return answer_message_box(text, caption, flags);
    QMessageBox box(dialog_parent());
    box.setWindowTitle(qs(caption));
    QString t = qs(text);
    // The text's CR LF pairs become single LFs, so the box shows no stray CR characters.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(t);
    switch (flags & MB_ICON_MASK) {
        case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
        default: break;
    }
    // Each Qt button is paired with the program's id, which is how the clicked button is turned
    // back into IDOK, IDYES and the other ids.
    std::vector<std::pair<QPushButton*, int>> buttons;
    auto add = [&](QMessageBox::StandardButton b, int id) { buttons.emplace_back(box.addButton(b), id); };
    switch (flags & MB_BUTTONS_MASK) {
        case MB_OKCANCEL:
            add(QMessageBox::Ok, IDOK);
            add(QMessageBox::Cancel, IDCANCEL);
            break;
        case MB_YESNOCANCEL:
            add(QMessageBox::Yes, IDYES);
            add(QMessageBox::No, IDNO);
            add(QMessageBox::Cancel, IDCANCEL);
            break;
        case MB_YESNO:
            add(QMessageBox::Yes, IDYES);
            add(QMessageBox::No, IDNO);
            break;
        case MB_YESNODISCARD:
            add(QMessageBox::Yes, IDYES);
            add(QMessageBox::No, IDNO);
            add(QMessageBox::Discard, IDDISCARD);
            break;
        default: add(QMessageBox::Ok, IDOK); break;
    }
    std::size_t def = 0;
    // MB_DEFBUTTON3 is checked last, so it wins when both are set. An index past the buttons that
    // exist (the third button of MB_YESNO) leaves Qt's default button.
    if (flags & MB_DEFBUTTON2) def = 1;
    if (flags & MB_DEFBUTTON3) def = 2;
    if (def < buttons.size()) box.setDefaultButton(buttons[def].first);
    // Esc: Cancel, or No when there is no Cancel, or the only button.
    int escape_id = IDOK;
    for (const auto& [b, id] : buttons)
        if (id == IDCANCEL || (id == IDNO && escape_id != IDCANCEL)) escape_id = id;
    for (const auto& [b, id] : buttons)
        if (id == escape_id) box.setEscapeButton(b);
    box.exec();
    for (const auto& [b, id] : buttons)
        if (box.clickedButton() == b) return id;
    // If the box closes without any clicked button being found, the Esc answer is returned.
    return escape_id;
}

void QtServices::run_modal(TForm& form) { renderer_->run_modal(form); }

void QtServices::form_shown(TForm& form) { renderer_->show_form(form); }

void QtServices::form_hidden(TForm& form) { renderer_->hide_form(form); }

// Fills a TOpenDialog from Qt's own file dialog. On acceptance it sets Files, FileName (the first
// of Files) and the 1-based FilterIndex. It returns false on cancel, when nothing is selected, or
// when a name cannot be written in Windows-1250.
bool QtServices::open_dialog(TOpenDialog& dialog, bool save) {
    QFileDialog d(dialog_parent(), qs(dialog.Title));
    in_program_language(d);
    d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (save) d.setFileMode(QFileDialog::AnyFile);
    else d.setFileMode((dialog.Options & ofAllowMultiSelect) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // The overwrite question is asked only when ofOverwritePrompt is set.
    d.setOption(QFileDialog::DontConfirmOverwrite, !(dialog.Options & ofOverwritePrompt));
    const QStringList filters = qt_filters(dialog.Filter);
    if (!filters.isEmpty()) {
        d.setNameFilters(filters);
        // FilterIndex is clamped to the 1-based range: 0 selects the first filter, and 7 with
        // three filters selects the third.
        const int i = std::clamp(dialog.FilterIndex, 1, static_cast<int>(filters.size()));
        d.selectNameFilter(filters[i - 1]);
    }
    // A name typed without an extension takes the chosen type's, when that
    // type names one, else the dialog's default.
    const QString default_suffix = qs(dialog.DefaultExt);
    const auto suffix_of = [default_suffix](const QString& filter) {
        const QString own = single_suffix(filter);
        return own.isEmpty() ? default_suffix : own;
    };
    // When saving, the default suffix follows the selected filter. It is set now and again on each
    // filterSelected, so switching from "*.txt" to "*.csv" changes the suffix that is added.
    if (save && !filters.isEmpty()) {
        d.setDefaultSuffix(suffix_of(d.selectedNameFilter()));
        QObject::connect(&d, &QFileDialog::filterSelected, &d,
                         [&d, suffix_of](const QString& filter) { d.setDefaultSuffix(suffix_of(filter)); });
    } else if (!default_suffix.isEmpty()) {
        d.setDefaultSuffix(default_suffix);
    }
    d.setDirectory(dialog_start_folder(dialog.InitialDir, dialog.FileName));
    // Only the name part is preselected, because setDirectory has already placed the dialog in the
    // folder.
    if (!dialog.FileName.empty()) d.selectFile(os_path(ExtractFileName(dialog.FileName)));
    if (d.exec() != QDialog::Accepted) return false;
    std::vector<std::string> files;
    for (const QString& f : d.selectedFiles()) {
        bool lossy = false;
        files.push_back(cp_path(f, &lossy));
        // One unusable name rejects the whole choice, and dialog is left untouched.
        if (lossy) {
            message_box("The file name cannot be used (characters outside the Windows-1250 code page): " + cp(f),
                        Application()->Title, MB_OK | MB_ICONERROR);
            return false;
        }
    }
    if (files.empty()) return false;
    dialog.Files = files;
    dialog.FileName = files.front();
    if (!filters.isEmpty()) dialog.FilterIndex = filter_index(filters, d.selectedNameFilter());
    return true;
}

bool QtServices::color_dialog(TColorDialog& dialog) {
    const QColor c =
        QColorDialog::getColor(qcolor(dialog.Color), dialog_parent(), QString(), QColorDialog::DontUseNativeDialog);
    if (!c.isValid()) return false;
    dialog.Color = tcolor(c);
    return true;
}

bool QtServices::font_dialog(TFontDialog& dialog) {
    bool ok = false;
    QFont start = qfont(dialog.Font);
    // Qt accepts only positive point sizes, so a size of 0 or less becomes 1.
    start.setPointSize(std::max(1, dialog.Font.Size()));
    const QFont f = QFontDialog::getFont(&ok, start, dialog_parent(), QString(), QFontDialog::DontUseNativeDialog);
    if (!ok) return false;
    // tfont receives the old font as well, so it has a base for whatever QFont does not carry.
    dialog.Font = tfont(f, dialog.Font);
    return true;
}

bool QtServices::printer_setup_dialog() {
    // printer() creates the QtPrinter on first use, so printer_ is never null below.
    printer();
    QPrinter& q = printer_->qprinter();
    // Every page is printed: the sheets choose theirs in their own dialog.
    q.setPrintRange(QPrinter::AllPages);
    // A PDF file not yet named is offered in the documents folder, named
    // after the document, as the program's other save dialogs offer theirs.
    const std::string documents = folders().documents_folder;
    // A name is offered only for PDF output with no file named yet, and only when the documents
    // folder exists.
    const bool name_offered = q.outputFormat() == QPrinter::PdfFormat && q.outputFileName().isEmpty() &&
                              DirectoryExists(documents);
    if (name_offered) {
        // For example, the Title "report.txt" gives "report.pdf" in the documents folder. An empty
        // Title gives "print.pdf". Slashes become '_' so that the name stays a single file name.
        std::string name = printer_->Title.empty() ? std::string("print") : ChangeFileExt(printer_->Title, "");
        std::replace_if(
            name.begin(), name.end(), [](char c) { return c == '/' || c == '\\'; }, '_');
        q.setOutputFileName(os_path(path_join(documents, name + ".pdf")));
    }
    QPrintDialog d(&q, dialog_parent());
    d.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (d.exec() != QDialog::Accepted) {
        // The printer stays as it was: the offered name is no choice.
        if (name_offered) {
            // The offered name is cleared, so the next document asks for its file as before.
            // Setting the current index again re-applies the list's current entry to the QPrinter.
            q.setOutputFileName(QString());
            printer_->SetPrinterIndex(printer_->PrinterIndex());
        }
        return false;
    }
    // The list stands on the printer chosen there.
    printer_->follow_chosen_printer();
    return true;
}

// folder is changed only when a folder is accepted and its name fits Windows-1250. Unlike
// open_dialog, an unusable name fails silently.
bool QtServices::select_folder(std::string_view caption, std::string& folder) {
    QFileDialog d(dialog_parent(), qs(caption), os_path(folder));
    in_program_language(d);
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
    const QString chosen = d.selectedFiles().front();
    if (chosen.isEmpty()) return false;
    bool lossy = false;
    const std::string f = cp_path(chosen, &lossy);
    if (lossy) return false;
    folder = f;
    return true;
}

void QtServices::popup_menu(TPopupMenu& menu, int x, int y) { renderer_->popup(menu, QPoint(x, y)); }

std::optional<std::string> QtServices::clipboard_text() {
    // Other programs here end lines with LF (or CR alone); the program's
    // readers count CR LF, as the window system of the old program gave.
    QString t = QGuiApplication::clipboard()->text();
    // The order matters: CR LF pairs are reduced first, so they do not become two line ends. For
    // example, "a\r\nb\rc\nd" becomes "a\nb\nc\nd" and then "a\r\nb\r\nc\r\nd".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    bool lossy = false;
    std::string text = cp(t, &lossy);
    // Text that Windows-1250 cannot hold gives no text at all, rather than a lossy copy.
    if (lossy) return std::nullopt;
    return text;
}

void QtServices::set_clipboard_text(std::string_view text) {
    QString t = qs(text);
    QGuiApplication::clipboard()->setText(t);
}

// Each TTimer gets one QTimer, created and connected on its first change. Later calls only restart
// or stop it. Each timeout reaches the program through renderer_->input as user::timer.
void QtServices::timer_changed(TTimer& timer) {
    auto& slot = timers_[&timer];
    if (!slot) {
        slot = std::make_unique<QTimer>();
        TTimer* t = &timer;
        QObject::connect(slot.get(), &QTimer::timeout, slot.get(),
                         [this, t] { renderer_->input([t] { user::timer(t); }); });
    }
    // An interval of 0 or less stops the timer, just as a disabled timer does.
    if (timer.Enabled() && timer.Interval() > 0) slot->start(timer.Interval());
    else slot->stop();
}

void QtServices::timer_destroyed(TTimer& timer) {
    const auto it = timers_.find(&timer);
    if (it == timers_.end()) return;
    it->second->stop();
    // A timer may go inside its own handler: then Qt deletes it afterwards.
    if (renderer_->dispatching()) it->second.release()->deleteLater();
    timers_.erase(it);
}

int64_t QtServices::tick_count() { return clock_.elapsed(); }

// Only Ctrl, Shift and Alt (VK_MENU) are known; any other key reads as not held.
bool QtServices::key_held(Word key) {
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    switch (key) {
        case VK_CONTROL: return m & Qt::ControlModifier;
        case VK_SHIFT: return m & Qt::ShiftModifier;
        case VK_MENU: return m & Qt::AltModifier;
        default: return false;
    }
}

// Qt's override cursors stack. Only one is ever pushed (later shapes replace it with
// changeOverrideCursor), and crDefault pops it, giving back each widget's own cursor.
void QtServices::set_cursor(TCursor cursor) {
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (cursor) {
        case TCursor::crDefault:
            if (override_cursor_) QApplication::restoreOverrideCursor();
            override_cursor_ = false;
            return;
        case TCursor::crHourGlass: shape = Qt::WaitCursor; break;
        case TCursor::crArrow: shape = Qt::ArrowCursor; break;
        case TCursor::crCross: shape = Qt::CrossCursor; break;
        case TCursor::crHandPoint: shape = Qt::PointingHandCursor; break;
        case TCursor::crSizeAll: shape = Qt::SizeAllCursor; break;
        case TCursor::crDrag: shape = Qt::DragMoveCursor; break;
        case TCursor::crIBeam: shape = Qt::IBeamCursor; break;
        case TCursor::crNo: shape = Qt::ForbiddenCursor; break;
    }
    if (override_cursor_) QApplication::changeOverrideCursor(QCursor(shape));
    else QApplication::setOverrideCursor(QCursor(shape));
    override_cursor_ = true;
}

std::vector<MonitorInfo> QtServices::monitors() {
    std::vector<MonitorInfo> out;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        out.push_back({g.x(), g.y(), g.width(), g.height()});
    }
    // With no screens, one default MonitorInfo is returned, so callers always get at least one
    // monitor.
    if (out.empty()) out.push_back(MonitorInfo{});
    return out;
}

int QtServices::screen_text_width(const TFont& font, std::string_view text) {
    // The font the canvas paints with.
    return QFontMetrics(qfont(font)).horizontalAdvance(qs(text));
}

int QtServices::screen_text_height(const TFont& font) { return QFontMetrics(qfont(font)).height(); }

int QtServices::pixels_per_inch() {
    QScreen* s = QGuiApplication::primaryScreen();
    // The logical DPI is rounded to the nearest integer: 95.6 gives 96. Without a primary screen,
    // default_pixels_per_inch is used.
    return s ? static_cast<int>(s->logicalDotsPerInch() + 0.5) : default_pixels_per_inch;
}

void QtServices::beep() {
    ++beeps;
    QApplication::beep();
}

bool QtServices::shell_open(std::string_view target) {
    if (answer_open) return answer_open(target);
    const std::string t(target);
    QUrl url;
    if (t.find("://") != std::string::npos || t.rfind("mailto:", 0) == 0) url = QUrl(qs(t));
    else if (t.rfind("www.", 0) == 0) url = QUrl(QStringLiteral("http://") + qs(t));
    else url = QUrl::fromLocalFile(os_path(t));
    return QDesktopServices::openUrl(url);
}

bool QtServices::open_in_editor(std::string_view path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(os_path(path)));
}

namespace {

// The value of "Exec" in the [Desktop Entry] group of a desktop file.
QString desktop_entry_exec(const QString& path) {
    // Returns the first Exec found in the [Desktop Entry] group, raw and unescaped. Any other
    // "[...]" line ends the group.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    bool in_entry = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) in_entry = line == QStringLiteral("[Desktop Entry]");
        else if (in_entry && line.startsWith(QStringLiteral("Exec="))) return line.mid(5);
    }
    return {};
}

// The value of `key` in the group of a desktop or list file, "" when none.
QString desktop_value(const QString& path, const QString& group, const QString& key) {
    // The first matching line of the group wins, with its value trimmed. An unreadable file, or a
    // key that is missing, gives an empty string.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    bool in_group = false;
    const QString prefix = key + QLatin1Char('=');
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) in_group = line == QLatin1Char('[') + group + QLatin1Char(']');
        else if (in_group && line.startsWith(prefix)) return line.mid(prefix.size()).trimmed();
    }
    return {};
}

// An XDG base-directory list: the variable's folders, else the default.
QStringList xdg_folders(const char* variable, const QString& fallback) {
    QStringList out;
    // Entries that are not absolute are ignored. If none is left (the variable unset or all
    // relative), the fallback list is used.
    for (const QString& f : qEnvironmentVariable(variable).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (f.startsWith(QLatin1Char('/'))) out << f;
    if (out.isEmpty()) out = fallback.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return out;
}

QString xdg_home(const char* variable, const QString& below_home) {
    const QString v = qEnvironmentVariable(variable);
    // A relative or empty value is ignored, and the folder is taken under $HOME.
    if (v.startsWith(QLatin1Char('/'))) return v;
    return qEnvironmentVariable("HOME") + QLatin1Char('/') + below_home;
}

// The applications folders, the user's first.
QStringList application_folders() {
    // The user's data folder comes first, so the user's entries shadow the system's.
    QStringList out{xdg_home("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/applications")};
    for (const QString& d : xdg_folders("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        out << d + QStringLiteral("/applications");
    return out;
}

// The mimeapps.list files in the order they count.
QStringList mimeapps_lists() {
    // For example, XDG_CURRENT_DESKTOP "A:B" makes each folder contribute a-mimeapps.list,
    // b-mimeapps.list and then mimeapps.list, in that order.
    QStringList desktops;
    for (const QString& d : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops << d.toLower();
    QStringList folders{xdg_home("XDG_CONFIG_HOME", QStringLiteral(".config"))};
    folders << xdg_folders("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    folders << application_folders();
    QStringList out;
    for (const QString& folder : folders) {
        for (const QString& d : desktops) out << folder + QLatin1Char('/') + d + QStringLiteral("-mimeapps.list");
        out << folder + QStringLiteral("/mimeapps.list");
    }
    return out;
}

// The file of an installed desktop entry ("vendor-app.desktop" may stand in
// a subfolder "vendor/app.desktop"); "" when it is not installed, hidden or
// runs nothing.
QString installed_entry(const QString& id) {
    // For example, "a-b-c.desktop" is also looked for as "a/b-c.desktop" and "a/b/c.desktop". The
    // first file found in the first folder decides, even when it is hidden or runs nothing.
    if (!id.endsWith(QStringLiteral(".desktop")) || id.contains(QLatin1Char('/'))) return {};
    QStringList names{id};
    if (id.contains(QLatin1Char('-'))) {
        names << QString(id).replace(id.indexOf(QLatin1Char('-')), 1, QLatin1Char('/'));
        names << QString(id).replace(QLatin1Char('-'), QLatin1Char('/'));
    }
    for (const QString& folder : application_folders())
        for (const QString& name : names) {
            const QString path = folder + QLatin1Char('/') + name;
            if (!QFileInfo(path).isFile()) continue;
            const QString group = QStringLiteral("Desktop Entry");
            if (desktop_value(path, group, QStringLiteral("Hidden")) == QStringLiteral("true")) return {};
            if (desktop_value(path, group, QStringLiteral("Exec")).isEmpty()) return {};
            return path;
        }
    return {};
}

// Splits a semicolon-separated list of desktop-entry ids; empty items are skipped.
QStringList entry_ids(const QString& list) {
    QStringList out;
    for (const QString& id : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) out << id.trimmed();
    return out;
}

// The entry for one type, without its ancestors.
QString entry_for_type(const QString& type) {
    // Tries, in order: default applications, then added associations, then each folder's
    // mimeinfo.cache. Removed associations from every list filter out the added and cached
    // entries, but not the defaults. The first installed entry wins.
    const QStringList lists = mimeapps_lists();
    QStringList removed;
    for (const QString& list : lists)
        removed << entry_ids(desktop_value(list, QStringLiteral("Removed Associations"), type));
    for (const QString& list : lists)
        for (const QString& id : entry_ids(desktop_value(list, QStringLiteral("Default Applications"), type)))
            if (const QString path = installed_entry(id); !path.isEmpty()) return path;
    for (const QString& list : lists)
        for (const QString& id : entry_ids(desktop_value(list, QStringLiteral("Added Associations"), type)))
            if (!removed.contains(id))
                if (const QString path = installed_entry(id); !path.isEmpty()) return path;
    for (const QString& folder : application_folders())
        for (const QString& id :
             entry_ids(desktop_value(folder + QStringLiteral("/mimeinfo.cache"), QStringLiteral("MIME Cache"), type)))
            if (!removed.contains(id))
                if (const QString path = installed_entry(id); !path.isEmpty()) return path;
    return {};
}

}  // namespace

QString default_desktop_entry(const QString& mime_type) {
    const QMimeType t = QMimeDatabase().mimeTypeForName(mime_type);
    // The exact name comes first, then the canonical name when the given one is an alias, then
    // every ancestor type. So a type with no application of its own falls back to a more general
    // one, such as text/plain.
    QStringList types{mime_type};
    if (t.isValid()) {
        if (t.name() != mime_type) types << t.name();  // an alias
        types << t.allAncestors();
    }
    for (const QString& type : types)
        if (const QString path = entry_for_type(type); !path.isEmpty()) return path;
    return {};
}

// Turns an Exec value into an argument list for the file. "\s", "\n", "\t", "\r" and "\\" are
// unescaped first. The value is then split into words on blanks outside double quotes.
QStringList desktop_exec_arguments(const QString& exec, const QString& file) {
    // The value's own escapes first, then the quoting of the command line.
    QString value;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec[i] == QLatin1Char('\\') && i + 1 < exec.size()) {
            const QChar c = exec[++i];
            if (c == QLatin1Char('s')) value += QLatin1Char(' ');
            else if (c == QLatin1Char('n')) value += QLatin1Char('\n');
            else if (c == QLatin1Char('t')) value += QLatin1Char('\t');
            else if (c == QLatin1Char('r')) value += QLatin1Char('\r');
            else if (c == QLatin1Char('\\')) value += QLatin1Char('\\');
            else value += QLatin1Char('\\') + QString(c);
            continue;
        }
        value += exec[i];
    }
    QStringList words;
    QString word;
    bool in_word = false, quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (quoted) {
            // Inside quotes, a backslash makes the next character literal, so \" stays part of the
            // word.
            if (c == QLatin1Char('\\') && i + 1 < value.size()) word += value[++i];
            else if (c == QLatin1Char('"')) quoted = false;
            else word += c;
        } else if (c == QLatin1Char('"')) {
            // in_word is set as soon as a quote opens, so an empty "" still yields an empty
            // argument.
            quoted = in_word = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (in_word) words << word;
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) words << word;

    const QString url = QString::fromUtf8(QUrl::fromLocalFile(file).toEncoded());
    bool given = false;
    QStringList out;
    for (const QString& w : words) {
        QString arg;
        // A word that is only a field code, such as "%i", is dropped when it expands to nothing.
        // By contrast, "%%" or a longer word is kept even if it ends up empty.
        bool field_only = w.size() == 2 && w[0] == QLatin1Char('%');
        for (qsizetype i = 0; i < w.size(); ++i) {
            if (w[i] != QLatin1Char('%') || i + 1 >= w.size()) {
                arg += w[i];
                continue;
            }
            const QChar code = w[++i];
            if (code == QLatin1Char('%')) {
                arg += QLatin1Char('%');
                field_only = false;
            } else if (code == QLatin1Char('f') || code == QLatin1Char('F')) {
                arg += file;
                given = true;
            } else if (code == QLatin1Char('u') || code == QLatin1Char('U')) {
                arg += url;
                given = true;
            }
        }
        if (!arg.isEmpty() || !field_only) out << arg;
    }
    if (out.isEmpty()) return {};
    // For example, an Exec of "viewer" gives ["viewer", file]. An Exec of "viewer %u" gives
    // ["viewer", url] and nothing more.
    if (!given) out << file;
    return out;
}

// Builds one command line without the file, in Windows-1250. Each "%x" pair is removed, and "%%"
// becomes "%". For example, "prog --open %f" becomes "prog --open", with prog then looked up on
// PATH.
std::string desktop_exec_command(const QString& exec) {
    // Field codes go; "%%" is a percent sign.
    QString cmd;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec[i] == QLatin1Char('%') && i + 1 < exec.size()) {
            if (exec[i + 1] == QLatin1Char('%')) cmd += QLatin1Char('%');
            ++i;
            continue;
        }
        cmd += exec[i];
    }
    cmd = cmd.simplified();
    if (cmd.isEmpty()) return {};
    // A command that begins with a quote is returned as it stands, without any lookup.
    if (cmd.startsWith(QLatin1Char('"'))) return cp(cmd);
    const qsizetype blank = cmd.indexOf(QLatin1Char(' '));
    const QString program = blank < 0 ? cmd : cmd.left(blank);
    const QString rest = blank < 0 ? QString() : cmd.mid(blank);
    QString resolved = program;
    // Only a bare program name is searched for on PATH. If it is not found, the name is kept as
    // written.
    if (!program.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty()) resolved = found;
    }
    // A resolved path containing a blank is quoted, so it stays a single word of the command line.
    if (resolved.contains(QLatin1Char(' '))) resolved = QLatin1Char('"') + resolved + QLatin1Char('"');
    return cp(resolved + rest);
}

open_result QtServices::open_file(std::string_view path) {
    const QString file = os_path(path);
    // A missing path or a folder gives missing before any hook or lookup is tried.
    if (!QFileInfo(file).isFile()) return open_result::missing;
    if (answer_open) return answer_open(path) ? open_result::opened : open_result::no_program;
    const QString entry = default_desktop_entry(QMimeDatabase().mimeTypeForFile(file).name());
    if (entry.isEmpty()) return open_result::no_program;
    QStringList args = desktop_exec_arguments(desktop_entry_exec(entry), file);
    if (args.isEmpty()) return open_result::no_program;
    // The first argument is the program. A bare name must be found on PATH, or the result is
    // no_program.
    QString program = args.takeFirst();
    if (!program.contains(QLatin1Char('/'))) program = QStandardPaths::findExecutable(program);
    if (program.isEmpty()) return open_result::no_program;
    // The program is started detached, so it keeps running on its own and is never waited for.
    return QProcess::startDetached(program, args) ? open_result::opened : open_result::no_program;
}

std::string QtServices::dxf_program() {
    const QString entry = default_desktop_entry(QStringLiteral("image/vnd.dxf"));
    // Gives an empty string when no application handles the DXF type.
    return entry.isEmpty() ? std::string() : desktop_exec_command(desktop_entry_exec(entry));
}

std::vector<FontInfo> QtServices::fonts() {
    std::vector<FontInfo> out;
    for (const QString& family : QFontDatabase::families()) {
        // Families that Windows-1250 cannot spell are skipped, because the program's names are
        // held in that code page.
        if (QFontDatabase::isPrivateFamily(family) || !fits_cp1250(family)) continue;
        // The second value is 1 for a fixed-pitch family and 2 for any other family.
        out.push_back({cp(family), QFontDatabase::isFixedPitch(family) ? 1 : 2, QFontDatabase::isScalable(family)});
    }
    // When no family is usable, the program's built-in font list is returned instead.
    if (out.empty()) return builtin_font_list();
    return out;
}

// For example, family "Foo" with style "Bold" gives "Foo Bold (TrueType)". "Regular", "Book",
// "Normal", "Roman" and "Standard" in any case add nothing, giving "Foo (TrueType)".
QString font_table_name(const QString& family, const QString& style, bool opentype) {
    static const QStringList regular = {QStringLiteral("Regular"), QStringLiteral("Book"), QStringLiteral("Normal"),
                                        QStringLiteral("Roman"), QStringLiteral("Standard")};
    QString name = family;
    if (!style.isEmpty() && !regular.contains(style, Qt::CaseInsensitive)) name += QLatin1Char(' ') + style;
    return name + (opentype ? QStringLiteral(" (OpenType)") : QStringLiteral(" (TrueType)"));
}

// Lists the installed outline font files through fontconfig, each with a display name and a bare
// file name. The list is sorted by name, and where names repeat, only the first file fontconfig
// reports is kept.
std::vector<FontFile> QtServices::font_files() {
    std::vector<FontFile> out;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_FONTFORMAT, FC_OUTLINE, nullptr);
    // The empty pattern matches every font, and the object set limits each result to the five
    // properties read below.
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    std::set<std::string> names;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcChar8* family = nullptr;
        FcChar8* style = nullptr;
        FcChar8* file = nullptr;
        FcChar8* format = nullptr;
        FcBool outline = FcFalse;
        if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch ||
            FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        // A font that lacks the outline property is kept; only one that says it is not an outline
        // font is skipped.
        if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) continue;
        FcPatternGetString(font, FC_STYLE, 0, &style);
        FcPatternGetString(font, FC_FONTFORMAT, 0, &format);
        const QString path = QString::fromUtf8(reinterpret_cast<const char*>(file));
        const QString suffix = QFileInfo(path).suffix().toLower();
        const QString fmt = format ? QString::fromUtf8(reinterpret_cast<const char*>(format)) : QString();
        bool opentype = false;
        // An ".otf" suffix or the CFF format marks OpenType. Otherwise only the TrueType format is
        // accepted.
        if (suffix == QStringLiteral("otf") || fmt == QStringLiteral("CFF")) opentype = true;
        else if (fmt != QStringLiteral("TrueType")) continue;  // Type 1, bitmap and other formats
        const QString name =
            font_table_name(QString::fromUtf8(reinterpret_cast<const char*>(family)),
                            style ? QString::fromUtf8(reinterpret_cast<const char*>(style)) : QString(), opentype);
        const QString file_name = QFileInfo(path).fileName();
        if (!fits_cp1250(name) || !fits_cp1250(file_name)) continue;
        if (!names.insert(cp(name)).second) continue;
        out.push_back({cp(name), cp(file_name)});
    }
    // Every fontconfig object created above is freed here. The set is freed only when FcFontList
    // returned one.
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::sort(out.begin(), out.end(),
              [](const FontFile& a, const FontFile& b) { return AnsiCompareText(a.name, b.name) < 0; });
    return out;
}

// Creates the printer on first use; the same QtPrinter then serves every later call.
TPrinter& QtServices::printer() {
    if (!printer_) printer_ = std::make_unique<QtPrinter>();
    return *printer_;
}

std::unique_ptr<TBitmap> QtServices::make_bitmap(int width, int height) {
    return std::make_unique<QtBitmap>(width, height);
}

void QtServices::process_messages() { QCoreApplication::processEvents(); }

// While a job runs in the window, the user's input reaches only the job's
// cancel control (the mouse on its widget) and the Esc key, which goes to
// the toolkit as the key that stops the job; every other press, release,
// wheel turn, key, shortcut, menu or drag is dropped before any widget (a
// menu bar, a line edit) acts on it natively. A window's own events pass:
// Qt hands them on to the widget, where they are looked at.
class QtServices::job_input_filter : public QObject {
public:
    explicit job_input_filter(Renderer& renderer) : renderer_(renderer) {}

    // Installed on the application, this filter sees the events of every object before they
    // arrive. Returning true drops an event, and returning false lets it through.
    bool eventFilter(QObject* obj, QEvent* ev) override {
        switch (ev->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::NonClientAreaMouseButtonPress:
            case QEvent::NonClientAreaMouseButtonRelease:
            case QEvent::NonClientAreaMouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop: break;
            // Everything that is not user input, such as painting, resizing or timers, passes
            // untouched.
            default: return false;
        }
        auto* w = qobject_cast<QWidget*>(obj);
        // Events of objects that are not widgets pass here; Qt then hands them on to a widget,
        // where this filter meets them again.
        if (!w) return false;
        const QEvent::Type t = ev->type();
        if (t == QEvent::KeyPress || t == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(ev);
            // Only a fresh press of Esc reaches the program, as VK_ESCAPE, and its repeats and
            // releases are dropped. Every other key event is dropped as well.
            if (key->key() == Qt::Key_Escape && t == QEvent::KeyPress && !key->isAutoRepeat())
                renderer_.input([] { user::key_down(VK_ESCAPE, 0, 0); });
            return true;
        }
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick) {
            const TApplication* app = current_application();
            QWidget* cancel = app ? renderer_.widget_for(app->job_cancel_control()) : nullptr;
            // A mouse press, release or double click on the cancel control, or on any of its
            // children, passes. Mouse events everywhere else are dropped.
            if (cancel && (w == cancel || cancel->isAncestorOf(w))) return false;
        }
        // Ignoring a drag enter or move refuses the drop, so the pointer shows that nothing can be
        // dropped.
        if (t == QEvent::DragEnter || t == QEvent::DragMove) static_cast<QDropEvent*>(ev)->ignore();
        return true;
    }

private:
    Renderer& renderer_;
};

void QtServices::job_started() {
    // The cancel button takes no focus: no focus moves while a job runs.
    const TApplication* app = current_application();
    // The focus policy is set on every call, even when the filter is already installed.
    if (QWidget* cancel = app ? renderer_->widget_for(app->job_cancel_control()) : nullptr)
        cancel->setFocusPolicy(Qt::NoFocus);
    // A nested job reuses the installed filter rather than stacking a second one.
    if (job_filter_) return;
    job_filter_ = std::make_unique<job_input_filter>(*renderer_);
    qApp->installEventFilter(job_filter_.get());
}

void QtServices::job_ended() {
    const TApplication* app = current_application();
    // The filter stays while the application still reports a running job, so only the end of the
    // last job removes it.
    if (!job_filter_ || (app && app->running_job())) return;
    qApp->removeEventFilter(job_filter_.get());
    job_filter_.reset();
    // Whatever Qt did with its focus meanwhile (a widget hidden), the
    // keyboard is the focused control's again.
    renderer_->give_keyboard_back();
}

// Lets the event loop run during a job. The installed filter keeps all user input out, except Esc
// and the cancel control.
void QtServices::process_job_input() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

int QtServices::exec_main_loop() {
    // The flag stays true only while QApplication::exec runs, and terminate relies on it.
    main_loop_running_ = true;
    const int status = QApplication::exec();
    main_loop_running_ = false;
    return status;
}

// Only a running main loop is told to end: an exit asked for outside it
// would make every later event loop of the process (a message box's, say)
// return at once.
void QtServices::terminate() {
    if (main_loop_running_) QCoreApplication::exit(0);
}

}  // namespace gui
