#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <QtGlobal>

#include <clocale>
#include <locale>
#include <memory>
#include <string>

// Puts a German number format (decimal comma) in force for its lifetime, in
// the C library and in the C++ global locale, so that code reading or
// printing numbers by the user's locale shows itself. The C library's comes
// from an installed de_DE locale, else from one compiled into a temporary
// folder with localedef; without either only the C++ locale has the comma.
class GermanNumberLocale
{
public:
    GermanNumberLocale() : m_previousC(std::setlocale(LC_ALL, nullptr)), m_previousCpp(std::locale())
    {
        m_cLocale = setGerman() || (compileGerman() && setGerman());
        std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    }
    ~GermanNumberLocale()
    {
        std::setlocale(LC_ALL, m_previousC.c_str());
        std::locale::global(m_previousCpp);
        if (m_locPathSet) {
            if (m_hadLocPath)
                qputenv("LOCPATH", m_previousLocPath);
            else
                qunsetenv("LOCPATH");
        }
    }
    GermanNumberLocale(const GermanNumberLocale&) = delete;
    GermanNumberLocale& operator=(const GermanNumberLocale&) = delete;

    // True when the C library prints and reads numbers with a comma.
    bool cLocaleSet() const { return m_cLocale; }

private:
    struct CommaPoint : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    static bool setGerman()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name))
                return true;
        }
        return false;
    }

    bool compileGerman()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        if (!m_folder->isValid())
            return false;
        const int exitCode = QProcess::execute(
            QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                          QStringLiteral("UTF-8"), m_folder->filePath(QStringLiteral("de_DE.UTF-8"))});
        if (exitCode != 0)
            return false;
        m_hadLocPath = qEnvironmentVariableIsSet("LOCPATH");
        m_previousLocPath = qgetenv("LOCPATH");
        qputenv("LOCPATH", m_folder->path().toLocal8Bit());
        m_locPathSet = true;
        return true;
    }

    std::string m_previousC;
    std::locale m_previousCpp;
    std::unique_ptr<QTemporaryDir> m_folder;
    bool m_locPathSet = false;
    bool m_hadLocPath = false;
    QByteArray m_previousLocPath;
    bool m_cLocale = false;
};
