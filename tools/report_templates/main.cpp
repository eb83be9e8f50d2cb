// Writes the language files of the program folder (report templates,
// default text files) from one master per file and a table of texts (the
// translation-table format), so that a layout is written once and the
// languages cannot drift apart.
//
//   tormic-gentemplates <master> <texts.lang> <output folder> <base name> [seal] [option...]
//
// In the master, {{KEY}} is the text of KEY in the language being written;
// lines between <!--seal--> and <!--/seal--> are kept only in the seal
// variant, lines between <!--plain--> and <!--/plain--> only in the other.
// With "seal" both variants are written (<base>_PLOMBA...). A key the table
// lacks, or lacks in one language, fails the build.
//
// Options (defaults in brackets, the report templates' form):
//   ext=<extension>    file extension, without the dot [fr3]
//   escape=xml|none    how a text is put into the master [xml]
//   encoding=utf8|cp1250  encoding of the files written [utf8]; a text that
//                      cp1250 cannot hold fails the build
//   eol=lf|crlf        line ends of the files written [lf]
//   maxlen=<n>         a text longer than n characters fails the build [none]

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>

#include "platform/lang/lang.h"
#include "platform/text/cp1250.h"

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

struct Options {
  bool seal = false;
  QString extension = QStringLiteral("fr3");
  bool xmlEscape = true;
  bool cp1250 = false;
  bool crlf = false;
  int maxLength = -1;
};

// False with the reason in *error for an option it does not know.
bool ParseOption(const QString& arg, Options* o, QString* error) {
  const qsizetype eq = arg.indexOf(u'=');
  const QString key = eq < 0 ? arg : arg.left(eq);
  const QString value = eq < 0 ? QString() : arg.mid(eq + 1);
  bool ok = true;
  if (eq < 0 && key == u"seal") o->seal = true;
  else if (key == u"ext" && !value.isEmpty()) o->extension = value;
  else if (key == u"escape" && (value == u"xml" || value == u"none")) o->xmlEscape = value == u"xml";
  else if (key == u"encoding" && (value == u"utf8" || value == u"cp1250")) o->cp1250 = value == u"cp1250";
  else if (key == u"eol" && (value == u"lf" || value == u"crlf")) o->crlf = value == u"crlf";
  else if (key == u"maxlen") o->maxLength = value.toInt(&ok);
  else ok = false;
  if (!ok) *error = QStringLiteral("unknown option ") + arg;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return Fail(QStringLiteral("usage: master texts outdir base [seal] [option...]"));
  Options options;
  for (int i = 5; i < argc; ++i) {
    QString error;
    if (!ParseOption(QString::fromLocal8Bit(argv[i]), &options, &error)) return Fail(error);
  }
  QFile masterFile(QString::fromLocal8Bit(argv[1]));
  QFile textsFile(QString::fromLocal8Bit(argv[2]));
  if (!masterFile.open(QIODevice::ReadOnly)) return Fail(masterFile.fileName() + ": " + masterFile.errorString());
  if (!textsFile.open(QIODevice::ReadOnly)) return Fail(textsFile.fileName() + ": " + textsFile.errorString());
  const QString master = QString::fromUtf8(masterFile.readAll());
  const platform::lang::Table texts = platform::lang::Table::Parse(textsFile.readAll());
  const QString outDir = QString::fromLocal8Bit(argv[3]);
  const QString base = QString::fromLocal8Bit(argv[4]);
  static const QRegularExpression placeholder(QStringLiteral("\\{\\{([A-Za-z0-9_]+)\\}\\}"));

  for (bool seal : {false, true}) {
    if (seal && !options.seal) break;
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
        if (options.maxLength >= 0 && text.size() > options.maxLength)
          return Fail(QStringLiteral("%1: %2 is longer than %3 characters: %4")
                          .arg(base, key, QString::number(options.maxLength), text));
        if (options.cp1250 && !platform::text::IsCp1250Encodable(text))
          return Fail(QStringLiteral("%1: %2 is not cp1250: %3").arg(base, key, text));
        out += layout.mid(last, m.capturedStart() - last) + (options.xmlEscape ? text.toHtmlEscaped() : text);
        last = m.capturedEnd();
      }
      out += layout.mid(last);
      if (options.crlf) out.replace(u'\n', QStringLiteral("\r\n"));
      const QByteArray bytes = options.cp1250 ? platform::text::ToCp1250(out) : out.toUtf8();
      const QString name = outDir + u'/' + base + (seal ? QStringLiteral("_PLOMBA") : QString()) +
                           QString::fromLatin1(suffix) + u'.' + options.extension;
      QSaveFile file(name);
      if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit())
        return Fail(name + ": " + file.errorString());
    }
  }
  return 0;
}
