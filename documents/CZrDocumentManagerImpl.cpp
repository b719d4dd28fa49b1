/*
 * Creates, opens, activates and closes the program's documents and tells registered reactors as it
 * goes. A new or opened document comes about in two phases: the first lists an empty document and
 * runs DOCINIT in it; the second, asked for with code 44 or 43, loads the drawing, attaches it to
 * that document and activates it. When the run returns, the first phase checks that a drawing is
 * attached and otherwise cancels the document. Lookups, numbering and activation work on one list
 * of documents. Notices go through Fire, which lets reactors be added and removed while it runs.
 */
#include "documents/CZrDocumentManagerImpl.h"

#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentIteratorImpl.h"
#include "documents/CommandRunner.h"
#include "documents/PlotStyleConversion.h"
#include "documents/ProgramDatabase.h"
#include "database/CZrDatabaseImpl.h"
#include "platform/kernel/AddOnNotice.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrFileData.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrExpressionParser.h"
#include "platform/kernel/CZrDocumentManagerReactor.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace {

const char16_t* const kDocInit = u"_.DOCINIT";

// A null result counts as failure, the same as a result type other than the two tested here.
bool Succeeded(const OdResBufPtr& result)
{
    return result && (result->restype() == OdRoadResult::kDone || result->restype() == OdRoadResult::kNormal);
}

// The DOCINIT run carries the request, the password among it, so it keeps no
// history of any kind.
CZrExpressionParserData DocInitOptions()
{
    CZrExpressionParserData options;
    options.Set(CZrExpressionParserData::DisableHistory);
    // Its answers are the program's own (numbers, paths, the drawing password):
    // no prompt and no echo of them reaches the command window.
    options.Set(CZrExpressionParserData::SuppressSystemOutput);
    return options;
}

// Null for a null document as well as for one of another class; OpenDocument relies on this when
// no document was current.
CZrDocumentImpl* Impl(CZrDocument* document)
{
    return dynamic_cast<CZrDocumentImpl*>(document);
}

} // namespace

CZrDocumentManagerImpl::CZrDocumentManagerImpl(DocumentEnvironment environment) : m_environment(std::move(environment))
{}

CZrDocumentManagerImpl::~CZrDocumentManagerImpl() = default;

// Calls notify for the reactors registered when the firing starts. A reactor may add or remove
// reactors, or cause another firing, from inside its call, so the loop goes by index and skips
// nulls. With A, B and C registered, A removing B leaves A, null, C, and C is still called at
// index 2.
template <typename Notify>
void CZrDocumentManagerImpl::Fire(Notify notify)
{
    // Only the outermost firing drops the nulls: erasing them in a nested one would shift the
    // entries under the loop that is still running further out.
    if (m_firingDepth == 0)
        m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), nullptr), m_reactors.end());
    ++m_firingDepth;
    // Taken once, so a reactor added during this firing first hears the next one.
    const size_t count = m_reactors.size();
    try {
        for (size_t i = 0; i < count && i < m_reactors.size(); ++i)
            if (CZrDocumentManagerReactor* reactor = m_reactors[i])
                notify(reactor);
    } catch (...) {
        // The depth has to come back down on an exception too, or no later firing would count as
        // the outermost and the nulls would stay for good.
        --m_firingDepth;
        throw;
    }
    --m_firingDepth;
}

