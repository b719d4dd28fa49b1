/*
 * Keeps an ordered list of add-on records and loads or unloads them by two bit masks, one for type
 * and one for reason. Records come from the profile, from the start-up module list and from
 * explicit load requests. Mask-driven loading and unloading do nothing until
 * LoadStartupApplications sets the started flag, and UnloadAllApplications clears it again.
 * Loading can run code that edits the list, so the walks use a copy and check each record before
 * touching it. Document and profile notifications mostly choose the masks and pass them to these
 * walks.
 */
#include "app/CZrApplicationsImpl.h"

#include "app/CZrAppInfoImpl.h"
#include "platform/kernel/AddOnNotice.h"
#include "platform/kernel/CZrDocument.h"
#include "shared/CZrSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

namespace {

const QString kApplicationsGroup = QStringLiteral("/Applications");
const QString kItemPrefix = QStringLiteral("Item");
const QString kStartupModuleList = QStringLiteral("startup.rx");

// The context string has to match the one in the translation files; when no translation is found,
// Qt returns the English text itself.
QString tr(const char* text)
{
    return QCoreApplication::translate("CZrApplicationsImpl", text);
}

// Both masks must share at least one bit with the record. A record of type 8 with reasons 10 (2 +
// 8) matches type mask 9 and reason mask 2, but not type mask 6.
bool matches(const CZrAppInfo& record, int typeMask, int reasonMask)
{
    return (record.GetType() & typeMask) != 0 && (record.GetReasons() & reasonMask) != 0;
}

// The number after "Item" in a child group's name, or -1 for another name.
long long itemNumber(const QString& child)
{
    if (!child.startsWith(kItemPrefix, Qt::CaseInsensitive))
        return -1;
    bool ok = false;
    const long long number = child.mid(kItemPrefix.size()).toLongLong(&ok);
    // "Item" alone, "Item7b" and "Item-3" all give -1, so they sort with the other names.
    return ok && number >= 0 ? number : -1;
}

// Items come back in numeric order (Item2 before Item10); other names follow
// in the order the store gave them.
QStringList inItemOrder(QStringList children)
{
    std::stable_sort(children.begin(), children.end(), [](const QString& a, const QString& b) {
        const long long left = itemNumber(a);
        const long long right = itemNumber(b);
        // A numbered name goes before an unnumbered one, and two unnumbered names compare as
        // equal, which lets the stable sort keep their order. Item10, Foo, Item2 becomes Item2,
        // Item10, Foo.
        if (left < 0 || right < 0)
            return left >= 0 && right < 0;
        return left < right;
    });
    return children;
}

} // namespace

CZrApplicationsImpl::CZrApplicationsImpl(AddOnApplicationEnvironment environment)
    : m_environment(std::move(environment))
{}

CZrApplicationsImpl::~CZrApplicationsImpl() = default;

// ---------------------------------------------------------------- the list

void CZrApplicationsImpl::GetStartupApplications(std::vector<CZrAppInfo*>& applications) const
{
    applications.clear();
    for (const auto& record : m_records)
        if (record->GetReasons() & kStartupReason)
            applications.push_back(record.get());
}

// Unlike the mask tests elsewhere, this compares the whole type value, so a record with further
// type bits set is left out.
void CZrApplicationsImpl::CollectTypeOneApplications(std::vector<CZrAppInfo*>& applications) const
{
    applications.clear();
    for (const auto& record : m_records)
        if (record->GetType() == CZrAppInfoImpl::kTypeNativeModule)
            applications.push_back(record.get());
}

