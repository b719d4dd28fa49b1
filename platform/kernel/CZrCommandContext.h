#pragma once

#include "platform/drawing/OdEdCommandContext.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/kernel/CZrCommandToken.h"
#include "platform/kernel/CZrString.h"

#include <cstdint>

class CZrDocument;

// The command context that a document gives the command stack, and the record of
// the commands active in it: their tokens as a stack, oldest first.
class CZrCommandContext : public OdDbCommandContext
{
public:
    virtual CZrDocument* GetDocument() const = 0;
    virtual CZrString GetCommandName() const = 0;
    virtual CZrString GetGroupName() const = 0;
    virtual void SetGroupName(const CZrString& name) = 0;
    virtual bool IsEmpty() const = 0;
    virtual bool HasSetVarCommand() const = 0;
    virtual bool HasCommand() const = 0;
    virtual bool HasLISP() const = 0;
    virtual bool HasNestedQuoted() const = 0;
    virtual bool IsScriptRunning() const = 0;
    virtual bool IsRepeating() const = 0;
    virtual void SetRepeating(bool repeating) = 0;
    virtual int GetCount() const = 0;
    virtual const CZrCommandToken* GetTop() const = 0;
    virtual const CZrCommandToken* GetAt(int index) const = 0;
    virtual std::int32_t GetNumber() const = 0;
    virtual void SetNumber(std::int32_t number) = 0;
    virtual void SetPendingChain(const OdResBufPtr& chain) = 0;
    virtual OdResBufPtr TakePendingChain() = 0;
    virtual void PushToken(const CZrCommandToken& token) = 0;
    virtual void PopToken() = 0;
};
