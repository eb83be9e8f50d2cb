/*
 * Reads and writes report templates as XML. ParseTemplateXml hands the bytes to a Reader, which
 * walks the element tree with one QXmlStreamReader: from the report element down through page,
 * bands, groups, nested detail bands and objects. At the first bad attribute, element or structure
 * it throws ReportError carrying the reader's line and column. WriteTemplateXml runs a Writer that
 * emits the same tree with a QXmlStreamWriter, leaving out most attributes whose value equals the
 * reader's default, so that reading the written file gives back the template.
 */
#include "platform/report/report_xml.h"

#include <QImage>
#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

#include "platform/report/report_expression.h"

namespace platform::report {

namespace {

// Written into the root's format attribute and checked against it on reading; a file without that
// attribute is still accepted.
const QString kFormatName = QStringLiteral("tormic-report");
// Files with a higher version are refused; the writer always stamps this value.
constexpr int kFormatVersion = 1;
// Details under details deeper than this come only from broken files.
constexpr int kMaxDataDepth = 16;
// Upper bound for page sizes, margins, band heights and object geometry, and the negative bound
// for object positions and line extents.
constexpr double kMaxLength = 10000;  // mm

// Recursive-descent reader. Each Read method starts with the stream on its element's start tag and
// returns once that element's end tag has been consumed, so callers can keep looping on
// readNextStartElement.
class Reader {
 public:
  explicit Reader(const QByteArray& xml) : xml_(xml) {}

  // Only the first top-level element is read; the break leaves anything after it unread.
  // readNextStartElement also stops on malformed XML, which the hasError check turns into an
  // exception. seenRoot_ tells an empty document, where the loop never runs, from a parsed one.
  ReportTemplate Run() {
    ReportTemplate report;
    while (xml_.readNextStartElement()) {
      if (xml_.name() != QLatin1String("report")) Fail(QStringLiteral("This is not a report template"));
      ReadReport(report);
      break;
    }
    if (xml_.hasError()) Fail(xml_.errorString());
    if (!seenRoot_) Fail(QStringLiteral("This is not a report template"));
    return report;
  }

 private:
  // Every parse problem ends here as an exception, so no partly built template is returned. The
  // position is wherever the stream stands, usually just after the offending tag.
  [[noreturn]] void Fail(const QString& what) const {
    throw ReportError(QStringLiteral("Line %1, column %2: %3")
                          .arg(xml_.lineNumber())
                          .arg(xml_.columnNumber())
                          .arg(what));
  }

  // Looks up the attribute on the current start tag: a missing attribute gives the fallback, while
  // an empty one gives an empty string.
  QString Attr(const char* name, const QString& fallback = QString()) const {
    const auto attrs = xml_.attributes();
    return attrs.hasAttribute(QLatin1String(name)) ? attrs.value(QLatin1String(name)).toString() : fallback;
  }
  bool Has(const char* name) const { return xml_.attributes().hasAttribute(QLatin1String(name)); }

  // A missing attribute returns the fallback without any range check. A present one must parse as
  // a finite number within min..max, so "abc", "inf", or a width of 5 against a minimum of 20 all
  // fail.
  double Number(const char* name, double fallback, double min, double max) const {
    if (!Has(name)) return fallback;
    bool ok = false;
    const double v = Attr(name).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < min || v > max)
      Fail(QStringLiteral("Attribute %1: '%2' is not a number from %3 to %4")
               .arg(QLatin1String(name), Attr(name))
               .arg(min)
               .arg(max));
    return v;
  }

  // Accepts true, false, 1 or 0 in any case after trimming; anything else fails, including an
  // empty value.
  bool Bool(const char* name, bool fallback) const {
    if (!Has(name)) return fallback;
    const QString v = Attr(name).trimmed().toLower();
    if (v == QLatin1String("true") || v == QLatin1String("1")) return true;
    if (v == QLatin1String("false") || v == QLatin1String("0")) return false;
    Fail(QStringLiteral("Attribute %1: '%2' is neither true nor false").arg(QLatin1String(name), Attr(name)));
  }