// Looks for a matching file first, across the whole list, and only then for a platform module's
// name, with or without the extension. Asking for "geo" therefore finds a module named "geo.tx".
// Case is ignored throughout, and the first match in list order wins.
CZrAppInfo* CZrApplicationsImpl::FindApplication(const CZrString& name) const
{
    for (const auto& record : m_records)
        if (record->GetFile().equalNoCase(name))
            return record.get();
    const CZrString withExtension(name.toQString() + QStringLiteral(".TX"));
    for (const auto& record : m_records) {
        if (record->GetType() != CZrAppInfoImpl::kTypePlatformModule)
            continue;
        const CZrString recordName = record->GetName();
        if (recordName.equalNoCase(name) || recordName.equalNoCase(withExtension))
            return record.get();
    }
    return nullptr;
}

// Appends without looking for a duplicate, so callers that care call FindApplication first. The
// list owns the record, and the returned pointer stays valid while the list grows, until the
// record is removed. The record is given the address of m_environment, which therefore has to stay
// in place.
CZrAppInfo* CZrApplicationsImpl::AddApplication(const CZrString& file)
{
    m_records.push_back(std::make_unique<CZrAppInfoImpl>(file, &m_environment));
    return m_records.back().get();
}

// Destroys the record, so the caller's pointer is dead afterwards. A null or unknown pointer
// changes nothing.
void CZrApplicationsImpl::RemoveApplication(CZrAppInfo* application)
{
    const auto found = std::find_if(m_records.begin(), m_records.end(),
                                    [application](const auto& record) { return record.get() == application; });
    if (found != m_records.end())
        m_records.erase(found);
}

CZrAppInfo* CZrApplicationsImpl::GetAt(int index) const
{
    if (index < 0 || index >= int(m_records.size()))
        return nullptr;
    return m_records[size_t(index)].get();
}

void CZrApplicationsImpl::RemoveApplications(int reasonMask)
{
    std::erase_if(m_records, [reasonMask](const auto& record) { return (record->GetReasons() & reasonMask) != 0; });
}

std::vector<CZrAppInfoImpl*> CZrApplicationsImpl::Snapshot() const
{
    std::vector<CZrAppInfoImpl*> records;
    records.reserve(m_records.size());
    for (const auto& record : m_records)
        records.push_back(record.get());
    return records;
}

// Compares addresses only and never reads through the argument, so it can be asked about a record
// that may already be destroyed.
bool CZrApplicationsImpl::IsListed(const CZrAppInfoImpl* record) const
{
    return std::any_of(m_records.begin(), m_records.end(),
                       [record](const auto& listed) { return listed.get() == record; });
}

// ---------------------------------------------------------------- loading

CZrAppInfo* CZrApplicationsImpl::LoadApplication(CZrDocument* document, const CZrString& file)
{
    if (CZrAppInfo* record = FindApplication(file)) {
        record->Load(document);
        return record;
    }
    CZrAppInfo* record = AddApplication(file);
    record->Load(document);
    // The load may have run code that changed the list; only a record still
    // held is marked.
    if (IsListed(static_cast<CZrAppInfoImpl*>(record))) {
        // This replaces the reasons with the command reason alone, which makes SaveSettings leave
        // the record out of the profile. A record found in the list above keeps the reasons it
        // had.
        record->SetReasons(kCommandReason);
        return record;
    }
    return nullptr;
}

// Works whether or not the registry is started, and returns false when no record matches.
bool CZrApplicationsImpl::UnloadApplication(CZrDocument* document, const CZrString& file)
{
    CZrAppInfo* record = FindApplication(file);
    return record && record->Unload(document);
}

void CZrApplicationsImpl::LoadApplications(CZrDocument* document, int typeMask, int reasonMask)
{
    if (!m_started)
        return;
    // Loading runs add-on code that may add or remove records: walk a copy and
    // skip what is gone by the time its turn comes.
    for (CZrAppInfoImpl* record : Snapshot())
        if (IsListed(record) && matches(*record, typeMask, reasonMask))
            record->Load(document);
}

