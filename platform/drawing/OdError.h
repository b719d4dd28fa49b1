#pragma once

#include "platform/drawing/OdResult.h"
#include "platform/drawing/OdString.h"

class OdRxClass;

// Extra facts about an error: the application that raised it, its kind, a
// text and a value. Held by OdError and shared between its copies.
class OdErrorContext
{
public:
    OdErrorContext(OdResult code, const OdString& appName, const OdString& kind, const OdString& text,
                   const OdString& value)
        : m_code(code), m_appName(appName), m_kind(kind), m_text(text), m_value(value)
    {}
    OdResult code() const { return m_code; }
    const OdString& appName() const { return m_appName; }
    const OdString& kind() const { return m_kind; }
    const OdString& text() const { return m_text; }
    const OdString& value() const { return m_value; }

private:
    OdResult m_code;
    OdString m_appName;
    OdString m_kind;
    OdString m_text;
    OdString m_value;
};

// The platform's exception, thrown by value. description() is the registered
// system services' message for the code, or "Error <code>" without them.
class OdError
{
public:
    explicit OdError(OdResult code);
    OdError(OdResult code, const OdErrorContext& context);
    // A code whose message has a %ls placeholder, filled with `argument`.
    OdError(OdResult code, const OdString& argument);
    // A failure described by its own text (code eExtendedError).
    explicit OdError(const OdString& message);
    virtual ~OdError() = default;

    OdResult code() const { return m_code; }
    virtual OdString description() const;
    const OdErrorContext* context() const { return m_hasContext ? &m_context : nullptr; }
    const OdString& argument() const { return m_argument; }

private:
    OdResult m_code;
    bool m_hasContext = false;
    OdErrorContext m_context{eOk, {}, {}, {}, {}};
    OdString m_argument;
    OdString m_message;
};

// A command's refusal: its code, described by the words that say why. The
// command road reports a failed command once, its name before this reason, so
// the command says nothing of its own before throwing it.
[[noreturn]] void ThrowRefusal(const OdString& reason, OdResult code);

// A variable value that its variable refuses; `name()` says which variable.
class OdError_InvalidSysvarValue : public OdError
{
public:
    explicit OdError_InvalidSysvarValue(const OdString& name);
    // With the reason the value was refused ("no layer is named X").
    OdError_InvalidSysvarValue(const OdString& name, const OdString& reason);
    const OdString& name() const { return m_name; }
    OdString description() const override;

private:
    OdString m_name;
    OdString m_reason;
};

// An object that is not of the class a caller required.
class OdError_NotThatKindOfClass : public OdError
{
public:
    OdError_NotThatKindOfClass(const OdRxClass* from, const OdRxClass* to);
    const OdRxClass* fromClass() const { return m_from; }
    const OdRxClass* toClass() const { return m_to; }
    OdString description() const override;

private:
    const OdRxClass* m_from;
    const OdRxClass* m_to;
};

class OdError_InvalidIndex : public OdError
{
public:
    OdError_InvalidIndex() : OdError(eInvalidIndex) {}
};

// The user cancelled an input request; the command road maps it to kCancel.
class OdEdCancel : public OdError
{
public:
    OdEdCancel() : OdError(eOk) {}
    OdString description() const override { return OdString(u"Cancelled"); }
};

// The user answered an input request with one of its keywords.
// Not a cancellation: the request ended with a valid answer.
class OdEdKeyword : public OdError
{
public:
    OdEdKeyword(int keywordIndex, const OdString& keyword) : OdError(eOk), m_index(keywordIndex), m_keyword(keyword) {}
    int keywordIndex() const { return m_index; }
    const OdString& keyword() const { return m_keyword; }
    OdString description() const override { return m_keyword; }

private:
    int m_index;
    OdString m_keyword;
};
