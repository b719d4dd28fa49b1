/*
 * Turns a language number into a message folder, a default locale and a set of translators that
 * replaces the application's current one. Number 0 stands for the system's language and is
 * resolved first; the numbers 1 to 20 index both the folder table and the locale table, so the two
 * must keep the same order. The reactor at the end repeats the whole load when the LANGUAGE
 * variable changes.
 */
#include "app/LoadTranslators.h"

#include "app/CZrApplication.h"
#include "app/ProgramComposition.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "mainwindow/CZrMainWindowImpl.h"

#include <QDir>
#include <QLocale>
#include <QTranslator>

#include <array>
#include <vector>

QString LanguageFolder(int language)
{
    // The empty first entry lets the language number serve as the index without subtracting one.
    static const std::array<const char*, 21> folders = {nullptr,
                                                        "german",
                                                        "english",
                                                        "turkish",
                                                        "hungarian",
                                                        "polish",
                                                        "japanese",
                                                        "french",
                                                        "chinese/traditional",
                                                        "chinese/simplified",
                                                        "italian",
                                                        "spanish",
                                                        "greek",
                                                        "korean",
                                                        "vietnamese",
                                                        "catalan",
                                                        "thai",
                                                        "dutch",
                                                        "russian",
                                                        "portuguese",
                                                        "czech"};
    // Guards the array access; 0 and 21 both give an empty name, which LoadTranslators takes as a
    // reason to stop.
    if (language < 1 || language > 20)
        return QString();
    return QString::fromLatin1(folders[std::size_t(language)]);
}

int SystemLanguageNumber()
{
    const QLocale system = QLocale::system();
    // The returned numbers are positions in the folder table above: Czech gives 20, its last
    // entry. A language without a folder falls back to 2, English.
    switch (system.language()) {
    case QLocale::Catalan:
        return 15;
    case QLocale::Chinese:
        // Any script other than Simplified counts as Traditional.
        return system.script() == QLocale::SimplifiedChineseScript ? 9 : 8;
    case QLocale::Czech:
        return 20;
    case QLocale::Dutch:
        return 17;
    case QLocale::French:
        return 7;
    case QLocale::German:
        return 1;
    case QLocale::Greek:
        return 12;
    case QLocale::Hungarian:
        return 4;
    case QLocale::Italian:
        return 10;
    case QLocale::Japanese:
        return 6;
    case QLocale::Korean:
        return 13;
    case QLocale::Polish:
        return 5;
    case QLocale::Portuguese:
        return 19;
    case QLocale::Russian:
        return 18;
    case QLocale::Spanish:
        return 11;
    case QLocale::Thai:
        return 16;
    case QLocale::Turkish:
        return 3;
    case QLocale::Vietnamese:
        return 14;
    default:
        return 2;
    }
}

namespace {

QLocale LocaleOf(int language)
{
    // Indexed without a range check: the caller must first have got a folder name for the number.
    static const std::array<QLocale::Language, 21> languages = {
        QLocale::AnyLanguage, QLocale::German,   QLocale::English, QLocale::Turkish, QLocale::Hungarian,
        QLocale::Polish,      QLocale::Japanese, QLocale::French,  QLocale::Chinese, QLocale::Chinese,
        QLocale::Italian,     QLocale::Spanish,  QLocale::Greek,   QLocale::Korean,  QLocale::Vietnamese,
        QLocale::Catalan,     QLocale::Thai,     QLocale::Dutch,   QLocale::Russian, QLocale::Portuguese,
        QLocale::Czech};
    // Entries 8 and 9 are both plain Chinese in the table, so the script has to be given here to
    // tell them apart.
    if (language == 8)
        return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::AnyTerritory);
    if (language == 9)
        return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::AnyTerritory);
    if (language == 19)
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    return QLocale(languages[std::size_t(language)]);
}

} // namespace

void LoadTranslators(CZrApplication& application, int language)
{
    if (language == 0)
        language = SystemLanguageNumber();
    const QString folderName = LanguageFolder(language);
    if (folderName.isEmpty())
        return;
    // Set before the folders are looked for, so dates and numbers follow the language even when no
    // messages are found.
    QLocale::setDefault(LocaleOf(language));
    const QString messages = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("messages"));
    QString folder = QDir::toNativeSeparators(QDir(messages).filePath(folderName));
    // A language without its own folder takes its files from the messages folder itself. If that
    // is missing too, the translators in use stay as they are.
    if (!QDir(folder).exists())
        folder = messages;
    if (!QDir(folder).exists())
        return;
    std::vector<QTranslator*> translators;
    // Once one file fails to load, the rest are not tried: if "commands" fails, only "kernel" is
    // loaded. The list still gets six translators, the later ones empty.
    bool previousLoaded = true;
    for (const char* module : {"kernel", "commands", "gui", "properties", "qt", "extcommands"}) {
        auto* translator = new QTranslator;
        if (previousLoaded)
            previousLoaded = translator->load(QString::fromLatin1(module), folder);
        translators.push_back(translator);
    }
    // The translators have no parent, so responsibility for them passes on with the list.
    application.ReplaceTranslators(std::move(translators));
}

void LanguageTranslatorsReactor::sysVarChanged(const OdDbDatabase*, const OdString& name)
{
    // The name is compared without regard to case; other variables are ignored.
    if (name.iCompare(u"LANGUAGE") != 0)
        return;
    CZrHostAppServicesImpl* host = m_application.Composition().HostServices();
    // Without host services, 0 selects the system's language.
    LoadTranslators(m_application, host ? int(host->getLANGUAGE()) : 0);
}
