#pragma once
// The report engine the program holds (one per main window): the template
// it holds, the data sets, variables and functions the program offers, and
// export. Its windows (preview, print dialog, designer) are in
// platform/report/ui.
//
//   ReportEngine engine;
//   engine.BindDataSource("frZdarzen", &eventsSource);     // not owned
//   engine.DeclareVariable("TYTUL", "Tormic");              // for the designer
//   engine.SetVariableHandler([&](const QString& name) -> std::optional<QVariant> { ... });
//   engine.RegisterFunction({"CzasToStr", "BRASK Functions",
//                            "function CzasToStr(tmSpan: TDateTime): string;", "", callback});
//   engine.SetBeginDocHandler([&] { ResetShiftState(); });
//   QString error;
//   if (!engine.LoadFromFile(dir + "/zd_pelny.fr3", &error) || !ShowPreview(engine, this, &error))
//     ShowMessage(..., error);
//   ShowDesigner(engine, this);
//
// Errors: loading, preparing and export return false (or nothing) with the
// message in *error; expression and template faults are ReportError inside
// the engine and never leave it.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/report/report_pages.h"
#include "platform/report/report_template.h"

namespace platform::report {

class ReportDataSource;

struct ReportVariable {
  QString name;
  QString category;
};

struct ReportFunction {
  QString name;
  QString category;
  QString declaration;  // "function CzasToStr(tmSpan: TDateTime): string;"
  QString description;
  // Arguments by position, 0 first; the number is checked against the
  // declaration before the call.
  std::function<QVariant(const QVariantList& args)> call;
};

class ReportEngine {
 public:
  // nullopt: the program has no value for that name.
  using VariableHandler = std::function<std::optional<QVariant>(const QString& name)>;

  ReportEngine();
  ~ReportEngine();
  ReportEngine(const ReportEngine&) = delete;
  ReportEngine& operator=(const ReportEngine&) = delete;

  // ------------------------------------------------------------ templates
  // Loads a template. A missing file is no error: the engine then holds an
  // empty report named after the file (the designer saves there). A file
  // that cannot be read or is malformed gives false and the message; the
  // engine keeps what it held.
  bool LoadFromFile(const QString& path, QString* error = nullptr);
  bool LoadFromXml(const QByteArray& xml, QString* error = nullptr);
  // Writes the held template (the file is replaced whole or not at all).
  bool SaveToFile(const QString& path, QString* error = nullptr) const;
  const ReportTemplate& Template() const { return template_; }
  void SetTemplate(const ReportTemplate& report, const QString& fileName = QString());
  // The file the held template came from or is saved to ("" for none).
  QString FileName() const { return fileName_; }
  void SetFileName(const QString& fileName) { fileName_ = fileName; }

  // ----------------------------------------------------- the program side
  // Offers a data set to templates under its name (any case); nullptr
  // withdraws it. The engine moves the source's current row while it fills.
  void BindDataSource(const QString& name, ReportDataSource* source);
  ReportDataSource* DataSource(const QString& name) const;
  QStringList DataSourceNames() const;

  void DeclareVariable(const QString& name, const QString& category = QString());
  const std::vector<ReportVariable>& Variables() const { return variables_; }
  void SetVariableHandler(VariableHandler handler) { variableHandler_ = std::move(handler); }

  // A later registration of the same name replaces the earlier one.
  void RegisterFunction(const ReportFunction& function);
  const std::vector<ReportFunction>& Functions() const { return functions_; }

  // Called when a document begins, before the first row is read.
  void SetBeginDocHandler(std::function<void()> handler) { beginDoc_ = std::move(handler); }

  // --------------------------------------------------------------- output
  // Fills the held template (or another one, for the designer's preview).
  std::optional<PreparedReport> Prepare(QString* error = nullptr);
  std::optional<PreparedReport> Prepare(const ReportTemplate& report, QString* error = nullptr);

  bool ExportPdf(const QString& path, QString* error = nullptr);
  QStringList ExportPng(const QString& path, QString* error = nullptr, double dpi = 150);

 private:
  ReportTemplate template_;
  QString fileName_;
  std::vector<std::pair<QString, ReportDataSource*>> sources_;
  std::vector<ReportVariable> variables_;
  std::vector<ReportFunction> functions_;
  VariableHandler variableHandler_;
  std::function<void()> beginDoc_;
};

}  // namespace platform::report
