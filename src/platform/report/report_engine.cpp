/*
 * Holds one template plus what the program offers to it: named data sources, declared variables,
 * registered functions and a begin-document hook. Loading parses and checks a template before it
 * replaces the held one, so a failed load keeps the old template. Prepare turns the registries
 * into a FillEnvironment of lambdas bound to this engine and passes it to BuildReport. Every
 * ReportError that leaves BuildReport becomes a false or empty result with its message. The export
 * calls prepare first and write only a prepared report.
 */
#include "platform/report/report_engine.h"

#include <QFile>
#include <QSaveFile>

#include "platform/report/report_builder.h"
#include "platform/report/report_data_source.h"
#include "platform/report/report_expression.h"
#include "platform/report/report_functions.h"
#include "platform/report/report_output.h"
#include "platform/report/report_xml.h"

namespace platform::report {

namespace {

// Templates are small; anything this large is not one.
constexpr qint64 kMaxTemplateBytes = 64 * 1024 * 1024;

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

}  // namespace

ReportEngine::ReportEngine() = default;
ReportEngine::~ReportEngine() = default;

bool ReportEngine::LoadFromFile(const QString& path, QString* error) {
  QFile file(path);
  // A path that does not exist yields an empty template bound to that name, so the designer can
  // later save under it.
  if (!file.exists()) {
    template_ = ReportTemplate();
    fileName_ = path;
    return true;
  }
  // The size is checked before reading, so an oversized file is never read into memory.
  if (file.size() > kMaxTemplateBytes) {
    SetError(error, QStringLiteral("%1: the file is too large for a report template").arg(path));
    return false;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    SetError(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
    return false;
  }
  const QByteArray xml = file.readAll();
  QString message;
  // On failure fileName_ stays unchanged, as does the template held by LoadFromXml.
  if (!LoadFromXml(xml, &message)) {
    SetError(error, QStringLiteral("%1: %2").arg(path, message));
    return false;
  }
  fileName_ = path;
  return true;
}

bool ReportEngine::LoadFromXml(const QByteArray& xml, QString* error) {
  try {
    ReportTemplate report = ParseTemplateXml(xml);
    // The check runs before the assignment, so a template whose expressions do not compile never
    // replaces the held one.
    CheckTemplate(report);
    template_ = std::move(report);
    return true;
  } catch (const ReportError& e) {
    SetError(error, e.Message());
    return false;
  }
}

bool ReportEngine::SaveToFile(const QString& path, QString* error) const {
  QByteArray xml;
  try {
    // Serialising first means a template that cannot be written leaves the file on disk untouched.
    xml = WriteTemplateXml(template_);
  } catch (const ReportError& e) {
    SetError(error, QStringLiteral("%1: %2").arg(path, e.Message()));
    return false;
  }
  QSaveFile file(path);
  // A short write counts as failure; QSaveFile replaces the target only on commit, so a failed
  // save leaves the old file whole.
  if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.commit()) {
    SetError(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
    return false;
  }
  return true;
}

void ReportEngine::SetTemplate(const ReportTemplate& report, const QString& fileName) {
  template_ = report;
  fileName_ = fileName;
}

void ReportEngine::BindDataSource(const QString& name, ReportDataSource* source) {
  for (auto it = sources_.begin(); it != sources_.end(); ++it) {
    // A name already bound, in any case, keeps its first spelling; a non-null source replaces the
    // pointer and nullptr removes the entry.
    if (it->first.compare(name, Qt::CaseInsensitive) == 0) {
      if (source) it->second = source;
      else sources_.erase(it);
      return;
    }
  }
  // Withdrawing a name that was never bound does nothing.
  if (source) sources_.emplace_back(name, source);
}

ReportDataSource* ReportEngine::DataSource(const QString& name) const {
  for (const auto& [n, source] : sources_)
    if (n.compare(name, Qt::CaseInsensitive) == 0) return source;
  return nullptr;
}

QStringList ReportEngine::DataSourceNames() const {
  QStringList names;
  for (const auto& entry : sources_) names << entry.first;
  return names;
}

void ReportEngine::DeclareVariable(const QString& name, const QString& category) {
  for (ReportVariable& v : variables_)
    if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
      v.category = category;
      return;
    }
  variables_.push_back({name, category});
}

void ReportEngine::RegisterFunction(const ReportFunction& function) {
  for (ReportFunction& f : functions_)
    if (f.name.compare(function.name, Qt::CaseInsensitive) == 0) {
      f = function;
      return;
    }
  functions_.push_back(function);
}

std::optional<PreparedReport> ReportEngine::Prepare(QString* error) { return Prepare(template_, error); }

std::optional<PreparedReport> ReportEngine::Prepare(const ReportTemplate& report, QString* error) {
  FillEnvironment env;
  env.dataSource = [this](const QString& name) { return DataSource(name); };
  env.variable = [this](const QString& name) -> std::optional<QVariant> {
    // Without a handler every variable is unknown, so expressions see null.
    if (!variableHandler_) return std::nullopt;
    return variableHandler_(name);
  };
  env.function = [this](const QString& name, const QVariantList& args) -> std::optional<QVariant> {
    for (const ReportFunction& f : functions_) {
      if (f.name.compare(name, Qt::CaseInsensitive) != 0) continue;
      // Arity is enforced only when a declaration text exists; the error thrown here leaves
      // through BuildReport and is reported by the catch below like any template fault.
      const int declared = DeclaredParameterCount(f.declaration);
      if (!f.declaration.isEmpty() && declared != args.size())
        throw ReportError(QStringLiteral("%1 takes %2 arguments").arg(f.name).arg(declared));
      // A function registered without a callback evaluates to a null QVariant rather than being
      // unknown.
      return f.call ? f.call(args) : QVariant();
    }
    return std::nullopt;
  };
  // The hook is copied as it stands now; a handler set while a report is being prepared does not
  // affect that run.
  env.beginDocument = beginDoc_;
  try {
    return BuildReport(report, env);
  } catch (const ReportError& e) {
    SetError(error, e.Message());
    return std::nullopt;
  }
}

bool ReportEngine::ExportPdf(const QString& path, QString* error) {
  auto prepared = Prepare(error);
  // Prepare has already filled *error when it fails, so only a failed write adds a message.
  return prepared && WritePdf(*prepared, path, error);
}

QStringList ReportEngine::ExportPng(const QString& path, QString* error, double dpi) {
  auto prepared = Prepare(error);
  if (!prepared) return {};
  // An empty list means nothing was written; a partial list means a later page failed.
  return WritePng(*prepared, path, dpi, error);
}

}  // namespace platform::report
