/*
 * Saves a prepared report as XML and reads it back, with Writer and Reader mirroring one shape: a
 * preparedReport root carrying format and version, then page elements holding one element per
 * display item, with geometry, frame and style as attributes and text, placed lines and pictures
 * as child elements. Writing throws ReportError on a name XML cannot keep, and reading checks
 * every attribute's range and throws ReportError with the reader's line and column.
 * SavePreparedReport and LoadPreparedReport turn those throws into an error string and a false or
 * empty result.
 */
#include "platform/report/report_prepared.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtEndian>
#include <cmath>

#include "platform/report/report_expression.h"

namespace platform::report {

namespace {

const QString kFormatName = QStringLiteral("tormic-prepared");
constexpr int kFormatVersion = 1;
// Bound for coordinates, rectangle sizes and page sides read back, in millimetres either way from
// zero.
constexpr double kMaxLength = 10000;  // mm

// Shortest digits that read back to the same double, so a value survives a save and load
// unchanged; 0.1 is written as 0.1.
QString Num(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }
// Eight upper-case hex digits after 0x, e.g. 255 gives 0x000000FF; Reader::Color reads exactly
// this form back.
QString ColorText(ColorNumber c) { return QStringLiteral("0x") + QString::number(c, 16).rightJustified(8, u'0').toUpper(); }

// XML keeps a character as it stands only when it is printable (tab and
// line feed too in element text; a carriage return would come back as a
// line feed) and no half of a surrogate pair.
bool KeepsAsIs(const QString& text, bool attribute) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    // Attributes reject every control character, tab and line feed included, since XML turns those
    // into spaces in attribute values; element text keeps those two.
    if (c < 0x20 && (attribute || (c != u'\t' && c != u'\n'))) return false;
    // U+FFFE and U+FFFF are not XML characters at all.
    if (c == 0xFFFE || c == 0xFFFF) return false;
    if (QChar::isHighSurrogate(c)) {
      // A high surrogate must be followed by a low one, and the pair is then stepped over as one
      // character; a low surrogate met alone fails.
      if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate()) return false;
      ++i;
    } else if (QChar::isLowSurrogate(c)) {
      return false;
    }
  }
  return true;
}

const char* StyleText(HAlign a) { return a == HAlign::Center ? "center" : a == HAlign::Right ? "right" : "left"; }
const char* StyleText(VAlign a) { return a == VAlign::Center ? "center" : a == VAlign::Bottom ? "bottom" : "top"; }

class Writer {
 public:
  explicit Writer(QByteArray* out) : xml_(out) { xml_.setAutoFormatting(true); xml_.setAutoFormattingIndent(1); }

  void Run(const PreparedReport& report) {
    xml_.writeStartDocument();
    xml_.writeStartElement(QStringLiteral("preparedReport"));
    // The format name and version are what Reader::Run checks first to tell a prepared report from
    // other XML.
    Attr("format", kFormatName);
    Attr("version", QString::number(kFormatVersion));
    Name("name", report.name);
    for (const PreparedPage& page : report.pages) {
      xml_.writeStartElement(QStringLiteral("page"));
      Attr("width", Num(page.width));
      Attr("height", Num(page.height));
      for (const DisplayItem& item : page.items) Item(item);
      xml_.writeEndElement();
    }
    xml_.writeEndElement();
    xml_.writeEndDocument();
  }

