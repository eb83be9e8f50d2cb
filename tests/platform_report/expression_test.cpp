// The expression language of templates: a table of expressions and their
// values, the number and date patterns, and syntax errors.
#include <gtest/gtest.h>

#include <QLocale>

#include "platform/report/report_data_source.h"
#include "platform/report/report_expression.h"
#include "platform/report/report_functions.h"
#include "platform/report/report_value.h"

namespace platform::report {
namespace {

// Reads fields from one in-memory table, variables from a map.
class TableEnvironment : public EvalEnvironment {
 public:
  // One row: code 21, a name with blanks around it, a date, a time, 2.5 and a null in K_PUSTE.
  TableEnvironment() {
    table.SetFields({"K_KODKARTY", "K_NAZWA", "K_DATA", "K_CZAS", "K_ILE", "K_PUSTE"});
    table.AppendRow({21, "  Brama główna  ", QDate(2024, 2, 28), QTime(22, 15), 2.5, QVariant()});
  }
  // Only the dataset frZdarzen is known, in any case; any other dataset or field throws
  // ReportError.
  QVariant FieldValue(const QString& dataset, const QString& field) override {
    if (dataset.compare("frZdarzen", Qt::CaseInsensitive) != 0 || !table.HasField(field))
      throw ReportError("no such field");
    return table.FieldValue(field);
  }
  // Counts every call, so tests can see how often a variable is asked. Unknown names give an
  // invalid QVariant, which shows as empty text.
  QVariant VariableValue(const QString& name) override {
    ++variableCalls;
    if (name.compare("COLORIMP", Qt::CaseInsensitive) == 0) return 255;
    if (name.compare("STARTD", Qt::CaseInsensitive) == 0) return QString("2024-02-28");
    if (name.compare("OD", Qt::CaseInsensitive) == 0) return QDateTime(QDate(2024, 2, 28), QTime(22, 15));
    if (name.compare("DO", Qt::CaseInsensitive) == 0) return QDateTime(QDate(2024, 2, 29), QTime(6, 5));
    return QVariant();
  }
  // IntToDzien, in any case, is the one registered function; any other name throws.
  QVariant CallFunction(const QString& name, const QVariantList& args) override {
    if (name.compare("IntToDzien", Qt::CaseInsensitive) == 0) return QString("dzień %1").arg(args.value(0).toInt());
    throw ReportError("unknown function " + name);
  }
  QVariant AggregateValue(int) override { return QVariant(); }
  // Fixed page, line and clock values, so the built-ins give known results.
  int Page() override { return 3; }
  int TotalPages() override { return 7; }
  int Line() override { return 12; }
  QDate Date() override { return QDate(2024, 5, 6); }
  QTime Time() override { return QTime(7, 8, 9); }

