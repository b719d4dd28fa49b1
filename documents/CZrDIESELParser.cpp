/*
 * Turns text holding $(name,argument,...) calls into plain text and copies what stands outside the
 * calls. The scan cuts a call into raw fields, and each function then runs the same evaluator over
 * the arguments it needs, so nesting is recursion and a branch not chosen is never run. A call
 * ends in a value, a refusal or a stop, and the last two end the evaluation with the text gathered
 * so far and a marker. The public parser supplies the database that GETVAR reads, a temporary one
 * if the document has none, and echoes input and output when tracing is on.
 */
#include "documents/CZrDIESELParser.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/OdTimeStamp.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/kernel/ZrKernel.h"

#include <QString>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Text = std::u16string;

// Process-wide, as EVAL's nesting is counted across every evaluation running.
int g_evalNesting = 0;

// The first marker stands for a result that grew too long, the second for a call that cannot be
// read: unclosed, too many fields, too much argument text or nested too deeply. Either one ends
// the evaluation.
const Text kOverflow = u" $(++)";
const Text kMalformed = u"$?";

std::string ToUtf8(const Text& text)
{
    return QString::fromStdU16String(text).toStdString();
}
Text FromUtf8(const char* text)
{
    return QString::fromUtf8(text).toStdU16String();
}

Text Upper(const Text& text)
{
    return QString::fromStdU16String(text).toUpper().toStdU16String();
}

// Reads the number at the front and ignores what follows, so 12.5mm gives 12.5; only text with no
// number at its start fails. Words such as inf and nan are accepted by strtod, so callers that
// need a finite value test for it themselves.
bool ReadReal(const Text& text, double& value)
{
    const std::string bytes = ToUtf8(text);
    char* end = nullptr;
    errno = 0;
    value = std::strtod(bytes.c_str(), &end);
    return end != bytes.c_str();
}

// Base 0 lets the prefix choose the base: 0x1F reads as 31 and 010 as 8. Reading stops at the
// first character that does not fit, so 2.9 gives 2.
bool ReadInt(const Text& text, long& value)
{
    const std::string bytes = ToUtf8(text);
    char* end = nullptr;
    value = std::strtol(bytes.c_str(), &end, 0);
    return end != bytes.c_str();
}

Text IntText(long value)
{
    // The result is narrowed to an int before it is written, whatever the width of long on the
    // platform.
    return FromUtf8(std::to_string(static_cast<int>(value)).c_str());
}

// What one call gives back.
struct CallResult
{
    // Value lets the scan go on. Refused makes Evaluate write a marker with the function's name.
    // Stop carries text that already holds its own marker, or one chosen by the function, and is
    // appended as it is.
    enum Kind
    {
        Value,
        Refused,
        Stop
    } kind = Value;
    Text text; // the value, or for Stop the text to append before the evaluation ends
};

CallResult Refuse()
{
    // The empty text tells Evaluate that the arguments were at fault; an unknown name is refused
    // with a question mark instead.
    return {CallResult::Refused, {}};
}
CallResult Value(Text text)
{
    return {CallResult::Value, std::move(text)};
}
CallResult Stop(Text text)
{
    return {CallResult::Stop, std::move(text)};
}

// Keeps the process-wide EVAL nesting count right on every exit.
class EvalNestingScope
{
public:
    EvalNestingScope() { ++g_evalNesting; }
    ~EvalNestingScope() { --g_evalNesting; }
    EvalNestingScope(const EvalNestingScope&) = delete;
    EvalNestingScope& operator=(const EvalNestingScope&) = delete;
};

class Evaluator
{
public:
    // The database is borrowed and must outlive the evaluator. Null is allowed and makes GETVAR
    // give empty text.
    explicit Evaluator(OdDbDatabase* database) : m_database(database) {}

    // Evaluates `input` into `output`; false when an error ended it (the output
    // then holds the marker).
    bool Evaluate(const Text& input, Text& output) const;

private:
    using Args = std::vector<Text>;
    // The arguments arrive as raw text, and each function evaluates those it uses. The name must
    // already be in upper case.
    CallResult Call(const Text& name, const Args& args) const;

