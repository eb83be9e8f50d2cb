/*
 * Turns a report template into finished pages in two passes. Compiler parses every visibility,
 * text, highlight and group expression, and ties each aggregate node to the data band it
 * accumulates over and the group that resets it. Builder then shows the title, the page headers,
 * each master data band with its groups and detail bands, and the summary, breaking pages when a
 * band does not fit. It answers field, variable, function, aggregate and page questions for the
 * evaluator itself. Texts that depend on Page or TotalPages are finished after the last page;
 * CheckTemplate runs only the compile pass.
 */
#include "platform/report/report_builder.h"

#include <QDateTime>
#include <QHash>
#include <cmath>

#include "platform/report/report_data_source.h"
#include "platform/report/report_expression.h"
#include "platform/report/report_value.h"

namespace platform::report {

// A text whose [expressions] mention Page or TotalPages: literal pieces and
// residual expressions, finished once the pages are known.
struct DeferredText {
  // A null node means the literal is used as it is; otherwise the literal is empty and the
  // residual is evaluated in Finish.
  std::vector<std::pair<QString, NodePtr>> parts;
  DisplayFormat format;
};

namespace {

// ------------------------------------------------------------ compiled form

struct CompiledHighlight {
  // The source pointers here and in the structs below point into the ReportTemplate, which must
  // outlive the compiled form.
  const Highlight* source = nullptr;
  NodePtr condition, color, fill;
};

struct CompiledObject {
  const ReportObject* source = nullptr;
  std::vector<TextSegment> segments;
  NodePtr visible;
  std::vector<CompiledHighlight> highlights;
  // Decoded once while compiling; stays null for non-picture objects and for an empty picture.
  QImage image;
};

struct CompiledBand {
  const Band* source = nullptr;
  NodePtr visible;
  std::vector<CompiledObject> objects;
};

struct CompiledGroup {
  const Group* source = nullptr;
  NodePtr condition;
  std::optional<CompiledBand> header, footer;
  std::vector<int> resets;  // aggregates that restart with each group
};

struct CompiledData {
  const DataBand* source = nullptr;
  CompiledBand band;
  std::vector<CompiledGroup> groups;
  std::vector<std::unique_ptr<CompiledData>> details;
  std::vector<int> aggregates;  // accumulated on each shown row
};

struct AggregateDef {
  AggregateKind kind = AggregateKind::Sum;
  const Node* argument = nullptr;  // null: COUNT of rows
};

struct Compiled {
  std::optional<CompiledBand> title, pageHeader, columnHeader, pageFooter, summary;
  // Held by unique_ptr so the addresses stored in byName_ and in pending aggregates stay fixed
  // while the vector grows.
  std::vector<std::unique_ptr<CompiledData>> masters;
  std::vector<AggregateDef> aggregates;
};

QString Quoted(const QString& name) { return QLatin1Char('\'') + name + QLatin1Char('\''); }

class Compiler {
 public:
  // Aggregates are resolved last because one may name a data band compiled after it, so byName_
  // must be complete first.
  Compiled Run(const ReportTemplate& report) {
    Compiled c;
    c.title = BandOf(report.title);
    c.pageHeader = BandOf(report.pageHeader);
    c.columnHeader = BandOf(report.columnHeader);
    c.pageFooter = BandOf(report.pageFooter);
    c.summary = BandOf(report.summary);
    for (const DataBand& master : report.masters) c.masters.push_back(Data(master));
    ResolveAggregates(c);
    return c;
  }

 private:
  struct PendingAggregate {
    // Non-const so ResolveAggregates can write the aggregateId into the parsed tree.
    Node* node;
    CompiledData* owner;  // data band the containing band belongs to, or null
    CompiledGroup* group; // group whose header/footer contains it, or null
    QString where;
  };

