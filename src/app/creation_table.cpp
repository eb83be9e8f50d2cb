#include "app/creation_table.h"

#include <QApplication>

#include "core/common.h"
#include "core/device_panel.h"
#include "core/main_window.h"
#include "data/dm.h"

namespace app {

namespace {

template <typename T>
void Free(T*& global) {
  delete global;
  global = nullptr;
}

}  // namespace

const std::vector<CreationEntry>& CreationTable() {
  // Windows created after the data module link to its datasets; the
  // settings dialog's creation loads the settings that later windows read.
  static const std::vector<CreationEntry> table = {
      {1, "Tdm", "dm", [] { dm = new Tdm; }, [] { Free(dm); }},
      {2, "TformMAIN", "formMAIN", [] { formMAIN = new TformMAIN; }, [] { Free(formMAIN); }},
      {9, "TformCZYTNIKDANE", "formCZYTNIKDANE", [] { formCZYTNIKDANE = new TformCZYTNIKDANE; },
       [] { Free(formCZYTNIKDANE); }},
      {21, "TCommon", "Common", [] { Common = new TCommon; }, [] { Free(Common); }},
  };
  return table;
}

void CreateLongLivedWindows() {
  for (const CreationEntry& entry : CreationTable()) entry.create();
}

void DestroyLongLivedWindows() {
  const auto& table = CreationTable();
  for (auto it = table.rbegin(); it != table.rend(); ++it) it->destroy();
}

}  // namespace app