void CZrApplicationsImpl::UnloadApplications(CZrDocument* document, int typeMask, int reasonMask)
{
    if (!m_started)
        return;
    // Goes from last to first, so an application is unloaded before the ones listed ahead of it.
    // The copy and the IsListed test are needed here too, since unloading may change the list.
    const std::vector<CZrAppInfoImpl*> records = Snapshot();
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (IsListed(*it) && matches(**it, typeMask, reasonMask))
            (*it)->Unload(document);
}

void CZrApplicationsImpl::LoadStartupApplications()
{
    // The flag must be set first, or LoadApplications would return at once. Type mask 9 is 1 + 8,
    // so LISP files (2) are not loaded here; InitializeDocument loads them for each document.
    m_started = true;
    LoadApplications(nullptr, kModuleTypes, kStartupReason);
}

void CZrApplicationsImpl::UnloadAllApplications()
{
    CZrDocument* active = m_environment.activeDocument ? m_environment.activeDocument() : nullptr;
    UnloadApplications(active, kAllTypes, kAllReasons);
    // Cleared only after the unloading, because UnloadApplications does nothing once the flag is
    // down.
    m_started = false;
}

// ---------------------------------------------------------------- the profile

bool CZrApplicationsImpl::SaveSettings(CZrSettings& settings, const QString& group)
{
    // Keys ignore case: this is the group written below.
    settings.RemoveGroup(QStringLiteral("/applications"));
    int number = 1;
    for (const auto& record : m_records) {
        // Only records whose sole reason is the command one are skipped; reasons 6 (2 + 4) are
        // still saved. The number advances for saved records only, so reasons 2, 4 and 8 in a row
        // are written as Item1 and Item2 without a gap.
        if (record->GetReasons() == kCommandReason)
            continue;
        record->SaveSettings(&settings, group + u'/' + kItemPrefix + QString::number(number));
        ++number;
    }
    return true;
}

bool CZrApplicationsImpl::LoadSettings(CZrSettings& settings, const QString& group)
{
    // Mask 59 is 63 without the command bit 4, so records loaded only on request survive a profile
    // change, while a record with reasons 6 goes because of its bit 2.
    RemoveApplications(kAllButCommandReasons);
    for (const QString& child : inItemOrder(settings.GetChildGroups(group))) {
        const QString key = group + u'/' + child;
        CZrAppInfo* record = AddApplication(CZrString(settings.GetValue<QString>(key, QStringLiteral("Name"))));
        record->LoadSettings(&settings, key);
    }
    // Runs after the profile's records are in, so that a module the profile already lists is not
    // added a second time. The null database turns off reporting of files that are not found.
    RegisterStartupModules(nullptr);
    return true;
}

// Adds a platform module record for each line of the list file that names a module which can be
// found and is not yet registered. It loads nothing itself. It may run again for each document,
// because modules already listed are skipped.
void CZrApplicationsImpl::RegisterStartupModules(OdRxObject* database)
{
    if (!m_environment.findApplicationFile)
        return;
    const bool report = database != nullptr;
    const QString listPath =
        m_environment.findApplicationFile(CZrString(kStartupModuleList), report, database).toQString();
    if (listPath.isEmpty())
        return;
    QFile list(listPath);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream lines(&list);
    QString line;
    while (lines.readLineInto(&line)) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        QString module = line;
        // QFileInfo takes a backslash as a separator only on Windows, so this copy has forward
        // slashes for splitting off the file name, while the search gets the line with its own
        // slashes. For "mods\geo" the search looks for "mods\geo.tx" and the record is added as
        // "geo.tx".
        module.replace(u'\\', u'/');
        if (QFileInfo(module).suffix().compare(QLatin1String("tx"), Qt::CaseInsensitive) != 0) {
            line += QStringLiteral(".tx");
            module += QStringLiteral(".tx");
        }
        const CZrString fileName(QFileInfo(module).fileName());
        const CZrString found = m_environment.findApplicationFile(CZrString(line), report, database);
        if (found.isEmpty() || FindApplication(fileName))
            continue;
        CZrAppInfo* record = AddApplication(fileName);
        record->SetType(CZrAppInfoImpl::kTypePlatformModule);
        record->SetReasons(CZrAppInfoImpl::kReasonLoad);
        record->SetFile(found);
    }
}

