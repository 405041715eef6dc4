// The project writer: the body of a project file (the profile, sump and
// pipe-series sections), the whole file with the settings of mode "plik"
// and the title block after it, and the save, save-as and autosave with
// their ".err" copies. A file is replaced only once all of it is written,
// so a failed save leaves the previous file as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct ini_record;

// Appends the body lines of the open project, each ended by CR LF.
void project_body(std::string& out);
// The settings of mode "plik" and the title block, as they follow the body
// in the project file.
std::string project_settings_image();
// The writes that make that text (ini_record_text gives it): equal records
// make the same text, and a record costs a fraction of its text.
ini_record project_settings_record();

// Writes the whole project file: the body, then the settings of mode
// "plik" and the title block, in one piece through a temporary file beside
// it. Raises EInOutError or EIniFileException when it cannot.
void write_project_file(const std::string& path);

// The name proposed for a project never saved: the file-name pattern of
// the settings expanded for the project, blanks made "_", Polish letters
// made plain and the characters a file name cannot hold removed.
std::string proposed_file_name();

// The remembered folder of a kind of file dialog (section "program" of the
// user's "halvoren.ini", the key given): reading gives the stored folder,
// by default the folder of `path`; writing stores the folder of `path` when
// that file exists and its path does not contain "autosave".
std::string dopisz_path(std::string_view path, std::string_view key, bool write);

// The folder the project dialogs (open, save, save as) start in: the one
// remembered under "path" while it exists, else the documents folder's
// "projects/" (made when missing), else the documents folder itself.
std::string project_dialog_folder();

// This run's autosave file in the configuration folder (files/autosaves.h).
std::string autosave_path();

// The main window's caption set to `project_caption()`.
void set_project_caption();
// The main window's title: "<file>[*] — <program>", the mark while the
// project is modified; the program's name alone for a new, unmodified one.
std::string project_caption();

// Saves the project to its path, asking for one first when it has none
// (and, for a project read from a legacy text, when "<text>.hlv" exists).
// True when the file was written; false when the dialog was cancelled.
// A failure raises and changes nothing but the ".err" copy.
bool zapisz_projekt();
// Saves under a path asked for; the previous path stays when the dialog is
// cancelled or the save fails.
bool zapisz_projekt_jako();
// Writes the project to the autosave file, leaving the path, the modified
// state and the caption as they are; a tick while a save runs is skipped
// (false).
bool autozapis();
// The file of the project an autosave file was written for ("" for a
// project never saved); nullopt when the file does not say (written before
// autosave files said it) or cannot be read. An autosave file holds it in
// its section "autozapis", key "projekt".
std::optional<std::string> autosaved_project(const std::string& autosave);
// The file of a project recovered from the autosave ("" for none, or for a
// project never saved): a save that asks for a name proposes it, and the
// next autosave names it, and the main window's caption names it as
// recovered while `recovered` holds. A save to a file of the user's forgets
// it, and deletes the ".bak" copy that the open made of `autosave`, the
// autosave file the work was recovered from.
void set_recovered_project(std::string path, bool recovered = false, std::string autosave = {});
const std::string& recovered_project();
// Whether a save or an autosave is running.
bool project_save_running();
