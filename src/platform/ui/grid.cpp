#include "platform/ui/grid.h"

#include <QHeaderView>
#include <QTableView>

namespace platform::ui {

void SetUpGrid(QTableView* grid) {
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
}

void FitGridColumns(QTableView* grid) {
  grid->resizeColumnsToContents();
  // Turning the stretch off and on again gives the last column the width
  // that is left.
  QHeaderView* header = grid->horizontalHeader();
  header->setStretchLastSection(false);
  header->setStretchLastSection(true);
}

}  // namespace platform::ui