    // An argument evaluated; a failed evaluation stops the call with its text.
    bool Arg(const Text& field, Text& value, CallResult& failure) const
    {
        if (Evaluate(field, value))
            return true;
        // The inner text goes up unchanged, so $(+,1,$(FOO)) shows the marker for FOO and none for
        // the addition.
        failure = Stop(value);
        return false;
    }

    // The step gets the running value, the next number and whether it is the first, and returns
    // false to refuse the call. The start value matters only without arguments: $(+) gives 0 and
    // $(*) gives 1.
    CallResult Reals(const Args& args, double start, const std::function<bool(double&, double, bool)>& step) const;
    CallResult Compare(const Args& args, const std::function<bool(double, double)>& test) const;
    CallResult Bits(const Args& args, long start, const std::function<long(long, long)>& step) const;
    CallResult EdTime(const Args& args) const;
    CallResult GetVar(const Args& args) const;

    OdDbDatabase* m_database;
    // Calls inside calls (and EVAL's second pass) descend here; kMaxNesting bounds it.
    mutable int m_depth = 0;
};

// Deeper than any label or MODEMACRO nests its calls; a deeper text is malformed.
constexpr int kMaxNesting = 64;

// Alternates between copying literal text and running one call until the input ends. For
// A$(+,1,2)B it copies A, splits the call into +, 1 and 2, appends 3 and then copies B. Text
// written before an error stays in the output.
bool Evaluator::Evaluate(const Text& input, Text& output) const
{
    output.clear();
    // The destructor lowers the depth on every return path below; one missed decrement would use
    // up the nesting allowance for the rest of the evaluation.
    struct Level
    {
        explicit Level(int& depth) : m_depth(++depth) {}
        ~Level() { --m_depth; }
        int& m_depth;
    } level(m_depth);
    if (m_depth > kMaxNesting) {
        output = kMalformed;
        return false;
    }
    size_t i = 0;
    const size_t n = input.size();
    while (i < n) {
        // Literal text up to the next call outside quotes.
        bool quoted = false;
        while (i < n) {
            const char16_t c = input[i];
            if (c == u'"') {
                // Inside quotes a doubled quote stands for one quote character, and single quotes
                // only switch the state and are dropped: "a""b" comes out as a"b. Outside quotes a
                // pair just opens and closes, giving nothing.
                if (quoted && i + 1 < n && input[i + 1] == u'"') {
                    output += u'"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else if (!quoted && c == u'$' && i + 1 < n && input[i + 1] == u'(') {
                break;
            } else {
                output += c;
                ++i;
            }
            if (output.size() > static_cast<size_t>(CZrDIESELParser::kOutputLimit)) {
                output += kOverflow;
                return false;
            }
        }
        if (quoted)
            return false; // the input ended inside quotes
        if (i >= n)
            break;

        // A call: its fields up to the matching parenthesis.
        i += 2;
        // The first field is the function's name, so even a call without commas has one field.
        std::vector<Text> fields(1);
        size_t total = 0;
        int depth = 0;
        bool inQuotes = false;
        bool closed = false;
        bool malformed = false;
        while (i < n) {
            const char16_t c = input[i];
            // Quotes are taken off while the field is collected, and the field is evaluated
            // afterwards. They therefore shield commas and parentheses from splitting the call,
            // but a $( inside them still runs when the argument is evaluated.
            if (c == u'"') {
                if (inQuotes && i + 1 < n && input[i + 1] == u'"') {
                    fields.back() += u'"';
                    ++total;
                    i += 2;
                } else {
                    inQuotes = !inQuotes;
                    ++i;
                }
                continue;
            }
            ++i;
            // Only parentheses and commas at the call's own level count. In $(+,1,$(*,2,3)) the
            // inner commas are met at depth 1 and stay in the third field, which later evaluates
            // to 6 and makes the sum 7.
            if (!inQuotes) {
                if (c == u'(')
                    ++depth;
                else if (c == u')') {
                    if (depth == 0) {
                        closed = true;
                        break;
                    }
                    --depth;
                } else if (c == u',' && depth == 0) {
                    if (static_cast<int>(fields.size()) == CZrDIESELParser::kMaxFields) {
                        malformed = true;
                        break;
                    }
                    fields.emplace_back();
                    ++total; // the terminator of the field
                    continue;
                }
            }
            fields.back() += c;
            // The limit covers all fields of the call together, with one unit added for each
            // separating comma.
            if (++total >= static_cast<size_t>(CZrDIESELParser::kArgumentBuffer)) {
                malformed = true;
                break;
            }
        }
        if (!closed || malformed) {
            output += kMalformed;
            return false;
        }

        Text name;
        // The name is evaluated like an argument, so a call can build it. If that fails, its own
        // text is replaced by the general marker.
        if (!Evaluate(fields[0], name)) {
            output += kMalformed;
            return false;
        }
        name = Upper(name);
        const Args args(fields.begin() + 1, fields.end());
        const CallResult result = Call(name, args);
        if (result.kind == CallResult::Stop) {
            output += result.text;
            return false;
        }
        if (result.kind == CallResult::Refused) {
            output += (result.text == u"?") ? u" $(" + name +
                                                  u")?\?"
                                                  u" "
                                            : u" $(" + name +
                                                  u",?\?"
                                                  u") ";
            return false;
        }
        // Tested before appending, so a result that does not fit is dropped whole rather than cut.
        if (output.size() + result.text.size() > static_cast<size_t>(CZrDIESELParser::kOutputLimit)) {
            output += kOverflow;
            return false;
        }
        output += result.text;
    }
    return true;
}

CallResult Evaluator::Reals(const Args& args, double start,
                            const std::function<bool(double&, double, bool)>& step) const
{
    double value = start;
    for (size_t k = 0; k < args.size(); ++k) {
        Text text;
        CallResult failure;
        if (!Arg(args[k], text, failure))
            return failure;
        double number = 0.0;
        if (!ReadReal(text, number))
            return Refuse();
        // The first number replaces the start value instead of being combined with it, which is
        // why the step is told about it.
        if (!step(value, number, k == 0))
            return Refuse();
    }
    return Value(CZrDIESELParser::FormatReal(value));
}

CallResult Evaluator::Compare(const Args& args, const std::function<bool(double, double)>& test) const
{
    if (args.size() != 2)
        return Refuse();
    double numbers[2] = {0.0, 0.0};
    for (int k = 0; k < 2; ++k) {
        Text text;
        CallResult failure;
        if (!Arg(args[k], text, failure))
            return failure;
        if (!ReadReal(text, numbers[k]))
            return Refuse();
    }
    return Value(test(numbers[0], numbers[1]) ? u"1" : u"0");
}

// Works on whole numbers bit by bit, not on truth values: $(AND,6,3) gives 2 and $(XOR,6,3) gives
// 5. The first argument replaces the start value.
CallResult Evaluator::Bits(const Args& args, long start, const std::function<long(long, long)>& step) const
{
    long value = start;
    for (size_t k = 0; k < args.size(); ++k) {
        Text text;
        CallResult failure;
        if (!Arg(args[k], text, failure))
            return failure;
        long number = 0;
        if (!ReadInt(text, number))
            return Refuse();
        value = k == 0 ? number : step(value, number);
    }
    return Value(IntText(value));
}

CallResult Evaluator::Call(const Text& name, const Args& args) const
{
    CallResult failure;
    // Stores the failure for the caller to return. Joined with ||, the calls run from left to
    // right, and the first one that fails keeps the later arguments from being evaluated.
    auto evaluated = [&](size_t index, Text& value) { return Arg(args[index], value, failure); };

    if (name == u"+")
        return Reals(args, 0.0, [](double& v, double x, bool first) {
            v = first ? x : v + x;
            return true;
        });
    // Later numbers are taken from the first, so $(-,10,3,2) gives 5, while $(-,5) gives 5 and not
    // its negative.
    if (name == u"-")
        return Reals(args, 0.0, [](double& v, double x, bool first) {
            v = first ? x : v - x;
            return true;
        });
    if (name == u"*")
        return Reals(args, 1.0, [](double& v, double x, bool first) {
            v = first ? x : v * x;
            return true;
        });
    if (name == u"/")
        // Division by zero is refused rather than written as an infinite number.
        return Reals(args, 1.0, [](double& v, double x, bool first) {
            // The first number is only the dividend, so a zero there is accepted; the test below
            // concerns the divisors.
            if (first) {
                v = x;
                return true;
            }
            if (x == 0.0)
                return false;
            v /= x;
            return true;
        });
    // Equality allows an absolute difference below 1e-10, and != is its exact opposite. The
    // ordering tests compare the numbers as they are.
    if (name == u"=")
        return Compare(args, [](double a, double b) { return std::fabs(a - b) < 1e-10; });
    if (name == u"<")
        return Compare(args, [](double a, double b) { return a < b; });
    if (name == u">")
        return Compare(args, [](double a, double b) { return a > b; });
    if (name == u"!=")
        return Compare(args, [](double a, double b) { return std::fabs(a - b) >= 1e-10; });
    if (name == u"<=")
        return Compare(args, [](double a, double b) { return a <= b; });
    if (name == u">=")
        return Compare(args, [](double a, double b) { return a >= b; });
    if (name == u"AND")
        return args.empty() ? Value(u"1") : Bits(args, 1, [](long a, long b) { return a & b; });
    // Compares the evaluated texts character by character, with case: 1 and 1.0 differ here though
    // they are equal for the = function.
    if (name == u"EQ") {
        if (args.size() != 2)
            return Refuse();
        Text a, b;
        if (!evaluated(0, a) || !evaluated(1, b))
            return failure;
        return Value(a == b ? u"1" : u"0");
    }
    if (name == u"EVAL") {
        if (args.size() != 1 || g_evalNesting >= CZrDIESELParser::kMaxEvalNesting)
            return Refuse();
        // Opened before the argument is evaluated, so an EVAL inside the argument counts as nested
        // just like one met in the second pass.
        EvalNestingScope nesting;
        Text once;
        if (!evaluated(0, once))
            return failure;
        // The first pass yields text that may hold calls of its own, and this pass runs them. A
        // quoted $(+,1,2) that survives the first pass as literal text becomes 3 here.
        Text twice;
        if (!Evaluate(once, twice))
            return Stop(twice);
        return Value(twice);
    }
    if (name == u"FIX") {
        if (args.size() != 1)
            return Refuse();
        Text text;
        double value = 0.0;
        if (!evaluated(0, text))
            return failure;
        if (!ReadReal(text, value))
            return Refuse();
        // A number beyond every integer, infinity among them, has no whole part to give.
        const double whole = std::trunc(value);
        constexpr double kLeastLong = static_cast<double>(std::numeric_limits<long>::min()); // a power of two, exact
        // The upper bound is the negated minimum, one past the largest long, because the largest
        // itself may have no exact double. The negated form of the test also refuses a value that
        // is not a number, which fails both comparisons.
        if (!(whole >= kLeastLong && whole < -kLeastLong))
            return Refuse();
        return Value(IntText(static_cast<long>(whole)));
    }
    if (name == u"IF") {
        if (args.size() != 2 && args.size() != 3)
            return Refuse();
        Text test;
        long condition = 0;
        if (!evaluated(0, test))
            return failure;
        if (!ReadInt(test, condition))
            return Refuse();
        // A false condition without a third argument is not an error and gives empty text.
        if (condition == 0 && args.size() == 2)
            return Value(Text());
        Text branch;
        // Only the chosen branch is evaluated, so an error in the other one does not show.
        if (!evaluated(condition != 0 ? 1 : 2, branch))
            return failure;
        return Value(branch);
    }
    if (name == u"INDEX") {
        if (args.size() != 2)
            return Refuse();
        Text which, list;
        long index = 0;
        if (!evaluated(0, which) || !evaluated(1, list))
            return failure;
        if (!ReadInt(which, index) || index < 0)
            return Refuse();
        const QStringList items = QString::fromStdU16String(list).split(QLatin1Char(','));
        // Items count from 0, and one past the end gives empty text. The list is a single argument
        // and needs quotes to keep its commas: $(INDEX,1,"a,b,c") gives b.
        return Value(index < items.size() ? items[static_cast<int>(index)].toStdU16String() : Text());
    }
    if (name == u"NTH") {
        if (args.size() < 2 || args.size() > 10)
            return Refuse();
        Text which;
        long index = 0;
        if (!evaluated(0, which))
            return failure;
        // The choices are separate arguments counted from 0, so $(NTH,2,a,b,c) gives c. Unlike
        // INDEX, a position past the last choice is refused.
        if (!ReadInt(which, index) || index < 0 || index >= static_cast<long>(args.size()) - 1)
            return Refuse();
        Text chosen;
        if (!evaluated(static_cast<size_t>(index) + 1, chosen))
            return failure;
        return Value(chosen);
    }
    if (name == u"OR")
        return args.empty() ? Value(u"0") : Bits(args, 0, [](long a, long b) { return a | b; });
    if (name == u"STRFILL") {
        if (args.size() != 2)
            return Refuse();
        Text text, times;
        long count = 0;
        if (!evaluated(0, text) || !evaluated(1, times))
            return failure;
        if (!ReadInt(times, count))
            return Refuse();
        // The length is known before filling: an empty string repeated any number
        // of times stays empty (and must not loop that many times), a result
        // past the limit is refused without building it.
        if (count <= 0 || text.empty())
            return Value(Text());
        const size_t limit = static_cast<size_t>(CZrDIESELParser::kFillLimit);
        // Dividing the limit avoids multiplying count by length, which could overflow for a huge
        // count. A text longer than the limit makes the quotient 0, so even one copy is refused.
        if (static_cast<unsigned long>(count) > limit / text.size())
            return Stop(kOverflow);
        Text filled;
        filled.reserve(text.size() * static_cast<size_t>(count));
        for (long k = 0; k < count; ++k)
            filled += text;
        return Value(filled);
    }
    if (name == u"STRLEN") {
        if (args.size() != 1)
            return Refuse();
        Text text;
        if (!evaluated(0, text))
            return failure;
        // Counts UTF-16 units, so a character outside the basic plane counts as two.
        return Value(IntText(static_cast<long>(text.size())));
    }
    if (name == u"SUBSTR") {
        if (args.size() != 2 && args.size() != 3)
            return Refuse();
        Text text, from, count;
        long start = 0;
        // Minus one means that no length was given and the rest of the text is wanted. A given
        // length of zero or less returns early, so it cannot be mistaken for this.
        long length = -1;
        if (!evaluated(0, text) || !evaluated(1, from))
            return failure;
        if (!ReadInt(from, start))
            return Refuse();
        if (args.size() == 3) {
            if (!evaluated(2, count))
                return failure;
            if (!ReadInt(count, length))
                return Refuse();
            if (length <= 0)
                return Value(Text());
        }
        // Positions count from 1, so $(SUBSTR,drawing,2,3) gives raw. A start outside the text
        // gives empty text, not a refusal.
        if (start < 1 || start > static_cast<long>(text.size()))
            return Value(Text());
        return Value(
            text.substr(static_cast<size_t>(start - 1), length < 0 ? Text::npos : static_cast<size_t>(length)));
    }
    if (name == u"UPPER") {
        if (args.size() != 1)
            return Refuse();
        Text text;
        if (!evaluated(0, text))
            return failure;
        return Value(Upper(text));
    }
    if (name == u"XOR")
        return args.empty() ? Value(u"0") : Bits(args, 0, [](long a, long b) { return a ^ b; });
    if (name == u"EDTIME")
        return EdTime(args);
    if (name == u"GETENV") {
        if (args.size() != 1)
            return Refuse();
        Text key;
        if (!evaluated(0, key))
            return failure;
        CZrString value;
        // A variable that cannot be read gives empty text, but one that is too long ends the
        // evaluation instead of being cut as GETVAR does.
        if (!CZrUtilsBase::getenv(CZrString(key), value))
            return Value(Text());
        if (value.str().size() > static_cast<size_t>(CZrDIESELParser::kFillLimit))
            return Stop(kOverflow);
        return Value(value.str());
    }
    if (name == u"TIME") {
        if (!args.empty())
            return Refuse();
        const OdTimeStamp now(OdTimeStamp::kInitUniversalTime);
        // Takes the low 32 bits of the packed stamp as a signed number, so the result is negative
        // when the top one of them is set.
        return Value(IntText(static_cast<std::int32_t>(static_cast<std::uint32_t>(now.packedValue() & 0xffffffffu))));
    }
    if (name == u"GETVAR")
        return GetVar(args);
    // The question mark makes Evaluate write the unknown-function marker instead of the one for
    // bad arguments.
    return {CallResult::Refused, u"?"}; // not in the table
}

CallResult Evaluator::GetVar(const Args& args) const
{
    // Comes before the argument check, so without a database even a malformed GETVAR gives empty
    // text.
    if (m_database == nullptr)
        return Value(Text());
    if (args.size() != 1)
        return Refuse();
    Text name;
    CallResult failure;
    if (!Arg(args[0], name, failure))
        return failure;
    QString key = QString::fromStdU16String(name);
    // Blanks and either kind of quote are peeled off both ends in any mixture, and the name is
    // then put in upper case for the lookup, so 'clayer' finds CLAYER.
    while (!key.isEmpty() && (key.front() == u' ' || key.front() == u'"' || key.front() == u'\''))
        key.remove(0, 1);
    while (!key.isEmpty() && (key.back() == u' ' || key.back() == u'"' || key.back() == u'\''))
        key.chop(1);
    key = key.toUpper();
    OdRxDictionaryPtr dictionary = odrxSysVarDictionary();
    OdSysVarInfoPtr entry =
        dictionary.isNull() ? OdSysVarInfoPtr() : OdSysVarInfo::cast(dictionary->getAt(OdString(key)).get());
    if (entry.isNull() || entry->getter == nullptr)
        return Refuse();
    OdResBufPtr value;
    try {
        value = entry->getter(m_database);
        if (value.isNull())
            return Refuse();
        // The mapper works on the fetched buffer itself, so it has to run before the value is
        // turned into text.
        if (entry->mapper != nullptr)
            entry->mapper(m_database, value.get(), 0);
    } catch (const OdError&) {
        // A getter or mapper that throws makes the call refused, and the exception does not leave
        // the evaluator.
        return Refuse();
    }
    Text text = CZrUtils::ConvertToString(value.get(), nullptr, 0).str();
    // A long value (a path, a menu name) is cut to what one call may give.
    if (text.size() > static_cast<size_t>(CZrDIESELParser::kFunctionOutput - 1))
        text.resize(CZrDIESELParser::kFunctionOutput - 1);
    return Value(text);
}

CallResult Evaluator::EdTime(const Args& args) const
{
    if (args.size() != 2)
        return Refuse();
    Text when, picture;
    CallResult failure;
    if (!Arg(args[0], when, failure) || !Arg(args[1], picture, failure))
        return failure;
    double julian = 0.0;
    if (!ReadReal(when, julian) || !std::isfinite(julian))
        return Refuse();
    // A date the calendar cannot show (before the year 1 or after 9999) is no
    // date at all; its day number would not even fit the time stamp.
    constexpr double kFirstDay = 1721426.0; // 1 January of the year 1
    constexpr double kLastDay = 5373485.0;  // the day after 31 December 9999
    // Zero, within the tolerance, is exempt from the range because it asks for the present moment.
    if (std::fabs(julian) >= 1e-10 && (julian < kFirstDay || julian >= kLastDay))
        return Refuse();
    OdTimeStamp stamp;
    if (std::fabs(julian) < 1e-10) {
        stamp = OdTimeStamp::getCurrentUniversalTime();
    } else {
        // The whole value with its fraction: a date keeps its time of day.
        stamp.setJulianFraction(julian);
    }
    // Both the present moment and a given date are taken as universal time and shown in local
    // time, so the displayed day can differ from the one passed in.
    stamp.universalToLocal();
    short month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    stamp.getDate(month, day, year);
    stamp.getTime(hour, minute, second, millisecond);
    // The hour may be folded to twelve below, and the morning test still needs the full one.
    const short hour24 = hour;
    // The whole picture is searched first, because a marker usually follows the hour it affects.
    // With one present, 13 becomes 1 and 0 becomes 12.
    for (const char16_t* marker : {u"AM/PM", u"A/P", u"am/pm", u"a/p"})
        if (picture.find(marker) != Text::npos) {
            hour = static_cast<short>(hour % 12);
            if (hour == 0)
                hour = 12;
            break;
        }

    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    static const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const QDate date(year, month, day);
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0 to match the name table.
    const int weekday = date.isValid() ? date.dayOfWeek() % 7 : 0; // 0 = Sunday
    auto two = [](int value) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%02d", value);
        return FromUtf8(buffer);
    };
    auto plain = [](int value) { return FromUtf8(std::to_string(value).c_str()); };
    const QString pictureText = QString::fromStdU16String(picture);
    // Matches a code at this position in any case; near the end the shorter piece simply fails to
    // match. Letters of ordinary words count as well, so the D of Date is replaced by the day
    // number.
    auto at = [&](size_t position, const char* code) {
        return pictureText.mid(static_cast<int>(position), static_cast<int>(std::strlen(code)))
                   .compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
    };
    const int monthIndex = month >= 1 && month <= 12 ? month - 1 : 0;

    Text out;
    size_t p = 0;
    while (p < picture.size()) {
        if (out.size() > static_cast<size_t>(CZrDIESELParser::kOutputLimit))
            return Stop(kOverflow);
        // Longer codes must be tried before their own beginnings: MONTH, MON, MO, then M, and
        // likewise for D and Y. MM means minutes and MO the month number. For 5 March 2024,
        // MO/DD/YY gives 03/05/24 and D MON YYYY gives 5 Mar 2024.
        if (at(p, "MONTH")) {
            out += FromUtf8(kMonths[monthIndex]);
            p += 5;
        } else if (at(p, "MON")) {
            out += FromUtf8(kMonths[monthIndex]).substr(0, 3);
            p += 3;
        } else if (at(p, "DDDD")) {
            out += FromUtf8(kDays[weekday]);
            p += 4;
        } else if (at(p, "DDD")) {
            out += FromUtf8(kDays[weekday]).substr(0, 3);
            p += 3;
        } else if (at(p, "AM/PM") || at(p, "A/P")) {
            const bool full = at(p, "AM/PM");
            const bool lower = picture[p] == u'a';
            const bool morning = hour24 < 12;
            // The first letter follows the case of the marker, and the second is copied unless it
            // is the slash. At 15 hours AM/PM gives PM and a/p gives p.
            out += lower ? (morning ? u'a' : u'p') : (morning ? u'A' : u'P');
            if (picture[p + 1] != u'/')
                out += picture[p + 1];
            p += full ? 5 : 3;
        } else if (at(p, "YYYY")) {
            // The width of two is only a minimum, so a four-digit year is written in full.
            out += two(year);
            p += 4;
        } else if (at(p, "DD")) {
            out += two(day);
            p += 2;
        } else if (at(p, "HH")) {
            out += two(hour);
            p += 2;
        } else if (at(p, "MM")) {
            out += two(minute);
            p += 2;
        } else if (at(p, "MO")) {
            out += two(month);
            p += 2;
        } else if (at(p, "SS")) {
            out += two(second);
            p += 2;
        } else if (at(p, "YY")) {
            out += two(year % 100);
            p += 2;
        } else if (at(p, "D")) {
            out += plain(day);
            p += 1;
        } else if (at(p, "H")) {
            out += plain(hour);
            p += 1;
        } else if (at(p, "M")) {
            out += plain(month);
            p += 1;
        } else {
            out += picture[p];
            p += 1;
        }
    }
    // The finished text is also held to what a single call may give, and a longer one ends the
    // evaluation.
    if (out.size() > static_cast<size_t>(CZrDIESELParser::kFunctionOutput))
        return Stop(kOverflow);
    return Value(out);
}

// Gives null both for a missing document and for a database of another type; the caller then turns
// to a temporary one.
OdDbDatabase* DocumentDatabase(CZrDocument* document)
{
    return document ? dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get()) : nullptr;
}

