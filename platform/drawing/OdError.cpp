/*
 * Builds the platform's exceptions and turns them into text. The constructors only store what they
 * are given; the words are put together when description is called, so the message for a code
 * depends on the system services registered at that moment.
 */
#include "platform/drawing/OdError.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxSystemServices.h"

namespace {

OdString messageFor(OdResult code)
{
    if (OdRxSystemServices* services = odSystemServices())
        return services->formatMessage(static_cast<unsigned>(code));
    return OdString(u"Error ") + OdString(QString::number(code));
}

OdString className(const OdRxClass* cls)
{
    // A null class still gets a printable name, so describing a failed cast cannot itself fail on
    // it.
    return cls ? cls->name() : OdString(u"(null)");
}

} // namespace

OdError::OdError(OdResult code) : m_code(code) {}

OdError::OdError(OdResult code, const OdErrorContext& context) : m_code(code), m_hasContext(true), m_context(context) {}

OdError::OdError(OdResult code, const OdString& argument) : m_code(code), m_argument(argument) {}

OdError::OdError(const OdString& message) : m_code(eExtendedError), m_message(message) {}

OdString OdError::description() const
{
    // The most specific text wins: the error's own message, then the context's text, then the
    // message for the code. The argument is used only with the last.
    if (!m_message.isEmpty())
        return m_message;
    if (m_hasContext && !m_context.text().isEmpty())
        return m_context.text();
    OdString text = messageFor(m_code);
    if (!m_argument.isEmpty()) {
        // Fill the message's one text placeholder; a message without one gets
        // the argument appended so that it is not lost.
        const int at = text.find(OdString(u"%ls"));
        // The 3 is the length of "%ls". With "Can't open %ls" and a.dwg, at is 11 and the result
        // is "Can't open a.dwg"; "Error 5" has no placeholder and becomes "Error 5: a.dwg".
        if (at >= 0)
            text = text.left(at) + m_argument + text.mid(at + 3);
        else
            text += OdString(u": ") + m_argument;
    }
    return text;
}

void ThrowRefusal(const OdString& reason, OdResult code)
{
    // The reason travels as the context's text, which description prefers over the code's message;
    // an empty reason falls back to that message.
    throw OdError(code, OdErrorContext(code, OdString(), OdString(), reason, OdString()));
}

OdError_InvalidSysvarValue::OdError_InvalidSysvarValue(const OdString& name) : OdError(eInvalidInput), m_name(name) {}

OdError_InvalidSysvarValue::OdError_InvalidSysvarValue(const OdString& name, const OdString& reason)
    : OdError(eInvalidInput), m_name(name), m_reason(reason)
{}

OdString OdError_InvalidSysvarValue::description() const
{
    const OdString text = OdString(u"Invalid value for system variable ") + m_name;
    return m_reason.isEmpty() ? text : text + OdString(u": ") + m_reason;
}

OdError_NotThatKindOfClass::OdError_NotThatKindOfClass(const OdRxClass* from, const OdRxClass* to)
    : OdError(eNotApplicable), m_from(from), m_to(to)
{}

OdString OdError_NotThatKindOfClass::description() const
{
    return OdString(u"Object of class ") + className(m_from) + OdString(u" can't be cast to ") + className(m_to);
}
