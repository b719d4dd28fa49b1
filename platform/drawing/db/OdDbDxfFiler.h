#pragma once

#include "platform/drawing/OdDbHandle.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdStreamBuf.h"
#include "platform/drawing/OdString.h"
#include "platform/drawing/db/OdDbEnums.h"

#include <cmath>
#include <cstdint>
#include <vector>

class OdDbDatabase;
class OdDbFilerController;
class OdResBuf;
using OdResBufPtr = OdSmartPtr<OdResBuf>;

// The DXF filer: an object writes its fields into it as groups (dxfOut) and
// reads them back from it (dxfIn). The file reader and writer, the in-memory
// images of undo and cloning, and the program's result-buffer filer are
// filers of this kind.
class OdDbDxfFiler : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdDbDxfFiler);

public:
    enum
    {
        kDfltPrec = -1,
        kMaxPrec = 16
    };
    // Reading reports this code when nothing is left.
    static constexpr int kEndOfData = -9999;

    virtual OdResult filerStatus() const { return m_status; }
    virtual void resetFilerStatus() { m_status = eOk; }
    // 3 is the program's result-buffer filer; the stand-in's filers answer 1
    // (file) or 0 (memory).
    virtual int filerType() const = 0;
    virtual OdDbDatabase* database() const = 0;
    virtual OdDb::DwgVersion dwgVersion(OdDb::MaintReleaseVer* pMaintVer = nullptr) const;
    virtual void setController(OdDbFilerController* pController) { m_controller = pController; }
    virtual OdDbFilerController* controller() const { return m_controller; }
    virtual void seek(std::int64_t offset, OdDb::FilerSeekType seekType);
    virtual std::uint64_t tell() const;
    virtual int precision() const { return m_precision; }
    virtual void setPrecision(int precision) { m_precision = precision; }
    virtual void writeXDataStart();
    virtual bool includesDefaultValues() const { return false; }
    // Whether the optional groups of an entity that hold their default
    // (thickness 0, the Z axis as extrusion, ByLayer linetype, colour and
    // lineweight, linetype scale 1, visible) are left out, as a drawing file
    // may: its reader takes the default for a group that is absent. Only a
    // filer that writes a file does; one whose groups are read back into
    // objects that exist already (undo, copies) needs every group.
    virtual bool leavesOutDefaultGroups() const { return false; }
    // Whether an extrusion along the Z axis goes with those defaults. A data
    // list keeps it where the kind has one: routines read an entity's plane
    // from it.
    virtual bool leavesOutDefaultExtrusion() const { return leavesOutDefaultGroups(); }
    // A real group, left out when it holds `byDefault` and defaults may go.
    void wrDoubleOrDefault(int groupCode, double value, double byDefault)
    {
        if (value != byDefault || !leavesOutDefaultGroups())
            wrDouble(groupCode, value);
    }
    // An extrusion direction, left out when it is the Z axis and defaults may go.
    void wrExtrusion(int groupCode, const OdGeVector3d& value)
    {
        if (value.x != 0.0 || value.y != 0.0 || value.z != 1.0 || !leavesOutDefaultExtrusion())
            wrVector3d(groupCode, value);
    }

    // Reading.
    virtual bool atEOF();
    virtual bool atEndOfObject();
    virtual bool atExtendedData();
    virtual bool atSubclassData(const OdString& subClassName);
    virtual int nextItem() = 0;
    virtual OdResBufPtr nextRb();
    virtual void writeRb(const OdResBuf* pRb);
    virtual void pushBackItem() = 0;

    virtual OdString rdString() = 0;
    // The text of the group just read where the filer holds it as text, and
    // holds it in place while the rest of the object is read; null where it
    // would have to be made (rdString then). Lets a reader look at names and
    // markers without copying them.
    virtual const OdString* heldText() const { return nullptr; }
    // The text of the group just read: where the filer holds it, or else
    // read into `spare`, which then has to live as long as the answer is used.
    const OdString& rdText(OdString& spare)
    {
        if (const OdString* held = heldText())
            return *held;
        spare = rdString();
        return spare;
    }
    virtual bool rdBool();
    virtual std::int8_t rdInt8();
    virtual std::int16_t rdInt16();
    virtual std::int32_t rdInt32();
    virtual std::int64_t rdInt64() = 0;
    virtual std::uint8_t rdUInt8();
    virtual std::uint16_t rdUInt16();
    virtual std::uint32_t rdUInt32();
    virtual std::uint64_t rdUInt64();
    virtual OdDbHandle rdHandle() = 0;
    virtual OdDbObjectId rdObjectId();
    virtual double rdAngle();
    virtual double rdDouble() = 0;
    virtual OdGePoint2d rdPoint2d();
    virtual OdGePoint3d rdPoint3d() = 0;
    virtual OdGeVector2d rdVector2d();
    virtual OdGeVector3d rdVector3d();
    // An extrusion direction (the normal of an entity's plane). A plane needs
    // a direction: one of no length, or not a number, as broken files carry,
    // reads as the world's Z axis, where every other reader puts it too.
    OdGeVector3d rdExtrusion()
    {
        const OdGeVector3d value = rdVector3d();
        const bool finite = std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
        return finite && !value.isZeroLength() ? value : OdGeVector3d(0, 0, 1);
    }
    virtual OdGeVector3d rdScale3d();
    virtual std::vector<std::uint8_t> rdBinaryChunk();
    virtual void copyItem(OdDbDxfFiler* pSource);

    // Writing.
    // The name of the symbol table record `record` refers to, empty where it
    // refers to none (symbolRecordName). Valid until the next call. A filer
    // that writes a whole drawing remembers the names it looked up: every
    // entity names its layer, and the records do not change while it writes.
    virtual const OdString& recordName(OdDbObjectId record);
    virtual void wrName(int groupCode, const OdString& value);
    virtual void wrString(int groupCode, const OdString& value) = 0;
    virtual void wrSubclassMarker(const OdString& subClassName);
    virtual void wrBool(int groupCode, bool value);
    virtual void wrInt8(int groupCode, std::int8_t value);
    virtual void wrUInt8(int groupCode, std::uint8_t value);
    virtual void wrInt16(int groupCode, std::int16_t value);
    virtual void wrUInt16(int groupCode, std::uint16_t value);
    virtual void wrInt32(int groupCode, std::int32_t value);
    virtual void wrUInt32(int groupCode, std::uint32_t value);
    virtual void wrInt64(int groupCode, std::int64_t value) = 0;
    virtual void wrUInt64(int groupCode, std::uint64_t value);
    virtual void wrHandle(int groupCode, OdDbHandle value) = 0;
    // A null or foreign id writes nothing.
    virtual void wrObjectId(int groupCode, OdDbObjectId value);
    virtual void wrAngle(int groupCode, double value, int precision = kDfltPrec);
    virtual void wrDouble(int groupCode, double value, int precision = kDfltPrec) = 0;
    virtual void wrPoint2d(int groupCode, const OdGePoint2d& value, int precision = kDfltPrec);
    virtual void wrPoint3d(int groupCode, const OdGePoint3d& value, int precision = kDfltPrec) = 0;
    virtual void wrVector2d(int groupCode, const OdGeVector2d& value, int precision = kDfltPrec);
    virtual void wrVector3d(int groupCode, const OdGeVector3d& value, int precision = kDfltPrec);
    virtual void wrScale3d(int groupCode, const OdGeVector3d& value, int precision = kDfltPrec);
    virtual void wrBinaryChunk(int groupCode, const std::uint8_t* data, std::uint32_t size);

protected:
    OdResult m_status = eOk;
    OdDbFilerController* m_controller = nullptr;
    int m_precision = kDfltPrec;

private:
    OdString m_recordName; // what recordName answered last
};
using OdDbDxfFilerPtr = OdSmartPtr<OdDbDxfFiler>;
