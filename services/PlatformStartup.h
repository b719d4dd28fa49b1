#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <exception>
#include <functional>
#include <optional>

class OdRxModule;

// The start-up and shut-down of the drawing platform, in their fixed order.
// Steps that belong to other subsystems are hooks (a missing hook is
// skipped); module loading, the failure check and its one critical message
// are done here. Shut-down undoes only the steps that completed, so a start-up
// cut short by a platform error is taken down cleanly.
class PlatformStartup
{
public:
    // In the order start-up runs them.
    enum class Step : int
    {
        RegisterServices, // the services object becomes the kernel's
        Platform,         // odInitialize with the services' platform services
        Graphics,         // odgsInitialize
        RenderBase,
        ExtensionServices,
        AssertHandler,
        HostAppServices,
        SystemVariables,
        Classes,
        Overrule,
        EditorClasses,
        Editor, // the program's editor replaces the platform's
        LayoutPaper,
        ViewExtensions,
        DocumentClasses,
        WebRequest,
        FeatureModules, // counted
        Profiles,
        Network,
        ConstraintsModule,
        Reactors,
        Language,
        Validator,
        CommandModules, // the optional professional module, then counted ones, then optional ones
        DialogsAndPlot,
        Automation,
        OleServer,
        DocumentManagerReactors,
        ObjectManager,
        GeometryUtilities,
        FailureCheck,
        TextEngine,
        GripReactor,
        MouseHookCommand,
        PdfExtensions,
        PdfModule,
        PdfUnderlayCommands,
        Count
    };

    // What the sequence does to the world outside the hooks.
    class Environment
    {
    public:
        virtual ~Environment() = default;
        // Loads a module through the platform's dynamic linker; null when it fails.
        virtual OdRxModule* LoadModule(const QString& name) = 0;
        virtual void UnloadModule(const QString& name) = 0;
        virtual QString ProgramFolder() = 0;
        virtual bool FileExists(const QString& path) = 0;
        virtual void ShowCritical(const QString& caption, const QString& text) = 0;
        virtual void Quit(int exitCode) = 0;
    };

    using Hook = std::function<void()>;
    // A description of a platform error, or nothing for an exception that is
    // not the platform's (which then goes on to the caller).
    using ErrorDescriber = std::function<std::optional<QString>(std::exception_ptr)>;

    explicit PlatformStartup(Environment& environment);

    void SetStartHook(Step step, Hook hook) { m_start[size_t(step)] = std::move(hook); }
    void SetStopHook(Step step, Hook hook) { m_stop[size_t(step)] = std::move(hook); }
    void SetErrorDescriber(ErrorDescriber describer) { m_describeError = std::move(describer); }

    // Counted: only the first Start starts, only the Stop that balances it stops.
    void Start();
    void Stop();

    int StartCount() const { return m_count; }
    bool Completed(Step step) const { return m_completed[size_t(step)]; }
    bool Failed() const { return m_failureMark; }

    static const QStringList& CountedFeatureModules();
    static const QStringList& CountedCommandModules();
    static const QStringList& ShutdownUnloadOrder();
    static QString ProfessionalModulePath(const QString& programFolder);

private:
    void RunStep(Step step);
    void StopStep(Step step);
    void LoadCounted(const QStringList& names);
    void LoadOptional(const QString& name);
    void ReportAndQuit(const QString& text);
    void StartSequence();
    void StopSequence();

    Environment& m_environment;
    std::array<Hook, size_t(Step::Count)> m_start;
    std::array<Hook, size_t(Step::Count)> m_stop;
    std::array<bool, size_t(Step::Count)> m_completed{};
    ErrorDescriber m_describeError;
    unsigned m_count = 0;
    bool m_failureMark = false;
    bool m_reported = false;
    QStringList m_loaded;
};
