// The project's networks as input files of the network simulators: the
// water mains as an EPANET file, the sewers and storm drains as a SWMM
// file. Each writer builds the whole network from the included profiles of
// its network types, checks it against what the engine takes and only
// then gives the file's text; no window is involved.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct network_file {
    // Whether any included profile of the file's network types has nodes.
    bool has_nodes = false;
    // What keeps the network from the engine, each with the profile's name
    // and the node or segment; the text is empty when there is any.
    std::vector<std::string> problems;
    // What the engine takes but computes otherwise than the profiles show
    // (a sewer that rises in its flow direction), each with the profile's
    // name and the segment.
    std::vector<std::string> warnings;
    // What the file assumes that the project does not say (an ideal pump
    // where the project holds no pump curve, a conduit at its typed
    // diameter where no pipe series gives its bore), each with the
    // profile's name and the node or segment: told with the file written.
    std::vector<std::string> notes;
    // The whole file (Windows-1250, every line ended by CR LF), unless a
    // sink took it or the warnings stopped it.
    std::string text;
};

// Takes a file's text piece by piece, in order. A writer given one hands
// it the file as it makes it, only once the network has passed its checks
// (a refused network hands it nothing), and keeps no text.
using text_sink = std::function<void(std::string_view)>;
// Hears the warnings of a network that passed its checks, before any of
// its text is made; the file is made only when it answers true.
using warnings_heard = std::function<bool(const std::vector<std::string>&)>;

// Asked where the program cannot tell whether a rising main ends at a
// manhole on its way (the question names the profile, the pump station and
// the manhole): true ends it there, false takes it on through the manhole.
using rising_main_end_asked = std::function<bool(const std::string& question)>;

// The head of a reservoir without a water level of its own above its
// terrain (metres) unless the export is told another.
constexpr double default_reservoir_height = 30;
// The roughness of a pipe no pipe series gives one (millimetres, the
// Darcy-Weisbach formula's) unless the export is told another.
constexpr double default_pipe_roughness = 0.1;

// The EPANET input file of the included water-main profiles ("w"), its
// head loss by Darcy-Weisbach: reservoirs with their head (the water level
// of the reservoir's object where it has one, else the terrain and
// `reservoir_height` over it), junctions with their demands, pipes at their
// bores (pipe_bore_of: a pipe in a pipe described on its line) with the
// roughness of the series that gives the bore, else `roughness`, pumps and
// the nodes' positions on the scheme sheet (`node_drawn::scheme_x`,
// `scheme_y` as left). A tank whose own segment is 0 m long is one junction
// with its outlet, under the tank's name, taking both nodes' demands.
network_file epanet_network(double reservoir_height = default_reservoir_height, const text_sink& put = {},
                            double roughness = default_pipe_roughness);

// What the EPANET file assumes where the project does not say it, before
// it is written: the note under the reservoirs' head (the reservoir object
// named as the user sees it), then one line a reservoir (its head and where
// it comes from), one line a material and diameter whose bore a shipped
// pipe series gives, and one line a pipe that goes out at its typed
// diameter (no series gives its bore).
struct epanet_assumptions {
    std::string note;
    std::vector<std::string> lines;
};
epanet_assumptions epanet_assumed();

// The SWMM input file of the included sewer and storm-drain profiles ("d",
// "k"): junctions and outfalls at the nodes' bottoms, a junction as deep
// as the ground above its bottom where the ground is known, conduits with
// their offsets and initial flows (a pipe in a pipe described on the line
// before), the scheme positions, circular cross-sections at
// the pipes' bores (a conduit no series gives one said in the notes) and
// each node's own inflow as dry-weather flow. A pump station's node is a
// storage node, its wet well (the sump's bottom, depth and diameter), with
// an ideal pump from it (said in the notes) into a junction of its own at
// its place, the station's outlet ("<node>.out", at the invert of the pipe
// leaving it), from which the rising main goes on, the station's segment
// under its own name the first of its conduits; they are force mains, and
// their nodes do not spill. The rising main runs to the point after which
// the line falls to its outlet (the first manhole after the station, else
// the profile's end), over any high points between; where the invert rises
// again after a manhole on its way, `ask` says whether it ends there (without
// `ask` it does).
// A tank with sizes is a storage node where the water enters it (its
// bottom the tank's inlet height under the inlet's level, its area the
// tank's plan, full up to its outlet at the start), and its own segment a
// side orifice of the segment's bore at the outlet's level into the node at
// the outlet. A tank whose own segment is 0 m long (the tank and its outlet
// at one place) is one junction under the tank's name, the pipe on from
// the outlet leaving it; any other segment of no length refuses the file,
// as does a pump station whose object gives no wet well. A conduit
// whose bottom rises in its flow direction is a warning, and a profile
// whose every conduit rises is one warning (its direction is the wrong way
// round): `heard` hears them first, when there are any.
network_file swmm_network(const text_sink& put = {}, const warnings_heard& heard = {},
                          const rising_main_end_asked& ask = {});
