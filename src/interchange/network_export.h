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
    // The whole file (Windows-1250, every line ended by CR LF), unless a
    // sink took it.
    std::string text;
};

// Takes a file's text piece by piece, in order. A writer given one hands
// it the file as it makes it, only once the network has passed its checks
// (a refused network hands it nothing), and keeps no text.
using text_sink = std::function<void(std::string_view)>;

// The EPANET input file of the included water-main profiles ("w"):
// reservoirs, junctions with their demands, pipes, pumps and the nodes'
// positions on the scheme sheet (`node_drawn::scheme_x`, `scheme_y` as left).
network_file epanet_network(const text_sink& put = {});

// The SWMM input file of the included sewer and storm-drain profiles ("d",
// "k"): junctions and outfalls at the nodes' bottoms, conduits with their
// offsets and initial flows, ideal pumps, the scheme positions, circular
// cross-sections and each node's own inflow as dry-weather flow.
network_file swmm_network(const text_sink& put = {});