// ---------------------------------------------------------------- documents

std::vector<CZrDocument*> CZrApplicationsImpl::Documents() const
{
    return m_environment.documents ? m_environment.documents() : std::vector<CZrDocument*>();
}

AddOnDocumentInterface* CZrApplicationsImpl::AddOnInterfaceOf(CZrDocument* document) const
{
    return document && m_environment.addOnInterface ? m_environment.addOnInterface(document) : nullptr;
}

// Runs a new document's start-up steps in a fixed order: start notice, LISP files, platform
// modules, the drawing's own LISP file, the menu groups' files and last the script. Modules are
// registered before the platform module load so that newly listed ones are included. A document
// without a database is left alone.
void CZrApplicationsImpl::InitializeDocument(CZrDocument* document)
{
    if (!document || document->GetZrDatabase().isNull())
        return;
    // Add-on and LISP code run below must not take the document away.
    const OdRxObjectPtr database = document->GetZrDatabase();
    if (m_environment.notifyDocumentStart)
        m_environment.notifyDocumentStart(document);
    LoadApplications(document, kLispType, kStartupReason);
    RegisterStartupModules(database.get());
    LoadApplications(document, kPlatformModuleType, kLoadReason);

    // The drawing names a LISP file to load. The name is handed over as a
    // file name, never pasted into LISP text, so a drawing cannot make it run
    // code of its own.
    if (m_environment.lispAutoLoad) {
        const CZrString autoLoad = m_environment.lispAutoLoad(document);
        if (!autoLoad.isEmpty())
            if (AddOnDocumentInterface* addOn = AddOnInterfaceOf(document)) {
                try {
                    addOn->LoadLispFileW(autoLoad);
                } catch (...) {
                    // The drawing's own LISP file failing is no reason to stop.
                }
            }
    }

    // The customisation groups' LISP files load before the start-up script
    // runs (it runs at once, inside this start-up), so that the script can
    // use the commands they define.
    LoadMenuGroupLispFiles(document);

    if (!m_startupScriptTaken) {
        // Set before the script runs, so a document initialised by the script itself does not
        // start it again. The chance is used up even when there is no script path.
        m_startupScriptTaken = true;
        const CZrString script = m_environment.startupScriptPath ? m_environment.startupScriptPath() : CZrString();
        if (!script.isEmpty() && m_environment.runScript)
            m_environment.runScript(document, script);
    }
}

void CZrApplicationsImpl::LoadMenuGroupLispFiles(CZrDocument* document)
{
    if (!m_environment.menuGroupFiles)
        return;
    AddOnDocumentInterface* addOn = AddOnInterfaceOf(document);
    for (const QString& groupFile : m_environment.menuGroupFiles()) {
        const QFileInfo info(groupFile);
        // Cuts at the first dot, not the last: "menus/tools.v2.cuix" leads to "menus/tools.mnl" in
        // the same folder.
        const QString baseName = info.fileName().section(u'.', 0, 0);
        const QString lispFile = QDir::toNativeSeparators(info.path() + u'/' + baseName + QStringLiteral(".mnl"));
        if (!addOn || !QFileInfo::exists(lispFile) || !addOn->GetDatabaseIfAny())
            continue;
        try {
            addOn->LoadLispFileW(CZrString(lispFile));
        } catch (...) {
            // One group's LISP file failing does not keep the others out.
        }
    }
}

