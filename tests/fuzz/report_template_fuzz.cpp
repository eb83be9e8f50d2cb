// Template files: any bytes load or give an error; what loads is written,
// must load again to the same template, and is filled from a small table.
#include <QDate>
#include <QGuiApplication>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "platform/report/report_builder.h"
#include "platform/report/report_data_source.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_expression.h"
#include "platform/report/report_xml.h"

using namespace platform::report;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Filling lays out text: fonts need the GUI application (offscreen).
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReportTemplate report;
  try {
    report = ParseTemplateXml(fuzz::Bytes(data, size));
    CheckTemplate(report);
  } catch (const ReportError&) {
    return 0;
  }
  QByteArray written;
  try {
    written = WriteTemplateXml(report);
  } catch (const ReportError&) {
    return 0;  // a text XML cannot hold: refused, as the save refuses it
  }
  try {
    if (!(ParseTemplateXml(written) == report)) std::abort();
  } catch (const ReportError&) {
    std::abort();  // written, but not readable again
  }

  MemoryTable table;
  table.SetFields({"ID", "NAME", "DAY"});
  for (int i = 0; i < 3; ++i) table.AppendRow({i + 1, QStringLiteral("Punkt %1").arg(i), QDate(2024, 3, 1 + i)});
  ReportEngine engine;
  for (const DataBand& master : report.masters) engine.BindDataSource(master.dataset, &table);
  engine.SetVariableHandler([](const QString& name) -> std::optional<QVariant> { return name.size(); });
  engine.SetTemplate(report);
  QString error;
  engine.Prepare(&error);
  return 0;
}
