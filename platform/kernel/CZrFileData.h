#pragma once

#include "platform/kernel/CZrString.h"

#include <cstdint>
#include <memory>

class CZrFileData;
using CZrFileDataPtr = std::shared_ptr<CZrFileData>;
class FileLock;

// The description of a drawing file: its name, type and format versions, the
// read-only mark, this session's lock on it and how it was named. Every
// database owns one; saving works with a second one for the target.
class CZrFileData
{
public:
    enum FileType : int
    {
        kNone = -1,
        kDWG = 0,
        kDXF = 1,
        kDXB = 2, // binary DXF
        kVKR = 3, // the legacy format and QCD
        kDWF = 4,
        kDWT = 5,
        kSHP = 6,
    };
    // Versions of the legacy format; the numbers belong to its format module.
    enum VkrVersion : int32_t
    {
        kVkrVersionDefault = 14
    };

    static CZrFileDataPtr Create(const CZrString& fileName);
    ~CZrFileData();
    CZrFileData(const CZrFileData&) = delete;
    CZrFileData& operator=(const CZrFileData&) = delete;

    // Takes over the other description's file name, type and versions
    // (not its lock, read-only mark or naming state).
    void CopyFrom(const CZrFileData& other);

    const CZrString& GetFileName() const { return m_fileName; }
    // A new name ends the automatic naming; the type follows the extension.
    void SetFileName(const CZrString& fileName);
    FileType GetFileType() const { return m_type; }
    void SetFileType(FileType type) { m_type = type; }
    // The type a file name's extension stands for (kNone for none known).
    static FileType FileTypeFromName(const CZrString& fileName);

    int32_t GetVersion() const { return m_version; }
    void SetVersion(int32_t version) { m_version = version; }
    VkrVersion GetVkrVersion() const { return m_vkrVersion; }
    void SetVkrVersion(VkrVersion version) { m_vkrVersion = version; }

    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // With true takes this session's lock on the named file, with false
    // releases it; answers whether the wanted state now holds.
    bool Lock(bool lock);
    // Takes the lock or not, without answering; for callers that only record the wish.
    void SetFileLock(bool lock) { Lock(lock); }
    bool IsLocked() const;
    // The named file exists and another session (or user) holds it open for editing.
    bool IsLockedElsewhere() const;

    // Gives a new drawing the next automatic name of this run ("Drawing1.dwg",
    // "Drawing2.dwg" ...), stores it as the file name and answers it.
    CZrString GetAutoName();
    bool IsAutoNamed() const { return m_autoNamed; }

    bool IsTitled() const { return m_titled; }
    void SetTitled(bool titled) { m_titled = titled; }
    // Saving must ask for a name first.
    bool GetSaveAsFlag() const { return m_saveAs; }
    void SetSaveAsFlag(bool saveAs) { m_saveAs = saveAs; }
    // A temporary file (a recovery copy, a drag file): kept off the recent-file
    // list, and the save commands treat it as unnamed.
    bool IsTemporary() const { return m_temporary; }
    void SetTemporary(bool temporary) { m_temporary = temporary; }

private:
    explicit CZrFileData(const CZrString& fileName);

    CZrString m_fileName;
    FileType m_type = kNone;
    int32_t m_version = 0;
    VkrVersion m_vkrVersion = kVkrVersionDefault;
    bool m_readOnly = false;
    bool m_autoNamed = false;
    bool m_titled = true;
    bool m_saveAs = false;
    bool m_temporary = false;
    std::unique_ptr<FileLock> m_lock;
};

// The file type and drawing version a save-as type of the profile and the
// automation interface stands for; version 0 means the version the drawing
// was read in.
struct CZrSaveAsFormat
{
    CZrFileData::FileType type;
    int32_t version;
};
CZrSaveAsFormat SaveAsTypeToFormat(int32_t saveAsType);
