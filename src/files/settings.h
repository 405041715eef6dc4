// Reading and writing the settings file in its modes: "opcje" (the user's
// options file or a settings file), "plik" (the settings block of a project
// file), "koszt" (a cost-estimate file), "opcje_koszt" (the cost-estimate
// options), "close" (the band rows only) and, for reading, "lang" (the
// language-dependent settings when a language is applied).
#pragma once

#include <string>
#include <vector>

class IniFile;
struct koszt_material;

// Writes the settings of the mode into the file; any other mode writes
// nothing. A refused write raises EIniFileException and leaves the file as
// it was.
void zapisz_opcje(const std::string& path, const std::string& mode);
// The same into an ini that is written later (or only read as text); not
// for mode "opcje", whose write says that the settings are kept.
void zapisz_opcje(IniFile& ini, const std::string& mode);
// Reads the settings of the mode from the file into the controls and the
// process-wide values, then refreshes the settings dialog (var2contr).
void czytaj_opcje(const std::string& path, const std::string& mode);

// The settings a project keeps of its own and no options file gives (the
// treatment page's drainage field and filter, its page, the crossing and
// casing descriptions), for a new project: each as a project file that
// gives none of them has it.
void new_project_own_settings();
// Says in one message what the reads since the last such message refused
// (settings_state::refused_reads: the numbers of a settings or project file
// that the fields they go to would refuse, each replaced by its default),
// naming the file; says nothing when they refused nothing.
void report_refused_settings(const std::string& path);

// A project made or opened keeps the estimate parameters in its file only
// when the settings read for it (the options file, the project file) say
// so: the option is off before they are read, since a read only ever
// switches it on. Another project's option would make its save carry
// parameters it never had and its estimates' files lose theirs.
void forget_calc_params_in_project();

// What mode "koszt" writes at the head of an estimate file, into `ini`:
// unless the estimate parameters travel in the project file, [calc] and
// the resource lists given as [calc_r], [calc_m] and [calc_s].
void write_estimate_settings(IniFile& ini, const std::vector<koszt_material>& labour,
                             const std::vector<koszt_material>& materials,
                             const std::vector<koszt_material>& equipment);

// The settings file in use, the one "Zapisz" of the settings dialog writes:
// the settings file tied to the project, else the user's "halvoren.ini".
std::string settings_file_in_use();
// The text a write of the settings in mode "opcje" gives (into no file).
std::string settings_image();
// The settings are now those of the settings file in use (just read from
// it or written): nothing applied is left unsaved. A write in mode "opcje"
// says so itself.
void settings_kept();
// OK of the settings dialog applied its settings: they are left unsaved
// when they differ from those last kept (and stay so until a write).
void settings_applied();
// Settings applied with OK and not written since.
bool settings_unsaved();

// Copies the settings dialog's controls into the process-wide values; true
// when a change needs the current profile recalculated.
bool contr2var();
// Copies the treatment page's drainage edits (sand and gravel heights, the
// spacing of the drains) into the process-wide values; a text that is no
// number gives the default (0.40, 0.30, 1.50).
void drainage_edits_to_settings();
// Copies the process-wide values into the controls: mode "opcje" the
// dialog's part, "drenaz" the main window's drainage edits, "" both.
void var2contr(const std::string& mode = "");
// The unit of the user column "Calc 1" from its formula's variables.
void set_calc_column_unit();
// The slope sign from the settings dialog; true when it changed.
bool kier_spad();
// Binds the settings dialog's key filters of its number fields, the "0"
// that the automatic-fill fields take when left empty, the line exchange
// of the value lists' memo and the scale cell that a fitted sheet locks.
void connect_field_handlers();
