// SPDX-License-Identifier: MIT
#include "largeboard.h"

#include "grid.h"

namespace LargeBoard {

// Forwards the 4x4 board's checks and moves to the shared Grid code, fixing the side at 4.
bool isPermutation(const Cells16 &cells) { return Grid::isPermutation(cells); }
// With an even side, parity also depends on the empty cell's row, hence the 4.
bool isSolvable(const Cells16 &cells) { return Grid::isSolvable(cells, 4); }
bool isGoal(const Cells16 &cells) { return Grid::isGoal(cells); }
int blankCell(const Cells16 &cells) { return Grid::blankCell(cells); }
bool slide(Cells16 &cells, int tile) { return Grid::slide(cells, tile, 4); }

} // namespace LargeBoard
