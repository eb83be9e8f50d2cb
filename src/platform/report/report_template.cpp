/*
 * Converts colour numbers to QColor and back, maps band kinds to their names in the file, and
 * walks the tree of bands a template holds. One templated walk serves the const and non-const
 * BandsInDesignOrder, and UniqueName uses it to gather the names already taken. Owner lookups
 * compare band addresses, so they only find bands that live inside the template passed in.
 */
#include "platform/report/report_template.h"

#include <QSet>

namespace platform::report {

// Red is the low byte: 0x000000FF gives QColor(255, 0, 0) and 0x00FF0000 gives QColor(0, 0, 255);
// the masks drop the high byte.
QColor ToQColor(ColorNumber bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Alpha is not kept, so the high byte of the result is always 0.
ColorNumber FromQColor(const QColor& color) {
  return static_cast<ColorNumber>(color.red()) | (static_cast<ColorNumber>(color.green()) << 8) |
         (static_cast<ColorNumber>(color.blue()) << 16);
}

bool ReportTemplate::IsEmpty() const {
  // The name and page setup are not consulted, so a template holding only a name and paper size
  // counts as empty.
  return !title && !pageHeader && !columnHeader && !pageFooter && !summary && masters.empty();
}

namespace {

struct KindName {
  BandKind kind;
  const char* name;
};
// Serves both directions of the name lookup with a linear scan; the names are the spellings used
// in the file.
constexpr KindName kKindNames[] = {
    {BandKind::ReportTitle, "reportTitle"}, {BandKind::PageHeader, "pageHeader"},
    {BandKind::ColumnHeader, "columnHeader"}, {BandKind::MasterData, "masterData"},
    {BandKind::DetailData, "detailData"},   {BandKind::GroupHeader, "groupHeader"},
    {BandKind::GroupFooter, "groupFooter"}, {BandKind::PageFooter, "pageFooter"},
    {BandKind::Summary, "summary"},
};

// With groups A (outer) and B the order is A header, B header, the band, each detail recursively,
// then B footer and A footer, the footers walked in reverse so they close innermost first.
template <typename Report, typename BandPtr, typename DataBandT>
void CollectData(DataBandT& data, std::vector<BandPtr>& out) {
  for (auto& group : data.groups)
    if (group.header) out.push_back(&*group.header);
  out.push_back(&data.band);
  for (auto& detail : data.details) CollectData<Report, BandPtr>(detail, out);
  for (auto it = data.groups.rbegin(); it != data.groups.rend(); ++it)
    if (it->footer) out.push_back(&*it->footer);
}

// Summary comes before the page footer here, the order the designer shows them.
template <typename BandPtr, typename Report>
std::vector<BandPtr> Collect(Report& report) {
  std::vector<BandPtr> out;
  if (report.title) out.push_back(&*report.title);
  if (report.pageHeader) out.push_back(&*report.pageHeader);
  if (report.columnHeader) out.push_back(&*report.columnHeader);
  for (auto& master : report.masters) CollectData<Report, BandPtr>(master, out);
  if (report.summary) out.push_back(&*report.summary);
  if (report.pageFooter) out.push_back(&*report.pageFooter);
  return out;
}

// Returns the data band whose own band is `band`, or whose group header or footer is; *group is
// written only in the group case, so the caller must start it at null.
DataBand* FindOwner(DataBand& data, const Band* band, Group** group) {
  if (&data.band == band) return &data;
  for (auto& g : data.groups) {
    if ((g.header && &*g.header == band) || (g.footer && &*g.footer == band)) {
      if (group) *group = &g;
      return &data;
    }
  }
  for (auto& detail : data.details)
    if (DataBand* found = FindOwner(detail, band, group)) return found;
  return nullptr;
}

}  // namespace

QString BandKindName(BandKind kind) {
  for (const auto& entry : kKindNames)
    if (entry.kind == kind) return QString::fromLatin1(entry.name);
  return QString();
}

std::optional<BandKind> BandKindFromName(const QString& name) {
  for (const auto& entry : kKindNames)
    if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) return entry.kind;
  return std::nullopt;
}

std::vector<Band*> BandsInDesignOrder(ReportTemplate& report) {
  return Collect<Band*>(report);
}

std::vector<const Band*> BandsInDesignOrder(const ReportTemplate& report) {
  return Collect<const Band*>(report);
}

DataBand* OwningDataBand(ReportTemplate& report, const Band* band) {
  for (auto& master : report.masters)
    if (DataBand* found = FindOwner(master, band, nullptr)) return found;
  return nullptr;
}

// For a data band's own band FindOwner succeeds but leaves group null, so the result is null there
// as well as for bands outside every data band.
Group* OwningGroup(ReportTemplate& report, const Band* band) {
  Group* group = nullptr;
  for (auto& master : report.masters)
    if (FindOwner(master, band, &group)) return group;
  return nullptr;
}

// Names are compared lower-cased: with "Memo1" and "memo2" taken, prefix "Memo" yields "Memo3".
// The loop ends because the set of used names is finite.
QString UniqueName(const ReportTemplate& report, const QString& prefix) {
  QSet<QString> used;
  for (const Band* band : BandsInDesignOrder(report)) {
    used.insert(band->name.toLower());
    for (const auto& object : band->objects) used.insert(object.name.toLower());
  }
  // Groups are not bands, so their names are gathered by a separate depth-first walk of the data
  // band tree.
  std::vector<const DataBand*> stack;
  for (const auto& master : report.masters) stack.push_back(&master);
  while (!stack.empty()) {
    const DataBand* data = stack.back();
    stack.pop_back();
    for (const auto& group : data->groups) used.insert(group.name.toLower());
    for (const auto& detail : data->details) stack.push_back(&detail);
  }
  for (int n = 1;; ++n) {
    const QString candidate = prefix + QString::number(n);
    if (!used.contains(candidate.toLower())) return candidate;
  }
}

}  // namespace platform::report
