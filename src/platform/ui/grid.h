#pragma once
// The read-only grids of the program's windows: whole-row selection of one
// row, no row header, and the last column stretched to the grid's width.

class QTableView;

namespace platform::ui {

// Sets a grid up as above.
void SetUpGrid(QTableView* grid);

// Sizes every column to its contents after the grid was filled, keeping the
// last column stretched to the grid's width (sizing a column to its contents
// takes the stretch off the last one until the grid is resized).
void FitGridColumns(QTableView* grid);

}  // namespace platform::ui
