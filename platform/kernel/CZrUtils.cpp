/*
 * Keeps the paths handed over at start-up and implements the stateless text, angle and byte
 * conversions of CZrUtils. The free Set functions and the static path getters meet in one shared
 * record, reached only through store and load, which take its lock. ConvertToString hands a result
 * buffer to valueText, which picks the text form from the type the buffer holds and leans on the
 * smaller number and point helpers. Apart from the path record, nothing here keeps state between
 * calls.
 */
#include "platform/kernel/CZrUtils.h"

#include <QLocale>

#include "platform/kernel/ZrKernel.h"

#include "platform/drawing/OdCmColor.h"
#include "platform/drawing/OdDxfCode.h"
#include "platform/drawing/OdResult.h"

#include <charconv>
#include <cmath>
#include <mutex>
#include <numbers>
#include <type_traits>
#include <variant>

namespace {

// The folders the program hands to the kernel at start-up; read from any thread.
struct KernelPaths
{
    // One lock covers all three strings, so a field must not be touched without holding it.
    std::mutex lock;
    CZrString applicationDir;
    CZrString applicationFile;
    CZrString workingDir;
};

// The record is built on first use, which C++ makes thread-safe, so a setter also works while
// other static objects are still being initialised.
KernelPaths& paths()
{
    static KernelPaths instance;
    return instance;
}

// The member pointer selects the field, which keeps the locking in one place for all three paths.
void store(CZrString KernelPaths::*field, const CZrString& value)
{
    std::lock_guard guard(paths().lock);
    paths().*field = value;
}

CZrString load(CZrString KernelPaths::*field)
{
    std::lock_guard guard(paths().lock);
    // The copy is made before the guard is released, so the caller's string is unaffected by a
    // later store.
    return paths().*field;
}

} // namespace

void SetApplicationDirPath(const CZrString& path)
{
    store(&KernelPaths::applicationDir, path);
}

void SetApplicationFilePath(const CZrString& path)
{
    store(&KernelPaths::applicationFile, path);
}

void SetWorkingDirPath(const CZrString& path)
{
    store(&KernelPaths::workingDir, path);
}

CZrString CZrUtils::applicationDirPath()
{
    return load(&KernelPaths::applicationDir);
}

CZrString CZrUtils::applicationFilePath()
{
    return load(&KernelPaths::applicationFile);
}

CZrString CZrUtils::workingDirPath()
{
    return load(&KernelPaths::workingDir);
}

CZrString CZrUtils::quoteString(const CZrString& text, bool forRichText)
{
    // Escaping is done on a copy, so the caller's text stays as it was.
    CZrString body(text);
    if (forRichText)
        body.EncodeHTML();
    return CZrString(u"*") + body + CZrString(u"*");
}

CZrString CZrUtils::getKwdDefaultColor()
{
    return CZrString(u"#1e90ff");
}

CZrString CZrUtils::ConvertFromArray(const std::vector<CZrString>& items, const CZrString& separator)
{
    CZrString joined;
    for (size_t i = 0; i < items.size(); ++i) {
        // The separator goes before every item but the first: an empty list gives an empty text
        // and a single item gets no separator.
        if (i)
            joined += separator;
        joined += items[i];
    }
    return joined;
}

CZrString CZrUtils::ConvertFromArray(const QStringList& items, const CZrString& separator)
{
    return CZrString(items.join(separator.toQString()));
}

int16_t CZrUtils::ConvertToOSMODE(int mode)
{
    // Mode 1 gives 1, mode 4 gives 8 and mode 14 gives 0x2000, the last bit below
    // kOsnapSuppressBit.
    if (mode >= 1 && mode <= 14)
        return int16_t(1 << (mode - 1));
    if (mode == 15)
        return kOsnapSuppressBit;
    return 0;
}

int CZrUtils::ConvertAngle(double& radians, double number, int aunits)
{
    // Tested before anything is written, so `radians` keeps its old value on either failure.
    if (!std::isfinite(number))
        return OdRoadResult::kError;
    switch (aunits) {
    case 0:
    case 1:
    case 4:
        radians = number * std::numbers::pi / 180.0;
        return OdRoadResult::kNormal;
    case 2:
        // 200 grads make a half turn, so 100 becomes pi/2, as 90 does in the degree modes.
        radians = number * std::numbers::pi / 200.0;
        return OdRoadResult::kNormal;
    case 3:
        radians = number;
        return OdRoadResult::kNormal;
    default:
        return OdRoadResult::kError;
    }
}

double CZrUtils::getRemAngleOf(double angle, bool clockwise, double base)
{
    // fmod keeps the sign of its first operand, so the remainder can be negative. Angle 0 with
    // base pi/2 gives -pi/2 counter-clockwise, raised below to 3 pi/2; clockwise it is pi/2 at
    // once.
    double turned = std::fmod(clockwise ? base - angle : angle - base, 2.0 * std::numbers::pi);
    if (turned < 0)
        turned += 2.0 * std::numbers::pi;
    // A tiny negative remainder such as -1e-20 rounds to exactly 2 pi when the full turn is added;
    // returning 0 keeps the upper bound exclusive.
    return turned >= 2.0 * std::numbers::pi ? 0.0 : turned;
}