 private:
  void Attr(const char* name, const QString& value) { xml_.writeAttribute(QLatin1String(name), value); }
  // Empty values are left out, which the reader reads back as empty; a name XML would change
  // throws ReportError instead of being encoded, because only element text has a base64 form.
  void Name(const char* name, const QString& value) {
    if (value.isEmpty()) return;
    if (!KeepsAsIs(value, true))
      throw ReportError(QStringLiteral("The name '%1' holds a character a file cannot keep").arg(value));
    Attr(name, value);
  }
  // Texts that XML would change go as base64 of their UTF-16 units
  // (little-endian), which keeps even half of a surrogate pair.
  // The element is left open; attributes come before it, through `attributes`.
  template <typename Attributes>
  void TextElement(const char* name, const QString& text, Attributes attributes) {
    xml_.writeStartElement(QLatin1String(name));
    // Attributes must be written before any characters, since writing characters closes the start
    // tag; the encoding attribute is added after the caller's ones for the same reason.
    attributes();
    if (KeepsAsIs(text, false)) {
      xml_.writeCharacters(text);
    } else {
      Attr("encoding", QStringLiteral("base64"));
      QByteArray units(text.size() * 2, '\0');
      // Two bytes per UTF-16 unit, low byte first: "A" (0x0041) becomes bytes 41 00 and the text
      // QQA=.
      for (qsizetype i = 0; i < text.size(); ++i) qToLittleEndian(text[i].unicode(), units.data() + 2 * i);
      xml_.writeCharacters(QString::fromLatin1(units.toBase64()));
    }
  }

  void Item(const DisplayItem& item) {
    // Indexed by the Kind value, so this order must follow the enum's: Text, Line, Rectangle,
    // Picture.
    static const char* const kNames[] = {"text", "line", "rectangle", "picture"};
    xml_.writeStartElement(QLatin1String(kNames[static_cast<int>(item.kind)]));
    Name("band", item.band);
    Name("object", item.object);
    // A line is kept by its two end points, every other kind by its rectangle.
    if (item.kind == DisplayItem::Kind::Line) {
      Attr("x1", Num(item.p1.x()));
      Attr("y1", Num(item.p1.y()));
      Attr("x2", Num(item.p2.x()));
      Attr("y2", Num(item.p2.y()));
    } else {
      Attr("left", Num(item.rect.left()));
      Attr("top", Num(item.rect.top()));
      Attr("width", Num(item.rect.width()));
      Attr("height", Num(item.rect.height()));
    }
    QStringList sides;
    if (item.frame.left) sides << QStringLiteral("left");
    if (item.frame.top) sides << QStringLiteral("top");
    if (item.frame.right) sides << QStringLiteral("right");
    if (item.frame.bottom) sides << QStringLiteral("bottom");
    if (!sides.isEmpty()) Attr("frame", sides.join(u' '));
    // Frame width and colour are always written, even with no side set; a line draws with them.
    Attr("frameWidth", Num(item.frame.width));
    Attr("frameColor", ColorText(item.frame.color));
    if (item.fill) Attr("fill", ColorText(*item.fill));
    if (item.kind == DisplayItem::Kind::Text) {
      Name("font", item.font.family);
      Attr("size", Num(item.font.size));
      QStringList style;
      if (item.font.bold) style << QStringLiteral("bold");
      if (item.font.italic) style << QStringLiteral("italic");
      if (item.font.underline) style << QStringLiteral("underline");
      if (item.font.strikeout) style << QStringLiteral("strikeout");
      if (!style.isEmpty()) Attr("style", style.join(u' '));
      Attr("color", ColorText(item.color));
      Attr("align", QLatin1String(StyleText(item.align)));
      Attr("valign", QLatin1String(StyleText(item.valign)));
      Attr("wordWrap", item.wordWrap ? QStringLiteral("true") : QStringLiteral("false"));
      if (item.clip) Attr("clip", QStringLiteral("true"));
      // TextElement leaves the content element open so the next line closes it; each placed line
      // then follows with its own position, so a loaded report shows the same breaks without
      // laying the text out again.
      TextElement("content", item.text, [] {});
      xml_.writeEndElement();
      for (const TextLine& line : item.lines) {
        TextElement("textLine", line.text, [&] {
          Attr("x", Num(line.x));
          Attr("baseline", Num(line.baseline));
        });
        xml_.writeEndElement();
      }
    }
    if (item.kind == DisplayItem::Kind::Picture) {
      Attr("keepAspect", item.keepAspect ? QStringLiteral("true") : QStringLiteral("false"));
      if (!item.image.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The picture goes as PNG bytes in base64, which Reader decodes with loadFromData.
        item.image.save(&buffer, "PNG");
        xml_.writeTextElement(QStringLiteral("image"), QString::fromLatin1(png.toBase64()));
      }
    }
    xml_.writeEndElement();
  }

