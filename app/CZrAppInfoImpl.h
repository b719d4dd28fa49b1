#pragma once

#include "platform/kernel/CZrAppInfo.h"

#include <QString>

struct AddOnApplicationEnvironment;

// One add-on application of the registry: the file, a display name and a kind
// derived from the file name, one or more load reasons and the load state.
// Only the registry creates and deletes records.
class CZrAppInfoImpl final : public CZrAppInfo
{
public:
    // Kinds of application.
    enum Type : int
    {
        kTypeUnknown = 0,
        kTypeNativeModule = 1, // listed for the automation server; never loadable here
        kTypeLisp = 2,
        kTypeAddOnLibrary = 4,
        kTypePlatformModule = 8,
    };
    // Load reasons, tested against masks.
    enum Reason : int
    {
        kReasonProxy = 1,
        kReasonStartup = 2,
        kReasonCommand = 4,
        kReasonLoad = 8,
        kReasonDisable = 16,
        kReasonTransparent = 32,
    };
    enum LoadState : int
    {
        kNotLoaded = 1,
        kLoaded = 2,
        kLoadFailed = 4,
    };

    // `environment` (may be null) reaches documents' add-on interfaces; it
    // must outlive the record.
    CZrAppInfoImpl(const CZrString& file, const AddOnApplicationEnvironment* environment);

    int GetType() const override { return m_type; }
    void SetType(int type) override { m_type = type; }
    int GetReasons() const override { return m_reasons; }
    void SetReasons(int reasons) override { m_reasons = reasons; }
    CZrString GetFile() const override { return m_file; }
    void SetFile(const CZrString& file) override { m_file = file; }
    CZrString GetName() const override { return m_name; }
    void SetName(const CZrString& name) override { m_name = name; }
    CZrString GetDescription() const override { return m_description; }
    void SetDescription(const CZrString& description) override { m_description = description; }
    void SetFlag(bool flag) override { m_flag = flag; }
    bool GetFlag() const override { return m_flag; }
    bool LoadSettings(CZrSettings* settings, const QString& group) override;
    bool SaveSettings(CZrSettings* settings, const QString& group) override;
    void SetList2(const std::vector<CZrString>& list) override { m_list2 = list; }
    void GetList2(std::vector<CZrString>& list) const override { list = m_list2; }
    void SetList3(const std::vector<CZrString>& list) override { m_list3 = list; }
    void GetList3(std::vector<CZrString>& list) const override { list = m_list3; }
    void SetList1(const std::vector<CZrString>& list) override { m_list1 = list; }
    void GetList1(std::vector<CZrString>& list) const override { list = m_list1; }
    int GetLoadState() const override { return m_loadState; }
    void SetLoadState(int state) override { m_loadState = state; }
    bool Load(CZrDocument* document) override;
    bool Unload(CZrDocument* document) override;

    // The kind a file name gives by its extension.
    static int TypeOfFile(const QString& file);
    // The stored words of kinds and reasons. Several reasons are written as
    // their words joined with "|"; an unknown reason word reads as DISABLE.
    static QString TypeWord(int type);
    static int TypeFromWord(const QString& word);
    static QString ReasonsWord(int reasons);
    static int ReasonsFromWord(const QString& word);

private:
    bool LoadInto(CZrDocument* document);
    bool UnloadFrom(CZrDocument* document);
    bool LoadPlatformModule();
    bool UnloadPlatformModule();

    int m_type = kTypeUnknown;
    int m_reasons = kReasonLoad;
    CZrString m_name;
    CZrString m_file;
    CZrString m_description;
    std::vector<CZrString> m_list1;
    std::vector<CZrString> m_list2;
    std::vector<CZrString> m_list3;
    int m_loadState = kNotLoaded;
    bool m_flag = false;
    const AddOnApplicationEnvironment* m_environment;
};