void CZrDocumentManagerImpl::FireDocumentCreateStarted(CZrDocument* d)
{
    Fire([d](auto* r) { r->DocumentCreateStarted(d); });
}
void CZrDocumentManagerImpl::FireDocumentCreated(CZrDocument* d)
{
    Fire([d](auto* r) { r->DocumentCreated(d); });
}
void CZrDocumentManagerImpl::FireDocumentToBeDestroyed(CZrDocument* d)
{
    Fire([d](auto* r) { r->DocumentToBeDestroyed(d); });
}
void CZrDocumentManagerImpl::FireDocumentDestroyed(CZrDocument* d, const CZrString& name)
{
    Fire([d, &name](auto* r) { r->DocumentDestroyed(d, name); });
}
void CZrDocumentManagerImpl::FireDatabaseAttached(CZrDocument* d)
{
    Fire([d](auto* r) { r->DatabaseAttached(d); });
}
void CZrDocumentManagerImpl::FireDatabaseDetached(CZrDocument* d)
{
    Fire([d](auto* r) { r->DatabaseDetached(d); });
}
void CZrDocumentManagerImpl::FireDocumentToBeActivated(CZrDocument* d)
{
    Fire([d](auto* r) { r->DocumentToBeActivated(d); });
}
void CZrDocumentManagerImpl::FireDocumentToBeDeactivated(CZrDocument* d)
{
    Fire([d](auto* r) { r->DocumentToBeDeactivated(d); });
}
void CZrDocumentManagerImpl::FireDocumentActivated(CZrDocument* d)
{
    Fire([d](auto* r) { r->DocumentActivated(d); });
}
void CZrDocumentManagerImpl::FireDocumentCreateCanceled(CZrDocument* d)
{
    Fire([d](auto* r) { r->DocumentCreateCanceled(d); });
}
void CZrDocumentManagerImpl::FireDocumentBecameCurrent(CZrDocument* d)
{
    Fire([d](auto* r) { r->DocumentBecameCurrent(d); });
}
void CZrDocumentManagerImpl::FireDocumentPreOpen(CZrDocument* d, const CZrString& path, int codePage, int flags)
{
    // Capturing by reference is enough, since Fire makes its calls before it returns and keeps
    // nothing.
    Fire([&](auto* r) { r->DocumentPreOpen(d, path, codePage, flags); });
}

