#pragma once

#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIImpl.h"
#include "customisation/UIText.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A root with its messages collected, and a temporary folder for files.
class CustomisationTest : public ::testing::Test
{
protected:
    CustomisationTest()
    {
        CZrUIImpl::Environment environment;
        environment.xmlError = [this](const QString& text) { xmlErrors << text; };
        environment.information = [this](const QString& title, const QString& text) {
            information << title + QStringLiteral(" / ") + text;
        };
        environment.profileFolder = [this] { return profileFolder; };
        environment.mainCustomizationFile = [this] { return mainFile; };
        environment.programFolder = [this] { return dir.filePath(QStringLiteral("bin")); };
        environment.language = [this] { return language; };
        environment.parsedCopyFolder = [this] { return parsedCopies; };
        root.SetEnvironment(environment);
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    void WriteFile(const QString& path, const QByteArray& bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The shipped start-up menu in English: one group with a File menu.
    void WriteStartupMenu() const
    {
        QDir(dir.path()).mkpath("Default Files/StartupMenu/english");
        WriteFile(Path("Default Files/StartupMenu/english/menu.xml"),
                  "<ui><group name=\"Startup\" id=\"{s}\"><menus><menu name=\"File\" definition_ref=\"\"/></menus>"
                  "</group></ui>");
    }

    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    CZrUIGroupImpl* NewGroup() { return static_cast<CZrUIGroupImpl*>(root.CreateGroup({}, {})); }

    // A group read from the text of a group file and added to the root.
    CZrUIGroupImpl* GroupFromText(const QString& text)
    {
        QByteArray bytes = text.toUtf8();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        UIXmlNode document;
        UIXmlError error;
        EXPECT_TRUE(ParseUIXml(buffer, document, error)) << error.message.toStdString();
        CZrUIGroupImpl* group = NewGroup();
        group->ReadXml(document);
        EXPECT_TRUE(root.AddGroup(group));
        return group;
    }

    QTemporaryDir dir;
    QStringList xmlErrors;
    QStringList information;
    QString profileFolder;
    QString mainFile;
    // Where the groups keep their parsed copies; none unless a test names one.
    QString parsedCopies;
    int language = 2;
    CZrUIImpl root;
};
