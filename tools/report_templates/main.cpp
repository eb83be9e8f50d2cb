// Writes the report templates of every interface language from one master
// per report and a table of texts (the translation-table format), so that a
// layout is written once and the languages cannot drift apart.
//
//   tormic-gentemplates <master> <texts.lang> <output folder> <base name> [seal]
//
// In the master, {{KEY}} is the text of KEY in the language being written
// (XML-escaped); lines between <!--seal--> and <!--/seal--> are kept only in
// the seal variant, lines between <!--plain--> and <!--/plain--> only in the
// other. With "seal" both variants are written (<base>_PLOMBA...). A key the
// table lacks, or lacks in one language, fails the build.

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>

#include "platform/lang/lang.h"

namespace {

using platform::lang::Language;

const std::pair<Language, const char*> kLanguages[] = {
    {Language::Polish, ""}, {Language::German, "_ge"}, {Language::English, "_en"},
    {Language::Russian, "_ru"}, {Language::Italian, "_it"}};

int Fail(const QString& message) {
  std::fprintf(stderr, "tormic-gentemplates: %s\n", qPrintable(message));
  return 1;
}

QString KeepVariant(const QString& master, bool seal) {
  QStringList out;
  enum { Both, SealOnly, PlainOnly } section = Both;
  for (const QString& line : master.split(u'\n')) {
    const QString t = line.trimmed();
    if (t == u"<!--seal-->") { section = SealOnly; continue; }
    if (t == u"<!--plain-->") { section = PlainOnly; continue; }
    if (t == u"<!--/seal-->" || t == u"<!--/plain-->") { section = Both; continue; }
    if (section == Both || (section == SealOnly) == seal) out << line;
  }
  return out.join(u'\n');
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return Fail(QStringLiteral("usage: master texts outdir base [seal]"));
  QFile masterFile(QString::fromLocal8Bit(argv[1]));
  QFile textsFile(QString::fromLocal8Bit(argv[2]));
  if (!masterFile.open(QIODevice::ReadOnly)) return Fail(masterFile.fileName() + ": " + masterFile.errorString());
  if (!textsFile.open(QIODevice::ReadOnly)) return Fail(textsFile.fileName() + ": " + textsFile.errorString());
  const QString master = QString::fromUtf8(masterFile.readAll());
  const platform::lang::Table texts = platform::lang::Table::Parse(textsFile.readAll());
  const QString outDir = QString::fromLocal8Bit(argv[3]);
  const QString base = QString::fromLocal8Bit(argv[4]);
  const bool withSeal = argc > 5 && QByteArray(argv[5]) == "seal";
  static const QRegularExpression placeholder(QStringLiteral("\\{\\{([A-Za-z0-9_]+)\\}\\}"));

  for (bool seal : {false, true}) {
    if (seal && !withSeal) break;
    const QString layout = KeepVariant(master, seal);
    for (const auto& [language, suffix] : kLanguages) {
      QString out;
      qsizetype last = 0;
      auto it = placeholder.globalMatch(layout);
      while (it.hasNext()) {
        const auto m = it.next();
        const QString key = m.captured(1);
        if (!texts.Contains(key)) return Fail(QStringLiteral("%1: no text for %2").arg(base, key));
        const QString text = texts.Text(key, language);
        out += layout.mid(last, m.capturedStart() - last) + text.toHtmlEscaped();
        last = m.capturedEnd();
      }
      out += layout.mid(last);
      const QString name = outDir + u'/' + base + (seal ? QStringLiteral("_PLOMBA") : QString()) +
                           QString::fromLatin1(suffix) + QStringLiteral(".fr3");
      QSaveFile file(name);
      if (!file.open(QIODevice::WriteOnly) || file.write(out.toUtf8()) < 0 || !file.commit())
        return Fail(name + ": " + file.errorString());
    }
  }
  return 0;
}