// Gives null when there is no suitable host or creation throws, and evaluation then goes on
// without a database.
OdDbDatabasePtr TemporaryDatabase()
{
    CZrSystemServices* services = GetZrSystemServices();
    auto* host = services ? dynamic_cast<OdDbHostAppServices*>(services->GetHostAppServices()) : nullptr;
    if (host == nullptr)
        return OdDbDatabasePtr();
    try {
        return host->createDatabase(true);
    } catch (const OdError&) {
        return OdDbDatabasePtr();
    }
}

} // namespace

CZrDIESELParser::CZrDIESELParser(CZrDocument* document, bool traceSuppressed)
    : CZrExpressionParser(document, OdResBufPtr()), m_traceSuppressed(traceSuppressed)
{}

// Writes twelve decimals and strips what carries nothing: 3.500000000000 becomes 3.5, while
// 3.000000000000 first becomes 3.0 and then 3. The buffer has room for the largest double, which
// has 309 digits before the point. Infinity has no point and passes through unchanged.
std::u16string CZrDIESELParser::FormatReal(double value)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.12f", value);
    std::string text(buffer);
    if (text.find('E') == std::string::npos && text.find('.') != std::string::npos) {
        while (text.size() > 1 && text.back() == '0' && text[text.size() - 2] != '.')
            text.pop_back();
        if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0)
            text.resize(text.size() - 2);
    }
    return FromUtf8(text.c_str());
}

