/*
 * Presents one add-on record as a purely abstract interface: paired getters and setters, three
 * string lists, reading and writing under a settings group, and loading or unloading for a given
 * document. Only the two reference-counting overrides have bodies, so storage and behaviour belong
 * to the deriving class.
 */
#pragma once

#include "platform/drawing/OdRxObject.h"
#include "platform/kernel/CZrString.h"

#include <QString>

#include <vector>

class CZrDocument;
class CZrSettings;

// One add-on application known to the program's registry, as add-on modules
// and the automation server see it. Records are owned by the registry and are
// not reference counted.
class CZrAppInfo : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(CZrAppInfo);

public:
    // Both counting calls do nothing, so a smart pointer neither destroys a record nor keeps it
    // alive.
    void addRef() override {}
    void release() override {}

    virtual int GetType() const = 0;
    virtual void SetType(int type) = 0;
    virtual int GetReasons() const = 0;
    virtual void SetReasons(int reasons) = 0;
    virtual CZrString GetFile() const = 0;
    virtual void SetFile(const CZrString& file) = 0;
    virtual CZrString GetName() const = 0;
    virtual void SetName(const CZrString& name) = 0;
    virtual CZrString GetDescription() const = 0;
    virtual void SetDescription(const CZrString& description) = 0;
    virtual void SetFlag(bool flag) = 0;
    virtual bool GetFlag() const = 0;
    virtual bool LoadSettings(CZrSettings* settings, const QString& group) = 0;
    virtual bool SaveSettings(CZrSettings* settings, const QString& group) = 0;
    // Virtual slots follow declaration order, here 2, 3, 1; sorting these would shift the slots
    // for modules already built.
    virtual void SetList2(const std::vector<CZrString>& list) = 0;
    virtual void GetList2(std::vector<CZrString>& list) const = 0;
    virtual void SetList3(const std::vector<CZrString>& list) = 0;
    virtual void GetList3(std::vector<CZrString>& list) const = 0;
    virtual void SetList1(const std::vector<CZrString>& list) = 0;
    virtual void GetList1(std::vector<CZrString>& list) const = 0;
    virtual int GetLoadState() const = 0;
    virtual void SetLoadState(int state) = 0;
    virtual bool Load(CZrDocument* document) = 0;
    virtual bool Unload(CZrDocument* document) = 0;
};