  // "none" or an empty value mean no colour, which differs from a missing attribute (that gives
  // the fallback). The number may be hex with 0x or $, or decimal, up to 32 bits. Only the low 24
  // bits are kept, so 0x12345678 becomes 0x345678.
  std::optional<ColorNumber> Color(const char* name, std::optional<ColorNumber> fallback) const {
    if (!Has(name)) return fallback;
    QString v = Attr(name).trimmed();
    if (v.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0 || v.isEmpty()) return std::nullopt;
    bool ok = false;
    qulonglong n = 0;
    if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) n = v.mid(2).toULongLong(&ok, 16);
    else if (v.startsWith(QLatin1Char('$'))) n = v.mid(1).toULongLong(&ok, 16);
    else n = v.toULongLong(&ok, 10);
    if (!ok || n > 0xFFFFFFFFULL) Fail(QStringLiteral("Attribute %1: '%2' is not a colour number").arg(QLatin1String(name), v));
    return static_cast<ColorNumber>(n & 0xFFFFFF);
  }

  // Maps the trimmed attribute onto an enum by case-insensitive match against the listed
  // spellings, so "Center" and "center" give the same value.
  template <typename Enum>
  Enum Choice(const char* name, Enum fallback, std::initializer_list<std::pair<const char*, Enum>> choices) const {
    if (!Has(name)) return fallback;
    const QString v = Attr(name).trimmed();
    for (const auto& [text, value] : choices)
      if (v.compare(QLatin1String(text), Qt::CaseInsensitive) == 0) return value;
    Fail(QStringLiteral("Attribute %1: unknown value '%2'").arg(QLatin1String(name), v));
  }

  // Children may come in any order; page and band elements are read as they appear, and any other
  // element fails.
  void ReadReport(ReportTemplate& report) {
    seenRoot_ = true;
    if (Has("format") && Attr("format") != kFormatName) Fail(QStringLiteral("Unknown template format"));
    // A missing version counts as kFormatVersion; version 2 passes the range check but is refused
    // here.
    if (Number("version", kFormatVersion, 1, 1000) > kFormatVersion)
      Fail(QStringLiteral("The template was written by a newer version of the program"));
    report.name = Attr("name");
    while (xml_.readNextStartElement()) {
      if (xml_.name() == QLatin1String("page")) {
        ReadPage(report.page);
      } else if (xml_.name() == QLatin1String("band")) {
        ReadTopBand(report);
      } else {
        Fail(QStringLiteral("Unknown element <%1>").arg(xml_.name().toString()));
      }
    }
  }

  // Each attribute defaults to the value already in page, so omitted ones keep what the template
  // held.
  void ReadPage(PageSetup& page) {
    page.width = Number("width", page.width, 20, kMaxLength);
    page.height = Number("height", page.height, 20, kMaxLength);
    page.left = Number("left", page.left, 0, kMaxLength);
    page.top = Number("top", page.top, 0, kMaxLength);
    page.right = Number("right", page.right, 0, kMaxLength);
    page.bottom = Number("bottom", page.bottom, 0, kMaxLength);
    // The margins must leave more than 5 mm. With width 210, left 100 and right 105, the sum 205
    // equals 210 - 5 and fails.
    if (page.left + page.right >= page.width - 5 || page.top + page.bottom >= page.height - 5)
      Fail(QStringLiteral("The margins leave no room on the page"));
    // Any children of page are skipped unread.
    xml_.skipCurrentElement();
  }

  // Parses the current band's kind attribute; a missing or unknown name fails.
  BandKind Kind() const {
    const auto kind = BandKindFromName(Attr("kind"));
    if (!kind) Fail(QStringLiteral("Unknown band kind '%1'").arg(Attr("kind")));
    return *kind;
  }