  QXmlStreamWriter xml_;
};

class Reader {
 public:
  explicit Reader(const QByteArray& xml) : xml_(xml) {}

  PreparedReport Run() {
    PreparedReport report;
    // The first element must be the root: with none, the parser's error is reported if it has one,
    // otherwise the plain not-a-prepared-report message.
    if (!xml_.readNextStartElement()) Fail(xml_.hasError() ? xml_.errorString() : NotPrepared());
    if (xml_.name() != QLatin1String("preparedReport")) Fail(NotPrepared());
    if (Attr("format") != kFormatName) Fail(NotPrepared());
    // A missing version counts as the current one; any version from 1 to 1000 above it is refused
    // rather than read in part.
    if (Number("version", kFormatVersion, 1, 1000) > kFormatVersion)
      Fail(QStringLiteral("The report was saved by a newer version of the program"));
    report.name = Attr("name");
    while (xml_.readNextStartElement()) {
      if (xml_.name() != QLatin1String("page")) Unknown();
      report.pages.push_back(ReadPage());
    }
    // The end of the root must come, and nothing but blanks after it.
    while (!xml_.atEnd()) xml_.readNext();
    if (xml_.hasError()) Fail(xml_.errorString());
    return report;
  }

 private:
  static QString NotPrepared() { return QStringLiteral("This is not a prepared report"); }

  // Every failure throws, carrying where the reader stands, so callers catch ReportError once for
  // the whole file.
  [[noreturn]] void Fail(const QString& what) const {
    throw ReportError(
        QStringLiteral("Line %1, column %2: %3").arg(xml_.lineNumber()).arg(xml_.columnNumber()).arg(what));
  }
  [[noreturn]] void Unknown() const {
    Fail(xml_.hasError() ? xml_.errorString() : QStringLiteral("Unknown element <%1>").arg(xml_.name().toString()));
  }

  QString Attr(const char* name) const { return xml_.attributes().value(QLatin1String(name)).toString(); }
  bool Has(const char* name) const { return xml_.attributes().hasAttribute(QLatin1String(name)); }

