#pragma once

#include "customisation/UIXmlNode.h"
#include "platform/kernel/CZrString.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

class CZrUIGroupImpl;
class CZrUIMenuItemCollectionImpl;
class CZrUIMenuItemImpl;
class CZrUIItemDefinitionImpl;

// The help parts between braces and the macro behind the first closing
// bracket of a menu or palette entry; false when the entry has no macro.
bool ReadHelpAndMacro(QString line, QStringList& help, QString& macro);

// Turns an older menu file into the content of a customisation group: the
// section format (headers opened by "***") and the block format of nested
// MENU, POPUP and MENUITEM lines. It writes no file itself; the group does.
class CZrMenuFileConverter
{
public:
    enum class Format
    {
        Unknown,
        Sections,
        Blocks
    };

    explicit CZrMenuFileConverter(CZrUIGroupImpl& group) : m_group(group) {}

    // False when the file cannot be read, is in neither format, or names a
    // group the root already holds; what was built before stays in the group.
    bool Convert(const QString& path);

    // The DIESEL prefix that marks a block-format entry disabled ("~") or
    // checked ("!.") from its flags.
    static QString BuildCheckExpression(const QString& flags);

    // Whether the conversion stopped because the menus nest deeper than a
    // customisation file may (kMaxUIXmlDepth levels).
    bool TooDeep() const { return m_tooDeep; }

private:
    // One logical line: lines ending in "+" are joined with the next.
    QString ReadLine();
    void PushBack() { m_pushedBack = true; }
    bool AtEnd() const { return !m_pushedBack && m_stream.atEnd(); }
    Format DetectFormat();

    bool ConvertSections();
    // Reads the buttons of one section into `collection`.
    void ReadButtonSection(const char* collection);
    void ReadPopSection(int number);
    void ReadMenuItems(CZrUIMenuItemCollectionImpl& collection, int depth);
    void ReadToolbarsSection();
    bool ReadMenuBlock(CZrUIMenuItemCollectionImpl& collection, QString line, const QString& prefix,
                       const QString& baseName, int depth);
    // False (and TooDeep from then on) when a submenu at `depth` would nest too deep.
    bool MayNest(int depth);
    void ReadMenuItemLine(CZrUIMenuItemImpl& item, QString line, const QString& prefix, const QString& baseName);

    CZrUIMenuItemImpl* NewMenuItem();
    CZrUIItemDefinitionImpl* NewDefinition(const QString& id);
    QString NewUniqueId() const;
    // A shortcut's name: the label as DIESEL evaluated in the open drawing.
    CZrString EvaluateLabel(const QString& label) const;

    CZrUIGroupImpl& m_group;
    QFile m_file;
    QTextStream m_stream;
    int m_macroCounter = 1;
    QString m_currentLine;
    bool m_pushedBack = false;
    bool m_tooDeep = false;
};
