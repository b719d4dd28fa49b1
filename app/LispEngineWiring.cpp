#include "app/LispEngineWiring.h"

#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "documents/DocumentEnvironment.h"

#include <QWidget>

namespace {

constexpr int kNormal = 5100;
constexpr int kError = -5001;

// What the registry asks of a document: its LISP engine loads files by name.
class DocumentLispInterface final : public AddOnDocumentInterface
{
public:
  explicit DocumentLispInterface(CZrDocumentImpl& document) : m_document(document) {}

  int LoadLispFileW(const CZrString& file) override { return m_document.GetLISPKernel().LoadFile(file); }
  // No add-on library loader exists yet.
  int LoadAddOnW(const CZrString&) override { return kError; }
  int UnloadAddOnW(const CZrString&) override { return kError; }
  // No add-on library is loaded, so nobody is told.
  int NotifyAddOns(int, const CZrString&) override { return kNormal; }
  OdRxObject* GetDatabaseIfAny() override { return m_document.GetZrDatabase().get(); }

private:
  CZrDocumentImpl& m_document;
};

} // namespace

LispEngineWiring::LispEngineWiring(CZrDocumentManagerImpl& documents, AddOnApplicationEnvironment& applications,
                                   DocumentEnvironment& environment)
  : m_documents(documents)
{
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
