/*
 * Parses report expressions and bracketed text templates into Node trees and evaluates them. The
 * Lexer turns the whole text into tokens first, then the recursive-descent Parser builds nodes
 * with the precedence or < and < not < comparison < additive < multiplicative < sign < primary,
 * bounding both recursion depth and tree height. Evaluate walks a tree against an EvalEnvironment,
 * which supplies fields, variables, page and line numbers, aggregates and non-builtin functions;
 * whole-number arithmetic is overflow-checked. EvaluatePartially folds everything that does not
 * need page numbers into literals and keeps only the page-dependent rest for later. Every failure
 * throws ReportError with a 1-based position.
 */
#include "platform/report/report_expression.h"

#include <algorithm>
#include <cmath>

#include "platform/report/report_functions.h"
#include "platform/report/report_value.h"

namespace platform::report {

namespace {

// Deeper trees come only from broken or hostile templates; refusing them
// keeps the parser's and evaluator's recursion far from the stack's end.
constexpr int kMaxDepth = 200;

// End is always the last token Run returns. Op tokens carry their operator text; the other kinds
// need only their kind.
enum class Tok { End, Number, String, Ident, Field, LParen, RParen, Comma, Dot, Op };

// position is the 0-based index of the token's first character. number holds a qlonglong for whole
// numbers and a double otherwise.
struct Token {
  Tok kind = Tok::End;
  QString text;      // identifier, operator, string contents, dataset of a field
  QString field;     // field of a <dataset."field"> token
  QVariant number;
  int position = 0;
};

bool IsIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsIdentPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// s_ is a reference to the text, so the text must outlive the Lexer. Parser uses it as a temporary
// and runs it at once.
class Lexer {
 public:
  explicit Lexer(const QString& text) : s_(text) {}

  // Keeps the End token, so the Parser can always peek one token past the last real one.
  std::vector<Token> Run() {
    std::vector<Token> out;
    for (;;) {
      Token t = Next();
      out.push_back(t);
      if (t.kind == Tok::End) return out;
    }
  }

 private:
  [[noreturn]] void Fail(const QString& what, int at) const {
    throw ReportError(QStringLiteral("%1 at position %2").arg(what).arg(at + 1));
  }

  // Whitespace is skipped first, so an empty remainder yields End at the text's length. The first
  // character picks the kind; '$' starts a hexadecimal number such as $FF.
  Token Next() {
    while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
    Token t;
    t.position = i_;
    if (i_ >= s_.size()) return t;
    const QChar c = s_[i_];
    if (c.isDigit()) return NumberToken();
    if (c == QLatin1Char('$')) return HexToken(1);
    if (c == QLatin1Char('\'')) return StringToken();
    if (IsIdentStart(c)) {
      int j = i_;
      while (j < s_.size() && IsIdentPart(s_[j])) ++j;
      // The '#' is kept in the identifier, so Page# lexes as one token; BuiltinNamed strips it
      // again.
      if (j < s_.size() && s_[j] == QLatin1Char('#')) ++j;  // Page#, Line#
      t.kind = Tok::Ident;
      t.text = s_.mid(i_, j - i_);
      i_ = j;
      return t;
    }
    // '<' is first tried as a field reference. If AngleField declines, it falls through and lexes
    // as a comparison operator.
    if (c == QLatin1Char('<')) {
      if (auto field = AngleField()) return *field;
    }
    // Advances past the single character before the switch, so the two-character operators below
    // look at s_[i_] as their second character.
    ++i_;
    switch (c.unicode()) {
      case '(': t.kind = Tok::LParen; return t;
      case ')': t.kind = Tok::RParen; return t;
      case ',': t.kind = Tok::Comma; return t;
      case '.': t.kind = Tok::Dot; return t;
      case '+': case '-': case '*': case '/': case '=':
        t.kind = Tok::Op;
        t.text = c;
        return t;
      case '<':
        t.kind = Tok::Op;
        t.text = QStringLiteral("<");
        if (i_ < s_.size() && (s_[i_] == QLatin1Char('>') || s_[i_] == QLatin1Char('='))) t.text += s_[i_++];
        return t;
      case '>':
        t.kind = Tok::Op;
        t.text = QStringLiteral(">");
        if (i_ < s_.size() && s_[i_] == QLatin1Char('=')) t.text += s_[i_++];
        return t;
      // Any other character, such as ';', ends lexing with an error at its position.
      default:
        Fail(QStringLiteral("Unexpected character '%1'").arg(c), t.position);
    }
  }

