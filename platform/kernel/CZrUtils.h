#pragma once

#include "platform/drawing/OdBinaryData.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/kernel/CZrString.h"
#include "platform/kernel/CZrUtilsBase.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <vector>

// Small conversions the kernel offers every subsystem.
class CZrUnitsFormatter;
class CZrView;
struct CZrViewCoords;

class CZrUtils : public CZrUtilsBase
{
public:
    // The folders the program handed to the kernel (SetApplicationDirPath ...).
    static CZrString applicationDirPath();
    static CZrString applicationFilePath();
    static CZrString workingDirPath();

    // A message word in the command window's quoted form: "*text*". With
    // `forRichText` the text is HTML-escaped as well, for the rich-text pane.
    static CZrString quoteString(const CZrString& text, bool forRichText);
    // The colour of a prompt's default value in the command line (an HTML colour).
    static CZrString getKwdDefaultColor();

    // The list joined with `separator` ("a;b;c").
    static CZrString ConvertFromArray(const std::vector<CZrString>& items, const CZrString& separator);
    static CZrString ConvertFromArray(const QStringList& items, const CZrString& separator);

    // A result buffer's value as text: booleans "1"/"0", numbers as plain
    // decimals (always with a point), points "x,y" or "x,y,z", handles as hexadecimal
    // handles, ids as their run-time number in hexadecimal, bytes as hexadecimal digits; an empty buffer, a
    // buffer without a value, and list markers give "". Only the buffer given
    // is converted, not the ones linked after it. The units formatter and
    // format arguments are accepted for callers that pass them; the text is
    // the plain form in every case.
    static CZrString ConvertToString(const OdResBuf* rb, CZrUnitsFormatter* formatter = nullptr, int format = 0);
    // The same into `text`; kNormal when a value was converted, kError for a null buffer.
    static int ConvertToString(CZrString& text, const OdResBuf* rb, CZrUnitsFormatter* formatter = nullptr,
                               int format = 0);

    // Bytes between Qt and the drawing platform.
    static OdBinaryData ConvertToBinaryData(const QByteArray& bytes);
    static QByteArray ConvertToByteArray(const OdBinaryData& bytes);

    // Whether a name can name a symbol-table record (a block, a layer ...):
    // not empty, none of the characters that separate names, paths and
    // wildcards in the drawing's own syntax, and no leading or trailing
    // space.
    static bool IsValidBlockName(const QString& name);
    // A block name that can also serve as an external reference's name: no
    // trailing period either (it becomes part of a file name).
    static bool IsValidXRefName(const QString& name);

    // A real as the shortest decimal text that reads back as the same value,
    // independent of the process locale ("0.1", "-2", "1e+20").
    static CZrString RealToText(double value);

    // The OSMODE bit of an object-snap mode: 1 << (mode - 1) for modes 1-14,
    // the suppression bit 0x4000 for mode 15, and 0 for 0 or any other mode.
    static int16_t ConvertToOSMODE(int mode);
    // A number in the angular units `aunits` (0 degrees, 1 degrees-minutes-
    // seconds, 2 grads, 3 radians, 4 surveyor's units, all read as a plain
    // number) as radians; kNormal, or kError for other units or a number that is
    // not finite.
    static int ConvertAngle(double& radians, double number, int aunits);
    // An absolute angle measured from `base` counter-clockwise, or clockwise
    // when `clockwise`; in [0, 2 pi).
    static double getRemAngleOf(double angle, bool clockwise, double base);

    // The kernel's short standard texts by number; 3 is the line a failed
    // command leaves. Empty for any other number.
    static CZrString getBaseString(int which);
    // True when the system locale is Chinese written in simplified characters
    // (zh_CN).
    static bool isChineseSimplified();
    // The eye coordinates of a render-library view, through the render
    // library's object-tracking gate; false for no view or no gate.
    static bool GetViewCoords(const CZrView* view, CZrViewCoords& coords);
    static constexpr int16_t kOsnapSuppressBit = 0x4000;
};
