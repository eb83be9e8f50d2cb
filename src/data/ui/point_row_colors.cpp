#include "data/ui/point_row_colors.h"

#include "core/session.h"
#include "core/settings.h"
#include "platform/dataset/dataset.h"

namespace {

QString FlagOf(const platform::dataset::Dataset& d, int row, const char* field) {
  const int index = d.FieldIndex(QString::fromLatin1(field));
  return index < 0 ? QString() : d.Value(row, index).toString();
}

}  // namespace

QColor PointRowColor(const QString& personal, const QString& patrol, const QString& initiating,
                     const QString& loan, const QString& incident) {
  const core::Session* s = core::ProgramSession();
  const core::OptionSettings defaults;
  const core::OptionSettings& o = s ? s->settings.options : defaults;
  const std::pair<const QString*, const QString*> roles[] = {{&personal, &o.colorPersonal},
                                                             {&patrol, &o.colorRound},
                                                             {&initiating, &o.colorInitiating},
                                                             {&loan, &o.colorLoan},
                                                             {&incident, &o.colorIncident}};
  for (const auto& [flag, colour] : roles)
    if (flag->trimmed() == u"T") return core::ColorFromName(*colour);
  return {};
}

QColor PointRowColor(const platform::dataset::Dataset& d, int row) {
  if (row < 0 || row >= d.RecordCount()) return {};
  return PointRowColor(FlagOf(d, row, "I_PERSONAL"), FlagOf(d, row, "I_OBCHODOWY"),
                       FlagOf(d, row, "I_INICJUJACY"), FlagOf(d, row, "I_WYPOZYCZENIOWY"),
                       FlagOf(d, row, "I_INCYDENT"));
}

PointRowColours::PointRowColours(const platform::dataset::Dataset* dataset, QObject* parent)
    : QIdentityProxyModel(parent), dataset_(dataset) {}

QVariant PointRowColours::data(const QModelIndex& index, int role) const {
  if (role == Qt::BackgroundRole && dataset_) {
    const QColor colour = PointRowColor(*dataset_, mapToSource(index).row());
    if (colour.isValid()) return colour;
  }
  return QIdentityProxyModel::data(index, role);
}