  // The token is an integer unless a dot is followed by a digit or an exponent has digits. "1."
  // leaves the dot as its own token, and in "2e" the e lexes as an identifier. "12.5e-3" becomes
  // the double 0.0125.
  Token NumberToken() {
    Token t;
    t.position = i_;
    // "0x1F" goes to the hexadecimal reader with a two-character prefix, "$1F" with a
    // one-character prefix.
    if (s_[i_] == QLatin1Char('0') && i_ + 1 < s_.size() && (s_[i_ + 1] == QLatin1Char('x') || s_[i_ + 1] == QLatin1Char('X')))
      return HexToken(2);
    int j = i_;
    while (j < s_.size() && s_[j].isDigit()) ++j;
    bool isFloat = false;
    if (j + 1 < s_.size() && s_[j] == QLatin1Char('.') && s_[j + 1].isDigit()) {
      isFloat = true;
      ++j;
      while (j < s_.size() && s_[j].isDigit()) ++j;
    }
    if (j < s_.size() && (s_[j] == QLatin1Char('e') || s_[j] == QLatin1Char('E'))) {
      int k = j + 1;
      if (k < s_.size() && (s_[k] == QLatin1Char('+') || s_[k] == QLatin1Char('-'))) ++k;
      if (k < s_.size() && s_[k].isDigit()) {
        isFloat = true;
        j = k;
        while (j < s_.size() && s_[j].isDigit()) ++j;
      }
    }
    const QString text = s_.mid(i_, j - i_);
    i_ = j;
    t.kind = Tok::Number;
    bool ok = false;
    // A whole number too large for qlonglong fails toLongLong, and the fallback below turns it
    // into a double. For example, "99999999999999999999" becomes 1e20.
    if (!isFloat) {
      const qlonglong n = text.toLongLong(&ok);
      if (ok) t.number = n;
    }
    if (!ok) {
      const double d = text.toDouble(&ok);
      if (!ok) Fail(QStringLiteral("Bad number '%1'").arg(text), t.position);
      t.number = d;
    }
    return t;
  }

  // An empty digit run, as in a lone "$", fails toULongLong. Values above the qlonglong maximum
  // are refused, so $FFFFFFFFFFFFFFFF is an error rather than -1.
  Token HexToken(int prefix) {
    Token t;
    t.position = i_;
    int j = i_ + prefix;
    while (j < s_.size() && (s_[j].isDigit() || QStringLiteral("abcdefABCDEF").contains(s_[j]))) ++j;
    bool ok = false;
    const qulonglong n = s_.mid(i_ + prefix, j - i_ - prefix).toULongLong(&ok, 16);
    if (!ok || n > 0x7FFFFFFFFFFFFFFFULL) Fail(QStringLiteral("Bad hexadecimal number"), t.position);
    i_ = j;
    t.kind = Tok::Number;
    t.number = static_cast<qlonglong>(n);
    return t;
  }

  // A doubled quote inside the text stands for one quote: 'it''s' gives it's. A missing closing
  // quote fails at the opening quote's position.
  Token StringToken() {
    Token t;
    t.position = i_;
    t.kind = Tok::String;
    ++i_;
    for (;;) {
      if (i_ >= s_.size()) Fail(QStringLiteral("Unterminated text"), t.position);
      if (s_[i_] == QLatin1Char('\'')) {
        if (i_ + 1 < s_.size() && s_[i_ + 1] == QLatin1Char('\'')) {
          t.text += QLatin1Char('\'');
          i_ += 2;
          continue;
        }
        ++i_;
        return t;
      }
      t.text += s_[i_++];
    }
  }

  // <dataset."field"> or <dataset.field>; anything else is the operator '<'.
  std::optional<Token> AngleField() {
    // The lookahead uses j alone, and i_ moves only on success. A declined field therefore leaves
    // '<' to be lexed as an operator, as in "a < b", where no dot follows b. A quoted field name
    // may hold anything except '"', spaces included.
    int j = i_ + 1;
    auto skip = [&] { while (j < s_.size() && s_[j].isSpace()) ++j; };
    skip();
    const int dsStart = j;
    if (j >= s_.size() || !IsIdentStart(s_[j])) return std::nullopt;
    while (j < s_.size() && IsIdentPart(s_[j])) ++j;
    const QString dataset = s_.mid(dsStart, j - dsStart);
    skip();
    if (j >= s_.size() || s_[j] != QLatin1Char('.')) return std::nullopt;
    ++j;
    skip();
    QString field;
    if (j < s_.size() && s_[j] == QLatin1Char('"')) {
      const int end = s_.indexOf(QLatin1Char('"'), j + 1);
      if (end < 0) return std::nullopt;
      field = s_.mid(j + 1, end - j - 1);
      j = end + 1;
    } else {
      const int start = j;
      while (j < s_.size() && IsIdentPart(s_[j])) ++j;
      field = s_.mid(start, j - start);
    }
    skip();
    // An empty field name, as in <ds.""> or <ds.>, is not a field.
    if (field.isEmpty() || j >= s_.size() || s_[j] != QLatin1Char('>')) return std::nullopt;
    Token t;
    t.kind = Tok::Field;
    // The token's position is that of the '<'.
    t.position = i_;
    t.text = dataset;
    t.field = field;
    i_ = j + 1;
    return t;
  }