// Null and already registered reactors are ignored, so a reactor is called once per notice however
// often it is added.
void CZrDocumentManagerImpl::AddReactor(CZrDocumentManagerReactor* reactor)
{
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

// Overwrites the entry with null instead of erasing it, which keeps the indexes of a running Fire
// valid. The reactor gets no further call, even from a firing under way, and the next outermost
// firing removes the entry.
void CZrDocumentManagerImpl::RemoveReactor(CZrDocumentManagerReactor* reactor)
{
    std::replace(m_reactors.begin(), m_reactors.end(), reactor, static_cast<CZrDocumentManagerReactor*>(nullptr));
}

// Finds the lowest number not in use. The set is sorted, so the first value that differs from the
// running count marks a gap: with 0, 1 and 3 taken the loop stops at 3 and answers 2. Numbers of
// closed documents are therefore given out again.
std::uint16_t CZrDocumentManagerImpl::AllocateDocumentNumber() const
{
    std::set<std::uint16_t> used;
    for (const OdSmartPtr<CZrDocument>& document : m_documents)
        used.insert(document->GetZrNumber());
    std::uint16_t number = 0;
    for (std::uint16_t taken : used) {
        if (taken != number)
            break;
        ++number;
    }
    return number;
}

bool CZrDocumentManagerImpl::IsListed(const CZrDocument* document) const
{
    return std::any_of(m_documents.begin(), m_documents.end(),
                       [document](const OdSmartPtr<CZrDocument>& listed) { return listed.get() == document; });
}

// A position in the list, which changes as documents close, not the document's number. The cast
// turns a negative index into a large one: -1 becomes 65535 and fails the range check unless the
// list is that long.
CZrDocument* CZrDocumentManagerImpl::GetDocumentAt(int index) const
{
    const auto position = static_cast<std::uint16_t>(index);
    return position < m_documents.size() ? m_documents[position].get() : nullptr;
}

CZrDocument* CZrDocumentManagerImpl::GetDocumentByNumber(int number) const
{
    for (const OdSmartPtr<CZrDocument>& document : m_documents)
        if (document->GetZrNumber() == static_cast<std::uint16_t>(number))
            return document.get();
    return nullptr;
}

// Only the low 16 bits count: 0x10002 finds the document numbered 2.
CZrDocument* CZrDocumentManagerImpl::FindDocumentByNumber(std::int32_t number) const
{
    return GetDocumentByNumber(static_cast<std::uint16_t>(number & 0xffff));
}

// Makes the handle the module's current one and remembers it, so that a later pop can go back to
// the one before. Without a setModuleHandle function the stack is still kept and the answer is 0.
std::int32_t CZrDocumentManagerImpl::PushResourceHandle(std::int32_t handle)
{
    m_resourceHandles.push_back(handle);
    return m_environment.setModuleHandle ? m_environment.setModuleHandle(handle) : 0;
}

// Drops the newest handle and sets the one below it again: after pushing 5 and then 7, a pop gives
// the module 5. Popping an empty stack does nothing and answers 0.
std::int32_t CZrDocumentManagerImpl::PopResourceHandle()
{
    if (m_resourceHandles.empty())
        return 0;
    m_resourceHandles.pop_back();
    // With the stack empty the module keeps the handle it was last given.
    if (m_resourceHandles.empty())
        return 0;
    return m_environment.setModuleHandle ? m_environment.setModuleHandle(m_resourceHandles.back()) : 0;
}

// The comparison ignores case. A document without a drawing is passed over, so one still in its
// first phase is not found by name.
CZrDocument* CZrDocumentManagerImpl::GetDocumentByName(const CZrString& name) const
{
    for (const OdSmartPtr<CZrDocument>& document : m_documents)
        if (!document->GetZrDatabase().isNull() && document->GetFileName().equalNoCase(name))
            return document.get();
    return nullptr;
}

CZrDocument* CZrDocumentManagerImpl::GetDocumentByDatabase(const OdRxObject* database) const
{
    // Without this test a null argument would match the first document that has no drawing yet.
    if (database == nullptr)
        return nullptr;
    for (const OdSmartPtr<CZrDocument>& document : m_documents)
        if (document->GetZrDatabase().get() == database)
            return document.get();
    return nullptr;
}

// The iterator gets plain pointers copied from the list: documents opened later do not appear in
// it, and it does not keep the ones it names alive.
CZrDocumentIteratorPtr CZrDocumentManagerImpl::NewIterator() const
{
    std::vector<CZrDocument*> documents;
    for (const OdSmartPtr<CZrDocument>& document : m_documents)
        documents.push_back(document.get());
    return OdRxObjectImpl<CZrDocumentIteratorImpl, CZrDocumentIterator>::createObject(std::move(documents));
}

// The first phase for both new and opened documents. Reactors hear of the document before it has
// its number or is in the list; the add-ons are told here only when a drawing is being opened. The
// caller gets a document that is listed and initialized but has no drawing.
OdSmartPtr<CZrDocument> CZrDocumentManagerImpl::CreateEmptyDocument(bool opening, const CZrString& path)
{
    // The document keeps the address of m_environment, so the manager has to outlive its
    // documents.
    OdSmartPtr<CZrDocument> document = OdRxObjectImpl<CZrDocumentImpl, CZrDocument>::createObject(this, &m_environment);
    FireDocumentCreateStarted(document.get());
    if (opening && m_environment.notifyAddOns)
        m_environment.notifyAddOns(AddOnNotice::kOpenBegins, path);
    // The number is chosen before the document joins the list; otherwise its own unset number
    // would count as taken.
    Impl(document.get())->SetNumber(AllocateDocumentNumber());
    m_documents.push_back(document);
    document->InitializeDocument();
    return document;
}

// Judges the DOCINIT run. It must have succeeded and also left a drawing attached, which the
// second phase does; failing either, the document is cancelled and closed.
CZrDocument* CZrDocumentManagerImpl::FinishFirstPhase(const OdSmartPtr<CZrDocument>& document,
                                                      const OdResBufPtr& result)
{
    if (!Succeeded(result) || document->GetZrDatabase().isNull()) {
        CancelDocumentCreation(document.get());
        return nullptr;
    }
    // A document that was created but is not the current one stays open, and the caller gets null
    // for it.
    return m_current == document.get() ? document.get() : nullptr;
}

// Reactors hear the cancellation first, while the document is still listed, and then the usual
// notices of a close.
void CZrDocumentManagerImpl::CancelDocumentCreation(CZrDocument* document)
{
    FireDocumentCreateCanceled(document);
    CloseDocument(document);
}

// Code 44 is the second phase, working on the document named in the request; other codes start the
// first phase. Null means failure in either phase, and a failed second phase leaves the document
// listed for the first phase to cancel.
CZrDocument* CZrDocumentManagerImpl::NewDocument(const CZrString& templatePath, const CZrNewDocumentRequest& request,
                                                 const OdString& text, const CZrString& documentName)
{
    if (request.code == 44) {
        CZrDocument* document = request.document;
        // The list is searched by address, so a pointer to a document that has left it is turned
        // down without being used.
        if (document == nullptr || !IsListed(document))
            return nullptr;
        OdRxObjectPtr database;
        if (!templatePath.isEmpty() && m_environment.loadDrawing) {
            CZrString error;
            database = m_environment.loadDrawing(templatePath, nullptr, OdString(), error);
        }
        // Noted before the fallback below fills the same pointer. A template that cannot be loaded
        // gives way to a fresh drawing, and templateUsed is then not called. The lowest bit of the
        // measurement value chooses between the two kinds of fresh drawing.
        const bool fromTemplate = !database.isNull();
        if (database.isNull() && m_environment.createDatabase)
            database = m_environment.createDatabase((request.measurement & 1) != 0);
        if (database.isNull())
            return nullptr;
        CZrString name = documentName;
        if (CZrDatabase* program = ProgramDatabaseOf(database.get())) {
            CZrFileData* file = program->GetFileData();
            if (!templatePath.isEmpty())
                file->SetFileLock(false); // the template stays free for others
            if (name.isEmpty())
                name = file->GetAutoName();
            // Whatever the template file was, the new drawing starts writable and without a file
            // type.
            file->SetFileType(CZrFileData::kNone);
            file->SetReadOnly(false);
            // Saved without a choice of format, the drawing takes the version the
            // profile names (or the newest one this program writes).
            const CZrSaveAsFormat format =
                SaveAsTypeToFormat(m_environment.saveAsType ? m_environment.saveAsType() : 0);
            file->SetVersion(format.version ? format.version : OdDb::kDHL_CURRENT);
        }
        if (OdDbDatabasePtr drawing = OdDbDatabase::cast(database.get()); !drawing.isNull()) {
            // Part of how the new drawing starts, not an edit to save.
            const bool colour = !m_environment.colourDependentPlotStyles || m_environment.colourDependentPlotStyles();
            // The program's own database class can make the change without being marked as
            // modified; other databases get it as an ordinary change. Without a
            // colourDependentPlotStyles function the mode is colour-dependent.
            if (auto* impl = dynamic_cast<CZrDatabaseImpl*>(drawing.get()))
                impl->ChangeWithoutModifying([&] { odDbSetPSTYLEMODE(*drawing, colour); });
            else
                odDbSetPSTYLEMODE(*drawing, colour);
        }
        // The last choice for a name, after the caller's and the file data's automatic one.
        // Numbers start at 0 and names at 1, so document 0 becomes Drawing1.dxf.
        if (name.isEmpty())
            name = CZrString(u"Drawing") + CZrString(QString::number(document->GetZrNumber() + 1)) + CZrString(u".dxf");
        // The name goes in before the drawing, so code that runs during the attachment already
        // finds it.
        document->SetFileName(name);
        document->AttachDatabase(database);
        if (CZrDatabase* program = ProgramDatabaseOf(database.get())) {
            // Three separate flags have to agree that the drawing has no file yet: this one, the
            // database's and the document's. CloseDocument reads this one to decide whether there
            // is a file lock to give up.
            program->GetFileData()->SetTitled(false);
            // DWGTITLED reads the drawing's own flag; its first save sets it again.
            if (auto* impl = dynamic_cast<CZrDatabaseImpl*>(program))
                impl->SetTitled(false);
        }
        Impl(document)->SetTitled(false);
        // Attaching can leave the document without its drawing. Returning before the created
        // notice keeps reactors from hearing of a document that the first phase then cancels.
        if (document->GetZrDatabase().isNull())
            return nullptr;
        FireDocumentCreated(document);
        if (fromTemplate && m_environment.templateUsed)
            m_environment.templateUsed(templatePath);
        if (m_environment.notifyAddOns)
            m_environment.notifyAddOns(AddOnNotice::kNewDrawing, document->GetFileName());
        ActivateDocument(document);
        return document;
    }

    const CZrDocument* previous = m_current;
    // The document current before the new one, passed on to DOCINIT by number; -1 when there was
    // none.
    const int previousNumber = previous ? previous->GetZrNumber() : -1;
    OdSmartPtr<CZrDocument> document = CreateEmptyDocument(false, CZrString());
    const CZrExpressionParserData options = DocInitOptions();
    OdResBufPtr result;
    // Codes 38 and 40 go to DOCINIT as they are, with the previous number and a 0. Other codes
    // travel inside a request 42: code 5 becomes 42, the previous number, 0, -1, 5, then the text,
    // the document name and the template path.
    if (request.code == 38 || request.code == 40) {
        result = RunExpressionArgs(true, document.get(), &options, OdResBuf::kRtString, kDocInit, OdResBuf::kRtInt16,
                                   request.code, OdResBuf::kRtInt32, previousNumber, OdResBuf::kRtInt32, 0,
                                   OdResBuf::kRtNone);
    } else {
        const std::u16string textValue = text.text();
        result = RunExpressionArgs(true, document.get(), &options, OdResBuf::kRtString, kDocInit, OdResBuf::kRtInt16,
                                   42, OdResBuf::kRtInt32, previousNumber, OdResBuf::kRtInt32, 0, OdResBuf::kRtInt32,
                                   -1, OdResBuf::kRtInt32, request.code, OdResBuf::kRtString, textValue.c_str(),
                                   OdResBuf::kRtString, documentName.c_str(), OdResBuf::kRtString, templatePath.c_str(),
                                   OdResBuf::kRtNone);
    }
    return FinishFirstPhase(document, result);
}

// Code 43 is the second phase, loading the file into the document named in the request; other
// codes start the first phase. As in NewDocument, a second phase that fails returns null and
// leaves the cancelling to the first.
CZrDocument* CZrDocumentManagerImpl::OpenDocument(const CZrString& path, const OdCodePageId* codePage,
                                                  const CZrOpenDocumentRequest& request, const OdString& password)
{
    const int codePageValue = codePage ? static_cast<int>(*codePage) : -1;
    if (request.code == 43) {
        CZrDocument* document = request.document;
        if (document == nullptr || !IsListed(document))
            return nullptr;
        // Sent before the file is read. No code page is told to reactors as 0, while the DOCINIT
        // request further down uses -1 for it.
        FireDocumentPreOpen(document, path, codePage ? codePageValue : 0, request.flags);
        OdRxObjectPtr database;
        CZrString error;
        // Recovery reports its own failures, so error stays empty on this path and nothing is
        // added to the command window below.
        if (request.flags & CZrOpenDocumentRequest::kRecover)
            database = RecoverDrawing(path, password);
        else if (m_environment.loadDrawing)
            database = m_environment.loadDrawing(path, codePage, password, error);
        if (database.isNull()) {
            if (!error.isEmpty())
                Impl(document)->WriteLineToCommandWindow(error);
            return nullptr;
        }
        // A drawing opened only for reading gives up its file lock at once; CloseDocument
        // accordingly leaves the lock of a read-only drawing alone.
        if (CZrDatabase* program = ProgramDatabaseOf(database.get());
            program && (request.flags & CZrOpenDocumentRequest::kReadOnly)) {
            program->GetFileData()->SetReadOnly(true);
            program->GetFileData()->SetFileLock(false);
        }
        document->SetFileName(path);
        document->AttachDatabase(database);
        Impl(document)->SetTitled(true);
        if (document->GetZrDatabase().isNull())
            return nullptr;
        // Converted before the created notice, so reactors and add-ons first meet the drawing with
        // its final plot styles. Without the function in the environment nothing is converted.
        if (m_environment.convertNamedPlotStylesOnOpen && m_environment.convertNamedPlotStylesOnOpen()) {
            if (OdDbDatabasePtr drawing = OdDbDatabase::cast(database.get()); !drawing.isNull())
                ConvertNamedPlotStylesToColour(*drawing);
        }
        FireDocumentCreated(document);
        if (m_environment.notifyAddOns)
            m_environment.notifyAddOns(AddOnNotice::kDrawingOpened, path);
        ActivateDocument(document);
        return document;
    }

    const CZrDocument* previous = m_current;
    const int previousNumber = previous ? previous->GetZrNumber() : -1;
    OdSmartPtr<CZrDocument> document = CreateEmptyDocument(true, path);
    const CZrExpressionParserData options = DocInitOptions();
    OdResBufPtr result;
    // Codes 0 to 3 travel inside a request 41: code 2 becomes 41, the previous number, the user
    // value, the code page, 2, and then the strings, with the password first and the path last.
    if (request.code >= 0 && request.code <= 3) {
        const std::u16string passwordText = password.text();
        result = RunExpressionArgs(true, document.get(), &options, OdResBuf::kRtString, kDocInit, OdResBuf::kRtInt16,
                                   41, OdResBuf::kRtInt32, previousNumber, OdResBuf::kRtInt32, request.userValue,
                                   OdResBuf::kRtInt32, codePageValue, OdResBuf::kRtInt32, request.code,
                                   OdResBuf::kRtString, passwordText.c_str(), OdResBuf::kRtString, u"",
                                   OdResBuf::kRtString, path.c_str(), OdResBuf::kRtNone);
    } else {
        // Other codes go to DOCINIT unchanged, without code page or password. The chain is built
        // by hand because its tail varies: the path is added only when there is one, followed by
        // whatever input is still waiting.
        OdResBufPtr chain =
            BuildResBufChain(OdResBuf::kRtString, kDocInit, OdResBuf::kRtInt16, request.code, OdResBuf::kRtInt32,
                             previousNumber, OdResBuf::kRtInt32, request.userValue, OdResBuf::kRtNone);
        if (!path.isEmpty())
            chain->last()->setNext(OdResBuf::newRb(OdResBuf::kRtString, OdString(path.str())).get());
        // The rest of the input that asked for the drawing continues in the new document.
        CZrExpressionParser* issuer = CZrExpressionParser::GetStaticExpressionParser();
        // The waiting input belongs to the document that was current. The static parser stands in
        // when there was none.
        if (auto* previousImpl = Impl(const_cast<CZrDocument*>(previous)))
            issuer = previousImpl->GetInputEngine().GetParameterParser();
        if (issuer != nullptr) {
            if (OdResBufPtr rest = issuer->GetBuffer())
                chain->last()->setNext(rest.get());
            // Emptied once its content is in the chain; otherwise the previous document would go
            // on to read the same input as well.
            issuer->ClearBuffer();
        }
        result = RunExpression(true, document.get(), &options, chain);
    }
    return FinishFirstPhase(document, result);
}

// Closes one document. Reactors hear in turn of the deactivation, the coming destruction and the
// destruction, and then of the activation of a successor if the closed document was the current
// one. Null is ignored.
void CZrDocumentManagerImpl::CloseDocument(CZrDocument* document)
{
    if (document == nullptr)
        return;
    const bool wasCurrent = document == m_current;
    if (wasCurrent)
        FireDocumentToBeDeactivated(document);
    if (CZrDatabase* program = ProgramDatabaseOf(document->GetZrDatabase().get())) {
        // The file lock is given up only for a drawing that is writable and has a file of its own.
        // This comes before the close, while the drawing can still be reached.
        const CZrFileData* file = program->GetFileData();
        if (!file->IsReadOnly() && file->IsTitled())
            program->LockFile(false);
    }
    FireDocumentToBeDestroyed(document);
    // Read before the close, while the document can still tell whether it has a drawing; the
    // destroyed notice passes it on. It is empty for a document that never got one.
    const CZrString fileName = document->GetZrDatabase().isNull() ? CZrString() : document->GetFileName();

    // The list may hold the last reference. This one keeps the document alive after it is erased,
    // so the destroyed notice can still hand it out.
    OdSmartPtr<CZrDocument> held(document);
    // A document outside the list skips the close itself, but the notices around it still go out.
    if (IsListed(document)) {
        FireBeginClose(document);
        document->CloseDocument();
        m_documents.erase(
            std::remove_if(m_documents.begin(), m_documents.end(),
                           [document](const OdSmartPtr<CZrDocument>& listed) { return listed.get() == document; }),
            m_documents.end());
    }
    FireDocumentDestroyed(document, fileName);
    if (wasCurrent) {
        m_current = nullptr;
        if (!m_documents.empty()) {
            // The last document in the list takes over, which is the newest one, not the one used
            // before. With A, B and C open and A current, closing A activates C. No quiescent
            // state is announced here, unlike in ActivateDocument.
            CZrDocument* next = m_documents.back().get();
            FireDocumentToBeActivated(next);
            m_current = next;
            FireDocumentActivated(next);
            FireDocumentBecameCurrent(next);
        }
    }
}

// Passes the close on to the drawing editor's own reactors. Nothing is sent without a drawing or
// an editor; an editor of another class cannot send the notice, and that is reported by an
// exception.
void CZrDocumentManagerImpl::FireBeginClose(CZrDocument* document)
{
    auto* drawing = dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get());
    OdEditorPtr editor = odedEditor();
    if (drawing == nullptr || editor.isNull())
        return;
    auto* platformEditor = dynamic_cast<OdEditorImpl*>(editor.get());
    if (platformEditor == nullptr)
        throw OdError_NotThatKindOfClass(editor->isA(), OdEditorImpl::desc());
    platformEditor->fire_beginClose(drawing);
}