// Takes the whole text as one token and leaves it empty, so there is nothing for a second call to
// parse. It reports success even when the result holds an error marker.
bool CZrDIESELParser::ParseNextToken(OdResBufPtr& token, CZrString& text, const OdResBufPtr&)
{
    token = OdResBuf::newRb(OdResBuf::kRtString, OdString(Evaluate(text).str()));
    text = CZrString();
    return true;
}

CZrString CZrDIESELParser::Evaluate(const CZrString& input)
{
    CZrSystemServices* services = GetZrSystemServices();
    CZrDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
    CZrDocument* active = manager ? manager->GetCurrentDocument() : nullptr;
    CZrHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
    // The echo goes to the current document, which need not be the one this parser evaluates for,
    // and needs bit 8 of MENUECHO.
    const bool trace = !m_traceSuppressed && host && (host->getMENUECHO() & 8) && active;
    if (trace) {
        services->WriteLineToCommandWindow(CZrString(u"$M= input:"), active);
        services->WriteLineToCommandWindow(input, active);
    }

    // Declared outside the block because it owns the temporary database; the raw pointer below has
    // to stay valid until the evaluation is over.
    OdDbDatabasePtr temporary;
    OdDbDatabase* database = DocumentDatabase(GetDocument());
    if (database == nullptr) {
        temporary = TemporaryDatabase();
        database = temporary.get();
    }
    Text output;
    // The success flag is not needed: after an error the text gathered so far, with the marker
    // written into it, is what the caller gets.
    Evaluator(database).Evaluate(input.str(), output);

    if (trace)
        services->WriteLineToCommandWindow(CZrString(u"$M= output:") + CZrString(output), active);
    return CZrString(output);
}
