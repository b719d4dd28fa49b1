#pragma once

#include "platform/drawing/OdResBuf.h"
#include "platform/kernel/CZrString.h"

class CZrExpressionParser;
class OdEdUserIO;
class CZrCommandsHistoryImpl;

// What the command road needs of a document's input engine. The interactive
// engine implements it; until then CommandLineInputEngine answers prompts from
// the text already typed.
class DocumentInputEngine
{
public:
  // The prompt, keywords and input options of a waiting prompt, saved around a
  // transparent command and given back when the interrupted command resumes.
  struct PromptState
  {
    CZrString prompt;
    CZrString globalKeywords;
    CZrString localKeywords;
    int inputOptions = 0;
  };

  virtual ~DocumentInputEngine() = default;

  // True while a prompt waits for an answer.
  virtual bool IsPending() const = 0;
  virtual CZrExpressionParser* GetParameterParser() const = 0;
  virtual void SetParameterParser(CZrExpressionParser* parser) = 0;
  virtual void FireBeginQuiescentState() = 0;
  virtual void FireEndQuiescentState() = 0;
  // Text for the command line, written even while command output is suppressed.
  virtual void Write(const CZrString& text) = 0;
  virtual PromptState SavePromptState() const = 0;
  virtual void RestorePromptState(const PromptState& state) = 0;
  // The current prompt's own spelling of a recorded keyword; false when the
  // prompt does not offer it.
  virtual bool GetLocalKeyword(const CZrString& stored, CZrString& local) const = 0;
  // Asks for one answer. False when none comes (the caller cancels).
  virtual bool GetAnswer(const CZrString& prompt, OdResBufPtr& answer) = 0;
  // The platform's user-input face that commands prompt through.
  virtual OdEdUserIO* GetUserIO() = 0;
  // The document's history hears each prompt begin and end while a drawing is
  // attached; null detaches it.
  virtual void SetInputHistory(CZrCommandsHistoryImpl* history) = 0;
  // How many answers the engine has delivered so far.
  virtual int GetAnswerCount() const = 0;
};
