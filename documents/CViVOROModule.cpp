/*
 * Finds the engine library's file, loads it, and makes and destroys engines through two exports
 * looked up by name at each call. Load must have succeeded before CreateEngine can give an engine.
 * Engines go back through DeleteEngine before Unload, because their code lives in the library.
 */
#include "documents/CViVOROModule.h"

#include "platform/kernel/CZrUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

CViVOROModule::CViVOROModule(QString folder) : m_folder(std::move(folder)) {}

CViVOROModule::~CViVOROModule()
{
    // In a destructor this binds to this class's own Unload; an override in a derived class does
    // not run.
    Unload();
}

QString CViVOROModule::FilePath() const
{
    QString folder = m_folder;
    if (folder.isEmpty())
        folder = CZrUtils::applicationDirPath().toQString();
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    return QDir(folder).absoluteFilePath(QStringLiteral("libVIVORO.so"));
}

bool CViVOROModule::Load()
{
    if (m_library.isLoaded())
        return true;
    const QString path = FilePath();
    // Only a file in the program folder, named by its absolute path, is loaded:
    // a library of that name anywhere else (the working folder) never is.
    if (!QFileInfo(path).isAbsolute() || !QFileInfo::exists(path))
        return false;
    m_library.setFileName(path);
    return m_library.load();
}

void CViVOROModule::Unload()
{
    if (m_library.isLoaded())
        m_library.unload();
}

ViVOROEngine* CViVOROModule::CreateEngine()
{
    if (!m_library.isLoaded())
        return nullptr;
    auto create = reinterpret_cast<CreateViVOROFunction>(m_library.resolve("CreateViVORO"));
    return create ? create() : nullptr;
}

void CViVOROModule::DeleteEngine(ViVOROEngine* engine)
{
    // Without the library there is no export to call, so the engine is left as it is.
    if (engine == nullptr || !m_library.isLoaded())
        return;
    if (auto destroy = reinterpret_cast<DeleteViVOROFunction>(m_library.resolve("DeleteViVORO")))
        destroy(engine);
}