void CZrDocumentManagerImpl::CloseAllDocuments()
{
    // Closing takes the document off the list, which ends the loop. Going from the back, with C
    // current in A, B, C, means B and then A become current for a moment before their own turn.
    while (!m_documents.empty())
        CloseDocument(m_documents.back().get());
}

// Makes a listed document current and returns the one that was current before. Asking for the
// current document or for an unlisted one changes nothing and sends no notice.
CZrDocument* CZrDocumentManagerImpl::ActivateWith(CZrDocument* document, bool broadcastQuiescent)
{
    CZrDocument* previous = m_current;
    if (document == m_current || !IsListed(document))
        return previous;
    if (previous)
        FireDocumentToBeDeactivated(previous);
    FireDocumentToBeActivated(document);
    // The switch sits between the notices on purpose: reactors to the two before it still find the
    // old document current, and reactors to the two after it find the new one.
    m_current = document;
    FireDocumentActivated(document);
    FireDocumentBecameCurrent(document);
    // Lets the document's input engine announce that it is idle. Only ActivateDocument asks for
    // this; a switch by window leaves it out.
    if (broadcastQuiescent)
        if (CZrDocumentImpl* impl = Impl(document))
            impl->GetInputEngine().FireBeginQuiescentState();
    return previous;
}

CZrDocument* CZrDocumentManagerImpl::ActivateDocument(CZrDocument* document)
{
    return ActivateWith(document, true);
}

