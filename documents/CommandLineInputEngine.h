#pragma once

#include "documents/DocumentInputEngine.h"
#include "platform/drawing/OdEdUserIO.h"

#include <functional>

// A document's input engine until the interactive one takes over: it answers a
// prompt with the next token typed, runs a transparent command typed instead,
// and has no nested wait, so a prompt with nothing typed for it is cancelled.
class CommandLineInputEngine : public DocumentInputEngine, public OdEdUserIO
{
public:
  using Writer = std::function<void(const CZrString&)>;
  using QuiescentHandler = std::function<void()>;
  // Called while a prompt waits and nothing is typed for it; true when input may
  // have arrived meanwhile. Without it a prompt with nothing typed is cancelled.
  using WaitHandler = std::function<bool()>;

  CommandLineInputEngine(Writer writer, QuiescentHandler onQuiescent, WaitHandler wait = {});

  // Lives inside its document.
  void addRef() override {}
  void release() override {}

  bool IsPending() const override { return m_waitDepth > 0; }
  CZrExpressionParser* GetParameterParser() const override { return m_parameterParser; }
  void SetParameterParser(CZrExpressionParser* parser) override { m_parameterParser = parser; }
  void FireBeginQuiescentState() override;
  void FireEndQuiescentState() override { m_quiescent = false; }
  void Write(const CZrString& text) override;
  PromptState SavePromptState() const override { return m_state; }
  void RestorePromptState(const PromptState& state) override { m_state = state; }
  bool GetLocalKeyword(const CZrString& stored, CZrString& local) const override;
  bool GetAnswer(const CZrString& prompt, OdResBufPtr& answer) override;
  int GetAnswerCount() const override { return m_answerCount; }
  OdEdUserIO* GetUserIO() override { return this; }
  void SetInputHistory(CZrCommandsHistoryImpl* history) override { m_history = history; }

  // The platform's prompts, answered from the typed tokens. No answer cancels.
  int getKeyword(const OdString& prompt, const OdString& keywords, int defIndex = -1, int options = 0,
                 OdEdIntegerTracker* tracker = nullptr) override;
  int getInt(const OdString& prompt, int options = 0, int defVal = 0, const OdString& keywords = OdString(),
             OdEdIntegerTracker* tracker = nullptr) override;
  double getReal(const OdString& prompt, int options = 0, double defVal = 0.0, const OdString& keywords = OdString(),
                 OdEdRealTracker* tracker = nullptr) override;
  OdString getString(const OdString& prompt, int options = 0, const OdString& defVal = OdString(),
                     const OdString& keywords = OdString(), OdEdStringTracker* tracker = nullptr) override;
  void putString(const OdString& text) override;
  OdString getFilePath(const OdString& prompt, int options = 0, const OdString& dialogCaption = OdString(),
                       const OdString& defExt = OdString(), const OdString& fileName = OdString(),
                       const OdString& filter = OdString(), const OdString& keywords = OdString(),
                       OdEdStringTracker* tracker = nullptr) override;

  bool IsQuiescent() const { return m_quiescent; }
  const CZrString& GetCurrentPrompt() const { return m_state.prompt; }

private:
  // Asks for one answer of a kind, telling the history when the prompt begins
  // and how it ended. No answer cancels.
  OdResBufPtr RequireAnswer(const OdString& prompt, int kind);

  Writer m_writer;
  QuiescentHandler m_onQuiescent;
  WaitHandler m_wait;
  CZrExpressionParser* m_parameterParser = nullptr;
  CZrCommandsHistoryImpl* m_history = nullptr;
  PromptState m_state;
  int m_waitDepth = 0;
  int m_answerCount = 0;
  bool m_quiescent = true;
};
