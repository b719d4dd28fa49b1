#include "documents/CommandLineInputEngine.h"

#include "documents/CZrCommandsHistoryImpl.h"
#include "documents/CommandHistoryLog.h"
#include "platform/drawing/OdError.h"
#include "platform/kernel/CZrExpressionParser.h"
#include "platform/kernel/CZrHistoryArg.h"

namespace {

// The document counts as waiting only while a prompt really waits: whatever ends
// the wait, an answer, a cancel or an error thrown by a transparent command,
// takes the mark away again.
class WaitScope
{
public:
  explicit WaitScope(int& depth) : m_depth(depth) { ++m_depth; }
  ~WaitScope() { --m_depth; }
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;

private:
  int& m_depth;
};

constexpr int kCancelled = -5002;
constexpr int kError = -5001;
constexpr int kDone = 5000;

} // namespace

CommandLineInputEngine::CommandLineInputEngine(Writer writer, QuiescentHandler onQuiescent, WaitHandler wait)
  : m_writer(std::move(writer)), m_onQuiescent(std::move(onQuiescent)), m_wait(std::move(wait))
{
}

void CommandLineInputEngine::FireBeginQuiescentState()
{
  m_quiescent = true;
  if (m_onQuiescent)
    m_onQuiescent();
}

void CommandLineInputEngine::Write(const CZrString& text)
{
  if (m_writer)
    m_writer(text);
}

bool CommandLineInputEngine::GetLocalKeyword(const CZrString& stored, CZrString& local) const
{
  // Keywords are offered as one blank-separated list of global names.
  for (const CZrString& keyword : m_state.globalKeywords.SplitW(CZrString(u" "))) {
    if (keyword.equalNoCase(stored)) {
      local = keyword;
      return true;
    }
  }
  return false;
}

bool CommandLineInputEngine::GetAnswer(const CZrString& prompt, OdResBufPtr& answer)
{
  answer = nullptr;
  m_state.prompt = prompt;
  // The prompt starts its own line; the line ending also moves what was typed
  // for the previous prompt into the history, so the input line is empty again.
  // The command window takes rich text; a prompt is plain ("<60>" is its default).
  if (!prompt.isEmpty()) {
    CZrString shown(prompt);
    shown.EncodeHTML();
    Write(CZrString(u"\n") + shown);
  }
  WaitScope wait(m_waitDepth);
  for (;;) {
    CZrExpressionParser* parser = m_parameterParser;
    if (parser == nullptr)
      return false;
    OdResBufPtr token;
    if (!parser->GetToken(token)) {
      if (m_wait && m_wait())
        continue;
      return false;
    }
    OdResBufPtr result;
    parser->ProcessToken(token, result);
    if (result.isNull() || result->restype() == kError)
      return false;
    if (result->restype() == kCancelled)
      throw OdEdCancel();
    if (result->restype() == kDone)
      continue; // a transparent command ran, or a pause: ask again
    answer = result;
    ++m_answerCount;
    // Answers of a run that keeps no history (the drawing password among them)
    // never reach the command history log.
    if (!parser->IsHistoryDisabled())
      AddHistoryAnswer(result);
    return true;
  }
}

namespace {

CZrString AnswerText(const OdResBuf& answer)
{
  switch (answer.restype()) {
  case OdResBuf::kRtString:
    return CZrString(answer.getString().text());
  case OdResBuf::kRtInt16:
    return CZrString(QString::number(answer.getInt16()));
  case OdResBuf::kRtInt32:
    return CZrString(QString::number(answer.getInt32()));
  case OdResBuf::kRtDouble:
  case OdResBuf::kRtAngle:
    return CZrString(QString::number(answer.getDouble(), 'g', 17));
  default:
    throw OdError(eInvalidInput);
  }
}

QString Unquoted(const CZrString& text)
{
  const QString value = text.toQString();
  if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
    return value.mid(1, value.size() - 2);
  return value;
}

} // namespace

OdResBufPtr CommandLineInputEngine::RequireAnswer(const OdString& prompt, int kind)
{
  using History = CZrCommandsHistoryImpl;
  const auto historyKind = static_cast<History::InputKind>(kind);
  // A run that keeps no history (the drawing password travels in one) records
  // no answers either.
  CZrCommandsHistoryImpl* history =
    (m_parameterParser && m_parameterParser->IsHistoryDisabled()) ? nullptr : m_history;
  if (history)
    history->BeginInput(historyKind);
  // Whatever ends the prompt also ends the history's input.
  struct EndWithoutAnswer
  {
    CZrCommandsHistoryImpl* history;
    History::InputKind kind;
    ~EndWithoutAnswer()
    {
      if (history)
        history->EndInput(kind, -5002, OdResBufPtr());
    }
  } ending{history, historyKind};
  OdResBufPtr answer;
  if (!GetAnswer(CZrString(prompt.text()), answer))
    throw OdEdCancel();
  ending.history = nullptr;
  if (history)
    history->EndInput(historyKind, History::kNormalResult, answer);
  return answer;
}

int CommandLineInputEngine::getKeyword(const OdString& prompt, const OdString& keywords, int defIndex, int,
                                       OdEdIntegerTracker*)
{
  m_state.globalKeywords = CZrString(keywords.text());
  const CZrString typed = AnswerText(*RequireAnswer(prompt, CZrCommandsHistoryImpl::kKeyword));
  if (typed.isEmpty() && defIndex >= 0)
    return defIndex;
  const std::vector<CZrString> offered = m_state.globalKeywords.SplitW(CZrString(u" "));
  for (size_t i = 0; i < offered.size(); ++i)
    if (offered[i].equalNoCase(typed))
      return static_cast<int>(i);
  throw OdError(eInvalidInput);
}

int CommandLineInputEngine::getInt(const OdString& prompt, int, int defVal, const OdString&, OdEdIntegerTracker*)
{
  const OdResBufPtr answer = RequireAnswer(prompt, CZrCommandsHistoryImpl::kInteger);
  if (answer->restype() == OdResBuf::kRtInt16)
    return answer->getInt16();
  if (answer->restype() == OdResBuf::kRtInt32)
    return answer->getInt32();
  const QString text = AnswerText(*answer).toQString();
  if (text.isEmpty())
    return defVal;
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok)
    throw OdError(eInvalidInput);
  return value;
}

double CommandLineInputEngine::getReal(const OdString& prompt, int, double defVal, const OdString&, OdEdRealTracker*)
{
  const QString text = AnswerText(*RequireAnswer(prompt, CZrCommandsHistoryImpl::kReal)).toQString();
  if (text.isEmpty())
    return defVal;
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok)
    throw OdError(eInvalidInput);
  return value;
}

OdString CommandLineInputEngine::getString(const OdString& prompt, int, const OdString& defVal, const OdString&,
                                           OdEdStringTracker*)
{
  const CZrString text = AnswerText(*RequireAnswer(prompt, CZrCommandsHistoryImpl::kString));
  if (text.isEmpty())
    return defVal;
  return OdString(Unquoted(text));
}

void CommandLineInputEngine::putString(const OdString& text)
{
  // Every message starts on its own line, never glued to the prompt or the typed text.
  CZrString message(text.text());
  message.EncodeHTML();
  Write(message.toQString().startsWith(QLatin1Char('\n')) ? message : CZrString(u"\n") + message);
}

OdString CommandLineInputEngine::getFilePath(const OdString& prompt, int options, const OdString&, const OdString&,
                                             const OdString& fileName, const OdString&, const OdString& keywords,
                                             OdEdStringTracker* tracker)
{
  return getString(prompt, options, fileName, keywords, tracker);
}
