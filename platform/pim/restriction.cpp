// Restriction parsing (recursive descent, parentheses nested at most kMaxNesting deep) and evaluation. Dates
// without a time compare by calendar day; a property that is not set fails every comparison.
#include "pim/restriction.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <vector>

#include "kernel/locale_dates.h"
#include "kernel/wide_text.h"
#include "pim/ole_date.h"

namespace pim {

enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

struct Value {
  enum class Type { Integer, Text, Day, Moment } type = Type::Integer;
  int64_t integer = 0;
  std::wstring text;
  double date = 0;  // Day: the day's 00:00
};

enum class Pseudo { None, Oid, IsRecurring };

// AND and OR hold their operands side by side, so a long chain of conditions is one level deep.
struct RestrictionNode {
  enum class Type { Compare, And, Or } type = Type::Compare;
  const Field* field = nullptr;
  Pseudo pseudo = Pseudo::None;
  Op op = Op::Equal;
  Value value;
  std::vector<std::unique_ptr<RestrictionNode>> operands;
};

namespace {

// Deeper parentheses are refused: the parser and the evaluation recurse once per level.
constexpr int kMaxNesting = 64;

template <class T>
bool compare(const T& a, Op op, const T& b) {
  switch (op) {
    case Op::Equal: return a == b;
    case Op::NotEqual: return !(a == b);
    case Op::Less: return a < b;
    case Op::LessEqual: return a < b || a == b;
    case Op::Greater: return b < a;
    case Op::GreaterEqual: return b < a || a == b;
  }
  return false;
}

// BEFORE, an excerpt of the text, AFTER: built by appending (g++ 12 misreads a one-letter literal put before a
// temporary).
std::string quoted(const char* before, std::wstring_view text, const char* after) {
  std::string out(before);
  out += device::excerpt(text);
  out += after;
  return out;
}

class Parser {
 public:
  Parser(Kind kind, std::wstring_view text) : kind_(kind), text_(text) {}

  std::unique_ptr<RestrictionNode> parse(std::string* error) {
    auto node = orExpression();
    skipSpace();
    if (node && at_ != text_.size()) fail("unexpected text at position " + std::to_string(at_ + 1));
    if (!error_.empty()) {
      *error = error_;
      return nullptr;
    }
    return node;
  }

