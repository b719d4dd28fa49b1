// Messages, printing, units and character classes for add-ons.
#include "addon_api/CHRTWrapper.h"

#include "documents/CZrDocumentImpl.h"
#include "documents/ProgramDatabase.h"
#include "platform/drawing/OdWildcard.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrString.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "platform/kernel/HrtResBuf.h"
#include "platform/kernel/ZrKernel.h"

#include <QCoreApplication>

#include <cstring>
#include <cwctype>

namespace {

constexpr int kAlertStyle = 0x2010; // task-modal, error icon

QString Translated(const char* text)
{
    return QCoreApplication::translate("CZrAPIImpl", text);
}

const char16_t* MessageText(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

void Write(const CZrString& text)
{
    if (CZrSystemServices* services = GetZrSystemServices())
        services->WriteToCommandWindow(text, nullptr);
}

void Beep()
{
    // The message box or the command window is where the user looks; a bell
    // from a headless run helps nobody.
}

// Copies at most length - 1 characters and a zero; nothing for length < 1.
template <class Char>
int32_t CopyText(const QString& text, Char* buffer, int32_t length)
{
    if (buffer == nullptr || length < 1)
        return HRT_ERROR;
    if constexpr (sizeof(Char) == 1) {
        const QByteArray bytes = text.toUtf8();
        const qsizetype n = std::min<qsizetype>(bytes.size(), length - 1);
        std::memcpy(buffer, bytes.constData(), static_cast<size_t>(n));
        buffer[n] = 0;
    } else {
        const qsizetype n = std::min<qsizetype>(text.size(), length - 1);
        std::memcpy(buffer, text.utf16(), static_cast<size_t>(n) * sizeof(char16_t));
        buffer[n] = 0;
    }
    return HRT_NORM;
}

bool IsWideCode(int32_t code)
{
    return code >= 0 && code <= 0x10ffff;
}

// 1 when `code` is of the wide class `test` tells, 0 otherwise and outside the code range.
int32_t InWideClass(int32_t code, int (*test)(wint_t))
{
    return IsWideCode(code) && test(static_cast<wint_t>(code)) ? 1 : 0;
}

// An add-on's format filled from its arguments, in either width; the
// arguments are read from a copy, so the caller's list stays as it was.
template <class Char>
CZrString FormattedText(const Char* format, va_list arguments)
{
    va_list copy;
    va_copy(copy, arguments);
    CZrString text;
    if constexpr (sizeof(Char) == 1)
        text.vformatA(format, copy);
    else
        text.vformat(format, copy);
    va_end(copy);
    return text;
}

// How the units formatter writes an angle or a real number.
auto AngleText(double angle, int32_t unit, int32_t precision)
{
    return [=](CZrUnitsFormatter& formatter, CZrString& text) {
        return formatter.AngleToString(text, angle, unit, precision, -1, false);
    };
}
// A real number drops the zeros the drawing's DIMZIN says to, as its
// dimensions do: routines format lengths for text that sits beside them.
auto RealText(double value, int32_t unit, int32_t precision)
{
    return [=](CZrUnitsFormatter& formatter, CZrString& text) {
        const CZrDatabase* drawing = formatter.GetZrDatabase();
        return formatter.RealToString(text, value, unit, precision, drawing ? drawing->getDIMZIN() : -1);
    };
}

} // namespace

// ---- character classes: the wide classes of the C library; the 8-bit tests
// answer no (or give the code back) outside 0-255.
int32_t CZrAPIImpl::IsAlpha(int32_t code)
{
    return InWideClass(code, [](wint_t c) { return std::iswalpha(c); });
}
int32_t CZrAPIImpl::IsUpper(int32_t code)
{
    return InWideClass(code, [](wint_t c) { return std::iswupper(c); });
}
int32_t CZrAPIImpl::IsLower(int32_t code)
{
    return InWideClass(code, [](wint_t c) { return std::iswlower(c); });
}
int32_t CZrAPIImpl::IsXDigit(int32_t code)
{
    return InWideClass(code, [](wint_t c) { return std::iswxdigit(c); });
}
int32_t CZrAPIImpl::IsSpace(int32_t code)
{
    return InWideClass(code, [](wint_t c) { return std::iswspace(c); });
}
int32_t CZrAPIImpl::IsPunct(int32_t code)
{
    return InWideClass(code, [](wint_t c) { return std::iswpunct(c); });
}
int32_t CZrAPIImpl::IsAlnum(int32_t code)
{
    return InWideClass(code, [](wint_t c) { return std::iswalnum(c); });
}
int32_t CZrAPIImpl::IsPrint(int32_t code)
{
    return InWideClass(code, [](wint_t c) { return std::iswprint(c); });
}
int32_t CZrAPIImpl::IsGraph(int32_t code)
{
    return InWideClass(code, [](wint_t c) { return std::iswgraph(c); });
}
int32_t CZrAPIImpl::IsCntrl(int32_t code)
{
    return InWideClass(code, [](wint_t c) { return std::iswcntrl(c); });
}

// ---- messages and printing

int32_t CHRTWrapper::AlertA(const char* text)
{
    return AlertW(MessageText(HrtNarrowToString(text)));
}

int32_t CHRTWrapper::AlertW(const char16_t* text)
{
    ResetErrno();
    Beep();
    if (CZrSystemServices* services = GetZrSystemServices())
        services->MessageBox(CZrString(HrtWideToString(text)), CZrString(Translated("WARNING")), kAlertStyle);
    return HRT_NORM;
}

void CHRTWrapper::PrintErrorA(const char* text)
{
    if (text == nullptr)
        return PrintErrorW(nullptr);
    PrintErrorW(MessageText(HrtNarrowToString(text)));
}

void CHRTWrapper::PrintErrorW(const char16_t* text)
{
    ResetErrno();
    Beep();
    const QString word = Translated("ERROR");
    if (text == nullptr)
        PrintW(u"***** %ls *****\n", MessageText(word));
    else
        PrintW(u"***** %ls: %ls *****\n", MessageText(word), text);
}

int32_t CHRTWrapper::WcMatchA(const char* text, const char* pattern)
{
    return WcMatchW(MessageText(HrtNarrowToString(text)), MessageText(HrtNarrowToString(pattern)));
}

int32_t CHRTWrapper::WcMatchW(const char16_t* text, const char16_t* pattern)
{
    ResetErrno();
    try {
        return odutWcMatch(OdString(HrtWideToString(text).toStdU16String()),
                           OdString(HrtWideToString(pattern).toStdU16String()))
                   ? HRT_NORM
                   : HRT_ERROR;
    } catch (...) {
        return HRT_ERROR;
    }
}

int32_t CHRTWrapper::PromptA(const char* text)
{
    return PromptW(MessageText(HrtNarrowToString(text)));
}

int32_t CHRTWrapper::PromptW(const char16_t* text)
{
    ResetErrno();
    Write(CZrString(HrtWideToString(text)));
    return HRT_NORM;
}

int32_t CHRTWrapper::PrintVaA(const char* format, va_list arguments)
{
    ResetErrno();
    if (format == nullptr)
        return HRT_NORM;
    // An add-on's own narrow text may carry markup, so it is printed as it is.
    Write(FormattedText(format, arguments));
    return HRT_NORM;
}

int32_t CHRTWrapper::PrintA(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int32_t result = PrintVaA(format, arguments);
    va_end(arguments);
    return result;
}

int32_t CHRTWrapper::PrintVaW(const char16_t* format, va_list arguments)
{
    ResetErrno();
    if (format == nullptr)
        return HRT_NORM;
    CZrString text = FormattedText(format, arguments);
    text.EncodeHTML();
    Write(text);
    return HRT_NORM;
}

int32_t CHRTWrapper::PrintW(const char16_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int32_t result = PrintVaW(format, arguments);
    va_end(arguments);
    return result;
}

// ---- units

CZrUnitsFormatter* CHRTWrapper::Formatter() const
{
    if (m_document == nullptr)
        return nullptr;
    CZrDatabase* database = ProgramDatabaseOf(m_document->GetZrDatabase().get());
    return database ? database->GetUnitsFormatter() : nullptr;
}

// A number formatted by the drawing's units into an add-on's buffer, in
// either width; no drawing, no buffer or no room gives the error answer.
template <class Char, class Format>
int32_t CHRTWrapper::FormatNumber(Char* buffer, int32_t length, Format format)
{
    ResetErrno();
    CZrUnitsFormatter* formatter = Formatter();
    if (formatter == nullptr || buffer == nullptr || length < 1)
        return HRT_ERROR;
    CZrString text;
    const int result = format(*formatter, text);
    return result == HRT_NORM ? CopyText(text.toQString(), buffer, length) : result;
}

// A number read by the drawing's units from an add-on's text; no drawing,
// no text or nowhere to put it gives the error answer.
template <class Read>
int32_t CHRTWrapper::ReadNumber(const char16_t* text, double* out, Read read)
{
    ResetErrno();
    CZrUnitsFormatter* formatter = Formatter();
    if (formatter == nullptr || out == nullptr || text == nullptr)
        return HRT_ERROR;
    return read(*formatter, *out, CZrString(HrtWideToString(text)));
}

int32_t CHRTWrapper::ConvertUnitsA(double value, const char* from, const char* to, double* out)
{
    return ConvertUnitsW(value, MessageText(HrtNarrowToString(from)), MessageText(HrtNarrowToString(to)), out);
}

int32_t CHRTWrapper::ConvertUnitsW(double value, const char16_t* from, const char16_t* to, double* out)
{
    ResetErrno();
    if (out == nullptr)
        return HRT_ERROR;
    // The caller's value is written only with a result: a failed conversion
    // leaves it as it was.
    const QString fromName = HrtWideToString(from);
    const QString toName = HrtWideToString(to);
    if (fromName.compare(toName, Qt::CaseInsensitive) == 0) {
        *out = value;
        return HRT_NORM;
    }
    if (m_units.IsEmpty()) {
        static const QString kUnitsFile = QStringLiteral("wolb.unt");
        CZrSystemServices* services = GetZrSystemServices();
        const QString path =
            services ? services->FindFile(CZrString(kUnitsFile), false, GetDatabaseIfAny(), 0).toQString() : QString();
        CZrUnitsFormatter* formatter = Formatter();
        const auto read = [formatter](double& number, const QString& text) {
            if (formatter != nullptr)
                return formatter->StringToReal(number, CZrString(text), false, true);
            bool ok = false;
            number = text.toDouble(&ok);
            return ok ? HRT_NORM : HRT_ERROR;
        };
        const auto say = [this](const QString& text) { AlertW(MessageText(text)); };
        const int loaded = m_units.Load(path, kUnitsFile, read, say);
        if (loaded != HRT_NORM)
            return loaded;
    }
    double converted = 0.0;
    const int32_t result = m_units.Convert(value, fromName, toName, converted);
    if (result == HRT_NORM)
        *out = converted;
    return result;
}

int32_t CHRTWrapper::AngleToStringA(double angle, int32_t unit, int32_t precision, char* buffer, int32_t length)
{
    return FormatNumber(buffer, length, AngleText(angle, unit, precision));
}

int32_t CHRTWrapper::AngleToStringW(double angle, int32_t unit, int32_t precision, char16_t* buffer, int32_t length)
{
    return FormatNumber(buffer, length, AngleText(angle, unit, precision));
}

int32_t CHRTWrapper::RealToStringA(double value, int32_t unit, int32_t precision, char* buffer, int32_t length)
{
    return FormatNumber(buffer, length, RealText(value, unit, precision));
}

int32_t CHRTWrapper::RealToStringW(double value, int32_t unit, int32_t precision, char16_t* buffer, int32_t length)
{
    return FormatNumber(buffer, length, RealText(value, unit, precision));
}

int32_t CHRTWrapper::StringToAngleA(const char* text, int32_t unit, double* out)
{
    return StringToAngleW(MessageText(HrtNarrowToString(text)), unit, out);
}

int32_t CHRTWrapper::StringToAngleW(const char16_t* text, int32_t unit, double* out)
{
    return ReadNumber(text, out, [unit](CZrUnitsFormatter& formatter, double& number, const CZrString& read) {
        return formatter.StringToAngle(number, read, false, unit);
    });
}

int32_t CHRTWrapper::StringToRealA(const char* text, int32_t unit, double* out)
{
    return StringToRealW(MessageText(HrtNarrowToString(text)), unit, out);
}

int32_t CHRTWrapper::StringToRealW(const char16_t* text, int32_t, double* out)
{
    return ReadNumber(text, out, [](CZrUnitsFormatter& formatter, double& number, const CZrString& read) {
        return formatter.StringToReal(number, read, false, true);
    });
}

int32_t CHRTWrapper::ReadRealA(const char* text, double* out)
{
    return ReadRealW(MessageText(HrtNarrowToString(text)), out);
}

int32_t CHRTWrapper::ReadRealW(const char16_t* text, double* out)
{
    ResetErrno();
    if (m_document == nullptr || out == nullptr)
        return HRT_ERROR;
    // The longest leading number, read under the C locale's rules; 0 when
    // there is none.
    const QString value = HrtWideToString(text).trimmed();
    *out = 0.0;
    for (qsizetype n = value.size(); n > 0; --n) {
        bool ok = false;
        const double number = value.left(n).toDouble(&ok);
        if (ok) {
            *out = number;
            break;
        }
    }
    return HRT_NORM;
}
