#include "reports/mail_queue.h"

#include <QFileInfo>

#include "core/application.h"
#include "core/session.h"
#include "core/settings.h"
#include "data/sql_helpers.h"
#include "platform/dataset/dataset.h"

namespace reports {
namespace {

QString NameOnly(const QString& fileName) { return QFileInfo(fileName).fileName(); }

}  // namespace

bool IsQueued(const QString& fileName) {
  return data::RecordExists(QString::fromLatin1(kIsQueuedSql), {NameOnly(fileName)});
}

void QueueFileForSending(const QString& fileName) {
  if (IsQueued(fileName)) return;
  data::ExecSql(QString::fromLatin1(kQueueFileSql), {NameOnly(fileName)});
}

void ClearQueue() { data::ExecSql(QString::fromLatin1(kClearQueueSql)); }

QStringList QueuedFileNames() {
  QStringList names;
  auto query = data::OpenQuery(QString::fromLatin1(kQueuedNamesSql));
  for (query->First(); !query->Eof(); query->Next()) names << query->FieldByName(QStringLiteral("PDW_NAZWA")).AsString();
  return names;
}

QString ExportFolder() { return core::ExportFolder(); }

bool IsPlainFileName(const QString& name) {
  if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QLatin1String("..")))
    return false;
  for (QChar c : name)
    if (c.unicode() < 0x20) return false;
  return true;
}

}  // namespace reports