CZrString CZrUtils::RealToText(double value)
{
    // NaN and infinities are handled first so that their spelling is fixed here and not left to
    // the standard library.
    if (std::isnan(value))
        return CZrString(u"nan");
    if (std::isinf(value))
        return CZrString(value < 0 ? u"-inf" : u"inf");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the length comes from the end pointer. The shortest
    // form of a double fits easily in 64 characters.
    return CZrString::from_ansi_str(std::string_view(buffer, size_t(result.ptr - buffer)));
}

namespace {

CZrString pointText(const OdGePoint3d& p, bool threeD)
{
    CZrString text = CZrUtils::RealToText(p.x) + CZrString(u",") + CZrUtils::RealToText(p.y);
    if (threeD)
        text += CZrString(u",") + CZrUtils::RealToText(p.z);
    return text;
}

// A whole number in decimal, as "%lld" writes it; variables and answers are
// shown this way on every prompt.
CZrString WholeNumberText(long long value)
{
    // The longest value, the minimum of long long, needs 20 characters including its sign.
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    return CZrString(std::u16string(digits, end));
}

CZrString valueText(const OdResBuf& rb)
{
    // A colour shows as drafters type it, not as its packed number.
    if (rb.restype() == OdResBuf::kRtColor && std::holds_alternative<std::int32_t>(rb.value())) {
        OdCmEntityColor color;
        color.setColor(static_cast<std::uint32_t>(rb.getColor()));
        return CZrString(odcmColorText(color));
    }
    // The group code matters for integers only: a stored 5 shows as "1" under a boolean code and
    // as "5" under another.
    const OdDxfCode::Type kind = OdDxfCode::_getType(rb.restype());
    return std::visit(
        [&](const auto& value) -> CZrString {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return CZrString();
            } else if constexpr (std::is_same_v<T, bool>) {
                return CZrString(value ? u"1" : u"0");
            } else if constexpr (std::is_integral_v<T>) {
                if (kind == OdDxfCode::Bool)
                    return CZrString(value != 0 ? u"1" : u"0");
                return WholeNumberText(static_cast<long long>(value));
            } else if constexpr (std::is_same_v<T, double>) {
                return CZrUtils::RealToText(value);
            } else if constexpr (std::is_same_v<T, OdString>) {
                return CZrString(value);
            } else if constexpr (std::is_same_v<T, OdGePoint2d>) {
                // The zero z only fills the 3D type; passing false leaves it out of the text.
                return pointText(OdGePoint3d(value.x, value.y, 0.0), false);
            } else if constexpr (std::is_same_v<T, OdGePoint3d>) {
                return pointText(value, true);
            } else if constexpr (std::is_same_v<T, OdBinaryData>) {
                return CZrString(QString::fromLatin1(CZrUtils::ConvertToByteArray(value).toHex().toUpper()));
            } else if constexpr (std::is_same_v<T, OdDbHandle>) {
                return CZrString(value.ascii());
            } else if constexpr (std::is_same_v<T, OdDbObjectId>) {
                // An id's number lives only for this run, like an entity name.
                return CZrString::formatted(u"%llX", static_cast<unsigned long long>(value.asInteger()));
            } else {
                // A type newly added to the variant also ends up here and gives an empty text
                // until it gets its own branch.
                return CZrString(); // a selection set has no text form
            }
        },
        rb.value());
}

} // namespace

CZrString CZrUtils::ConvertToString(const OdResBuf* rb, CZrUnitsFormatter* formatter, int format)
{
    CZrString text;
    // The result code is dropped, so a null buffer and a value without text both come back empty;
    // use the other overload to tell them apart.
    ConvertToString(text, rb, formatter, format);
    return text;
}

int CZrUtils::ConvertToString(CZrString& text, const OdResBuf* rb, CZrUnitsFormatter*, int)
{
    // Cleared before the null check, so a failed call leaves an empty text and not the previous
    // one.
    text = CZrString();
    if (!rb)
        return OdRoadResult::kError;
    text = valueText(*rb);
    return OdRoadResult::kNormal;
}

OdBinaryData CZrUtils::ConvertToBinaryData(const QByteArray& bytes)
{
    return OdBinaryData(reinterpret_cast<const uint8_t*>(bytes.constData()),
                        reinterpret_cast<const uint8_t*>(bytes.constData()) + bytes.size());
}

QByteArray CZrUtils::ConvertToByteArray(const OdBinaryData& bytes)
{
    // The explicit size keeps zero bytes inside the data, and QByteArray copies the bytes, so the
    // result does not depend on `bytes` afterwards.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

CZrString CZrUtils::getBaseString(int which)
{
    switch (which) {
    case 1:
        return CZrString(u"Yes");
    case 2:
        return CZrString(u"No");
    case 3:
        return CZrString(u"Command failed.");
    default:
        return CZrString();
    }
}

bool CZrUtils::isChineseSimplified()
{
    const QLocale system = QLocale::system();
    // Language alone is not enough, since Chinese with the territory Taiwan must give false.
    return system.language() == QLocale::Chinese && system.territory() == QLocale::China;
}