  NodePtr Expression(const QString& text, const QString& where, const char* what) {
    // Blank text gives a null node, which callers read as absent. Parse errors get the place and
    // role prefixed, as in "Band 'Title', visibility: …".
    if (text.trimmed().isEmpty()) return nullptr;
    try {
      return ParseExpression(text);
    } catch (const ReportError& e) {
      throw ReportError(QStringLiteral("%1, %2: %3").arg(where, QLatin1String(what), e.Message()));
    }
  }

  void Collect(Node* node, const QString& where) {
    if (!node) return;
    VisitNodes(*node, [&](Node& n) {
      // Records the current owner_ and group_ with each aggregate node, so its data band and
      // resetting group are known later.
      if (n.kind == Node::Kind::Aggregate) pending_.push_back({&n, owner_, group_, where});
    });
  }

  CompiledBand Band(const platform::report::Band& band) {
    CompiledBand b;
    b.source = &band;
    const QString bandWhere = QStringLiteral("Band %1").arg(Quoted(band.name));
    b.visible = Expression(band.visible, bandWhere, "visibility");
    Collect(b.visible.get(), bandWhere);
    for (const ReportObject& object : band.objects) {
      CompiledObject o;
      o.source = &object;
      const QString where = QStringLiteral("Band %1, object %2").arg(Quoted(band.name), Quoted(object.name));
      o.visible = Expression(object.visible, where, "visibility");
      Collect(o.visible.get(), where);
      // Only text objects are parsed into segments and get highlights.
      if (object.kind == ObjectKind::Text) {
        try {
          o.segments = ParseTextTemplate(object.text);
        } catch (const ReportError& e) {
          throw ReportError(QStringLiteral("%1, text: %2").arg(where, e.Message()));
        }
        for (auto& segment : o.segments) Collect(segment.expression.get(), where);
        for (const Highlight& h : object.highlights) {
          CompiledHighlight ch;
          ch.source = &h;
          ch.condition = Expression(h.condition, where, "highlight");
          ch.color = Expression(h.color, where, "highlight colour");
          ch.fill = Expression(h.fill, where, "highlight fill");
          Collect(ch.condition.get(), where);
          Collect(ch.color.get(), where);
          Collect(ch.fill.get(), where);
          o.highlights.push_back(std::move(ch));
        }
      } else if (object.kind == ObjectKind::Picture && !object.picture.isEmpty()) {
        o.image = QImage::fromData(object.picture);
        // A non-empty picture that cannot be decoded fails compiling.
        if (o.image.isNull()) throw ReportError(QStringLiteral("%1: the picture is no image").arg(where));
      }
      b.objects.push_back(std::move(o));
    }
    return b;
  }

  std::optional<CompiledBand> BandOf(const std::optional<platform::report::Band>& band) {
    if (!band) return std::nullopt;
    return Band(*band);
  }

  std::unique_ptr<CompiledData> Data(const DataBand& data) {
    auto d = std::make_unique<CompiledData>();
    d->source = &data;
    // Lower-cased for lookup; a later band whose name matches in any case replaces the earlier
    // entry.
    byName_.insert(data.band.name.toLower(), d.get());
    CompiledData* const outerOwner = owner_;
    CompiledGroup* const outerGroup = group_;
    // Every aggregate in this band, its group conditions and its group bands belongs to this data
    // band. The outer context is restored at the end, so nesting works recursively.
    owner_ = d.get();
    group_ = nullptr;
    d->band = Band(data.band);
    d->groups.reserve(data.groups.size());  // pending aggregates point into it
    for (const Group& group : data.groups) {
      d->groups.emplace_back();
      CompiledGroup& g = d->groups.back();
      g.source = &group;
      const QString where = QStringLiteral("Group %1").arg(Quoted(group.name));
      g.condition = Expression(group.condition, where, "condition");
      // A group needs a value to compare from row to row, so an empty condition is rejected.
      if (!g.condition) throw ReportError(QStringLiteral("%1: the condition is empty").arg(where));
      Collect(g.condition.get(), where);
      // Set only around the header and footer, so that only their aggregates restart with each
      // group; the condition's aggregates do not.
      group_ = &g;
      g.header = BandOf(group.header);
      g.footer = BandOf(group.footer);
      group_ = nullptr;
    }
    for (const DataBand& detail : data.details) d->details.push_back(Data(detail));
    owner_ = outerOwner;
    group_ = outerGroup;
    return d;
  }

