// The project's networks as input files of the network simulators: the
// water mains as an EPANET file, the sewers and storm drains as a SWMM
// file. Each writer builds the whole network from the included profiles of
// its network types, checks it against what the engine takes and only
// then gives the file's lines; no window is involved.
#pragma once

#include <string>
#include <vector>

struct network_file {
    // Whether any included profile of the file's network types has nodes.
    bool has_nodes = false;
    // What keeps the network from the engine, each with the profile's name
    // and the node or segment; the lines are empty when there is any.
    std::vector<std::string> problems;
    // The file's lines (Windows-1250, written with CR LF).
    std::vector<std::string> lines;
};

// The EPANET input file of the included water-main profiles ("w"):
// reservoirs, junctions with their demands, pipes, pumps and the nodes'
// positions on the scheme sheet (`wezel.scheme_x`, `scheme_y` as left).
network_file epanet_network();

// The SWMM input file of the included sewer and storm-drain profiles ("d",
// "k"): junctions and outfalls at the nodes' bottoms, conduits with their
// offsets and initial flows, ideal pumps, the scheme positions, circular
// cross-sections and each node's own inflow as dry-weather flow.
network_file swmm_network();

// Whether the segment that begins at the node is pumped (the pump-station
// mark the bill of materials leaves).
struct wezel;
bool pumped_segment(const wezel& node);