  // Title, page header, column header, page footer and summary go into single optional slots.
  // Master data bands are appended in file order and start the nesting depth at 1. Detail and
  // group bands fail here, since they belong only inside data bands and groups.
  void ReadTopBand(ReportTemplate& report) {
    const BandKind kind = Kind();
    std::optional<Band>* single = nullptr;
    switch (kind) {
      case BandKind::ReportTitle: single = &report.title; break;
      case BandKind::PageHeader: single = &report.pageHeader; break;
      case BandKind::ColumnHeader: single = &report.columnHeader; break;
      case BandKind::PageFooter: single = &report.pageFooter; break;
      case BandKind::Summary: single = &report.summary; break;
      case BandKind::MasterData: {
        DataBand data;
        ReadDataBand(data, kind, 1);
        report.masters.push_back(std::move(data));
        return;
      }
      default:
        Fail(QStringLiteral("A %1 band belongs inside a data band").arg(BandKindName(kind)));
    }
    // The duplicate check comes before any reading, so a second band of one kind fails instead of
    // replacing the first.
    if (*single) Fail(QStringLiteral("The template has two %1 bands").arg(BandKindName(kind)));
    Band band;
    ReadBandAttributes(band, kind);
    while (xml_.readNextStartElement()) ReadObjectElement(band);
    *single = std::move(band);
  }

  // visible is kept as raw text, and an absent attribute leaves it empty; stretch and newPage
  // default to false.
  void ReadBandAttributes(Band& band, BandKind kind) {
    band.kind = kind;
    band.name = Attr("name");
    band.height = Number("height", band.height, 0, kMaxLength);
    band.stretch = Bool("stretch", false);
    band.visible = Attr("visible");
    band.startNewPage = Bool("newPage", false);
  }

  // Groups, detail bands and objects may be interleaved. Every other element goes to
  // ReadObjectElement, which fails on names it does not know.
  void ReadDataBand(DataBand& data, BandKind kind, int depth) {
    // The master counts as depth 1, so at most 16 levels of data bands are read before the
    // recursion is cut off.
    if (depth > kMaxDataDepth) Fail(QStringLiteral("Data bands nested too deeply"));
    ReadBandAttributes(data.band, kind);
    data.dataset = Attr("dataset");
    while (xml_.readNextStartElement()) {
      if (xml_.name() == QLatin1String("group")) {
        data.groups.push_back(ReadGroup());
      } else if (xml_.name() == QLatin1String("band")) {
        if (Kind() != BandKind::DetailData)
          Fail(QStringLiteral("Only detail bands belong inside a data band"));
        DataBand detail;
        // The kind was checked just above, so the detail is read as DetailData.
        ReadDataBand(detail, BandKind::DetailData, depth + 1);
        data.details.push_back(std::move(detail));
      } else {
        ReadObjectElement(data.band);
      }
    }
  }

  // A group holds at most one header band and at most one footer band, and its condition must not
  // be blank.
  Group ReadGroup() {
    Group group;
    group.name = Attr("name");
    group.condition = Attr("condition");
    if (group.condition.trimmed().isEmpty()) Fail(QStringLiteral("A group needs a condition"));
    while (xml_.readNextStartElement()) {
      if (xml_.name() != QLatin1String("band")) Fail(QStringLiteral("Unknown element <%1> in a group").arg(xml_.name().toString()));
      const BandKind kind = Kind();
      std::optional<Band>* slot = kind == BandKind::GroupHeader   ? &group.header
                                  : kind == BandKind::GroupFooter ? &group.footer
                                                                  : nullptr;
      if (!slot) Fail(QStringLiteral("Only a group header and footer belong in a group"));
      if (*slot) Fail(QStringLiteral("A group has one %1").arg(BandKindName(kind)));
      Band band;
      ReadBandAttributes(band, kind);
      while (xml_.readNextStartElement()) ReadObjectElement(band);
      *slot = std::move(band);
    }
    return group;
  }

  void ReadGeometry(ReportObject& object) {
    object.name = Attr("name");
    // Lines may have negative width and height; other objects may not.
    const bool isLine = object.kind == ObjectKind::Line;
    // A missing left or top defaults to 0, not to the object's own value.
    object.left = Number("left", 0, -kMaxLength, kMaxLength);
    object.top = Number("top", 0, -kMaxLength, kMaxLength);
    object.width = Number("width", object.width, isLine ? -kMaxLength : 0, kMaxLength);
    object.height = Number("height", object.height, isLine ? -kMaxLength : 0, kMaxLength);
    object.visible = Attr("visible");
  }