  void ResolveAggregates(Compiled& c) {
    // The target band is chosen in this order: the node's named band, the COUNT(BandName) form,
    // the owning data band, then the first master. For example, COUNT(MasterData1) in a page
    // footer has no field and a Variable argument found in byName_, so it counts every shown row
    // of MasterData1 with a null argument.
    for (const PendingAggregate& p : pending_) {
      Node& node = *p.node;
      QString bandName = node.field;
      const Node* argument = node.args.empty() ? nullptr : node.args[0].get();
      if (node.aggregate == AggregateKind::Count && argument && argument->kind == Node::Kind::Variable &&
          bandName.isEmpty() && byName_.contains(argument->name.toLower())) {
        bandName = argument->name;  // COUNT(MasterData1)
        argument = nullptr;
      }
      CompiledData* target = nullptr;
      if (!bandName.isEmpty()) {
        target = byName_.value(bandName.toLower());
        if (!target) throw ReportError(QStringLiteral("%1: no data band %2").arg(p.where, Quoted(bandName)));
      } else if (p.owner) {
        target = p.owner;
      } else if (!c.masters.empty()) {
        target = c.masters.front().get();
      } else {
        throw ReportError(QStringLiteral("%1: an aggregate needs a data band").arg(p.where));
      }
      // Ids follow the order of collection and index both c.aggregates and the builder's
      // accumulators.
      node.aggregateId = static_cast<int>(c.aggregates.size());
      c.aggregates.push_back({node.aggregate, argument});
      target->aggregates.push_back(node.aggregateId);
      if (p.group) p.group->resets.push_back(node.aggregateId);
    }
  }

  std::vector<PendingAggregate> pending_;
  QHash<QString, CompiledData*> byName_;
  CompiledData* owner_ = nullptr;
  CompiledGroup* group_ = nullptr;
};

// ------------------------------------------------------------------ builder

struct Accumulator {
  // integral stays true only while every summed value is a whole number not stored as a double.
  // count counts non-null values, or rows when there is no argument. min and max stay null until
  // the first value.
  double sum = 0;
  bool integral = true;
  qlonglong count = 0;
  QVariant min, max;
};

struct Instance {
  // Items are positioned relative to the band top; Put moves them onto the page.
  std::vector<DisplayItem> items;
  double height = 0;
};

QString FormatValue(const QVariant& value, const DisplayFormat& format) {
  // Every kind falls back to plain text when the value does not convert. A null value gives empty
  // text.
  if (IsNullValue(value)) return QString();
  switch (format.kind) {
    case FormatKind::None:
      return ToText(value);
    case FormatKind::Number: {
      const auto number = ToNumber(value);
      return number ? FormatFloat(format.pattern, *number) : ToText(value);
    }
    case FormatKind::DateTime: {
      // Only date-time and number values are formatted as dates; a string stays as it is even if
      // it reads as a date.
      if (!IsDateTimeValue(value) && !IsNumberValue(value)) return ToText(value);
      const auto dt = ToDateTime(value);
      return dt ? FormatDateTime(format.pattern, *dt) : ToText(value);
    }
    case FormatKind::Boolean: {
      // The pattern is "false text;true text". For example, "No;Yes" gives "Yes" for true; a
      // pattern without ';' shows the plain value.
      const QStringList parts = format.pattern.split(QLatin1Char(';'));
      if (parts.size() < 2) return ToText(value);
      return ToBool(value) ? parts[1] : parts[0];
    }
  }
  return ToText(value);
}

ColorNumber ColorOf(const QVariant& value) {
  // Strings may be hex with a "0x" or "$" prefix, or decimal; others, and strings that do not
  // parse, go through ToInteger. Only the low 24 bits are kept, so "0x1FF0000" gives 0xFF0000.
  if (value.typeId() == QMetaType::QString) {
    const QString text = value.toString().trimmed();
    bool ok = false;
    qulonglong n = 0;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) n = text.mid(2).toULongLong(&ok, 16);
    else if (text.startsWith(QLatin1Char('$'))) n = text.mid(1).toULongLong(&ok, 16);
    else n = text.toULongLong(&ok);
    if (ok) return static_cast<ColorNumber>(n & 0xFFFFFF);
  }
  const auto number = ToInteger(value);
  if (!number) throw ReportError(QStringLiteral("'%1' is not a colour").arg(ToText(value)));
  return static_cast<ColorNumber>(*number & 0xFFFFFF);
}

// Lets a band that ends at bottomLimit_ up to a rounding error still fit on the page.
constexpr double kEpsilon = 1e-6;

// Where the filling is, for messages; the names stay in the template or
// the pages, and the text is made only when a message needs it.
struct Where {
  enum class Kind { Report, Band, Object, Group };
  Kind kind = Kind::Report;
  // Points into the template or the pages; the target must still exist when Text is called.
  const QString* band = nullptr;  // or the group
  const QString* object = nullptr;

