#include "data/ui/description_files.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QSaveFile>

#include "core/application.h"
#include "data/description_file.h"
#include "data/dm.h"
#include "data/ui/guarded.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"

namespace {

constexpr const char* kTable = "description_files";

QString Text(const char* key) { return platform::lang::Table::Get(kTable).Text(QString::fromLatin1(key)); }

// The file chosen in a dialog of ours; "" when cancelled.
QString ChooseFile(QWidget* owner, bool save) {
  QFileDialog dialog(owner, Text(save ? "sdEXPORT" : "odIMPORT"));
  dialog.setObjectName(save ? QStringLiteral("sdEXPORT") : QStringLiteral("odIMPORT"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters(Text("IDS_FILTER").split(u';'));
  dialog.setDefaultSuffix(QStringLiteral("dnp"));
  if (save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(QStringLiteral("opisy"));
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

// The hourglass while the work runs, on every path.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void ExportDescriptionFile(QWidget* owner) {
  const QString path = ChooseFile(owner, true);
  if (path.isEmpty()) return;
  bool written = false;
  QString error;
  {
    WaitCursor wait;
    data_ui::Guarded(owner, [&] {
      QSaveFile file(path);
      written = file.open(QIODevice::WriteOnly) &&
                file.write(data::FormatDescriptionFile(data::ReadDescriptionsForExport())) >= 0 &&
                file.commit();
      if (!written) error = file.errorString();
    });
  }
  if (written) core::ShowPlainMessage(owner, Text("IDS_216"));
  else if (!error.isEmpty()) core::ShowPlainMessage(owner, Text("IDS_FILE") + u' ' + path + u'\n' + error);
}

void ImportDescriptionFile(QWidget* owner) {
  const QString path = ChooseFile(owner, false);
  if (path.isEmpty()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    core::ShowPlainMessage(owner, Text("IDS_FILE") + u' ' + path + u'\n' + file.errorString());
    return;
  }
  std::vector<data::DescriptionRow> rows;
  QString badLine;
  if (!data::ParseDescriptionFile(file.readAll(), &rows, &badLine)) {
    core::ShowPlainMessage(owner, Text("IDS_LINE") + u'\n' + badLine);
    return;
  }
  bool imported = false;
  {
    WaitCursor wait;
    data_ui::Guarded(owner, [&] {
      data::ImportDescriptions(rows);
      imported = true;
    });
  }
  if (!imported) return;
  data_ui::Guarded(owner, [] {
    auto& info = dm->tbINFO;
    if (info.Active()) {
      info.Reopen();
      info.First();
    }
  });
  core::ShowPlainMessage(owner, Text("IDS_234"));
}