  MemoryTable table;
  int variableCalls = 0;
};

struct Case {
  const char* expression;
  const char* expected;  // ToText of the value
};

// Lets gtest show the expression when naming parameters and reporting failures.
void PrintTo(const Case& c, std::ostream* os) { *os << c.expression; }

class ExpressionTable : public ::testing::TestWithParam<Case> {
 protected:
  // The C locale makes numbers and dates the same on any machine.
  void SetUp() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(ExpressionTable, Evaluates) {
  TableEnvironment env;
  const Case& c = GetParam();
  NodePtr node;
  // Parsing and evaluating are checked separately, so a failure shows which stage threw.
  ASSERT_NO_THROW(node = ParseExpression(c.expression)) << c.expression;
  QString text;
  try {
    text = ToText(Evaluate(*node, env));
  } catch (const ReportError& e) {
    FAIL() << c.expression << ": " << e.Message().toStdString();
  }
  EXPECT_EQ(text.toStdString(), std::string(c.expected)) << c.expression;
}

// DO - OD runs from 22:15 to 06:05 the next day: 470 minutes, 470 / 1440 ≈ 0.326388888888889 days,
// and ×24 ≈ 7.83 hours. Null adds nothing to text and zero to a number. '5' = 5 is true. / divides
// exactly while div truncates. IIF evaluates only the chosen branch, so 1 div 0 never runs. The
// smallest whole number mod -1 is 0.
INSTANTIATE_TEST_SUITE_P(
    Values, ExpressionTable,
    ::testing::Values(
        // literals
        Case{"42", "42"}, Case{"3.25", "3.25"}, Case{"'it''s'", "it's"}, Case{"$FF", "255"},
        Case{"0x0000FF", "255"}, Case{"True", "True"}, Case{"Null", ""},
        // fields, any case, both spellings
        Case{"frZdarzen.K_KODKARTY", "21"}, Case{"frzdarzen.k_kodkarty", "21"},
        Case{"<frZdarzen.\"K_KODKARTY\">", "21"}, Case{"frZdarzen.K_PUSTE", ""},
        // variables and built-ins
        Case{"COLORIMP", "255"}, Case{"colorimp + 1", "256"}, Case{"NIEZNANA", ""},
        Case{"Page", "3"}, Case{"TotalPages", "7"}, Case{"Line#", "12"}, Case{"Line", "12"},
        Case{"FormatDateTime('yyyy-mm-dd', Date)", "2024-05-06"}, Case{"FormatDateTime('hh:nn:ss', Time)", "07:08:09"},
        // arithmetic and precedence
        Case{"1 + 2 * 3", "7"}, Case{"(1 + 2) * 3", "9"}, Case{"7 / 2", "3.5"}, Case{"7 div 2", "3"},
        Case{"7 mod 3", "1"}, Case{"-frZdarzen.K_KODKARTY", "-21"}, Case{"frZdarzen.K_ILE * 2", "5"},
        Case{"frZdarzen.K_PUSTE + 1", "1"},
        // concatenation
        Case{"'Nr ' + frZdarzen.K_KODKARTY", "Nr 21"}, Case{"'a' + Null + 'b'", "ab"},
        // dates: differences in days, moving by days, date plus time
        Case{"DO - OD", "0.326388888888889"},
        Case{"FormatFloat('0.00', (DO - OD) * 24)", "7.83"},
        Case{"FormatDateTime('yyyy-mm-dd', frZdarzen.K_DATA + 2)", "2024-03-01"},
        Case{"FormatDateTime('yyyy-mm-dd hh:nn', frZdarzen.K_DATA + frZdarzen.K_CZAS)", "2024-02-28 22:15"},
        Case{"frZdarzen.K_DATA - StrToDate(STARTD)", "0"},
        // comparisons and logic
        Case{"frZdarzen.K_KODKARTY > 20", "True"}, Case{"frZdarzen.K_KODKARTY <= 20", "False"},
        Case{"'abc' < 'abd'", "True"}, Case{"'5' = 5", "True"}, Case{"frZdarzen.K_PUSTE = Null", "True"},
        Case{"OD < DO", "True"}, Case{"1 = 1 and 2 = 3", "False"}, Case{"1 = 1 or 2 = 3", "True"},
        Case{"not (1 = 2)", "True"}, Case{"not 1 = 2 and True", "True"},
        Case{"IIF(frZdarzen.K_KODKARTY > 20, 'punkt', 'system')", "punkt"},
        Case{"IIF(False, 1 div 0, 'leniwie')", "leniwie"},
        // the fixed functions
        Case{"IntToStr(frZdarzen.K_KODKARTY)", "21"}, Case{"FloatToStr(2.5)", "2.5"},
        Case{"FormatFloat('#,##0.00', 1234567.891)", "1,234,567.89"}, Case{"FormatFloat('0.##', 2.5)", "2.5"},
        Case{"FormatFloat('000', 7)", "007"}, Case{"FormatFloat('0.00;(0.00)', -3.5)", "(3.50)"},
        Case{"FormatFloat('0 zł', 12)", "12 zł"}, Case{"FormatFloat('0.0E+00', 12345)", "1.2E+04"},
        Case{"DateToStr(frZdarzen.K_DATA)", "28 Feb 2024"}, Case{"TimeToStr(frZdarzen.K_CZAS)", "22:15:00"},
        Case{"FormatDateTime('d.m.yy h:n', OD)", "28.2.24 22:15"},
        Case{"FormatDateTime('dd mmm yyyy', OD)", "28 Feb 2024"},
        Case{"FormatDateTime('hh:mm', OD)", "22:15"},
        Case{"FormatDateTime('\"dnia\" dd', OD)", "dnia 28"},
        Case{"Trim(frZdarzen.K_NAZWA)", "Brama główna"}, Case{"Copy('Żółw morski', 1, 4)", "Żółw"},
        Case{"Copy('abc', 2, 99)", "bc"}, Case{"Copy('abc', 9, 1)", ""}, Case{"Length('Жук')", "3"},
        Case{"UpperCase('żółć')", "ŻÓŁĆ"}, Case{"LowerCase('ABC')", "abc"}, Case{"Pos('b', 'abc')", "2"},
        Case{"StrToInt(' 12 ')", "12"}, Case{"StrToFloat('2.5') * 2", "5"}, Case{"Round(2.5)", "3"},
        Case{"Trunc(-2.7)", "-2"},
        // the edges of whole-number arithmetic
        Case{"(-9223372036854775807 - 1) mod -1", "0"}, Case{"9223372036854775807 div -1", "-9223372036854775807"},
        Case{"-9223372036854775807 - 1", "-9223372036854775808"}, Case{"Trunc(-9.2e18)", "-9200000000000000000"},
        // registered functions of the program
        Case{"IntToDzien(32)", "dzień 32"}, Case{"inttodzien(1 + 1)", "dzień 2"}));

// The message is a part that the error text must contain.
struct BadCase {
  const char* expression;
  const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.expression; }

class ExpressionSyntax : public ::testing::TestWithParam<BadCase> {};

TEST_P(ExpressionSyntax, IsRejectedWithItsPosition) {
  try {
    ParseExpression(GetParam().expression);
    FAIL() << GetParam().expression << " was accepted";
  } catch (const ReportError& e) {
    EXPECT_TRUE(e.Message().contains(GetParam().message)) << e.Message().toStdString();
  }
}

// Positions count from 1: '1 +' is three characters long, so its missing operand is reported at
// position 4.
INSTANTIATE_TEST_SUITE_P(
    Errors, ExpressionSyntax,
    ::testing::Values(BadCase{"1 +", "Unexpected 'end' at position 4"}, BadCase{"(1", "')' expected"},
                      BadCase{"'abc", "Unterminated text"}, BadCase{"1 ? 2", "Unexpected character '?'"},
                      BadCase{"IIF(1, 2)", "IIF takes 3 arguments"},
                      BadCase{"Copy('a')", "Wrong number of arguments for Copy"},
                      BadCase{"SUM(SUM(x))", "Aggregates cannot be nested"},
                      BadCase{"SUM(x, 'band')", "Band name expected"}, BadCase{"frZdarzen.", "Field name expected"},
                      BadCase{"1 2", "Unexpected '2'"}, BadCase{"", "Empty expression"}));

// Arithmetic that leaves the range of whole numbers or dates is an error of
// the expression, with its position, like a division by zero.
class ExpressionOverflow : public ::testing::TestWithParam<BadCase> {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(ExpressionOverflow, IsAnErrorWithItsPosition) {
  TableEnvironment env;
  const NodePtr node = ParseExpression(GetParam().expression);
  try {
    const QVariant value = Evaluate(*node, env);
    FAIL() << GetParam().expression << " gave " << ToText(value).toStdString();
  } catch (const ReportError& e) {
    EXPECT_TRUE(e.Message().contains(GetParam().message)) << e.Message().toStdString();
  }
}

// The position is that of the overflowing operator, or of the function or unary minus at the
// start. In '9223372036854775807 + 1' the '+' is character 21, and in 'frZdarzen.K_DATA + 1e300'
// the '+' is character 18. 4611686018427387904 × 2 is 2^63, one past the largest signed 64-bit
// value.
INSTANTIATE_TEST_SUITE_P(
    Errors, ExpressionOverflow,
    ::testing::Values(
        BadCase{"(-9223372036854775807 - 1) div -1", "Whole number out of range at position 28"},
        BadCase{"9223372036854775807 + 1", "Whole number out of range at position 21"},
        BadCase{"-9223372036854775807 - 2", "Whole number out of range at position 22"},
        BadCase{"4611686018427387904 * 2", "Whole number out of range at position 21"},
        BadCase{"-(-9223372036854775807 - 1)", "Whole number out of range at position 1"},
        BadCase{"1e19 div 3", "Whole number out of range at position 6"},
        BadCase{"3 mod -1e300", "Whole number out of range at position 3"},
        BadCase{"Trunc(1e19)", "Trunc: '1e+19' is out of range at position 1"},
        BadCase{"Round(-1e19)", "Round: '-1e+19' is out of range at position 1"},
        BadCase{"IntToStr(1e300)", "IntToStr: '1e+300' is out of range"},
        BadCase{"Copy('abc', 1e300, 1)", "Copy: '1e+300' is out of range"},
        BadCase{"DateToStr(1e300)", "DateToStr: '1e+300' is not a date"},
        BadCase{"FormatDateTime('yyyy', -1e9)", "is not a date"},
        BadCase{"frZdarzen.K_DATA + 1e300", "Date out of range at position 18"},
        BadCase{"OD - 1e12", "Date out of range at position 4"}));

TEST(ExpressionDepth, DeepNestingIsAnErrorNotACrash) {
  // A hundred thousand nested parentheses, or as many 'not's, must raise ReportError instead of
  // crashing.
  const QString deep = QString("(").repeated(100000) + "1" + QString(")").repeated(100000);
  EXPECT_THROW(ParseExpression(deep), ReportError);
  const QString chain = QString("not ").repeated(100000) + "1";
  EXPECT_THROW(ParseExpression(chain), ReportError);
}

TEST(ExpressionDepth, LongChainsAreRefusedNotACrash) {
  // A left-associative chain is as deep a tree as it is long.
  for (const char* op : {"+", " and ", "*", "-"}) {
    // Fifty thousand operators make a tree fifty thousand deep, far past the limit.
    const QString chain = "1" + QString(op + QString("1")).repeated(50000);
    try {
      ParseExpression(chain);
      FAIL() << "a chain of " << op << " was accepted";
    } catch (const ReportError& e) {
      EXPECT_TRUE(e.Message().contains("Expression too long")) << e.Message().toStdString();
    }
  }
  // Expressions inside a text template's brackets are held to the same limit.
  EXPECT_THROW(ParseTextTemplate("[" + QString("1+").repeated(40000) + "1]"), ReportError);
}

TEST(ExpressionDepth, ChainsBelowTheLimitEvaluate) {
  TableEnvironment env;
  // kMaxExpressionHeight ones joined by '+' is the longest chain accepted and sums to that number;
  // one more addition is refused.
  const QString chain = "1" + QString("+1").repeated(kMaxExpressionHeight - 1);
  EXPECT_EQ(ToText(Evaluate(*ParseExpression(chain), env)), QString::number(kMaxExpressionHeight));
  EXPECT_THROW(ParseExpression(chain + "+1"), ReportError);
}

TEST(TextTemplate, SplitsLiteralsAndExpressions) {
  // A ']' inside quoted text does not end the expression, and '[[' stands for a '[' that stays in
  // the literal.
  const auto segments = ParseTextTemplate("Od [OD] do [IIF(1 = 1, ']', 'x')] [[literal]");
  ASSERT_EQ(segments.size(), 5u);
  EXPECT_EQ(segments[0].literal, "Od ");
  EXPECT_TRUE(segments[1].expression);
  EXPECT_EQ(segments[2].literal, " do ");
  EXPECT_TRUE(segments[3].expression);
  EXPECT_EQ(segments[4].literal, " [literal]");
  EXPECT_THROW(ParseTextTemplate("Od [OD"), ReportError);
  EXPECT_THROW(ParseTextTemplate("[1 +]"), ReportError);
}

TEST(Variables, AskedEveryTimeTheyAreEvaluated) {
  TableEnvironment env;
  const NodePtr node = ParseExpression("COLORIMP + COLORIMP");
  Evaluate(*node, env);
  Evaluate(*node, env);
  // Two references per evaluation and two evaluations make four calls, so variable values are not
  // kept in the tree.
  EXPECT_EQ(env.variableCalls, 4);
}

TEST(PartialEvaluation, LeavesOnlyThePageNumbers) {
  TableEnvironment env;
  const NodePtr node = ParseExpression("IntToStr(frZdarzen.K_KODKARTY + COLORIMP) + ' / ' + IntToStr(TotalPages)");
  // The part that does not depend on page numbers is computed now: 21 + 255 = 276 goes into the
  // residual tree. The later change of K_KODKARTY to 99 therefore has no effect and no variable is
  // asked again; only TotalPages stays open and gives 7.
  const NodePtr residual = EvaluatePartially(*node, env);
  EXPECT_EQ(env.variableCalls, 1);
  EXPECT_TRUE(residual->pageDependent);
  env.table.SetValue(0, "K_KODKARTY", 99);  // the row has moved on since
  EXPECT_EQ(ToText(Evaluate(*residual, env)), "276 / 7");
  EXPECT_EQ(env.variableCalls, 1);
}

// The branch that Page or TotalPages leaves open is not evaluated until the
// page numbers choose it; what it reads from the row is taken on the row.
TEST(PartialEvaluation, EvaluatesOnlyTheBranchTaken) {
  TableEnvironment env;  // Page 3, TotalPages 7
  // In the 'and' and 'or' cases, a row side that already decides the result means the page side,
  // with its 1 div 0, is never evaluated.
  const char* const taken[][2] = {
      {"IIF(Page = 3, frZdarzen.K_KODKARTY, 1 div 0)", "21"},
      {"IIF(Page <> 3, 1 div 0, IntToStr(frZdarzen.K_KODKARTY) + '/' + IntToStr(TotalPages))", "21/7"},
      {"IIF(Page = 1, COLORIMP, 'nie pierwsza')", "nie pierwsza"},
      {"Page = 1 and COLORIMP = 255", "False"},
      {"Page = 3 or COLORIMP = 255", "True"},
      {"frZdarzen.K_KODKARTY = 0 and Page = 1 div 0", "False"},
      {"frZdarzen.K_KODKARTY = 21 or Page = 1 div 0", "True"},
      {"IIF(Page = 3, frZdarzen.NIEMA, 'x')", ""},  // an unknown field fails only when it is taken
  };
  for (const auto& [expression, expected] : taken) {
    SCOPED_TRACE(expression);
    const NodePtr node = ParseExpression(expression);
    NodePtr residual;
    ASSERT_NO_THROW(residual = EvaluatePartially(*node, env));
    EXPECT_EQ(env.variableCalls, 0);
    // The open branch still gives the row as it was at partial evaluation, 21 rather than 99,
    // while an unknown field in it throws only when Evaluate takes that branch.
    env.table.SetValue(0, "K_KODKARTY", 99);  // the row has moved on since
    if (QString(expression).contains("NIEMA")) {
      EXPECT_THROW(Evaluate(*residual, env), ReportError);
    } else {
      EXPECT_EQ(ToText(Evaluate(*residual, env)), expected);
      EXPECT_EQ(env.variableCalls, 0);
    }
    // Restores the row for the next case.
    env.table.SetValue(0, "K_KODKARTY", 21);
  }
  // A variable in the branch taken is asked once, when it is chosen.
  const NodePtr node = ParseExpression("IIF(Page = 3, COLORIMP, 0)");
  const NodePtr residual = EvaluatePartially(*node, env);
  EXPECT_EQ(env.variableCalls, 0);
  EXPECT_EQ(ToText(Evaluate(*residual, env)), "255");
  EXPECT_EQ(env.variableCalls, 1);
}

TEST(FunctionDeclarations, CountParameters) {
  // Parameters are counted across comma lists and semicolon groups, with 'const' ignored; a header
  // with no parentheses has none.
  EXPECT_EQ(DeclaredParameterCount("function ZnajdzKoniecZmiany(s1, s2, s3: string): string;"), 3);
  EXPECT_EQ(DeclaredParameterCount("function CzasPomiedzy(dtOd, dtDo: Variant): string;"), 2);
  EXPECT_EQ(DeclaredParameterCount("function F(a: Integer; const b, c: string): string;"), 3);
  EXPECT_EQ(DeclaredParameterCount("function Teraz: string;"), 0);
}

TEST(Locale, NumbersAndDatesFollowTheUser) {
  QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
  EXPECT_EQ(FloatToStr(2.5), "2,5");
  // The grouping separator is taken from the locale instead of being written out in the
  // expectation.
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), QString("1") + QLocale().groupSeparator() + "234,50");
  EXPECT_EQ(DateToStr(QDate(2024, 3, 1)), QLocale().toString(QDate(2024, 3, 1), QLocale::ShortFormat));
  // The '/' in the pattern becomes the locale's date separator, a dot for Polish.
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", QDateTime(QDate(2024, 3, 1), QTime())), "01.03.2024");
  // Restores the C default for the tests that follow.
  QLocale::setDefault(QLocale::c());
}

TEST(DateTimes, AreCalendarAndClockWhateverTheTimeZone) {
  // Half past two on the night the clocks go forward does not exist in
  // Warsaw's local time; an event recorded then still prints as recorded.
  const QByteArray zone = qgetenv("TZ");
  qputenv("TZ", "Europe/Warsaw");
  TableEnvironment env;
  env.table.SetValue(0, "K_DATA", QDate(2026, 3, 29));
  env.table.SetValue(0, "K_CZAS", QTime(2, 30));
  const NodePtr node = ParseExpression("FormatDateTime('yyyy-mm-dd hh:nn', frZdarzen.K_DATA + frZdarzen.K_CZAS)");
  const QString text = ToText(Evaluate(*node, env));
  const NodePtr days = ParseExpression("(frZdarzen.K_DATA + 1) - (frZdarzen.K_DATA + frZdarzen.K_CZAS)");
  const QString difference = ToText(Evaluate(*days, env));
  if (zone.isNull()) qunsetenv("TZ");
  else qputenv("TZ", zone);
  EXPECT_EQ(text, "2026-03-29 02:30");
  // From 02:30 to the next midnight is 21.5 hours, and 21.5 / 24 ≈ 0.895833333333333 days, counted
  // as plain calendar and clock time.
  EXPECT_EQ(difference, "0.895833333333333");
}

}  // namespace
}  // namespace platform::report