  QString Text() const {
    switch (kind) {
      case Kind::Report: return QStringLiteral("Report");
      case Kind::Band: return QStringLiteral("Band %1").arg(Quoted(*band));
      case Kind::Object: return QStringLiteral("Band %1, object %2").arg(Quoted(*band), Quoted(*object));
      case Kind::Group: return QStringLiteral("Group %1").arg(Quoted(*band));
    }
    return QString();
  }
};

class Builder final : public EvalEnvironment {
 public:
  Builder(const ReportTemplate& report, const Compiled& compiled, const FillEnvironment& env)
      : report_(report), c_(compiled), env_(env), acc_(compiled.aggregates.size()) {}

  PreparedReport Run() {
    // Date and time are taken once, with the seconds part whole, so every Date and Time in one
    // report agree.
    const QDateTime now = QDateTime::currentDateTime();
    date_ = now.date();
    time_ = QTime(now.time().hour(), now.time().minute(), now.time().second());
    try {
      where_ = {};
      if (env_.beginDocument) env_.beginDocument();
      StartPage();
      if (c_.title) {
        ShowBand(*c_.title, false);
        // With startNewPage, the first page ends after the title (footer included); otherwise the
        // page headers follow the title on page one.
        if (report_.title->startNewPage) NewPage();
        else PageHeaders();
      } else {
        PageHeaders();
      }
      for (const auto& master : c_.masters) RunData(*master);
      if (c_.summary) ShowBand(*c_.summary, true);
      EndPage();
      Finish();
    } catch (const ReportError& e) {
      // Errors get the place where_ held when they were thrown.
      throw ReportError(where_.Text() + QStringLiteral(": ") + e.Message());
    } catch (const std::exception& e) {
      throw ReportError(where_.Text() + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
    }
    PreparedReport out;
    out.name = report_.name;
    out.pages = std::move(pages_);
    return out;
  }

  // EvalEnvironment
  QVariant FieldValue(const QString& dataset, const QString& field) override {
    // A field is asked for in the same spelling on every row: once found,
    // it is read straight from its data set.
    const std::pair<QString, QString> key(dataset, field);
    // The cache key is the exact spelling, while Source matches data set names in any case. An
    // unknown field fails only on its first lookup, through HasField.
    if (const auto found = fields_.constFind(key); found != fields_.cend()) return (*found)->FieldValue(field);
    ReportDataSource* source = Source(dataset);
    if (!source->HasField(field))
      throw ReportError(QStringLiteral("the data set %1 has no field %2").arg(Quoted(dataset), Quoted(field)));
    fields_.insert(key, source);
    return source->FieldValue(field);
  }

  QVariant VariableValue(const QString& name) override {
    // A missing callback or unknown variable gives a null value rather than an error.
    if (!env_.variable) return QVariant();
    return env_.variable(name).value_or(QVariant());
  }

  QVariant CallFunction(const QString& name, const QVariantList& args) override {
    std::optional<QVariant> result;
    if (env_.function) result = env_.function(name, args);
    if (!result) throw ReportError(QStringLiteral("unknown function %1").arg(name));
    return *result;
  }

  QVariant AggregateValue(int id) override {
    // An out-of-range id gives null.
    if (id < 0 || id >= static_cast<int>(acc_.size())) return QVariant();
    const Accumulator& a = acc_[id];
    switch (c_.aggregates[id].kind) {
      case AggregateKind::Count:
        return a.count;
      case AggregateKind::Sum:
        // Below 9e15 a double holds a whole number exactly, so the sum is returned as an integer.
        // For example, 2 + 3 gives 5 as qlonglong, while 2.5 + 1 gives 3.5.
        if (a.integral && std::abs(a.sum) < 9.0e15) return static_cast<qlonglong>(a.sum);
        return a.sum;
      case AggregateKind::Avg:
        // With no counted values the average is 0.0 rather than null.
        return a.count == 0 ? QVariant(0.0) : QVariant(a.sum / a.count);
      case AggregateKind::Min:
        return a.min;
      case AggregateKind::Max:
        return a.max;
    }
    return QVariant();
  }

  int Page() override { return pageNumber_; }
  // Zero until Finish sets it, so page-dependent texts are evaluated only there.
  int TotalPages() override { return totalPages_; }
  // The row number in the innermost running data band, restarted by each group. Once that band
  // ends, it is the last number the band reached.
  int Line() override { return lines_.empty() ? lastLine_ : lines_.back(); }
  QDate Date() override { return date_; }
  QTime Time() override { return time_; }

 private:
  ReportDataSource* Source(const QString& name) {
    const QString key = name.toLower();
    // Cached by lower-cased name, so every spelling of a data set reaches the same source object.
    if (ReportDataSource* cached = sources_.value(key)) return cached;
    ReportDataSource* source = env_.dataSource ? env_.dataSource(name) : nullptr;
    if (!source) throw ReportError(QStringLiteral("the data set %1 is not available").arg(Quoted(name)));
    sources_.insert(key, source);
    return source;
  }

  // ---------------------------------------------------------------- pages

  void StartPage() {
    PreparedPage page;
    page.width = report_.page.width;
    page.height = report_.page.height;
    // Pages mostly hold as many items as the one before: room for them at
    // once spares moving a page's items as it grows.
    if (!pages_.empty()) page.items.reserve(pages_.back().items.size());
    pages_.push_back(std::move(page));
    pageNumber_ = static_cast<int>(pages_.size());
    y_ = report_.page.top;
    // The room left for body bands. For example, page height 297, bottom margin 10 and a footer 15
    // high give 272.
    bottomLimit_ = report_.page.height - report_.page.bottom - (report_.pageFooter ? report_.pageFooter->height : 0);
    anythingOnPage_ = false;
    bodyOnPage_ = false;
  }

  void PageHeaders() {
    // The page header and then the column header are stacked from the top margin.
    if (c_.pageHeader) PlaceHeader(*c_.pageHeader);
    if (c_.columnHeader) PlaceHeader(*c_.columnHeader);
  }

  void PlaceHeader(const CompiledBand& band) {
    // Headers never break the page and leave anythingOnPage_ unset, so the first body band after
    // them is placed even when it overflows.
    if (!Visible(band)) return;
    Instance inst = Build(band);
    Put(inst, y_);
    y_ += inst.height;
  }

  void EndPage() {
    if (!c_.pageFooter || !Visible(*c_.pageFooter)) return;
    Instance inst = Build(*c_.pageFooter);
    // The footer sits on the bottom margin by its own built height, whatever y_ is.
    Put(inst, report_.page.height - report_.page.bottom - inst.height);
  }

  void NewPage() {
    EndPage();
    StartPage();
    PageHeaders();
  }

  // Shows a band of the body: breaks the page first when the band asks for a
  // new page or does not fit (unless the page holds nothing else yet, so
  // that a band taller than a page cannot break pages forever).
  void Place(const CompiledBand& band, Instance& inst, bool body) {
    // startNewPage breaks only once body bands are on the page, so the title (shown as non-body)
    // or a fresh page gets no empty break. For fit: with y_ 260, height 15 and limit 272, 275
    // exceeds the limit and the page breaks.
    if (band.source->startNewPage && bodyOnPage_) NewPage();
    else if (anythingOnPage_ && y_ + inst.height > bottomLimit_ + kEpsilon) NewPage();
    Put(inst, y_);
    y_ += inst.height;
    anythingOnPage_ = true;
    bodyOnPage_ = bodyOnPage_ || body;
  }

  void ShowBand(const CompiledBand& band, bool body) {
    if (!Visible(band)) return;
    Instance inst = Build(band);
    Place(band, inst, body);
  }

  void Put(Instance& inst, double top) {
    PreparedPage& page = pages_.back();
    for (DisplayItem& item : inst.items) {
      item.Translate(report_.page.left, top);
      // Stored as page and item indices because pages_ and its item vectors may reallocate.
      if (item.deferred) deferred_.push_back({static_cast<int>(pages_.size()) - 1, static_cast<int>(page.items.size())});
      page.items.push_back(std::move(item));
    }
  }

  void Finish() {
    // Each deferred item is evaluated with Page set to its own page, and Finish then lays it out
    // again with its final text.
    totalPages_ = static_cast<int>(pages_.size());
    for (const auto& [pageIndex, itemIndex] : deferred_) {
      DisplayItem& item = pages_[pageIndex].items[itemIndex];
      pageNumber_ = pageIndex + 1;
      where_ = {Where::Kind::Object, &item.band, &item.object};
      QString text;
      for (const auto& [literal, residual] : item.deferred->parts)
        text += residual ? FormatValue(Evaluate(*residual, *this), item.deferred->format) : literal;
      item.text = text;
      item.deferred.reset();
      LayoutTextItem(item);
    }
  }

  // ---------------------------------------------------------------- bands

  bool Visible(const CompiledBand& band) {
    // A band without a visibility expression is shown.
    if (!band.visible) return true;
    where_ = {Where::Kind::Band, &band.source->name};
    return ToBool(Evaluate(*band.visible, *this));
  }

  // Evaluates every object of the band once, for the current row.
  Instance Build(const CompiledBand& band) {
    Instance inst;
    // A stretching band grows to its lowest object. For example, height 20 with a text ending at
    // 34 gives 34; then stretchToBand objects are extended to that height.
    inst.height = band.source->height;
    inst.items.reserve(band.objects.size());
    // Parallel to inst.items, since hidden objects are skipped in both.
    std::vector<bool> stretchToBand;
    stretchToBand.reserve(band.objects.size());
    for (const CompiledObject& object : band.objects) {
      where_ = {Where::Kind::Object, &band.source->name, &object.source->name};
      if (object.visible && !ToBool(Evaluate(*object.visible, *this))) continue;
      DisplayItem item = BuildObject(object);
      item.band = band.source->name;
      if (band.source->stretch) inst.height = std::max(inst.height, item.rect.bottom());
      inst.items.push_back(std::move(item));
      stretchToBand.push_back(object.source->stretchToBand);
    }
    for (size_t i = 0; i < inst.items.size(); ++i) {
      DisplayItem& item = inst.items[i];
      if (!stretchToBand[i] || item.rect.bottom() >= inst.height) continue;
      item.rect.setBottom(inst.height);
      // Deferred texts are laid out again in Finish instead.
      if (item.kind == DisplayItem::Kind::Text && !item.deferred) LayoutTextItem(item);
    }
    return inst;
  }

  DisplayItem BuildObject(const CompiledObject& object) {
    DisplayItem item = ObjectItem(*object.source, object.image);
    if (item.kind == DisplayItem::Kind::Text) BuildText(object, item);
    // Normalized so a line drawn upward or leftward still has a positive height and a correct
    // bottom.
    if (item.kind == DisplayItem::Kind::Line) item.rect = QRectF(item.p1, item.p2).normalized();
    return item;
  }

  void BuildText(const CompiledObject& object, DisplayItem& item) {
    const ReportObject& o = *object.source;
    // Matching highlights apply in order, so a later one overrides an earlier one's colour, fill
    // and font.
    for (const CompiledHighlight& h : object.highlights) {
      if (!ToBool(Evaluate(*h.condition, *this))) continue;
      if (h.color) item.color = ColorOf(Evaluate(*h.color, *this));
      if (h.fill) item.fill = ColorOf(Evaluate(*h.fill, *this));
      if (h.source->bold) item.font.bold = *h.source->bold;
      if (h.source->italic) item.font.italic = *h.source->italic;
    }
    std::shared_ptr<DeferredText> deferred;
    QString text;
    for (const TextSegment& segment : object.segments) {
      if (!segment.expression) {
        text += segment.literal;
        if (deferred) deferred->parts.emplace_back(segment.literal, nullptr);
        continue;
      }
      // Once a page-dependent segment appears, the text before it becomes one literal part and
      // every later segment is recorded too. A residual that is already a literal is formatted
      // now.
      if (segment.expression->pageDependent) {
        if (!deferred) {
          deferred = std::make_shared<DeferredText>();
          deferred->format = o.format;
          if (!text.isEmpty()) deferred->parts.emplace_back(text, nullptr);
        }
        NodePtr residual = EvaluatePartially(*segment.expression, *this);
        if (residual->kind == Node::Kind::Literal) {
          const QString value = FormatValue(residual->value, o.format);
          text += value;
          deferred->parts.emplace_back(value, nullptr);
        } else {
          text += QStringLiteral("000");  // stands in while measuring
          deferred->parts.emplace_back(QString(), std::move(residual));
        }
        continue;
      }
      const QString value = FormatValue(Evaluate(*segment.expression, *this), o.format);
      text += value;
      if (deferred) deferred->parts.emplace_back(value, nullptr);
    }
    item.text = text;
    item.deferred = deferred;
    // A text waiting for the page numbers is measured with its stand-ins
    // and laid out again once they are known.
    if (o.autoHeight || !deferred) LayoutTextItem(item, o.autoHeight);
  }

  // ------------------------------------------------------------ data bands

  void Accumulate(const CompiledData& data) {
    // Runs only for shown rows. Null values are neither counted nor summed, so AVG divides by the
    // non-null count. For example, 4, null and 5 give count 2, sum 9 and average 4.5.
    for (int id : data.aggregates) {
      const AggregateDef& def = c_.aggregates[id];
      Accumulator& a = acc_[id];
      if (!def.argument) {
        ++a.count;
        continue;
      }
      const QVariant value = Evaluate(*def.argument, *this);
      if (IsNullValue(value)) continue;
      ++a.count;
      if (def.kind == AggregateKind::Sum || def.kind == AggregateKind::Avg) {
        const auto number = ToNumber(value);
        if (!number) throw ReportError(QStringLiteral("'%1' is not a number").arg(ToText(value)));
        a.sum += *number;
        a.integral = a.integral && value.typeId() != QMetaType::Double && *number == std::trunc(*number);
      } else if (def.kind == AggregateKind::Min) {
        if (IsNullValue(a.min) || CompareValues(value, a.min) < 0) a.min = value;
      } else if (def.kind == AggregateKind::Max) {
        if (IsNullValue(a.max) || CompareValues(value, a.max) > 0) a.max = value;
      }
    }
  }

  void StartGroup(const CompiledGroup& group) {
    // Resets the group's aggregates and restarts Line numbering of the current data band before
    // its header is shown.
    for (int id : group.resets) acc_[id] = Accumulator();
    lines_.back() = 0;
    if (group.header) ShowBand(*group.header, true);
  }

  void EndGroup(const CompiledGroup& group) {
    if (group.footer) ShowBand(*group.footer, true);
  }

  QVariant GroupValue(const CompiledGroup& group) {
    where_ = {Where::Kind::Group, &group.source->name};
    return Evaluate(*group.condition, *this);
  }

  void RunData(const CompiledData& data) {
    const DataBand& band = *data.source;
    where_ = {Where::Kind::Band, &band.band.name};
    // The band's place is set first so the missing data set error names it.
    if (band.dataset.trimmed().isEmpty()) throw ReportError(QStringLiteral("no data set is chosen"));
    ReportDataSource* source = Source(band.dataset);
    const size_t levels = data.groups.size();
    std::vector<QVariant> current(levels);
    // One Line counter per running data band, innermost last.
    lines_.push_back(0);
    source->First();
    bool first = true;
    while (!source->Eof()) {
      // The first level whose value changed with this row; all inner levels
      // restart with it.
      size_t changed = first ? 0 : levels;
      std::vector<QVariant> values(levels);
      for (size_t i = 0; i < levels; ++i) {
        values[i] = GroupValue(data.groups[i]);
        // Only the outermost changed level is kept. For example, with groups Country and City,
        // going from (DE, Berlin) to (DE, Hamburg) gives 1, so only City closes and reopens.
        if (changed == levels && CompareValues(values[i], current[i]) != 0) changed = i;
      }
      if (!first && changed < levels) {
        // Footers show the last row of their group.
        source->Prior();
        // Footers close from the innermost level outward to the changed one.
        for (size_t i = levels; i-- > changed;) EndGroup(data.groups[i]);
        source->Next();
      }
      for (size_t i = changed; i < levels; ++i) {
        current[i] = values[i];
        StartGroup(data.groups[i]);
      }
      ++lines_.back();
      if (Visible(data.band)) {
        Accumulate(data);
        Instance inst = Build(data.band);
        Place(data.band, inst, true);
      }
      // Detail bands run for every master row, shown or not.
      for (const auto& detail : data.details) RunData(*detail);
      first = false;
      source->Next();
    }
    // Groups are closed only if at least one row was read.
    if (!first)
      for (size_t i = levels; i-- > 0;) EndGroup(data.groups[i]);
    // After the loop, lastLine_ holds the row count, for Line once the band has ended.
    lastLine_ = lines_.back();
    lines_.pop_back();
  }

  const ReportTemplate& report_;
  const Compiled& c_;
  const FillEnvironment& env_;
  std::vector<Accumulator> acc_;
  std::vector<PreparedPage> pages_;
  std::vector<std::pair<int, int>> deferred_;
  QHash<QString, ReportDataSource*> sources_;
  // Keyed by the exact data set and field spelling as asked.
  QHash<std::pair<QString, QString>, ReportDataSource*> fields_;
  std::vector<int> lines_;
  int lastLine_ = 0;
  int pageNumber_ = 0, totalPages_ = 0;
  double y_ = 0, bottomLimit_ = 0;
  bool anythingOnPage_ = false, bodyOnPage_ = false;
  QDate date_;
  QTime time_;
  Where where_;
};

}  // namespace

// Compiles and discards, so template errors surface as ReportError without any data.
void CheckTemplate(const ReportTemplate& report) { Compiler().Run(report); }

PreparedReport BuildReport(const ReportTemplate& report, const FillEnvironment& env) {
  // The builder keeps references to compiled and report, which both live until Run returns.
  const Compiled compiled = Compiler().Run(report);
  return Builder(report, compiled, env).Run();
}

}  // namespace platform::report