void CZrApplicationsImpl::DocumentToBeDestroyed(CZrDocument* document)
{
    if (!document)
        return;
    // Add-ons are told before the unloading below, while those about to be unloaded can still
    // react. An exception from one must not stop the document from closing.
    if (!document->GetZrDatabase().isNull())
        if (AddOnDocumentInterface* addOn = AddOnInterfaceOf(document)) {
            try {
                addOn->NotifyAddOns(AddOnNotice::kDocumentClosing, document->GetFileName());
            } catch (...) {
            }
        }
    // Mask 6 covers types 2 and 4 only; modules of types 1 and 8 stay loaded when a document
    // closes.
    UnloadApplications(document, kLispAndLibraryTypes, kAllReasons);
}

void CZrApplicationsImpl::DocumentDestroyed(CZrDocument* document, const CZrString& fileName)
{
    if (AddOnDocumentInterface* addOn = AddOnInterfaceOf(document)) {
        try {
            addOn->NotifyAddOns(AddOnNotice::kDocumentClosed, fileName);
        } catch (...) {
        }
    }
}

// ---------------------------------------------------------------- profiles

void CZrApplicationsImpl::UnloadStartupApplicationsEverywhere()
{
    for (CZrDocument* document : Documents())
        UnloadApplications(document, kAllTypes, kStartupReason);
}

void CZrApplicationsImpl::LoadStartupApplicationsEverywhere()
{
    for (CZrDocument* document : Documents())
        LoadApplications(document, kAllTypes, kStartupReason);
}

void CZrApplicationsImpl::ProfileDeactivated(const QString&)
{
    UnloadStartupApplicationsEverywhere();
}

void CZrApplicationsImpl::ProfileActivated(const QString&)
{
    LoadStartupApplicationsEverywhere();
}

void CZrApplicationsImpl::CurrentProfileWillReset(const QString&)
{
    UnloadStartupApplicationsEverywhere();
}

void CZrApplicationsImpl::CurrentProfileReset(const QString&)
{
    LoadStartupApplicationsEverywhere();
}

void CZrApplicationsImpl::CurrentProfileSaving(const QString&, CZrSettings& settings)
{
    // The profile's name is not used: the settings object passed in decides which profile is
    // written.
    SaveSettings(settings, kApplicationsGroup);
}

void CZrApplicationsImpl::CurrentProfileLoading(const QString&, CZrSettings& settings)
{
    LoadSettings(settings, kApplicationsGroup);
}

// ---------------------------------------------------------------- file dialogs

CZrString CZrApplicationsImpl::GetFileFilter() const
{
    const QString programName = m_environment.programName ? m_environment.programName().toQString() : QString();
    const std::pair<QString, QString> pairs[] = {
        {tr("All supported Formats (*.lsp;*.mnl;*.dll;*.tx)"), QStringLiteral("*.lsp;*.mnl;*.dll;*.tx")},
        {tr("Lisp Files (*.lsp *.mnl)"), QStringLiteral("*.lsp;*.mnl")},
        {tr("HRT Dll Files (*.dll)"), QStringLiteral("*.dll")},
        {tr("%1 TX Files (*.tx)").arg(programName), QStringLiteral("*.tx")},
    };
    QString filter;
    // Each pair adds "description&patterns&" and the closing ampersand doubles the last one, so
    // the string ends in "*.tx&&". The patterns for all formats come first.
    for (const auto& [description, patterns] : pairs)
        filter += description + u'&' + patterns + u'&';
    filter += u'&';
    return CZrString(filter);
}

CZrString CZrApplicationsImpl::GetFileDescription(const CZrString& file) const
{
    QString path = file.toQString();
    path.replace(u'\\', u'/');
    const QString suffix = QFileInfo(path).suffix();
    const auto is = [&suffix](const char* text) {
        return suffix.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
    };
    if (is("lsp") || is("mnl") || is("vlx") || is("fas"))
        return CZrString(tr("Lisp file"));
    if (is("dll"))
        return CZrString(tr("HRT Dll library"));
    if (is("tx"))
        return CZrString(tr("TX file"));
    // An unknown type is described by its bare suffix, so "plan.xyz" gives "xyz" and a name
    // without a suffix gives an empty string.
    return CZrString(suffix);
}