 private:
  void fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
  }
  void skipSpace() {
    while (at_ < text_.size() && std::iswspace(text_[at_])) ++at_;
  }
  // The keyword at the cursor (AND / OR, any case) followed by a space, '(' or the end.
  bool keywordAt(size_t pos, std::wstring_view word) const {
    if (pos + word.size() > text_.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
      if (wchar_t(std::towupper(text_[pos + i])) != word[i]) return false;
    size_t after = pos + word.size();
    return after == text_.size() || std::iswspace(text_[after]) || text_[after] == L'(';
  }
  bool takeKeyword(std::wstring_view word) {
    skipSpace();
    if (!keywordAt(at_, word)) return false;
    at_ += word.size();
    return true;
  }

  // OPERAND ( KEYWORD OPERAND )*: one node of TYPE holding every operand, or the single operand itself.
  template <class Next>
  std::unique_ptr<RestrictionNode> chain(RestrictionNode::Type type, std::wstring_view keyword, Next next) {
    auto first = (this->*next)();
    if (!first) return nullptr;
    std::unique_ptr<RestrictionNode> node;
    while (takeKeyword(keyword)) {
      auto operand = (this->*next)();
      if (!operand) return nullptr;
      if (!node) {
        node = std::make_unique<RestrictionNode>();
        node->type = type;
        node->operands.push_back(std::move(first));
      }
      node->operands.push_back(std::move(operand));
    }
    return node ? std::move(node) : std::move(first);
  }

  std::unique_ptr<RestrictionNode> orExpression() {
    return chain(RestrictionNode::Type::Or, L"OR", &Parser::andExpression);
  }
  std::unique_ptr<RestrictionNode> andExpression() {
    return chain(RestrictionNode::Type::And, L"AND", &Parser::primary);
  }

  std::unique_ptr<RestrictionNode> primary() {
    skipSpace();
    if (at_ >= text_.size()) {
      fail("a condition is missing at the end");
      return nullptr;
    }
    if (text_[at_] == L'(') {
      if (depth_ == kMaxNesting) {
        fail("parentheses nested more than " + std::to_string(kMaxNesting) + " deep");
        return nullptr;
      }
      ++at_;
      ++depth_;
      auto inner = orExpression();
      --depth_;
      skipSpace();
      if (!inner) return nullptr;
      if (at_ >= text_.size() || text_[at_] != L')') {
        fail("missing ')'");
        return nullptr;
      }
      ++at_;
      return inner;
    }
    return comparison();
  }

  std::unique_ptr<RestrictionNode> comparison() {
    if (text_[at_] != L'[') {
      fail("expected [Property] at position " + std::to_string(at_ + 1));
      return nullptr;
    }
    size_t close = text_.find(L']', at_);
    if (close == std::wstring_view::npos) {
      fail("missing ']'");
      return nullptr;
    }
    std::wstring_view name = text_.substr(at_ + 1, close - at_ - 1);
    at_ = close + 1;
    auto node = std::make_unique<RestrictionNode>();
    if (device::equalsIgnoreCase(name, L"Oid")) {
      node->pseudo = Pseudo::Oid;
    } else if (kind_ == Kind::Appointment && device::equalsIgnoreCase(name, L"IsRecurring")) {
      node->pseudo = Pseudo::IsRecurring;
    } else if (!(node->field = findField(kind_, name))) {
      fail(quoted("unknown property [", name, "]"));
      return nullptr;
    }
    if (!takeOperator(&node->op)) {
      fail(quoted("expected an operator after [", name, "]"));
      return nullptr;
    }
    if (!takeValue(&node->value)) return nullptr;
    FieldType type = node->pseudo == Pseudo::None ? node->field->type
                     : node->pseudo == Pseudo::Oid ? FieldType::Integer
                                                   : FieldType::Bool;
    bool fits = type == FieldType::Text ? node->value.type == Value::Type::Text
                : type == FieldType::Date
                    ? node->value.type == Value::Type::Day || node->value.type == Value::Type::Moment
                    : node->value.type == Value::Type::Integer;
    if (!fits) {
      fail(quoted("[", name, "] cannot be compared with that value"));
      return nullptr;
    }
    return node;
  }

  bool takeOperator(Op* op) {
    skipSpace();
    static const std::pair<std::wstring_view, Op> ops[] = {
        {L"<>", Op::NotEqual}, {L"<=", Op::LessEqual}, {L">=", Op::GreaterEqual},
        {L"=", Op::Equal},     {L"<", Op::Less},       {L">", Op::Greater}};
    for (const auto& [text, value] : ops) {
      if (text_.substr(at_, text.size()) == text) {
        at_ += text.size();
        *op = value;
        return true;
      }
    }
    return false;
  }

  bool takeValue(Value* value) {
    skipSpace();
    if (at_ >= text_.size()) {
      fail("a value is missing at the end");
      return false;
    }
    wchar_t quote = text_[at_];
    if (quote == L'"' || quote == L'\'') {
      std::wstring text;
      for (++at_;; ++at_) {
        if (at_ >= text_.size()) {
          fail("unterminated string");
          return false;
        }
        if (text_[at_] == quote) {
          if (at_ + 1 < text_.size() && text_[at_ + 1] == quote) {
            text += quote;
            ++at_;
            continue;
          }
          ++at_;
          break;
        }
        text += text_[at_];
      }
      value->type = Value::Type::Text;
      value->text = std::move(text);
      return true;
    }
    size_t start = at_;
    while (at_ < text_.size() && text_[at_] != L')') {
      if (std::iswspace(text_[at_])) {
        size_t next = at_;
        while (next < text_.size() && std::iswspace(text_[next])) ++next;
        if (next == text_.size() || keywordAt(next, L"AND") || keywordAt(next, L"OR") || text_[next] == L')') break;
      }
      ++at_;
    }
    std::wstring raw(text_.substr(start, at_ - start));
    if (raw.empty()) {
      fail("a value is missing at position " + std::to_string(start + 1));
      return false;
    }
    return classify(raw, value);
  }

  bool classify(const std::wstring& raw, Value* value) {
    size_t digits = raw[0] == L'-' ? 1 : 0;
    bool integer = raw.size() > digits;
    for (size_t i = digits; i < raw.size(); ++i) integer = integer && std::iswdigit(raw[i]);
    if (integer && raw.size() < 19) {
      value->type = Value::Type::Integer;
      value->integer = std::stoll(device::narrow(raw));
      return true;
    }
    size_t space = raw.find(L' ');
    std::wstring datePart = raw.substr(0, space);
    std::optional<double> day;
    if (datePart == L"1/1/1900") {
      day = makeDate({1900, 1, 1});
    } else if (auto parsed = device::parseShortDate(datePart)) {
      day = makeDate({parsed->wYear, parsed->wMonth, parsed->wDay});
    } else if (auto iso = parseIsoDate(device::narrow(datePart))) {
      day = *iso;
    }
    if (!day) {
      fail(quoted("'", raw, "' is neither a number, a string nor a date"));
      return false;
    }
    value->date = *day;
    value->type = Value::Type::Day;
    if (space == std::wstring::npos) return true;
    std::wstring time = raw.substr(space + 1);
    unsigned hour = 0, minute = 0, second = 0;
    int consumed = 0;
    std::string narrowTime = device::narrow(time);
    int n = std::sscanf(narrowTime.c_str(), "%2u:%2u%n:%2u%n", &hour, &minute, &consumed, &second, &consumed);
    if (n < 2 || size_t(consumed) != narrowTime.size() || hour > 23 || minute > 59 || second > 59) {
      fail(quoted("'", time, "' is not a 24-hour time"));
      return false;
    }
    value->date += (hour * 3600 + minute * 60 + second) / 86400.0;
    value->type = Value::Type::Moment;
    return true;
  }

  Kind kind_;
  std::wstring_view text_;
  size_t at_ = 0;
  int depth_ = 0;
  std::string error_;
};

bool evaluate(const RestrictionNode& node, const Candidate& c) {
  switch (node.type) {
    case RestrictionNode::Type::And:
      for (const auto& operand : node.operands)
        if (!evaluate(*operand, c)) return false;
      return true;
    case RestrictionNode::Type::Or:
      for (const auto& operand : node.operands)
        if (evaluate(*operand, c)) return true;
      return false;
    case RestrictionNode::Type::Compare: break;
  }
  if (node.pseudo == Pseudo::Oid) return compare<int64_t>(c.oid, node.op, node.value.integer);
  if (node.pseudo == Pseudo::IsRecurring) return compare<int64_t>(c.isRecurring, node.op, node.value.integer != 0);
  const Field& field = *node.field;
  if (field.type == FieldType::Date) {
    std::optional<double> date;
    if (field.property == kStart && c.start) date = c.start;
    else if (field.property == kEnd && c.end) date = c.end;
    else if (auto p = c.record ? c.record->property(field.property) : std::nullopt) date = p->real;
    if (!date || *date == kNoDate || !std::isfinite(*date) || std::fabs(*date) > kNoDate * 4) return false;
    if (node.value.type == Value::Type::Day) return compare(dayOf(*date), node.op, node.value.date);
    // Times compare to the second, so a value read back and written into a restriction finds its item.
    return compare(std::llround(*date * 86400.0), node.op, std::llround(node.value.date * 86400.0));
  }
  auto p = c.record ? c.record->property(field.property) : std::nullopt;
  if (!p) return false;
  if (field.type == FieldType::Text) return compare(device::foldCase(p->text), node.op, device::foldCase(node.value.text));
  if (field.type == FieldType::Bool) return compare<int64_t>(p->number != 0, node.op, node.value.integer != 0);
  return compare<int64_t>(p->number, node.op, node.value.integer);
}

std::optional<double> minOf(std::optional<double> a, std::optional<double> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}
std::optional<double> maxOf(std::optional<double> a, std::optional<double> b) {
  if (!a) return b;
  if (!b) return a;
  return std::max(*a, *b);
}

TimeBounds boundsOf(const RestrictionNode& node) {
  TimeBounds b;
  if (node.type == RestrictionNode::Type::And) {
    for (const auto& operand : node.operands) {
      TimeBounds o = boundsOf(*operand);
      b.startBefore = minOf(b.startBefore, o.startBefore);
      b.endFrom = maxOf(b.endFrom, o.endFrom);
      if (!b.oid) b.oid = o.oid;
    }
    return b;
  }
  if (node.type == RestrictionNode::Type::Or) {
    // Every operand must bound a side for the whole to bound it.
    b = boundsOf(*node.operands.front());
    for (size_t i = 1; i < node.operands.size(); ++i) {
      TimeBounds o = boundsOf(*node.operands[i]);
      b.startBefore = b.startBefore && o.startBefore ? std::optional(std::max(*b.startBefore, *o.startBefore))
                                                     : std::nullopt;
      b.endFrom = b.endFrom && o.endFrom ? std::optional(std::min(*b.endFrom, *o.endFrom)) : std::nullopt;
      if (!(b.oid && o.oid && *b.oid == *o.oid)) b.oid.reset();
    }
    return b;
  }
  if (node.pseudo == Pseudo::Oid) {
    if (node.op == Op::Equal && node.value.integer >= 0 && node.value.integer <= 0xFFFFFFFFLL)
      b.oid = CEOID(node.value.integer);
    return b;
  }
  if (!node.field || node.field->type != FieldType::Date) return b;
  bool day = node.value.type == Value::Type::Day;
  double v = node.value.date;
  double afterValue = day ? v + 1 : v + kSecond;  // just past what the value covers
  bool isStart = node.field->property == kStart, isEnd = node.field->property == kEnd;
  if (!isStart && !isEnd) return b;
  // start <= end, so a bound on one side of an appointment limits the other side too.
  switch (node.op) {
    case Op::Less: b.startBefore = v; break;
    case Op::LessEqual: b.startBefore = afterValue; break;
    case Op::Equal:
      b.startBefore = afterValue;
      b.endFrom = v;
      break;
    case Op::Greater:
    case Op::GreaterEqual: b.endFrom = v; break;
    case Op::NotEqual: break;
  }
  if (isEnd && (node.op == Op::Less || node.op == Op::LessEqual)) b.endFrom.reset();
  return b;
}

// The [Oid] values a restriction compares with, or false when it reads a property (whose absence fails every
// comparison) or compares with too many values to try them all.
constexpr size_t kMostValuesTried = 32;
bool pseudoValues(const RestrictionNode& node, std::vector<int64_t>* oids) {
  if (node.type != RestrictionNode::Type::Compare) {
    for (const auto& operand : node.operands)
      if (!pseudoValues(*operand, oids)) return false;
    return true;
  }
  if (node.pseudo == Pseudo::None) return false;
  if (node.pseudo == Pseudo::Oid) oids->push_back(node.value.integer);
  return oids->size() <= kMostValuesTried;
}

// Comparisons of [Oid] with values v1 < ... < vn hold alike for every identifier between two neighbouring
// values, so trying 0, each vi and each vi + 1 (kept within the identifiers) tries every case; [IsRecurring]
// is tried both ways.
bool holdsForEveryItem(const RestrictionNode& root) {
  std::vector<int64_t> values;
  if (!pseudoValues(root, &values)) return false;
  constexpr int64_t kLastOid = 0xFFFFFFFFLL;
  std::vector<int64_t> tried{0};
  for (int64_t v : values)
    for (int64_t t : {v, v + 1}) tried.push_back(std::clamp<int64_t>(t, 0, kLastOid));
  for (int64_t oid : tried)
    for (bool recurring : {false, true})
      if (!evaluate(root, {nullptr, CEOID(oid), recurring, std::nullopt, std::nullopt})) return false;
  return true;
}

}  // namespace

Restriction::Restriction() = default;
Restriction::Restriction(Restriction&&) noexcept = default;
Restriction& Restriction::operator=(Restriction&&) noexcept = default;
Restriction::~Restriction() = default;

std::optional<Restriction> Restriction::parse(Kind kind, std::wstring_view text, std::string* error) {
  Parser parser(kind, text);
  auto root = parser.parse(error);
  if (!root) return std::nullopt;
  Restriction r;
  r.root_ = std::move(root);
  r.holdsForEvery_ = holdsForEveryItem(*r.root_);
  return r;
}

bool Restriction::matches(const Candidate& candidate) const { return evaluate(*root_, candidate); }
TimeBounds Restriction::bounds() const { return boundsOf(*root_); }

}  // namespace pim