  // Missing gives the fallback; present but not a number, infinite, NaN or outside min..max
  // throws, e.g. width="-3" on a page fails against the 1 to 10000 range.
  double Number(const char* name, double fallback, double min, double max) const {
    if (!Has(name)) return fallback;
    bool ok = false;
    const double v = Attr(name).toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < min || v > max)
      Fail(QStringLiteral("Attribute %1: '%2' is not a number from %3 to %4")
               .arg(QLatin1String(name), Attr(name))
               .arg(min)
               .arg(max));
    return v;
  }
  double Coordinate(const char* name) const { return Number(name, 0, -kMaxLength, kMaxLength); }

  bool Bool(const char* name, bool fallback) const {
    if (!Has(name)) return fallback;
    if (Attr(name) == QLatin1String("true")) return true;
    if (Attr(name) == QLatin1String("false")) return false;
    Fail(QStringLiteral("Attribute %1: '%2' is neither true nor false").arg(QLatin1String(name), Attr(name)));
  }

  std::optional<ColorNumber> Color(const char* name) const {
    if (!Has(name)) return std::nullopt;
    const QString v = Attr(name);
    bool ok = false;
    // Only a lower-case 0x prefix is read; any other form leaves ok false and fails. A value past
    // 32 bits, e.g. 0x100000000, fails too.
    const qulonglong n = v.startsWith(QLatin1String("0x")) ? v.mid(2).toULongLong(&ok, 16) : 0;
    if (!ok || n > 0xFFFFFFFFULL)
      Fail(QStringLiteral("Attribute %1: '%2' is not a colour number").arg(QLatin1String(name), v));
    return static_cast<ColorNumber>(n);
  }

  template <typename Enum>
  Enum Choice(const char* name, Enum fallback, std::initializer_list<std::pair<const char*, Enum>> choices) const {
    if (!Has(name)) return fallback;
    for (const auto& [text, value] : choices)
      if (Attr(name) == QLatin1String(text)) return value;
    Fail(QStringLiteral("Attribute %1: unknown value '%2'").arg(QLatin1String(name), Attr(name)));
  }

  // The text of the current element, decoded; the reader ends on its end.
  QString Text() {
    // The encoding attribute is read before readElementText, which moves the reader off the start
    // element and its attributes.
    const bool base64 = Attr("encoding") == QLatin1String("base64");
    if (Has("encoding") && !base64) Fail(QStringLiteral("Unknown encoding '%1'").arg(Attr("encoding")));
    const QString text = xml_.readElementText();
    if (xml_.hasError()) Fail(xml_.errorString());
    if (!base64) return text;
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // An odd number of bytes cannot be whole UTF-16 units.
    if (!decoded || decoded.decoded.size() % 2 != 0) Fail(QStringLiteral("The text is not valid base64"));
    const QByteArray& bytes = decoded.decoded;
    QString units(bytes.size() / 2, Qt::Uninitialized);
    // Undoes the writer's packing, two bytes low first into one unit, so even unpaired surrogates
    // come back as saved.
    for (qsizetype i = 0; i < units.size(); ++i)
      units[i] = QChar(qFromLittleEndian<char16_t>(bytes.constData() + 2 * i));
    return units;
  }

  PreparedPage ReadPage() {
    PreparedPage page;
    // Absent sizes keep the struct's defaults of 210 by 297.
    page.width = Number("width", page.width, 1, kMaxLength);
    page.height = Number("height", page.height, 1, kMaxLength);
    while (xml_.readNextStartElement()) {
      DisplayItem item;
      if (xml_.name() == QLatin1String("text")) item.kind = DisplayItem::Kind::Text;
      else if (xml_.name() == QLatin1String("line")) item.kind = DisplayItem::Kind::Line;
      else if (xml_.name() == QLatin1String("rectangle")) item.kind = DisplayItem::Kind::Rectangle;
      else if (xml_.name() == QLatin1String("picture")) item.kind = DisplayItem::Kind::Picture;
      else Unknown();
      ReadItem(item);
      page.items.push_back(std::move(item));
    }
    if (xml_.hasError()) Fail(xml_.errorString());
    return page;
  }

  void ReadItem(DisplayItem& item) {
    item.band = Attr("band");
    item.object = Attr("object");
    if (item.kind == DisplayItem::Kind::Line) {
      item.p1 = QPointF(Coordinate("x1"), Coordinate("y1"));
      item.p2 = QPointF(Coordinate("x2"), Coordinate("y2"));
    } else {
      // Width and height may be zero but not negative; left and top may be.
      item.rect = QRectF(Coordinate("left"), Coordinate("top"), Number("width", 0, 0, kMaxLength),
                         Number("height", 0, 0, kMaxLength));
    }
    // Frame sides are space-separated words; an unknown word throws, and a side named twice is
    // simply set again.
    for (const QString& side : Attr("frame").split(u' ', Qt::SkipEmptyParts)) {
      if (side == QLatin1String("left")) item.frame.left = true;
      else if (side == QLatin1String("top")) item.frame.top = true;
      else if (side == QLatin1String("right")) item.frame.right = true;
      else if (side == QLatin1String("bottom")) item.frame.bottom = true;
      else Fail(QStringLiteral("Unknown frame side '%1'").arg(side));
    }
    item.frame.width = Number("frameWidth", item.frame.width, 0, 1000);
    // A missing colour reads as 0, and a missing fill as no fill.
    item.frame.color = Color("frameColor").value_or(0);
    item.fill = Color("fill");
    if (item.kind == DisplayItem::Kind::Text) {
      // Absent font attributes keep FontSpec's defaults; size must be from 0.1 to 1000, and style
      // words are space-separated like frame sides.
      if (Has("font")) item.font.family = Attr("font");
      item.font.size = Number("size", item.font.size, 0.1, 1000);
      for (const QString& part : Attr("style").split(u' ', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("bold")) item.font.bold = true;
        else if (part == QLatin1String("italic")) item.font.italic = true;
        else if (part == QLatin1String("underline")) item.font.underline = true;
        else if (part == QLatin1String("strikeout")) item.font.strikeout = true;
        else Fail(QStringLiteral("Unknown font style '%1'").arg(part));
      }
      item.color = Color("color").value_or(0);
      item.align = Choice("align", HAlign::Left,
                          {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}});
      item.valign = Choice("valign", VAlign::Top,
                           {{"top", VAlign::Top}, {"center", VAlign::Center}, {"bottom", VAlign::Bottom}});
      item.wordWrap = Bool("wordWrap", true);
      item.clip = Bool("clip", false);
    }
    if (item.kind == DisplayItem::Kind::Picture) item.keepAspect = Bool("keepAspect", true);
    // A text takes one content and any number of textLine elements, a picture one image; a second
    // content or image, or any child its kind does not take, goes to Unknown and throws.
    bool content = false, image = false;
    while (xml_.readNextStartElement()) {
      if (item.kind == DisplayItem::Kind::Text && xml_.name() == QLatin1String("content") && !content) {
        item.text = Text();
        content = true;
      } else if (item.kind == DisplayItem::Kind::Text && xml_.name() == QLatin1String("textLine")) {
        TextLine line;
        line.x = Coordinate("x");
        line.baseline = Coordinate("baseline");
        line.text = Text();
        item.lines.push_back(std::move(line));
      } else if (item.kind == DisplayItem::Kind::Picture && xml_.name() == QLatin1String("image") && !image) {
        const QString text = xml_.readElementText();
        if (xml_.hasError()) Fail(xml_.errorString());
        const auto png = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // Both bad base64 and bytes that do not load as PNG give the same message.
        if (!png || !item.image.loadFromData(*png, "PNG")) Fail(QStringLiteral("The picture is not a valid PNG image"));
        image = true;
      } else {
        Unknown();
      }
    }
    if (xml_.hasError()) Fail(xml_.errorString());
    if (item.kind == DisplayItem::Kind::Text) ShapeLines(item);  // drawn as a prepared report's lines are
  }

  QXmlStreamReader xml_;
};

}  // namespace

QByteArray WritePreparedXml(const PreparedReport& report) {
  QByteArray out;
  // Writer::Name may throw ReportError; it passes out of here to the caller.
  Writer(&out).Run(report);
  return out;
}

PreparedReport ParsePreparedXml(const QByteArray& xml) { return Reader(xml).Run(); }

bool SavePreparedReport(const PreparedReport& report, const QString& path, QString* error) {
  QByteArray bytes;
  try {
    bytes = WritePreparedXml(report);
  } catch (const ReportError& e) {
    if (error) *error = QStringLiteral("%1: %2").arg(path, e.Message());
    return false;
  }
  QSaveFile file(path);
  // QSaveFile writes aside and replaces the file only on commit, so a failed write leaves any old
  // file at the path as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error) *error = QStringLiteral("%1: %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

std::optional<PreparedReport> LoadPreparedReport(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("%1: %2").arg(path, file.errorString());
    return std::nullopt;
  }
  try {
    // Open failures and parse failures alike come back as nullopt, with the path put before the
    // message.
    return ParsePreparedXml(file.readAll());
  } catch (const ReportError& e) {
    if (error) *error = QStringLiteral("%1: %2").arg(path, e.Message());
    return std::nullopt;
  }
}

}  // namespace platform::report
