#include "services/PlatformStartup.h"

#include "services/ModuleNames.h"

#include <QCoreApplication>
#include <QDir>

namespace {

using Step = PlatformStartup::Step;

QString tr(const char* text)
{
    return QCoreApplication::translate("CZrSystemServicesImpl", text);
}

// Shut-down order. Mostly the reverse of start-up, but the editor is handed
// back before the reactors that still watch it are removed, and the modules go
// after the network and before the classes they registered.
constexpr Step kStopOrder[] = {
    Step::PdfUnderlayCommands,
    Step::PdfExtensions,
    Step::TextEngine,
    Step::MouseHookCommand,
    Step::GeometryUtilities,
    Step::Validator,
    Step::ObjectManager,
    Step::Language,
    Step::DialogsAndPlot,
    Step::Profiles,
    Step::DocumentManagerReactors,
    Step::OleServer,
    Step::Automation,
    Step::Reactors,
    Step::Editor,
    Step::GripReactor,
    Step::Network,
    Step::WebRequest,
    Step::FeatureModules,
    Step::DocumentClasses,
    Step::ViewExtensions,
    Step::LayoutPaper,
    Step::EditorClasses,
    Step::Overrule,
    Step::Classes,
    Step::HostAppServices,
    Step::RegisterServices,
    Step::ExtensionServices,
    Step::RenderBase,
    Step::Graphics,
    Step::Platform,
};

} // namespace

PlatformStartup::PlatformStartup(Environment& environment) : m_environment(environment) {}

const QStringList& PlatformStartup::CountedFeatureModules()
{
    static const QStringList names = {QStringLiteral("ZRGripPoints"), QStringLiteral("ZRProperties"),
                                      QStringLiteral("ZRCurves"), QStringLiteral("TD_DynBlocks"),
                                      QStringLiteral("ZREvalWatcher")};
    return names;
}

const QStringList& PlatformStartup::CountedCommandModules()
{
    static const QStringList names = {QStringLiteral("ZRCommands"), QStringLiteral("ZRDimCommands")};
    return names;
}

const QStringList& PlatformStartup::ShutdownUnloadOrder()
{
    // The platform's own shut-down releases whatever is still loaded after
    // these (the 3D-mouse and PDF modules).
    static const QStringList names = {QStringLiteral("ZRGripPoints"),  QStringLiteral("ZRProperties"),
                                      QStringLiteral("ZRCurves"),      QStringLiteral("TD_DynBlocks"),
                                      QStringLiteral("ZREvalWatcher"), QStringLiteral("ZrConstraints"),
                                      QStringLiteral("ZRCommands"),    QStringLiteral("ZRDimCommands"),
                                      QStringLiteral("ZRCommandsPro"), QStringLiteral("ExtCommands")};
    return names;
}

QString PlatformStartup::ProfessionalModulePath(const QString& programFolder)
{
    return QStringLiteral("%1/ZRCommandsPro%2.tx").arg(programFolder, QString::fromUtf16(kModuleVersionSuffix));
}

void PlatformStartup::Start()
{
    if (m_count == 0) {
        try {
            StartSequence();
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            const std::optional<QString> platformError = m_describeError ? m_describeError(error) : std::nullopt;
            if (!platformError)
                throw;
            // A platform that did not come up is not a program that runs: say so
            // and end, instead of carrying on half started.
            ReportAndQuit(tr("The drawing platform could not be started: %1").arg(*platformError));
        }
    }
    ++m_count;
}

void PlatformStartup::Stop()
{
    // An unmatched stop must not wrap the count and disable the next start.
    if (m_count == 0)
        return;
    if (--m_count != 0)
        return;
    try {
        StopSequence();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const std::optional<QString> platformError = m_describeError ? m_describeError(error) : std::nullopt;
        if (!platformError)
            throw;
        qWarning("Shut-down of the drawing platform ended early: %s", qUtf8Printable(*platformError));
    }
}

void PlatformStartup::StartSequence()
{
    m_failureMark = false;
    m_reported = false;
    for (int step = 0; step < int(Step::Count); ++step)
        RunStep(Step(step));
}

void PlatformStartup::StopSequence()
{
    for (Step step : kStopOrder)
        StopStep(step);
    m_completed.fill(false);
}

void PlatformStartup::RunStep(Step step)
{
    if (const Hook& hook = m_start[size_t(step)])
        hook();

    switch (step) {
    case Step::FeatureModules:
        LoadCounted(CountedFeatureModules());
        break;
    case Step::ConstraintsModule:
        LoadOptional(QStringLiteral("ZrConstraints"));
        break;
    case Step::CommandModules: {
        // The professional commands exist only in some installations; their
        // absence is no failure. They are loaded from the very path tested.
        const QString professional = ProfessionalModulePath(m_environment.ProgramFolder());
        if (m_environment.FileExists(professional))
            LoadOptional(professional);
        LoadCounted(CountedCommandModules());
        LoadOptional(QStringLiteral("ExtCommands"));
        LoadOptional(QStringLiteral("Zr3DConnexion"));
        break;
    }
    case Step::FailureCheck:
        if (m_failureMark)
            ReportAndQuit(tr("Failed to load modules. The application will close.") + QStringLiteral("\n") +
                          tr("Please reinstall the application."));
        break;
    case Step::PdfModule:
        LoadOptional(QStringLiteral("PdfModuleVI"));
        break;
    default:
        break;
    }
    m_completed[size_t(step)] = true;
}

void PlatformStartup::StopStep(Step step)
{
    if (!m_completed[size_t(step)])
        return;
    m_completed[size_t(step)] = false;
    if (const Hook& hook = m_stop[size_t(step)])
        hook();
    if (step == Step::FeatureModules) {
        for (const QString& name : ShutdownUnloadOrder())
            if (m_loaded.contains(name))
                m_environment.UnloadModule(name);
        m_loaded.clear();
    }
}

void PlatformStartup::LoadCounted(const QStringList& names)
{
    // Every module is asked for, even after one failed, so that one report
    // covers the whole list and nothing loads half.
    for (const QString& name : names) {
        m_loaded << name;
        if (!m_environment.LoadModule(name))
            m_failureMark = true;
    }
}

void PlatformStartup::LoadOptional(const QString& name)
{
    const QString bare = name.contains(u'/') ? QStringLiteral("ZRCommandsPro") : name;
    m_loaded << bare;
    m_environment.LoadModule(name);
}

void PlatformStartup::ReportAndQuit(const QString& text)
{
    if (m_reported)
        return;
    m_reported = true;
    m_environment.ShowCritical(QCoreApplication::applicationName(), text);
    // A start that failed ends the process with a failure code.
    m_environment.Quit(1);
}