  // Side names add up, so "left top" sets two sides and "all" sets four; no side is ever cleared
  // here. frameWidth ranges from 0 to 50, and a frameColor of "none" becomes colour 0.
  void ReadFrame(Frame& frame) {
    if (Has("frame")) {
      for (const QString& side : Attr("frame").split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString s = side.toLower();
        if (s == QLatin1String("left")) frame.left = true;
        else if (s == QLatin1String("top")) frame.top = true;
        else if (s == QLatin1String("right")) frame.right = true;
        else if (s == QLatin1String("bottom")) frame.bottom = true;
        else if (s == QLatin1String("all")) frame.left = frame.top = frame.right = frame.bottom = true;
        else Fail(QStringLiteral("Unknown frame side '%1'").arg(side));
      }
    }
    frame.width = Number("frameWidth", frame.width, 0, 50);
    frame.color = Color("frameColor", frame.color).value_or(0);
  }

  // A missing or blank font falls back to the default FontSpec family. Style words only switch
  // flags on.
  void ReadFont(FontSpec& font) {
    if (Has("font")) font.family = Attr("font");
    if (font.family.trimmed().isEmpty()) font.family = FontSpec().family;
    font.size = Number("size", font.size, 1, 500);
    if (Has("style")) {
      for (const QString& part : Attr("style").split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString s = part.toLower();
        if (s == QLatin1String("bold")) font.bold = true;
        else if (s == QLatin1String("italic")) font.italic = true;
        else if (s == QLatin1String("underline")) font.underline = true;
        else if (s == QLatin1String("strikeout")) font.strikeout = true;
        else Fail(QStringLiteral("Unknown font style '%1'").arg(part));
      }
    }
  }

  // The element name picks the object kind. Geometry and frame are read for every kind, then the
  // attributes of that kind. Text and picture elements read their children; rect and line skip
  // theirs.
  void ReadObjectElement(Band& band) {
    ReportObject object;
    const auto name = xml_.name();
    if (name == QLatin1String("text")) object.kind = ObjectKind::Text;
    else if (name == QLatin1String("line")) object.kind = ObjectKind::Line;
    else if (name == QLatin1String("rect")) object.kind = ObjectKind::Rectangle;
    else if (name == QLatin1String("picture")) object.kind = ObjectKind::Picture;
    else Fail(QStringLiteral("Unknown element <%1> in a band").arg(name.toString()));
    ReadGeometry(object);
    ReadFrame(object.frame);
    // Lines never read stretchToBand, so it keeps its default.
    if (object.kind != ObjectKind::Line) object.stretchToBand = Bool("stretchToBand", false);
    switch (object.kind) {
      case ObjectKind::Text:
        ReadFont(object.font);
        // A text colour of "none" becomes black (0), while a fill of "none" stays as no fill.
        object.color = Color("color", 0).value_or(0);
        object.fill = Color("fill", std::nullopt);
        object.align = Choice("align", HAlign::Left,
                              {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}});
        object.valign = Choice("valign", VAlign::Top,
                               {{"top", VAlign::Top}, {"center", VAlign::Center}, {"bottom", VAlign::Bottom}});
        object.wordWrap = Bool("wrap", true);
        object.autoHeight = Bool("autoHeight", false);
        object.format.kind = Choice("formatKind", FormatKind::None,
                                    {{"none", FormatKind::None}, {"number", FormatKind::Number},
                                     {"datetime", FormatKind::DateTime}, {"boolean", FormatKind::Boolean}});
        object.format.pattern = Attr("format");
        ReadTextChildren(object);
        break;
      case ObjectKind::Rectangle:
        object.fill = Color("fill", std::nullopt);
        xml_.skipCurrentElement();
        break;
      case ObjectKind::Line:
        xml_.skipCurrentElement();
        break;
      case ObjectKind::Picture:
        object.keepAspect = Bool("keepAspect", true);
        ReadPicture(object);
        break;
    }
    band.objects.push_back(std::move(object));
  }

  // Reads at most one content element and any number of highlight elements.
  void ReadTextChildren(ReportObject& object) {
    bool seenContent = false;
    while (xml_.readNextStartElement()) {
      if (xml_.name() == QLatin1String("content")) {
        if (seenContent) Fail(QStringLiteral("A text has one <content>"));
        seenContent = true;
        // readElementText raises a stream error on a nested element; the check below turns it into
        // a ReportError.
        object.text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml_.hasError()) Fail(xml_.errorString());
      } else if (xml_.name() == QLatin1String("highlight")) {
        Highlight h;
        h.condition = Attr("condition");
        if (h.condition.trimmed().isEmpty()) Fail(QStringLiteral("A highlight needs a condition"));
        h.color = Attr("color");
        h.fill = Attr("fill");
        // Bold and italic stay unset when absent, so a highlight can leave the font's own style as
        // it is.
        if (Has("bold")) h.bold = Bool("bold", false);
        if (Has("italic")) h.italic = Bool("italic", false);
        object.highlights.push_back(h);
        xml_.skipCurrentElement();
      } else {
        Fail(QStringLiteral("Unknown element <%1> in a text").arg(xml_.name().toString()));
      }
    }
  }

  // Spaces, tabs and line breaks are removed before strict base64 decoding, which matches the
  // 76-character lines the writer emits. Empty data is accepted; non-empty data must load as an
  // image. A second data element replaces the first.
  void ReadPicture(ReportObject& object) {
    while (xml_.readNextStartElement()) {
      if (xml_.name() != QLatin1String("data")) Fail(QStringLiteral("Unknown element <%1> in a picture").arg(xml_.name().toString()));
      const QString text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
      if (xml_.hasError()) Fail(xml_.errorString());
      // Characters outside Latin-1 turn into '?' here, which the strict decode then rejects.
      QByteArray compact = text.toLatin1();
      compact.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
      const auto strict = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
      if (!strict) Fail(QStringLiteral("The picture data is not base64"));
      object.picture = *strict;
      if (!object.picture.isEmpty() && QImage::fromData(object.picture).isNull())
        Fail(QStringLiteral("The picture data is no image"));
    }
  }

  // The one stream shared by every Read method; its position is the whole parse state.
  QXmlStreamReader xml_;
  // Set once the root element has been entered.
  bool seenRoot_ = false;
};

