#include "app/LispEngineWiring.h"

#include "app/CZrAppInfoImpl.h"
#include "app/CZrApplicationsImpl.h"
#include "documents/CZrDocumentImpl.h"
#include "platform/dialogs/ZRDCL.h"
#include "platform/dialogs/ZrDLG.h"
#include "platform/kernel/CZrAPIKernel.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "documents/DocumentEnvironment.h"

#include <QWidget>

namespace {

constexpr int kNormal = 5100;
constexpr int kError = -5001;

// What the registry asks of a document, answered by its add-on interface
// object: LISP files go to the engine, add-on libraries are loaded and
// unloaded by the engine through positions 18 and 20.
class DocumentLispInterface final : public AddOnDocumentInterface
{
public:
  explicit DocumentLispInterface(CZrDocumentImpl& document) : m_document(document) {}

  int LoadLispFileW(const CZrString& file) override { return m_document.GetLISPKernel().LoadFile(file); }
  int LoadAddOnW(const CZrString& file) override
  {
    CZrAPI* api = m_document.GetAPI();
    return api ? api->LoadAddOnDllW(file.toQString().toStdU16String().c_str()) : kError;
  }
  int UnloadAddOnW(const CZrString& file) override
  {
    CZrAPI* api = m_document.GetAPI();
    return api ? api->UnloadAddOnDllW(file.toQString().toStdU16String().c_str()) : kError;
  }
  // The add-on notifications are not sent yet, so nobody is told.
  int NotifyAddOns(int, const CZrString&) override { return kNormal; }
  OdRxObject* GetDatabaseIfAny() override { return m_document.GetZrDatabase().get(); }

private:
  CZrDocumentImpl& m_document;
};

// ZRAPI(): the interface object of the document the program works in now.
CZrAPI* ActiveDocumentInterface()
{
  CZrSystemServices* services = GetZrSystemServices();
  CZrDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
  auto* document = manager ? dynamic_cast<CZrDocumentImpl*>(manager->GetCurrentDocument()) : nullptr;
  return document ? document->GetAPI() : nullptr;
}

} // namespace

LispEngineWiring::LispEngineWiring(CZrDocumentManagerImpl& documents, CZrApplicationsImpl& registry,
                                   AddOnApplicationEnvironment& applications, DocumentEnvironment& environment)
  : m_documents(documents)
{
  m_addOnEnvironment.loadApplication = [&registry](CZrDocument* document, const QString& file) {
    CZrAppInfo* record = registry.LoadApplication(document, CZrString(file));
    return record != nullptr && record->GetLoadState() == CZrAppInfoImpl::kLoaded;
  };
  m_addOnEnvironment.unloadApplication = [&registry](CZrDocument* document, const QString& file) {
    return registry.UnloadApplication(document, CZrString(file));
  };
  m_addOnEnvironment.createDialogs = [] { return CreateHRTDialogs(); };
  m_addOnEnvironment.deleteDialogs = [](CZrHRTDialogs* dialogs) { DeleteHRTDialogs(dialogs); };
  m_addOnEnvironment.dialogLibrary = &ZRDCLExportTable();
  environment.makeAddOnInterface = [this](CZrDocumentImpl& document) -> CZrAPI* {
    return new CHRTWrapper(document, m_addOnEnvironment);
  };
  SetZrAPIProvider(&ActiveDocumentInterface);
  m_documents.AddReactor(&m_forget);
  applications.addOnInterface = [this](CZrDocument* document) { return InterfaceOf(document); };
  applications.notifyDocumentStart = [](CZrDocument* document) {
    if (auto* impl = dynamic_cast<CZrDocumentImpl*>(document))
      impl->GetLISPKernel().NotifyDocumentStart();
  };
  environment.mainWindowHandle = [&environment]() -> std::uintptr_t {
    auto* window = qobject_cast<QWidget*>(environment.mainWindow);
    return window ? static_cast<std::uintptr_t>(window->winId()) : 0;
  };
}

LispEngineWiring::~LispEngineWiring()
{
  SetZrAPIProvider(nullptr);
  m_documents.RemoveReactor(&m_forget);
}

AddOnDocumentInterface* LispEngineWiring::InterfaceOf(CZrDocument* document)
{
  auto* impl = dynamic_cast<CZrDocumentImpl*>(document);
  if (impl == nullptr)
    return nullptr;
  std::unique_ptr<AddOnDocumentInterface>& slot = m_interfaces[document];
  if (!slot)
    slot = std::make_unique<DocumentLispInterface>(*impl);
  return slot.get();
}
