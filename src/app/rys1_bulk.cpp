// The table's block commands: changing many values at once, interpolating
// between two nodes, one slope over several sections, and the node's
// terrain-interpolation mark.
#include "forms/rys1.h"

void TForm1::connect_bulk_handlers() {}
