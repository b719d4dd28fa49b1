#pragma once

#include "platform/drawing/OdCmColor.h"
#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/DxfAngle.h"
#include "platform/drawing/db/OdDbEnums.h"
#include "platform/drawing/db/OdDbObject.h"

#include <string>
#include <unordered_map>
#include <vector>

class OdDbSymbolTableRecord;
using OdDbSymbolTableRecordPtr = OdSmartPtr<OdDbSymbolTableRecord>;

// Walks ids in order: the records of a table or the entities of a block.
class OdDbObjectIterator : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdDbObjectIterator);

public:
    OdDbObjectIterator(std::vector<OdDbObjectId> ids) : m_ids(std::move(ids)) {}

    void addRef() override { ++m_refs; }
    void release() override;

    // Skips erased objects when skipErased is given.
    void start(bool atBeginning = true, bool skipErased = true);
    void step(bool forward = true, bool skipErased = true);
    bool seek(OdDbObjectId id);
    bool done() const { return m_pos < 0 || m_pos >= static_cast<int>(m_ids.size()); }
    OdDbObjectId objectId() const { return done() ? OdDbObjectId() : m_ids[static_cast<std::size_t>(m_pos)]; }
    OdDbObjectPtr entity(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
    OdDbObjectPtr object(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const
    {
        return entity(mode, openErased);
    }

private:
    void skip(bool forward, bool skipErased);

    int m_refs = 1;
    std::vector<OdDbObjectId> m_ids;
    int m_pos = 0;
};
using OdDbObjectIteratorPtr = OdSmartPtr<OdDbObjectIterator>;
using OdDbSymbolTableIterator = OdDbObjectIterator;
using OdDbSymbolTableIteratorPtr = OdDbObjectIteratorPtr;

// A symbol table: named records in creation order, names compared without
// regard to case and kept as spelled.
class OdDbSymbolTable : public OdDbObject
{
    ODRX_DECLARE_MEMBERS(OdDbSymbolTable);

public:
    // The live record of that name (erased ones too with openErased).
    OdDbObjectId getAt(const OdString& name, bool getErasedRecord = false) const;
    OdDbSymbolTableRecordPtr getAt(const OdString& name, OdDb::OpenMode mode, bool openErased = false) const;
    bool has(const OdString& name) const;
    bool has(OdDbObjectId id) const;
    // Makes the record resident, owned by this table. A record with the name
    // of a live record, or with no name, throws OdError(eInvalidInput).
    OdDbObjectId add(OdDbSymbolTableRecord* record);
    OdDbObjectIteratorPtr newIterator(bool atBeginning = true, bool skipErased = true) const;
    const std::vector<OdDbObjectId>& recordIds() const { return m_records; }

    // The DXF name of the table ("LAYER" ...), and of its records.
    virtual OdString tableName() const = 0;

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbSymbolTable() = default;
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    friend class DxfFileReader;
    friend class OdDbDatabase;
    std::vector<OdDbObjectId> m_records;
    // Case-folded name -> the record last found under it. Every hit is
    // checked against the record, so renames, erasure and undo need no
    // bookkeeping; a stale or missing entry falls back to the scan.
    mutable std::unordered_map<std::u16string, OdDbObjectId> m_nameCache;
    mutable std::size_t m_indexed = 0; // records entered in the cache so far, in order

    // The live record the cache holds under `key`, if it still bears `name`.
    OdDbObjectId cachedAt(const std::u16string& key, const OdString& name) const;
};
using OdDbSymbolTablePtr = OdSmartPtr<OdDbSymbolTable>;

class OdDbSymbolTableRecord : public OdDbObject
{
    ODRX_DECLARE_MEMBERS(OdDbSymbolTableRecord);

public:
    OdString getName() const { return m_name; }
    // A name taken by another live record of the table throws
    // OdError(eInvalidInput), as does an empty name.
    void setName(const OdString& name);
    bool isDependent() const { return m_name.find(u'|') >= 0; }
    bool isResolved() const { return true; }
    std::int16_t flags() const { return m_flags; }
    void setFlags(std::int16_t flags);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // Called once the record is resident in its table.
    virtual void subAddedToTable() {}

protected:
    OdDbSymbolTableRecord() = default;
    friend class OdDbDatabase;
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

    OdString m_name;
    std::int16_t m_flags = 0;
};

// ---- the nine tables and their records

class OdDbLayerTableRecord : public OdDbSymbolTableRecord
{
    ODDB_DECLARE_MEMBERS(OdDbLayerTableRecord);

public:
    // The index the layer draws with; for a true colour, its nearest index
    // (what files that know indexes only are given).
    std::int16_t colorIndex() const { return m_color; }
    // An index; drops a true colour.
    void setColorIndex(std::int16_t color);
    // An index colour, or a true colour with its RGB.
    OdCmColor color() const;
    bool hasTrueColor() const { return m_trueColor != 0; }
    // An index 1-255 or a true colour; anything else (by layer, by block)
    // throws OdError(eInvalidInput) and changes nothing.
    void setColor(const OdCmColor& color);
    bool isOff() const { return m_off; }
    void setIsOff(bool off);
    bool isFrozen() const { return (m_flags & 1) != 0; }
    void setIsFrozen(bool frozen);
    bool isLocked() const { return (m_flags & 4) != 0; }
    void setIsLocked(bool locked);
    bool isPlottable() const { return m_plottable; }
    void setIsPlottable(bool plottable);
    OdDbObjectId linetypeObjectId() const { return m_linetypeId; }
    void setLinetypeObjectId(OdDbObjectId id);
    OdDb::LineWeight lineWeight() const { return m_lineWeight; }
    void setLineWeight(OdDb::LineWeight weight);

    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;
    void subCollectReferences(std::vector<OdDbObjectId>& ids) const override;

private:
    std::int16_t m_color = 7;
    std::uint32_t m_trueColor = 0; // packed true colour, 0 for none
    bool m_off = false;
    bool m_plottable = true;
    OdDbObjectId m_linetypeId;
    OdDb::LineWeight m_lineWeight = OdDb::kLnWtByLwDefault;
};
using OdDbLayerTableRecordPtr = OdSmartPtr<OdDbLayerTableRecord>;

class OdDbLinetypeTableRecord : public OdDbSymbolTableRecord
{
    ODDB_DECLARE_MEMBERS(OdDbLinetypeTableRecord);

public:
    OdString comments() const { return m_comments; }
    void setComments(const OdString& text);
    int numDashes() const { return static_cast<int>(m_dashes.size()); }
    double dashLengthAt(int index) const;
    void setNumDashes(int count);
    void setDashLengthAt(int index, double length);
    double patternLength() const;

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    OdString m_comments;
    std::vector<double> m_dashes;
    // A linetype with text or shapes in its dashes, as filed; written back
    // as it came (name, flags and comment patched) until its dashes change.
    DxfItemList m_complexFiled;
};
using OdDbLinetypeTableRecordPtr = OdSmartPtr<OdDbLinetypeTableRecord>;

class OdDbTextStyleTableRecord : public OdDbSymbolTableRecord
{
    ODDB_DECLARE_MEMBERS(OdDbTextStyleTableRecord);

public:
    double textSize() const { return m_textSize; }
    void setTextSize(double size);
    double xScale() const { return m_xScale; }
    void setXScale(double scale);
    double obliquingAngle() const { return m_oblique.radians(); }
    void setObliquingAngle(double angle);
    double priorSize() const { return m_priorSize; }
    void setPriorSize(double size);
    OdString fileName() const { return m_fileName; }
    void setFileName(const OdString& name);
    OdString bigFontFileName() const { return m_bigFontFileName; }
    void setBigFontFileName(const OdString& name);
    bool isShapeFile() const { return (m_flags & 1) != 0; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    double m_textSize = 0.0;
    double m_xScale = 1.0;
    DxfAngle m_oblique;
    double m_priorSize = 0.2;
    std::int16_t m_generation = 0;
    OdString m_fileName{u"txt"};
    OdString m_bigFontFileName;
};
using OdDbTextStyleTableRecordPtr = OdSmartPtr<OdDbTextStyleTableRecord>;

// View-like records share their view parameters (VIEW and VPORT).
struct OdDbViewParameters
{
    OdGePoint2d centerPoint{0, 0};
    double height = 9.0;
    double width = 12.0;
    OdGeVector3d viewDirection{0, 0, 1};
    OdGePoint3d target{0, 0, 0};
    double lensLength = 50.0;
    double frontClip = 0.0;
    double backClip = 0.0;
    double viewTwist = 0.0; // radians
    std::int16_t viewMode = 0;
    // The degrees the twist was filed with (kept for an exact round trip).
    DxfAngle filedTwist;
};

class OdDbViewTableRecord : public OdDbSymbolTableRecord
{
    ODDB_DECLARE_MEMBERS(OdDbViewTableRecord);

public:
    const OdDbViewParameters& view() const { return m_view; }
    void setView(const OdDbViewParameters& view);

    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    OdDbViewParameters m_view;
};

class OdDbViewportTableRecord : public OdDbSymbolTableRecord
{
    ODDB_DECLARE_MEMBERS(OdDbViewportTableRecord);

public:
    const OdDbViewParameters& view() const { return m_view; }
    void setView(const OdDbViewParameters& view);
    // The view after the window showing it changed its size: heard by those
    // watching the record, but no undo step and no change to save for.
    void followWindow(const OdDbViewParameters& view);
    OdGePoint2d lowerLeftCorner() const { return m_lowerLeft; }
    OdGePoint2d upperRightCorner() const { return m_upperRight; }
    // The viewport's place on the screen, as fractions (0,0)-(1,1).
    void setCorners(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight);
    // Render mode (281): 0 2D optimised, 1 wireframe, 2 hidden line, 3-6 shaded.
    std::int16_t renderMode() const { return m_renderMode; }
    void setRenderMode(std::int16_t mode);
    OdGePoint2d snapBase() const { return m_snapBase; }
    void setSnapBase(const OdGePoint2d& p);
    OdGePoint2d snapIncrements() const { return m_snapUnit; }
    void setSnapIncrements(const OdGePoint2d& p);
    OdGePoint2d gridIncrements() const { return m_gridUnit; }
    void setGridIncrements(const OdGePoint2d& p);
    double snapAngle() const { return m_snapAngle.radians(); }
    void setSnapAngle(double angle);
    bool isGridEnabled() const { return m_gridOn; }
    void setGridEnabled(bool on);
    bool isSnapEnabled() const { return m_snapOn; }
    void setSnapEnabled(bool on);
    bool isIsometricSnapEnabled() const { return m_snapStyle; }
    void setIsometricSnapEnabled(bool on);
    std::int16_t snapPair() const { return m_snapIsoPair; }
    void setSnapPair(std::int16_t pair);
    std::int16_t iconFlags() const { return m_ucsIcon; }
    void setIconFlags(std::int16_t flags);
    bool isUcsFollowModeOn() const { return m_ucsFollow; }
    void setUcsFollowModeOn(bool on);
    bool isUcsSavedWithViewport() const { return m_ucsVp; }
    void setUcsPerViewport(bool on);

    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    OdDbViewParameters m_view;
    OdGePoint2d m_lowerLeft{0, 0};
    OdGePoint2d m_upperRight{1, 1};
    std::int16_t m_renderMode = 0;
    OdGePoint2d m_snapBase{0, 0};
    OdGePoint2d m_snapUnit{0.5, 0.5};
    OdGePoint2d m_gridUnit{0.5, 0.5};
    DxfAngle m_snapAngle;
    bool m_gridOn = false;
    bool m_snapOn = false;
    bool m_snapStyle = false;
    std::int16_t m_snapIsoPair = 0;
    std::int16_t m_ucsIcon = 3;
    // How smooth circles are drawn, in percent, and whether zooms are fast:
    // kept for the programs that read them.
    std::int16_t m_circleZoomPercent = 1000;
    std::int16_t m_fastZoom = 1;
    bool m_ucsFollow = false;
    bool m_ucsVp = true;
};
using OdDbViewportTableRecordPtr = OdSmartPtr<OdDbViewportTableRecord>;

class OdDbUCSTableRecord : public OdDbSymbolTableRecord
{
    ODDB_DECLARE_MEMBERS(OdDbUCSTableRecord);

public:
    OdGePoint3d origin() const { return m_origin; }
    void setOrigin(const OdGePoint3d& p);
    OdGeVector3d xAxis() const { return m_xAxis; }
    void setXAxis(const OdGeVector3d& v);
    OdGeVector3d yAxis() const { return m_yAxis; }
    void setYAxis(const OdGeVector3d& v);

    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    OdGePoint3d m_origin{0, 0, 0};
    OdGeVector3d m_xAxis{1, 0, 0};
    OdGeVector3d m_yAxis{0, 1, 0};
};

class OdDbRegAppTableRecord : public OdDbSymbolTableRecord
{
    ODDB_DECLARE_MEMBERS(OdDbRegAppTableRecord);

public:
    void dxfOutFields(OdDbDxfFiler* filer) const override;
};

// Dimension style: its name and flags are kept typed; the dimension
// variables are kept as the groups they were filed with.
class OdDbDimStyleTableRecord : public OdDbSymbolTableRecord
{
    ODDB_DECLARE_MEMBERS(OdDbDimStyleTableRecord);

public:
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    int handleGroupCode() const override { return 105; }

    // Some writers name the text style, arrow blocks or linetypes where their
    // handles belong. Once every table is read the names become the records'
    // handles; a name no record has is dropped. Answers the names resolved.
    std::vector<OdString> resolveReferencesByName();

protected:
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;

private:
    DxfItemList m_variables;
    // The record's flags come first; a later 70 is DIMTFILLCLR.
    bool m_flagsRead = false;
};

class OdDbLayerTable : public OdDbSymbolTable
{
    ODDB_DECLARE_MEMBERS(OdDbLayerTable);

public:
    OdString tableName() const override { return OdString(u"LAYER"); }
};
class OdDbLinetypeTable : public OdDbSymbolTable
{
    ODDB_DECLARE_MEMBERS(OdDbLinetypeTable);

public:
    OdString tableName() const override { return OdString(u"LTYPE"); }
};
class OdDbTextStyleTable : public OdDbSymbolTable
{
    ODDB_DECLARE_MEMBERS(OdDbTextStyleTable);

public:
    OdString tableName() const override { return OdString(u"STYLE"); }
};
class OdDbViewTable : public OdDbSymbolTable
{
    ODDB_DECLARE_MEMBERS(OdDbViewTable);

public:
    OdString tableName() const override { return OdString(u"VIEW"); }
};
class OdDbViewportTable : public OdDbSymbolTable
{
    ODDB_DECLARE_MEMBERS(OdDbViewportTable);

public:
    OdString tableName() const override { return OdString(u"VPORT"); }
};
class OdDbUCSTable : public OdDbSymbolTable
{
    ODDB_DECLARE_MEMBERS(OdDbUCSTable);

public:
    OdString tableName() const override { return OdString(u"UCS"); }
};
class OdDbRegAppTable : public OdDbSymbolTable
{
    ODDB_DECLARE_MEMBERS(OdDbRegAppTable);

public:
    OdString tableName() const override { return OdString(u"APPID"); }
};
class OdDbDimStyleTable : public OdDbSymbolTable
{
    ODDB_DECLARE_MEMBERS(OdDbDimStyleTable);

public:
    OdString tableName() const override { return OdString(u"DIMSTYLE"); }
    void dxfOutFields(OdDbDxfFiler* filer) const override;
};
class OdDbBlockTable : public OdDbSymbolTable
{
    ODDB_DECLARE_MEMBERS(OdDbBlockTable);

public:
    OdString tableName() const override { return OdString(u"BLOCK_RECORD"); }
};

using OdDbLayerTablePtr = OdSmartPtr<OdDbLayerTable>;
using OdDbBlockTablePtr = OdSmartPtr<OdDbBlockTable>;
using OdDbViewportTablePtr = OdSmartPtr<OdDbViewportTable>;
using OdDbLinetypeTablePtr = OdSmartPtr<OdDbLinetypeTable>;
using OdDbTextStyleTablePtr = OdSmartPtr<OdDbTextStyleTable>;
using OdDbRegAppTablePtr = OdSmartPtr<OdDbRegAppTable>;
using OdDbRegAppTableRecordPtr = OdSmartPtr<OdDbRegAppTableRecord>;
using OdDbDimStyleTableRecordPtr = OdSmartPtr<OdDbDimStyleTableRecord>;
using OdDbUCSTableRecordPtr = OdSmartPtr<OdDbUCSTableRecord>;
using OdDbViewTableRecordPtr = OdSmartPtr<OdDbViewTableRecord>;
