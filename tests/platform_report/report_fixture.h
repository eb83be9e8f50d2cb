#pragma once
// Shared pieces of the report engine tests: an events table in memory and
// templates written as text.

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

#include "platform/report/report_data_source.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_pages.h"

namespace report_test {

using platform::report::MemoryTable;

// Events: ID, DEVICE (groups of 7 rows), DAY (groups of 3 rows inside), CODE,
// NAME (with Polish and Cyrillic letters), WHEN.
inline void FillEvents(MemoryTable& table, int rows) {
  table.SetFields({"ID", "DEVICE", "DAY", "CODE", "NAME", "WHEN"});
  for (int i = 0; i < rows; ++i) {
    table.AppendRow({i + 1, 100 + i / 7, QDate(2024, 3, 1).addDays(i / 3), 20 + i % 5,
                     QStringLiteral("Punkt żółć %1 Жук").arg(i + 1), QTime(8, 0).addSecs(60 * i)});
  }
}

// Fills events with `rows` rows, binds them as "frEvents" and prepares the
// template xml on them; nothing and the engine's message on failure.
inline std::optional<platform::report::PreparedReport> PrepareOnEvents(platform::report::ReportEngine& engine,
                                                                       MemoryTable& events, int rows,
                                                                       const char* xml, QString* error) {
  FillEvents(events, rows);
  engine.BindDataSource("frEvents", &events);
  if (!engine.LoadFromXml(xml, error)) return std::nullopt;
  return engine.Prepare(error);
}

// Every text of every page, in order.
inline QStringList AllTexts(const platform::report::PreparedReport& report) {
  QStringList out;
  for (const auto& page : report.pages) out << page.Texts();
  return out;
}

// The items of one object on one page, in order.
inline std::vector<const platform::report::DisplayItem*> Items(const platform::report::PreparedPage& page,
                                                               const QString& object) {
  std::vector<const platform::report::DisplayItem*> out;
  for (const auto& item : page.items)
    if (item.object == object) out.push_back(&item);
  return out;
}

}  // namespace report_test
