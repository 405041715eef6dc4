// The state of the running program's project, field by field, each field
// named, for the checks that a save and an open lose nothing: what the
// project held before a save is compared with what the program holds after
// the file is opened again, never the writer's text with itself, so that a
// value the reader drops or fills with a default is seen as well as one the
// writer leaves out.
//
// The records: each profile's header, every field of its nodes (but what a
// drawing or the bill leaves at a node and makes again), its annotation
// records and tank records; the project's sumps and pipe series; the
// project data. Named "profile <name>, node <n> <name>: dno" and alike.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "model/records.h"

// Name -> value text (reals to the last bit).
using state_fields = std::map<std::string, std::string>;

// The records of the open project.
state_fields project_record_fields();

// The fields of one record by their names alone ("dno", "main.name"), as
// project_record_fields names them after the record.
state_fields record_fields(const odcinek& header);
state_fields record_fields(const wezel& node);
state_fields record_fields(const rzedne_npm& ordinate);
state_fields record_fields(const teren_opis& terrain);
state_fields record_fields(const granica_opis& boundary);
state_fields record_fields(const oslonowa& casing);
state_fields record_fields(const kolizja& crossing);
state_fields record_fields(const przekroj& section);
state_fields record_fields(const mat_osadnik& tank);
state_fields record_fields(const mat_studzienka& sump);
state_fields record_fields(const mat_rura_typosz& series);

// "<name>: <before> -> <after>" for every field that differs, or is in one
// and not in the other; at most `limit` of them, then "... and <n> more".
std::vector<std::string> state_differences(const state_fields& before, const state_fields& after,
                                           std::size_t limit = 12);
// The same joined into one text, one difference a line; empty when equal.
std::string state_difference_text(const state_fields& before, const state_fields& after, std::size_t limit = 12);
