// The object property editor.
#pragma once

#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/stdctrls.h"

struct mat_adds;
struct mat_main;
struct mat_osadnik;
struct mat_rura_typosz;
struct mat_studzienka;

class TtObjectProp : public TForm {
public:
    explicit TtObjectProp(TComponent* owner);

    // Its Tag is the mode: 1 edits an object of the project, 0 makes a new one.
    // The hint of l_ObjectKind holds the object kind, its Tag the index of
    // the record to edit (-1 none).
    TLabel* l_ObjectKind;

    // The values of the editor's variable rows, in the order of its kind's
    // variables (SaveObject writes them for a kind that keeps its values in
    // the node).
    std::vector<std::string> variable_values;

    // Readers of an object file (section [object]). Each reads the head and
    // add-ons first, which also replace the project's working head and
    // add-ons; the add-ons are bound to the current node of the node table
    // when the current profile has nodes. A missing key reads as its
    // default, a missing file as all defaults.
    void czytaj_dane_obiekt_main(const std::string& file, mat_main& head);
    void czytaj_dane_obiekt_adds(const std::string& file, mat_adds& adds);
    // The object variables of the file's kind, each followed by "|"; empty
    // for a kind without them.
    void czytaj_dane_vars(const std::string& file, std::string& text);
    // A tank's sizes, covers and next chamber (beside the file read).
    void czytaj_dane_osadnik(const std::string& file, mat_osadnik& tank);
    void czytaj_dane_studzienka(const std::string& file, mat_studzienka& sump);
    void czytaj_dane_typosz(const std::string& file, mat_rura_typosz& series);
    // Writes the common keys from the working head and add-ons.
    void zapisz_dane_obiekt(const std::string& file);
    // Writes the common keys and those of the editor's kind (the hint of
    // l_ObjectKind): a tank, sump or pipe series from the project's working
    // copy, a kind with variables from variable_values. Every other key of
    // the file stays. Raises EIniFileException when the file cannot be written.
    void SaveObject(const std::string& file);
};

extern TtObjectProp* tObjectProp;
