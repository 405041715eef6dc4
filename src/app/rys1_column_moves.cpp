// The table's column commands: moving a column between the table and the
// side panel, and moving one column's data into another.
#include "forms/rys1.h"

void TForm1::connect_column_move_handlers() {}