  const QString& s_;
  int i_ = 0;
};

// Keywords such as and, or, not, div and mod match in any case.
bool Is(const Token& t, const char* word) {
  return t.kind == Tok::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Takes its argument by value to chop one trailing '#'. Page and Page# both name Builtin::Page, in
// any case.
std::optional<Builtin> BuiltinNamed(QString name) {
  if (name.endsWith(QLatin1Char('#'))) name.chop(1);
  static const std::pair<const char*, Builtin> names[] = {
      {"Page", Builtin::Page}, {"TotalPages", Builtin::TotalPages}, {"Line", Builtin::Line},
      {"Date", Builtin::Date}, {"Time", Builtin::Time}};
  for (const auto& [n, b] : names)
    if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return b;
  return std::nullopt;
}

std::optional<AggregateKind> AggregateNamed(const QString& name) {
  static const std::pair<const char*, AggregateKind> names[] = {
      {"SUM", AggregateKind::Sum}, {"COUNT", AggregateKind::Count}, {"MIN", AggregateKind::Min},
      {"MAX", AggregateKind::Max}, {"AVG", AggregateKind::Avg}};
  for (const auto& [n, k] : names)
    if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return k;
  return std::nullopt;
}

// Lexing happens in the constructor, so lexical errors are thrown before any parsing.
class Parser {
 public:
  explicit Parser(const QString& text) : tokens_(Lexer(text).Run()) {}

  // Tokens left over after a full expression are an error. For "1 2", parsing stops before 2 and
  // reports "Unexpected '2' at position 3".
  NodePtr ParseAll() {
    NodePtr node = Or(0);
    if (Peek().kind != Tok::End) Fail(QStringLiteral("Unexpected '%1'").arg(Describe(Peek())), Peek());
    return node;
  }

 private:
  const Token& Peek() const { return tokens_[pos_]; }
  // Take never moves past the End token. Repeated Takes at the end keep returning End, and Peek
  // stays in bounds.
  const Token& Take() { return tokens_[pos_ == tokens_.size() - 1 ? pos_ : pos_++]; }

  [[noreturn]] void Fail(const QString& what, const Token& at) const {
    throw ReportError(QStringLiteral("%1 at position %2").arg(what).arg(at.position + 1));
  }

  static QString Describe(const Token& t) {
    switch (t.kind) {
      case Tok::End: return QStringLiteral("end");
      case Tok::Number: return t.number.toString();
      case Tok::String: return QLatin1Char('\'') + t.text + QLatin1Char('\'');
      case Tok::Field: return t.text + QLatin1Char('.') + t.field;
      case Tok::LParen: return QStringLiteral("(");
      case Tok::RParen: return QStringLiteral(")");
      case Tok::Comma: return QStringLiteral(",");
      case Tok::Dot: return QStringLiteral(".");
      default: return t.text;
    }
  }

  // The outermost Or runs at depth 0, and each '(' re-enters Or eight levels deeper (And 1, Not 2
  // … Primary 7, Or 8). So 24 nested parentheses pass and the 25th fails at its Not, depth 202.
  // Each "not" and each unary sign also adds a level.
  void Depth(int depth) const {
    if (depth > kMaxDepth) Fail(QStringLiteral("Expression nested too deeply"), Peek());
  }

  // Takes the operands into a node and checks the height of the tree built
  // so far; the chains that loops build are caught here, before they grow.
  NodePtr Adopt(NodePtr n, std::vector<NodePtr> args) const {
    // The height is one more than the tallest operand. A node is page-dependent when any operand
    // is, so that flag rises to the root. a+b+c builds ((a+b)+c), and the height grows by one per
    // operator even though the parse depth does not.
    int below = 0;
    for (auto& arg : args) {
      below = std::max(below, arg->height);
      n->pageDependent |= arg->pageDependent;
      n->args.push_back(std::move(arg));
    }
    n->height = below + 1;
    if (n->height > kMaxExpressionHeight)
      throw ReportError(QStringLiteral("Expression too long (more than %1 operators in a chain) at position %2")
                            .arg(kMaxExpressionHeight)
                            .arg(n->position + 1));
    return n;
  }

  // The node's position is that of the operator, so evaluation errors point at it.
  NodePtr Binary(Node::Op op, NodePtr a, NodePtr b, int position) const {
    auto n = std::make_unique<Node>();
    n->kind = Node::Kind::Binary;
    n->op = op;
    n->position = position;
    std::vector<NodePtr> args;
    args.push_back(std::move(a));
    args.push_back(std::move(b));
    return Adopt(std::move(n), std::move(args));
  }

  NodePtr Unary(Node::Op op, NodePtr a, int position) const {
    auto n = std::make_unique<Node>();
    n->kind = Node::Kind::Unary;
    n->op = op;
    n->position = position;
    std::vector<NodePtr> args;
    args.push_back(std::move(a));
    return Adopt(std::move(n), std::move(args));
  }

  // Operators at this level associate to the left.
  NodePtr Or(int depth) {
    Depth(depth);
    NodePtr left = And(depth + 1);
    while (Is(Peek(), "or")) {
      const int at = Take().position;
      left = Binary(Node::Op::Or, std::move(left), And(depth + 1), at);
    }
    return left;
  }

  // This level has no Depth check of its own; the checks in Or and Not, one level away on either
  // side, bound it.
  NodePtr And(int depth) {
    NodePtr left = Not(depth + 1);
    while (Is(Peek(), "and")) {
      const int at = Take().position;
      left = Binary(Node::Op::And, std::move(left), Not(depth + 1), at);
    }
    return left;
  }

  // not binds looser than comparison, so "not a = b" is not (a = b). "not not x" nests two Unary
  // nodes.
  NodePtr Not(int depth) {
    Depth(depth);
    if (Is(Peek(), "not")) {
      const int at = Take().position;
      return Unary(Node::Op::Not, Not(depth + 1), at);
    }
    return Comparison(depth + 1);
  }

  // At most one comparison is parsed. In "a < b < c" the second '<' is left over, and ParseAll
  // reports it.
  NodePtr Comparison(int depth) {
    NodePtr left = Additive(depth + 1);
    const Token& t = Peek();
    if (t.kind == Tok::Op) {
      static const std::pair<const char*, Node::Op> ops[] = {
          {"=", Node::Op::Eq}, {"<>", Node::Op::Ne}, {"<", Node::Op::Lt},
          {">", Node::Op::Gt}, {"<=", Node::Op::Le}, {">=", Node::Op::Ge}};
      for (const auto& [text, op] : ops)
        if (t.text == QLatin1String(text)) {
          const int at = Take().position;
          return Binary(op, std::move(left), Additive(depth + 1), at);
        }
    }
    return left;
  }

  // Operators associate to the left: 10 - 3 - 2 is (10 - 3) - 2 = 5.
  NodePtr Additive(int depth) {
    NodePtr left = Multiplicative(depth + 1);
    while (Peek().kind == Tok::Op && (Peek().text == QLatin1String("+") || Peek().text == QLatin1String("-"))) {
      const Token& t = Take();
      const Node::Op op = t.text == QLatin1String("+") ? Node::Op::Add : Node::Op::Sub;
      left = Binary(op, std::move(left), Multiplicative(depth + 1), t.position);
    }
    return left;
  }

  // *, /, div and mod share one level and associate to the left: 7 div 2 * 3 is (7 div 2) * 3 = 9.
  NodePtr Multiplicative(int depth) {
    NodePtr left = Signed(depth + 1);
    for (;;) {
      const Token& t = Peek();
      Node::Op op;
      if (t.kind == Tok::Op && t.text == QLatin1String("*")) op = Node::Op::Mul;
      else if (t.kind == Tok::Op && t.text == QLatin1String("/")) op = Node::Op::Div;
      else if (Is(t, "div")) op = Node::Op::IntDiv;
      else if (Is(t, "mod")) op = Node::Op::Mod;
      else return left;
      const int at = Take().position;
      left = Binary(op, std::move(left), Signed(depth + 1), at);
    }
  }

  // A unary plus builds no node, and a minus builds Neg. The sign binds tighter than *, so -a * b
  // is (-a) * b.
  NodePtr Signed(int depth) {
    Depth(depth);
    const Token& t = Peek();
    if (t.kind == Tok::Op && (t.text == QLatin1String("-") || t.text == QLatin1String("+"))) {
      const bool negate = t.text == QLatin1String("-");
      const int at = Take().position;
      NodePtr operand = Signed(depth + 1);
      return negate ? Unary(Node::Op::Neg, std::move(operand), at) : std::move(operand);
    }
    return Primary(depth + 1);
  }

  NodePtr Primary(int depth) {
    Depth(depth);
    const Token t = Take();
    auto n = std::make_unique<Node>();
    n->position = t.position;
    switch (t.kind) {
      case Tok::Number:
        n->kind = Node::Kind::Literal;
        n->value = t.number;
        return n;
      case Tok::String:
        n->kind = Node::Kind::Literal;
        n->value = t.text;
        return n;
      case Tok::Field:
        n->kind = Node::Kind::Field;
        n->name = t.text;
        n->field = t.field;
        return n;
      // Parentheses add no node, so grouping costs no height.
      case Tok::LParen: {
        NodePtr inner = Or(depth + 1);
        Expect(Tok::RParen, ")");
        return inner;
      }
      case Tok::Ident:
        return Identifier(t, depth);
      default:
        Fail(QStringLiteral("Unexpected '%1'").arg(Describe(t)), t);
    }
  }

  void Expect(Tok kind, const char* what) {
    if (Peek().kind != kind) Fail(QStringLiteral("'%1' expected").arg(QLatin1String(what)), Peek());
    Take();
  }

  // The order of checks decides meaning: true/false, null/nil (a Literal with an empty value),
  // dataset.field, call, builtin name, then variable. A variable called Page or Line is therefore
  // never a Variable.
  NodePtr Identifier(const Token& t, int depth) {
    auto n = std::make_unique<Node>();
    n->position = t.position;
    if (Is(t, "true") || Is(t, "false")) {
      n->kind = Node::Kind::Literal;
      n->value = Is(t, "true");
      return n;
    }
    if (Is(t, "null") || Is(t, "nil")) {
      n->kind = Node::Kind::Literal;
      return n;
    }
    // The dotted form needs an identifier after the dot. A field name with spaces needs the
    // <dataset."field"> form.
    if (Peek().kind == Tok::Dot) {
      Take();
      const Token& field = Take();
      if (field.kind != Tok::Ident) Fail(QStringLiteral("Field name expected"), field);
      n->kind = Node::Kind::Field;
      n->name = t.text;
      n->field = field.text;
      return n;
    }
    if (Peek().kind == Tok::LParen) {
      Take();
      std::vector<NodePtr> args;
      // An empty argument list is allowed, as in Now().
      if (Peek().kind != Tok::RParen) {
        for (;;) {
          args.push_back(Or(depth + 1));
          if (Peek().kind != Tok::Comma) break;
          Take();
        }
      }
      Expect(Tok::RParen, ")");
      return Call(t, std::move(args));
    }
    if (const auto builtin = BuiltinNamed(t.text)) {
      n->kind = Node::Kind::Builtin;
      n->builtin = *builtin;
      n->pageDependent = *builtin == Builtin::Page || *builtin == Builtin::TotalPages;
      return n;
    }
    n->kind = Node::Kind::Variable;
    n->name = t.text;
    return n;
  }

  // IIF needs exactly 3 arguments. COUNT takes 0 to 2 and the other aggregates 1 or 2. A name that
  // is neither IIF, an aggregate nor a known builtin function is still accepted; Evaluate sends it
  // to the environment when builtinFunction is negative.
  NodePtr Call(const Token& t, std::vector<NodePtr> args) {
    auto n = std::make_unique<Node>();
    n->position = t.position;
    n->name = t.text;
    const int count = static_cast<int>(args.size());
    if (Is(t, "iif")) {
      if (count != 3) Fail(QStringLiteral("IIF takes 3 arguments"), t);
      n->kind = Node::Kind::Iif;
    } else if (const auto aggregate = AggregateNamed(t.text)) {
      n->kind = Node::Kind::Aggregate;
      n->aggregate = *aggregate;
      const bool isCount = *aggregate == AggregateKind::Count;
      if (count > 2 || (!isCount && count == 0))
        Fail(QStringLiteral("%1 takes an expression and a band name").arg(t.text.toUpper()), t);
      // The second aggregate argument must be a bare name. It becomes the band name in field and
      // is dropped from the operands. For SUM(<Orders."Total">, MasterData1), one operand remains
      // and field is "MasterData1". A quoted text or a builtin name such as Page fails here.
      if (count == 2) {
        if (args[1]->kind != Node::Kind::Variable) Fail(QStringLiteral("Band name expected"), t);
        n->field = args[1]->name;
        args.pop_back();
      }
      // The check walks each whole operand, so SUM(x + COUNT()) fails as well as SUM(COUNT()).
      for (const auto& arg : args) {
        bool nested = false;
        VisitNodes(*arg, [&](Node& inner) { nested |= inner.kind == Node::Kind::Aggregate; });
        if (nested) Fail(QStringLiteral("Aggregates cannot be nested"), t);
      }
    } else {
      if (IsBuiltinFunction(t.text) && !BuiltinAcceptsArgCount(t.text, count))
        Fail(QStringLiteral("Wrong number of arguments for %1").arg(t.text), t);
      n->kind = Node::Kind::Call;
      n->builtinFunction = BuiltinFunctionNumber(t.text);
    }
    return Adopt(std::move(n), std::move(args));
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
};

// ------------------------------------------------------------------ evaluation

[[noreturn]] void Fail(const Node& node, const QString& what) {
  throw ReportError(QStringLiteral("%1 at position %2").arg(what).arg(node.position + 1));
}


// Whole numbers, booleans and null count as integers here. Such pairs take the checked 64-bit path
// and stay qlonglong: 2 * 3 stays whole, while 2 * 3.0 goes through double.
bool BothIntegers(const QVariant& a, const QVariant& b) {
  auto isInt = [](const QVariant& v) {
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Bool || IsNullValue(v);
  };
  return isInt(a) && isInt(b);
}

// Fails with the value's own text when ToNumber gives nothing for it, so the message shows what
// was not numeric.
double NumberOf(const Node& node, const QVariant& value) {
  const auto number = ToNumber(value);
  if (!number) Fail(node, QStringLiteral("'%1' is not a number").arg(ToText(value)));
  return *number;
}

// Integer arithmetic is checked: a result outside 64 bits is an error of the
// expression, never a wrapped number (nor a trap, as the processor's
// division of the least number by -1 is).
[[noreturn]] void Overflow(const Node& node) { Fail(node, QStringLiteral("Whole number out of range")); }

// Tells two failures apart. A value that is numeric but that ToInteger does not give is reported
// as out of range; anything else is reported as not a whole number.
qlonglong WholeNumberOf(const Node& node, const QVariant& value) {
  if (const auto whole = ToInteger(value)) return *whole;
  if (ToNumber(value)) Overflow(node);
  Fail(node, QStringLiteral("Whole numbers expected"));
}

// A result that converts to an invalid date-time is an error rather than an invalid value.
// wholeDate returns only the date part.
QVariant DateTimeResult(const Node& node, double days, bool wholeDate) {
  const QDateTime result = DateTimeFromDays(days);
  if (!result.isValid()) Fail(node, QStringLiteral("Date out of range"));
  return wholeDate ? QVariant(result.date()) : QVariant(result);
}

// Rules apply in this order: text on either side joins the texts, a date or time on either side
// adds days, integer pairs add with overflow checks, and anything else adds as doubles. A date
// plus whole days stays a QDate. A date plus 1.5, or a date plus a time, becomes a date-time.
QVariant Add(const Node& node, const QVariant& a, const QVariant& b) {
  const bool textA = a.typeId() == QMetaType::QString, textB = b.typeId() == QMetaType::QString;
  if (textA || textB) return ToText(a) + ToText(b);
  const bool dateA = IsDateTimeValue(a), dateB = IsDateTimeValue(b);
  if (dateA || dateB) {
    // Date + time of day, or a date moved by a number of days.
    const double days = *ToDays(a.isNull() ? QVariant(0) : a) + *ToDays(b.isNull() ? QVariant(0) : b);
    const bool wholeDate = (a.typeId() == QMetaType::QDate && !dateB && days == std::trunc(days)) ||
                           (b.typeId() == QMetaType::QDate && !dateA && days == std::trunc(days));
    return DateTimeResult(node, days, wholeDate);
  }
  if (BothIntegers(a, b)) {
    qlonglong sum;
    if (__builtin_add_overflow(*ToInteger(a), *ToInteger(b), &sum)) Overflow(node);
    return sum;
  }
  return NumberOf(node, a) + NumberOf(node, b);
}

// Two dates give a number of days. A date minus a number shifts it back and stays a QDate only for
// whole days. A number minus a date is not a date case and goes to the numeric rules below.
QVariant Subtract(const Node& node, const QVariant& a, const QVariant& b) {
  const bool dateA = IsDateTimeValue(a), dateB = IsDateTimeValue(b);
  if (dateA && dateB) return DaysBetween(*ToDateTime(b), *ToDateTime(a));  // a difference in days
  if (dateA) {
    const double days = *ToDays(a) - NumberOf(node, b);
    return DateTimeResult(node, days, a.typeId() == QMetaType::QDate && days == std::trunc(days));
  }
  if (BothIntegers(a, b)) {
    qlonglong difference;
    if (__builtin_sub_overflow(*ToInteger(a), *ToInteger(b), &difference)) Overflow(node);
    return difference;
  }
  return NumberOf(node, a) - NumberOf(node, b);
}

// Rules apply in order: two nulls are equal, text or null pairs compare as text, and dates compare
// by day count. After that, numbers compare numerically and anything else as text. '10' against 9
// compares as 10 > 9, but '10' against '9' compares as text and comes first. QString::compare here
// is case-sensitive.
int CompareImpl(const QVariant& a, const QVariant& b) {
  const bool nullA = IsNullValue(a), nullB = IsNullValue(b);
  if (nullA && nullB) return 0;
  const bool textA = a.typeId() == QMetaType::QString, textB = b.typeId() == QMetaType::QString;
  if ((textA || nullA) && (textB || nullB)) return ToText(a).compare(ToText(b));
  if (IsDateTimeValue(a) || IsDateTimeValue(b)) {
    const auto da = ToDays(nullA ? QVariant(0) : a), db = ToDays(nullB ? QVariant(0) : b);
    if (da && db) return *da < *db ? -1 : (*da > *db ? 1 : 0);
  }
  // A number against a text compares numerically when the text is a number.
  const auto na = ToNumber(a), nb = ToNumber(b);
  if (na && nb) return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
  return ToText(a).compare(ToText(b));
}

// And and Or evaluate the right side only when the left does not decide. So "x <> 0 and 10 / x >
// 1" never divides by zero.
QVariant EvalBinary(const Node& node, EvalEnvironment& env) {
  const Node& l = *node.args[0];
  const Node& r = *node.args[1];
  switch (node.op) {
    case Node::Op::And:
      return ToBool(Evaluate(l, env)) && ToBool(Evaluate(r, env));
    case Node::Op::Or:
      return ToBool(Evaluate(l, env)) || ToBool(Evaluate(r, env));
    default:
      break;
  }
  const QVariant a = Evaluate(l, env);
  const QVariant b = Evaluate(r, env);
  switch (node.op) {
    case Node::Op::Add: return Add(node, a, b);
    case Node::Op::Sub: return Subtract(node, a, b);
    case Node::Op::Mul:
      if (BothIntegers(a, b)) {
        qlonglong product;
        if (__builtin_mul_overflow(*ToInteger(a), *ToInteger(b), &product)) Overflow(node);
        return product;
      }
      return NumberOf(node, a) * NumberOf(node, b);
    // / always gives a double: 7 / 2 is 3.5. A zero divisor fails, whether it is 0 or 0.0.
    case Node::Op::Div: {
      const double divisor = NumberOf(node, b);
      if (divisor == 0) Fail(node, QStringLiteral("Division by zero"));
      return NumberOf(node, a) / divisor;
    }
    case Node::Op::IntDiv:
    // Both operands must be whole numbers. Division truncates toward zero as in C++: -7 div 2 is
    // -3, and -7 mod 2 is -1.
    case Node::Op::Mod: {
      const qlonglong x = WholeNumberOf(node, a), y = WholeNumberOf(node, b);
      if (y == 0) Fail(node, QStringLiteral("Division by zero"));
      if (y == -1) {  // the one divisor that can overflow
        // x mod -1 is 0 for every x. x div -1 is the checked negation of x, so only the least
        // 64-bit number fails.
        if (node.op == Node::Op::Mod) return qlonglong{0};
        qlonglong negated;
        if (__builtin_sub_overflow(qlonglong{0}, x, &negated)) Overflow(node);
        return negated;
      }
      return node.op == Node::Op::IntDiv ? x / y : x % y;
    }
    // Each comparison yields a bool built from CompareImpl's sign.
    case Node::Op::Eq: return CompareImpl(a, b) == 0;
    case Node::Op::Ne: return CompareImpl(a, b) != 0;
    case Node::Op::Lt: return CompareImpl(a, b) < 0;
    case Node::Op::Gt: return CompareImpl(a, b) > 0;
    case Node::Op::Le: return CompareImpl(a, b) <= 0;
    case Node::Op::Ge: return CompareImpl(a, b) >= 0;
    default: Fail(node, QStringLiteral("Bad operator"));
  }
}

}  // namespace

// Text that is empty or only whitespace is refused before lexing.
NodePtr ParseExpression(const QString& text) {
  if (text.trimmed().isEmpty()) throw ReportError(QStringLiteral("Empty expression"));
  return Parser(text).ParseAll();
}

// Splits "Total: [SUM(x)] items" into the literal "Total: ", one expression and the literal "
// items". "[[" gives a literal '['. A lone ']' outside brackets is kept as literal text.
std::vector<TextSegment> ParseTextTemplate(const QString& text) {
  std::vector<TextSegment> out;
  QString literal;
  auto flush = [&] {
    if (!literal.isEmpty()) out.push_back({literal, nullptr});
    literal.clear();
  };
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != QLatin1Char('[')) {
      literal += c;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
      literal += c;
      ++i;
      continue;
    }
    // The closing ']' outside quoted texts and nested brackets.
    int depth = 0;
    bool quoted = false;
    int end = -1;
    for (int j = i + 1; j < text.size() && end < 0; ++j) {
      const QChar d = text[j];
      if (d == QLatin1Char('\'')) quoted = !quoted;
      else if (quoted) continue;
      else if (d == QLatin1Char('[')) ++depth;
      else if (d == QLatin1Char(']')) {
        if (depth == 0) end = j;
        else --depth;
      }
    }
    // The position is the 1-based index of the unmatched '['.
    if (end < 0) throw ReportError(QStringLiteral("'[' without ']' at position %1").arg(i + 1));
    flush();
    const QString source = text.mid(i + 1, end - i - 1);
    try {
      out.push_back({QString(), ParseExpression(source)});
    } catch (const ReportError& e) {
      // Positions inside the message count from the start of the bracket's contents, and the
      // source is prefixed so the expression can be found.
      throw ReportError(QStringLiteral("[%1]: %2").arg(source, e.Message()));
    }
    // The loop's ++i then resumes just after the ']'.
    i = end;
  }
  flush();
  return out;
}

// Visits the node before its operands, recursively through every level.
void VisitNodes(Node& node, const std::function<void(Node&)>& visit) {
  visit(node);
  for (auto& arg : node.args) VisitNodes(*arg, visit);
}

int CompareValues(const QVariant& a, const QVariant& b) { return CompareImpl(a, b); }

NodePtr MakeLiteral(const QVariant& value) {
  auto n = std::make_unique<Node>();
  n->kind = Node::Kind::Literal;
  n->value = value;
  return n;
}

// Values from fields, variables and environment functions are normalized. Page, TotalPages and
// Line come back as qlonglong. IIF evaluates its condition and only the chosen branch.
QVariant Evaluate(const Node& node, EvalEnvironment& env) {
  switch (node.kind) {
    case Node::Kind::Literal:
      return node.value;
    case Node::Kind::Field:
      return NormalizeValue(env.FieldValue(node.name, node.field));
    case Node::Kind::Variable:
      return NormalizeValue(env.VariableValue(node.name));
    case Node::Kind::Builtin:
      switch (node.builtin) {
        case Builtin::Page: return static_cast<qlonglong>(env.Page());
        case Builtin::TotalPages: return static_cast<qlonglong>(env.TotalPages());
        case Builtin::Line: return static_cast<qlonglong>(env.Line());
        case Builtin::Date: return env.Date();
        case Builtin::Time: return env.Time();
      }
      return QVariant();
    case Node::Kind::Iif:
      return Evaluate(ToBool(Evaluate(*node.args[0], env)) ? *node.args[1] : *node.args[2], env);
    case Node::Kind::Aggregate:
      return env.AggregateValue(node.aggregateId);
    case Node::Kind::Call: {
      QVariantList args;
      // Arguments are evaluated left to right before the call. Errors from builtin functions are
      // rethrown with the call's position.
      for (const auto& arg : node.args) args.append(Evaluate(*arg, env));
      if (node.builtinFunction >= 0) {
        try {
          return CallBuiltinFunction(node.builtinFunction, args);
        } catch (const ReportError& e) {
          Fail(node, e.Message());
        }
      }
      return NormalizeValue(env.CallFunction(node.name, args));
    }
    case Node::Kind::Unary: {
      const QVariant v = Evaluate(*node.args[0], env);
      if (node.op == Node::Op::Not) return !ToBool(v);
      // Integers and null negate with an overflow check, so negating the least number fails.
      // Unlike BothIntegers, a bool goes through NumberOf and becomes a double.
      if (v.typeId() == QMetaType::LongLong || IsNullValue(v)) {
        qlonglong negated;
        if (__builtin_sub_overflow(qlonglong{0}, *ToInteger(v), &negated)) Overflow(node);
        return negated;
      }
      return -NumberOf(node, v);
    }
    case Node::Kind::Binary:
      return EvalBinary(node, env);
  }
  return QVariant();
}

namespace {

// The node without its operands.
NodePtr CopyOf(const Node& node) {
  // Every scalar member is copied, height and pageDependent included. args stays empty for the
  // caller to fill.
  auto copy = std::make_unique<Node>();
  copy->kind = node.kind;
  copy->value = node.value;
  copy->name = node.name;
  copy->builtinFunction = node.builtinFunction;
  copy->field = node.field;
  copy->builtin = node.builtin;
  copy->aggregate = node.aggregate;
  copy->aggregateId = node.aggregateId;
  copy->op = node.op;
  copy->pageDependent = node.pageDependent;
  copy->height = node.height;
  copy->position = node.position;
  return copy;
}

// A branch that is chosen only once the page numbers are known: what it
// reads from the row (fields, aggregates, Line) is taken now, while the row
// is current; everything else (variables, functions, arithmetic) waits until
// the branch is chosen, so that a branch not taken is never evaluated. A
// field that cannot be read now stays in the tree and fails only when its
// branch is taken.
NodePtr Snapshot(const Node& node, EvalEnvironment& env) {
  // Line changes from row to row and is therefore read now. Page and TotalPages stay in the tree
  // for later.
  const bool readsRow = node.kind == Node::Kind::Field || node.kind == Node::Kind::Aggregate ||
                        (node.kind == Node::Kind::Builtin && node.builtin == Builtin::Line);
  if (readsRow) {
    try {
      return MakeLiteral(Evaluate(node, env));
    } catch (const ReportError&) {
      return CopyOf(node);
    }
  }
  // Nodes that do not read the row keep their shape, with each operand snapshotted in turn.
  NodePtr copy = CopyOf(node);
  for (const auto& arg : node.args) copy->args.push_back(Snapshot(*arg, env));
  return copy;
}

}  // namespace

// A subtree without page numbers becomes the literal of its current value. In <ds."Total"> + Page,
// the field is read now and only Page waits for later.
NodePtr EvaluatePartially(const Node& node, EvalEnvironment& env) {
  if (!node.pageDependent) return MakeLiteral(Evaluate(node, env));
  NodePtr copy = CopyOf(node);
  // When the condition is known now, only the chosen branch is kept and the other is never
  // touched. Otherwise both branches are snapshotted, because either may be chosen later.
  if (node.kind == Node::Kind::Iif) {
    const Node& condition = *node.args[0];
    if (!condition.pageDependent)
      return EvaluatePartially(ToBool(Evaluate(condition, env)) ? *node.args[1] : *node.args[2], env);
    copy->args.push_back(EvaluatePartially(condition, env));
    copy->args.push_back(Snapshot(*node.args[1], env));
    copy->args.push_back(Snapshot(*node.args[2], env));
    return copy;
  }
  const bool logical =
      node.kind == Node::Kind::Binary && (node.op == Node::Op::And || node.op == Node::Op::Or);
  // A left side known now and deciding the result (true for or, false for and) makes the whole
  // node a literal, and the right side is skipped. When the left side waits for page numbers, the
  // right side is only snapshotted, since it may never be evaluated.
  if (logical) {
    const Node& left = *node.args[0];
    if (left.pageDependent) {
      copy->args.push_back(EvaluatePartially(left, env));
      copy->args.push_back(Snapshot(*node.args[1], env));
      return copy;
    }
    const bool known = ToBool(Evaluate(left, env));
    if (known == (node.op == Node::Op::Or)) return MakeLiteral(known);  // the left side decides
    copy->args.push_back(MakeLiteral(known));
    copy->args.push_back(EvaluatePartially(*node.args[1], env));
    return copy;
  }
  // Other nodes keep their operator, with each operand partially evaluated, so their operands not
  // needing page numbers are already literals.
  for (const auto& arg : node.args) copy->args.push_back(EvaluatePartially(*arg, env));
  return copy;
}

}  // namespace platform::report