// Activates the document shown in the window. An unknown window changes nothing and returns the
// current document; a switch returns the one that was current before, as ActivateWith does.
CZrDocument* CZrDocumentManagerImpl::ActivateDocumentByWindow(QWidget* window)
{
    if (m_current && m_current->GetDocumentWindow() == window)
        return m_current;
    for (const OdSmartPtr<CZrDocument>& document : m_documents)
        if (window != nullptr && document->GetDocumentWindow() == window)
            return ActivateWith(document.get(), false);
    return m_current;
}

// Picks the file type from the suffix, or from the file's content when the suffix is not a known
// one: PLAN.DWG is taken as dwg unread, while plan.bak is looked into. Null means nothing was
// recovered.
OdRxObjectPtr CZrDocumentManagerImpl::RecoverDrawing(const CZrString& path, const OdString& password)
{
    static const QRegularExpression known(QStringLiteral("dwg|dxf|dwt|vkr|qcd|shp"));
    CZrString type(QFileInfo(path.toQString()).suffix().toLower());
    if (!known.match(type.toQString()).hasMatch()) {
        CZrString recognised;
        if (RecogniseDrawingType(path, recognised))
            type = recognised;
    }
    OdRxObjectPtr database;
    CZrString error;
    // Tested again because recognition can fail or give a type outside the list, such as dwf. In
    // that case, or without a recovery function, the message box below tells the user.
    const bool recovering = known.match(type.toQString()).hasMatch() && m_environment.recoverDrawing;
    if (recovering)
        database = m_environment.recoverDrawing(path, type, password, error);
    // A recovery that ran has told its own failure.
    if (database.isNull() && !recovering && m_environment.messageBox)
        m_environment.messageBox(
            CZrString(QCoreApplication::translate("CZrDatabase", "Unable to recover drawing file")),
            CZrString(QCoreApplication::translate("CZrDatabase", "Recover Drawing")));
    return database;
}

