#pragma once

#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdString.h"
#include "platform/drawing/db/OdDbEnums.h"

#include <map>
#include <string>
#include <vector>

class OdDbBaseHostAppServices;

// One family of parallel lines of a hatch pattern.
struct OdHatchPatternLine
{
    double angle = 0.0;         // radians
    OdGePoint2d basePoint;      // the line through this point
    OdGeVector2d patternOffset; // from one line to the next
    std::vector<double> dashes; // dash (positive) and gap (negative) lengths; empty: solid
};
using OdHatchPattern = std::vector<OdHatchPatternLine>;

namespace OdHatchPatternType {
enum Type
{
    kUserDefined = 0,
    kPreDefined = 1,
    kCustomDefined = 2
};
} // namespace OdHatchPatternType

// Finds hatch patterns by name. Predefined patterns come from the pattern
// file of the measurement system ("patterns.pat", metric "patternsiso.pat"),
// custom ones from "<NAME>.pat"; files are found through the host services
// (hint 6). SOLID and ANSI31 are built in, so the default pattern works
// without any file.
class OdHatchPatternManager : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdHatchPatternManager);

public:
    virtual void setApplicationService(OdDbBaseHostAppServices* services);
    OdDbBaseHostAppServices* applicationService() const { return m_services; }

    // eKeyNotFound when no file holds the pattern; eCantOpenFile when the
    // file cannot be found or read.
    virtual OdResult retrievePattern(OdHatchPatternType::Type type, const OdString& name,
                                     OdDb::MeasurementValue measurement, OdHatchPattern& pattern);
    // Reads every pattern of a pattern file into the cache of that type.
    virtual OdResult appendPatterns(OdHatchPatternType::Type type, const OdString& fileName,
                                    OdDb::MeasurementValue measurement);
    virtual void clear();

    // Parses pattern-file text; answers the number of patterns read.
    static int parsePatterns(const QString& text, std::map<std::u16string, OdHatchPattern>& into);

private:
    OdResult loadFile(std::map<std::u16string, OdHatchPattern>& cache, const OdString& fileName);

    OdDbBaseHostAppServices* m_services = nullptr;
    std::map<std::u16string, OdHatchPattern> m_cache[2][3]; // [measurement][type]
};
using OdHatchPatternManagerPtr = OdSmartPtr<OdHatchPatternManager>;
