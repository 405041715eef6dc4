// The object editor's reading and writing of object files: the file
// readers' records become the project's working copies.
#include "forms/ed_obiekt.h"

#include <utility>

#include "editors/object_files.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/state.h"
#include "model/tanks.h"
#include "platform/sysutils.h"

namespace {

// The path of an object file as found (object files come from systems that
// ignore letter case); the path itself when there is none.
std::string object_path(const std::string& file) {
    const std::string found = find_object_file(file);
    return found.empty() ? file : found;
}

// The head and add-ons read become the working copies; the add-ons are
// bound to the current node of the node table when the profile has nodes.
void take_common(mat_main& head, mat_adds& adds, const mat_main& read_head, const mat_adds& read_adds) {
    head.name = read_head.name;
    const std::string node_name = adds.node_name;
    const uint16_t node_id = adds.node_id;
    adds = read_adds;
    adds.node_name = node_name;
    adds.node_id = node_id;
    model_state& m = model();
    if (m.current_profile < m.profiles.size()) {
        const auto& nodes = m.profiles[m.current_profile].nodes;
        const int row = view().current_node();
        if (row >= 0 && static_cast<std::size_t>(row) < nodes.size()) {
            adds.node_name = nodes[static_cast<std::size_t>(row)].wez;
            adds.node_id = nodes[static_cast<std::size_t>(row)].id;
        }
    }
    m.project.main_copy = head;
    m.project.adds_copy = adds;
}

// A record read from a file replaces `record`; its head and add-ons become
// the working copies, bound to the current node.
template <class R>
void take_record(R& record, R read) {
    mat_main head = record.main;
    mat_adds adds = record.adds;
    take_common(head, adds, read.main, read.adds);
    read.main = head;
    read.adds = adds;
    record = std::move(read);
}

}  // namespace

void TtObjectProp::czytaj_dane_obiekt_main(const std::string& file, mat_main& head) {
    const object_common read = read_object_common(object_path(file));
    head.name = read.main.name;
    model().project.main_copy = head;
}

void TtObjectProp::czytaj_dane_obiekt_adds(const std::string& file, mat_adds& adds) {
    const object_common read = read_object_common(object_path(file));
    mat_main head = model().project.main_copy;
    take_common(head, adds, head, read.adds);
}

void TtObjectProp::czytaj_dane_vars(const std::string& file, std::string& text) {
    const std::string path = object_path(file);
    const object_common read = read_object_common(path);
    mat_main head;
    mat_adds adds;
    take_common(head, adds, read.main, read.adds);
    text = join_object_variables(read_object_variables(path));
}

void TtObjectProp::czytaj_dane_osadnik(const std::string& file, mat_osadnik& tank) {
    take_record(tank, read_object_tank(object_path(file)));
}

void TtObjectProp::czytaj_dane_studzienka(const std::string& file, mat_studzienka& sump) {
    // The project's part of the record (links, computed lists) stays.
    mat_studzienka read = read_object_sump(object_path(file));
    read.connections = sump.connections;
    read.inlet_nodes = sump.inlet_nodes;
    read.inlet_diameters = sump.inlet_diameters;
    read.inlet_angles = sump.inlet_angles;
    read.inlet_ordinates = sump.inlet_ordinates;
    read.extra_inlet = sump.extra_inlet;
    read.fittings_lift = sump.fittings_lift;
    read.bottom = sump.bottom;
    read.total_height = sump.total_height;
    read.drop_size = sump.drop_size;
    take_record(sump, std::move(read));
}

void TtObjectProp::czytaj_dane_typosz(const std::string& file, mat_rura_typosz& series) {
    take_record(series, read_object_series(object_path(file)));
}

void TtObjectProp::zapisz_dane_obiekt(const std::string& file) {
    const projekt& p = model().project;
    write_object_common(file, p.main_copy, p.adds_copy);
}

void TtObjectProp::SaveObject(const std::string& file) {
    const projekt& p = model().project;
    const std::string kind = l_ObjectKind->Hint();
    if (jest_obiekt2(kind, "osadnikopodobne")) {
        mat_osadnik tank = p.tank_copy;
        tank.main = p.main_copy;
        tank.adds = p.adds_copy;
        write_object_tank(file, tank);
    } else if (kind == "sump") {
        mat_studzienka sump = p.sump_copy;
        sump.main = p.main_copy;
        sump.adds = p.adds_copy;
        write_object_sump(file, sump);
    } else if (kind == "pipe") {
        mat_rura_typosz series = p.series_copy;
        series.main = p.main_copy;
        series.adds = p.adds_copy;
        write_object_series(file, series);
    } else if (!object_variables(kind).empty()) {
        write_object_variables(file, p.main_copy, p.adds_copy, variable_values);
    } else {
        zapisz_dane_obiekt(file);
    }
}