// Guesses the type from the first 100 bytes at most. False, with an empty type, when the file
// cannot be read, is empty or shows none of the marks.
bool CZrDocumentManagerImpl::RecogniseDrawingType(const CZrString& path, CZrString& type)
{
    type = CZrString();
    QFile file(path.toQString());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(100);
    if (head.isEmpty())
        return false;
    // Only letters and digits are kept, so line breaks, signs and zero bytes cannot separate or
    // hide a mark.
    QString kept;
    for (char byte : head) {
        const QChar c = QChar::fromLatin1(byte);
        if (c.isLetterOrNumber())
            kept += c;
    }
    // The order matters, since a start with AC also contains it. A DWG file begins with its
    // version, such as AC1015; a text DXF file reaches it only after its header, as in
    // 0SECTION2HEADER9ACADVER1AC1015, and so falls to the second test.
    if (kept.startsWith(QLatin1String("AC"), Qt::CaseInsensitive))
        type = CZrString(u"dwg");
    else if (kept.contains(QLatin1String("AC"), Qt::CaseInsensitive))
        type = CZrString(u"dxf");
    else if (kept.startsWith(QLatin1String("DWF"), Qt::CaseInsensitive))
        type = CZrString(u"dwf");
    else if (kept.contains(QLatin1String("ZEMB"), Qt::CaseInsensitive))
        type = CZrString(u"vkr");
    return !type.isEmpty();
}
