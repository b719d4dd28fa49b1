#pragma once

#include "platform/drawing/db/DxfCodePage.h"
#include "platform/drawing/db/DxfGroupWriter.h"
#include "platform/drawing/db/DxfWritingFiler.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The filer the DXF writer hands to objects: every group goes straight to
// the output text. Text is UTF-8 from the 2007 format on; older formats write
// it in the code page their header names, with \U+XXXX escapes for the
// characters that page lacks. An R12 file gets only the
// groups that format has (DxfR12Format.h).
class DxfStreamFiler : public DxfWritingFiler
{
public:
    // `codePage`: the page an older file is written in when it is not the
    // drawing's own (see DxfNamePage.h); empty for the drawing's own.
    DxfStreamFiler(OdDbDatabase* db, OdDb::DwgVersion version, int precision, const OdString& codePage = OdString());

    void addRef() override {}
    void release() override {}

    int filerType() const override { return 1; }
    bool leavesOutDefaultGroups() const override { return true; }
    OdDbDatabase* database() const override { return m_db; }
    OdDb::DwgVersion dwgVersion(OdDb::MaintReleaseVer* pMaintVer = nullptr) const override;

    const OdString& recordName(OdDbObjectId record) override;
    void wrString(int groupCode, const OdString& value) override;
    // Subclass markers and names (layers, linetypes) repeat from entity to
    // entity: their lines are kept ready made.
    void wrName(int groupCode, const OdString& value) override { writeRepeated(groupCode, value); }
    void wrSubclassMarker(const OdString& subClassName) override { writeRepeated(100, subClassName); }
    void wrInt64(int groupCode, std::int64_t value) override;
    void wrHandle(int groupCode, OdDbHandle value) override;
    void wrObjectId(int groupCode, OdDbObjectId value) override;
    void wrDouble(int groupCode, double value, int precision = kDfltPrec) override;
    void wrPoint2d(int groupCode, const OdGePoint2d& value, int precision = kDfltPrec) override;
    void wrPoint3d(int groupCode, const OdGePoint3d& value, int precision = kDfltPrec) override;

    DxfGroupWriter& groups() { return m_writer; }
    // Whether the groups of this code reach the output (R12 leaves many out).
    bool writes(int groupCode) const;
    // An R12 file carries the objects' handles (5, a dimension style's 105)
    // where its header turns handles on ($HANDLING 1).
    void setR12Handles(bool on) { m_r12Handles = on; }
    // In an R12 dimension style 5 names the arrow block and 48 is DIMTM,
    // groups an R12 entity does not have.
    void setR12DimensionStyles(bool on) { m_r12DimensionStyles = on; }
    bool r12Handles() const { return m_r12Handles; }
    // Text as the version writes it: see the class comment.
    void writeText(int groupCode, const OdString& value)
    {
        m_writer.writeText(groupCode, value.text(), m_escapes, m_codePage.get());
    }

    // A group whose value recurs through the drawing (a marker, a name):
    // written as wrString writes it, from a line made once.
    void writeRepeated(int groupCode, const OdString& value) { writeRepeated(groupCode, value, false); }
    // An object's kind (group 0), in UTF-8 in every version.
    void writeKind(const OdString& kind) { writeRepeated(0, kind, true); }

private:
    // The whole line of a group (code and value), made once: the value's text
    // where it came from, to tell a string that reuses the place apart.
    struct RepeatedLine
    {
        const char16_t* where = nullptr;
        int code = 0;
        std::u16string value;
        std::string line;
    };
    static constexpr int kRepeatedLineBits = 6;
    static constexpr std::size_t kRepeatedLines = std::size_t{1} << kRepeatedLineBits;
    void writeRepeated(int groupCode, const OdString& value, bool utf8);
    void writeOnce(int groupCode, const OdString& value, bool utf8);

    OdDbDatabase* m_db;
    DxfGroupWriter m_writer;
    OdDb::DwgVersion m_version;
    bool m_escapes;
    // The page the drawing's header names, in which an older file's text is
    // written; null for a page this build cannot convert.
    std::shared_ptr<const DxfCodePage> m_codePage;
    bool m_r12;
    bool m_r12Handles = false;
    bool m_r12DimensionStyles = false;
    // Inside a "102 {..." application group, which R12 leaves out whole.
    bool m_inApplicationGroup = false;
    // The names recordName looked up in this write, and the last one asked
    // for (runs of entities on one layer are common).
    std::unordered_map<OdDbObjectId, OdString> m_recordNames;
    OdDbObjectId m_lastRecord;
    const OdString* m_lastRecordName = nullptr;
    // The last id written and its handle: the entities of a space name one
    // owner after another.
    OdDbObjectId m_lastId;
    OdDbHandle m_lastIdHandle;
    std::vector<RepeatedLine> m_repeated = std::vector<RepeatedLine>(kRepeatedLines);
};