// Gives the shortest text that reads back as the same double, using '.' and no group separators in
// any locale: 12.5 gives "12.5" and 0.1 gives "0.1".
QString Num(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// Eight zero-padded hex digits. toUpper also raises the prefix, which is then set back to "0x", so
// 0xff becomes "0x000000FF", and the reader parses that back through its 0x branch.
QString ColorText(ColorNumber c) { return QStringLiteral("0x%1").arg(c, 8, 16, QLatin1Char('0')).toUpper().replace(0, 2, QStringLiteral("0x")); }

// Emits the template as XML. Each element is opened and closed within one method, and attributes
// are written right after their start tag.
class Writer {
 public:
  // Writes into the caller's buffer, indenting nested elements by two spaces.
  explicit Writer(QByteArray* out) : xml_(out) { xml_.setAutoFormatting(true); xml_.setAutoFormattingIndent(2); }

  void Run(const ReportTemplate& report) {
    xml_.writeStartDocument();
    xml_.writeStartElement(QStringLiteral("report"));
    xml_.writeAttribute(QStringLiteral("format"), kFormatName);
    xml_.writeAttribute(QStringLiteral("version"), QString::number(kFormatVersion));
    if (!report.name.isEmpty()) xml_.writeAttribute(QStringLiteral("name"), report.name);
    // writeEmptyElement leaves the start tag open, so the Attr calls that follow land on page.
    xml_.writeEmptyElement(QStringLiteral("page"));
    const PageSetup& p = report.page;
    Attr("width", Num(p.width));
    Attr("height", Num(p.height));
    Attr("left", Num(p.left));
    Attr("top", Num(p.top));
    Attr("right", Num(p.right));
    Attr("bottom", Num(p.bottom));
    // Bands go out in a fixed order: title, page header, column header, masters, summary, page
    // footer. The reader accepts any order.
    if (report.title) WriteBand(*report.title);
    if (report.pageHeader) WriteBand(*report.pageHeader);
    if (report.columnHeader) WriteBand(*report.columnHeader);
    for (const DataBand& master : report.masters) WriteData(master);
    if (report.summary) WriteBand(*report.summary);
    if (report.pageFooter) WriteBand(*report.pageFooter);
    xml_.writeEndElement();
    xml_.writeEndDocument();
    // Raised when a name or expression on the report or a band holds a character the writer had to
    // drop.
    if (xml_.hasError())
      throw ReportError(QStringLiteral("The template holds a character that its file cannot keep "
                                       "(a control character or half of a surrogate pair)"));
  }

 private:
  void Attr(const char* name, const QString& value) { xml_.writeAttribute(QLatin1String(name), value); }
  void AttrIf(const char* name, const QString& value) {
    if (!value.isEmpty()) Attr(name, value);
  }

  // Opens the band element and leaves it open for the caller to add children and close.
  void BandStart(const Band& band) {
    xml_.writeStartElement(QStringLiteral("band"));
    Attr("kind", BandKindName(band.kind));
    AttrIf("name", band.name);
    Attr("height", Num(band.height));
    if (band.stretch) Attr("stretch", QStringLiteral("true"));
    AttrIf("visible", band.visible);
    if (band.startNewPage) Attr("newPage", QStringLiteral("true"));
  }

  void WriteBand(const Band& band) {
    BandStart(band);
    for (const ReportObject& object : band.objects) WriteObject(object);
    xml_.writeEndElement();
  }

  // Writes objects, then groups, then detail bands, recursing into each detail; the reader also
  // accepts them mixed.
  void WriteData(const DataBand& data) {
    BandStart(data.band);
    AttrIf("dataset", data.dataset);
    for (const ReportObject& object : data.band.objects) WriteObject(object);
    for (const Group& group : data.groups) {
      xml_.writeStartElement(QStringLiteral("group"));
      AttrIf("name", group.name);
      Attr("condition", group.condition);
      if (group.header) WriteBand(*group.header);
      if (group.footer) WriteBand(*group.footer);
      xml_.writeEndElement();
    }
    for (const DataBand& detail : data.details) WriteData(detail);
    xml_.writeEndElement();
  }

  // sides is false for lines, so they never get a frame attribute. Width and colour are written
  // only when they differ from a default Frame.
  void WriteFrame(const Frame& frame, bool sides) {
    const Frame defaults;
    if (sides && frame.Any()) {
      QStringList parts;
      if (frame.left) parts << QStringLiteral("left");
      if (frame.top) parts << QStringLiteral("top");
      if (frame.right) parts << QStringLiteral("right");
      if (frame.bottom) parts << QStringLiteral("bottom");
      Attr("frame", parts.join(QLatin1Char(' ')));
    }
    if (frame.width != defaults.width) Attr("frameWidth", Num(frame.width));
    if (frame.color != defaults.color) Attr("frameColor", ColorText(frame.color));
  }

  // kElements is indexed by the ObjectKind value, so its order must follow the enum and use the
  // names ReadObjectElement accepts.
  void WriteObject(const ReportObject& o) {
    static const char* const kElements[] = {"text", "line", "rect", "picture"};
    xml_.writeStartElement(QLatin1String(kElements[static_cast<int>(o.kind)]));
    AttrIf("name", o.name);
    Attr("left", Num(o.left));
    Attr("top", Num(o.top));
    Attr("width", Num(o.width));
    Attr("height", Num(o.height));
    AttrIf("visible", o.visible);
    WriteFrame(o.frame, o.kind != ObjectKind::Line);
    if (o.stretchToBand) Attr("stretchToBand", QStringLiteral("true"));
    switch (o.kind) {
      case ObjectKind::Text: {
        // A default-built object supplies the values that decide which font attributes are left
        // out.
        const ReportObject d;
        if (o.font.family != d.font.family) Attr("font", o.font.family);
        if (o.font.size != d.font.size) Attr("size", Num(o.font.size));
        QStringList style;
        if (o.font.bold) style << QStringLiteral("bold");
        if (o.font.italic) style << QStringLiteral("italic");
        if (o.font.underline) style << QStringLiteral("underline");
        if (o.font.strikeout) style << QStringLiteral("strikeout");
        AttrIf("style", style.join(QLatin1Char(' ')));
        // Left out when it matches the reader's fallback of 0.
        if (o.color != 0) Attr("color", ColorText(o.color));
        if (o.fill) Attr("fill", ColorText(*o.fill));
        if (o.align != HAlign::Left) Attr("align", o.align == HAlign::Center ? QStringLiteral("center") : QStringLiteral("right"));
        if (o.valign != VAlign::Top) Attr("valign", o.valign == VAlign::Center ? QStringLiteral("center") : QStringLiteral("bottom"));
        if (!o.wordWrap) Attr("wrap", QStringLiteral("false"));
        if (o.autoHeight) Attr("autoHeight", QStringLiteral("true"));
        // Indexed by the FormatKind value, with the spellings the reader's formatKind choice
        // accepts.
        static const char* const kFormats[] = {"none", "number", "datetime", "boolean"};
        if (o.format.kind != FormatKind::None) Attr("formatKind", QLatin1String(kFormats[static_cast<int>(o.format.kind)]));
        AttrIf("format", o.format.pattern);
        WriteContent(o.text);
        for (const Highlight& h : o.highlights) {
          xml_.writeEmptyElement(QStringLiteral("highlight"));
          Attr("condition", h.condition);
          AttrIf("color", h.color);
          AttrIf("fill", h.fill);
          // Written only when set, so an unset value is still unset after reading the file back.
          if (h.bold) Attr("bold", *h.bold ? QStringLiteral("true") : QStringLiteral("false"));
          if (h.italic) Attr("italic", *h.italic ? QStringLiteral("true") : QStringLiteral("false"));
        }
        break;
      }
      case ObjectKind::Rectangle:
        if (o.fill) Attr("fill", ColorText(*o.fill));
        break;
      case ObjectKind::Line:
        break;
      case ObjectKind::Picture:
        if (!o.keepAspect) Attr("keepAspect", QStringLiteral("false"));
        if (!o.picture.isEmpty()) {
          // Base64 in lines of 76 characters keeps the file readable in diffs.
          const QByteArray b64 = o.picture.toBase64();
          // Example: 100 picture bytes give 136 base64 characters, written as a line of 76 and a
          // line of 60 after a leading newline.
          QString text = QStringLiteral("\n");
          for (int i = 0; i < b64.size(); i += 76) text += QString::fromLatin1(b64.mid(i, 76)) + QLatin1Char('\n');
          xml_.writeTextElement(QStringLiteral("data"), text);
        }
        break;
    }
    xml_.writeEndElement();
    // The writer drops what XML cannot hold and notes it; a file that could
    // not be read back must not be written.
    if (xml_.hasError())
      throw ReportError(QStringLiteral("Object '%1' holds a character that a template file cannot keep "
                                       "(a control character or half of a surrogate pair)")
                            .arg(o.name));
  }

  // A reader turns a raw CR into a line feed, so CRs go as references.
  void WriteContent(const QString& text) {
    xml_.writeStartElement(QStringLiteral("content"));
    // "a\r\nb" splits into "a" and "\nb" and is written as a&#13; followed by a line feed and b.
    const QStringList pieces = text.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
      if (i > 0) xml_.writeEntityReference(QStringLiteral("#13"));
      xml_.writeCharacters(pieces[i]);
    }
    xml_.writeEndElement();
  }

  QXmlStreamWriter xml_;
};

}  // namespace

// Throws ReportError on any parse problem, so no template is returned for a bad file.
ReportTemplate ParseTemplateXml(const QByteArray& xml) { return Reader(xml).Run(); }

// Throws ReportError when a text cannot be stored; the partly written buffer is then discarded.
QByteArray WriteTemplateXml(const ReportTemplate& report) {
  QByteArray out;
  Writer(&out).Run(report);
  return out;
}

}  // namespace platform::report
