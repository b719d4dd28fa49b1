#pragma once

#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/db/DxfItem.h"
#include "platform/drawing/db/OdDbObject.h"

// How a sheet is plotted: the device and paper, the style sheet, the turn,
// origin and window, and what is plotted. A layout carries its own; named
// page setups are plot settings of their own, kept in the drawing's
// plot-settings dictionary for layouts to copy.
class OdDbPlotSettings : public OdDbObject
{
    ODDB_DECLARE_MEMBERS(OdDbPlotSettings);

public:
    OdDbPlotSettings() = default;

    // The page setup's name; a layout's names the page setup it was copied from.
    OdString getPlotSettingsName() const { return m_settings.settingsName; }
    void setPlotSettingsName(const OdString& name);
    // Whether a page setup is for model space (a layout's follows its block).
    virtual bool modelType() const;
    void setModelType(bool model);
    OdString getPlotCfgName() const { return m_settings.device; }
    void setPlotCfgName(const OdString& device);
    OdString getCanonicalMediaName() const { return m_settings.paper; }
    void setCanonicalMediaName(const OdString& paper);
    OdString getCurrentStyleSheet() const { return m_settings.styleSheet; }
    void setCurrentStyleSheet(const OdString& sheet);
    // The paper's turn as filed, 0 to 3 for 0, 90, 180 and 270 degrees.
    int plotRotation() const;
    void setPlotRotation(int rotation);
    OdGePoint2d plotOrigin() const { return m_settings.plotOrigin; }
    void setPlotOrigin(const OdGePoint2d& origin);
    // The window of the drawing that is plotted, by its two corners.
    void getPlotWindowArea(double& xMin, double& yMin, double& xMax, double& yMax) const;
    void setPlotWindowArea(double xMin, double yMin, double xMax, double yMax);
    // What is plotted: 0 display, 1 extents, 2 limits, 3 view, 4 window, 5 layout.
    int plotType() const { return m_settings.plotType; }
    void setPlotType(int type);
    // The paper as filed, in millimetres (0 by 0 while it names none).
    void getPlotPaperSize(double& width, double& height) const;
    // The unprintable margins of the paper in millimetres, as filed.
    void getPlotPaperMargins(double& left, double& bottom, double& right, double& top) const;
    // The units of the plot scale: 0 inches, 1 millimetres, 2 pixels.
    int plotPaperUnits() const;
    // Paper units to drawing units of the plot scale, as filed.
    void getCustomPrintScale(double& numerator, double& denominator) const;
    // The standard scale, 0 for "scaled to fit"; it counts only while
    // useStandardScale() says so.
    int stdScaleType() const;
    bool useStandardScale() const { return (m_settings.plotFlags & kUseStandardScaleFlag) != 0; }
    bool plotCentered() const { return (m_settings.plotFlags & kPlotCenteredFlag) != 0; }
    // Takes every plot setting of `other`, its name among them; a layout
    // keeps its own name, block and model or sheet kind. (The copy of any
    // object by pointer stays callable beside it.)
    using OdDbObject::copyFrom;
    void copyFrom(const OdDbPlotSettings& other);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    void writePlotSettingsFields(OdDbDxfFiler* filer) const;

    // A number filed under `code`, or `fallback` when the settings have none.
    double filedNumber(int code, double fallback) const;

    static constexpr std::int16_t kModelTypeFlag = 1024;
    static constexpr std::int16_t kPlotCenteredFlag = 4;
    static constexpr std::int16_t kUseStandardScaleFlag = 16;

    // The settings as a whole, so that a layout can take a page setup's.
    struct Settings
    {
        OdString settingsName;
        OdString device{u"none_device"};
        OdString styleSheet;
        OdString paper;
        double paperWidth = 0.0;
        double paperHeight = 0.0;
        std::int16_t plotFlags = 688;
        OdGePoint2d plotOrigin{0, 0};
        OdGePoint2d windowMin{0, 0};
        OdGePoint2d windowMax{0, 0};
        int plotRotation = 0;
        int plotType = 5;
        // The plot settings as filed by the drawing that was read (margins,
        // window, scale and the rest), written back with the typed fields
        // patched in.
        DxfItemList filed;
    };
    Settings m_settings;
};
using OdDbPlotSettingsPtr = OdSmartPtr<OdDbPlotSettings>;
