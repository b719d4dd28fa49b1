/*
 * Reads a text palette file and turns its sections into tool bars, buttons and item definitions of
 * a group. ReadPalette walks through the file; a SETTINGS line makes a new tool bar, and a BUTTONS
 * line fills the latest one. The section readers take lines from the same stream up to their
 * closing line, after which the walk goes on. Buttons with the same command share one definition.
 */
#include "customisation/CZrPaletteFileConverter.h"
#include "customisation/UIText.h"

#include "customisation/CZrMenuFileConverter.h"
#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIImpl.h"
#include "customisation/CZrUIItemDefinitionImpl.h"
#include "customisation/CZrUIToolbarItemImpl.h"

#include <QFileInfo>
#include <QStringConverter>

// Fails just when the file cannot be opened; a file without any known section still gives true.
bool CZrPaletteFileConverter::Convert(const QString& path, CZrUIGroupImpl& group)
{
    m_file.setFileName(path);
    if (!QFileInfo(path).isFile() || !m_file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    m_stream.setDevice(&m_file);
    m_stream.setEncoding(QStringConverter::System);
    m_path = path;
    m_group = &group;
    ReadPalette(m_stream.readLine());
    return true;
}

// The tool bar is remembered between sections, so BUTTONS has to follow the SETTINGS it belongs
// to.
void CZrPaletteFileConverter::ReadPalette(QString line)
{
    CZrUIToolbarItemImpl* toolbar = nullptr;
    for (;;) {
        line = line.trimmed();
        if (line.startsWith(QLatin1String("SETTINGS"), Qt::CaseInsensitive)) {
            toolbar = static_cast<CZrUIToolbarItemImpl*>(m_group->Root().CreateToolbarItem(0, {}));
            // Added before its settings are read. A refused tool bar is released and the pointer
            // cleared, so later buttons are not put into it.
            if (m_group->Toolbars().Add(toolbar))
                ReadSettings(*toolbar);
            else {
                m_group->Root().ReleaseToolbarItem(toolbar);
                toolbar = nullptr;
            }
        } else if (line.startsWith(QLatin1String("BUTTONS"), Qt::CaseInsensitive))
            ReadButtons(toolbar ? toolbar->GetSubItems() : nullptr, toolbar ? Q(toolbar->GetName()) : QString());
        if (m_stream.atEnd())
            return;
        line = m_stream.readLine();
    }
}

void CZrPaletteFileConverter::ReadSettings(CZrUIToolbarItemImpl& toolbar)
{
    while (!m_stream.atEnd()) {
        const QString line = m_stream.readLine().trimmed();
        if (line.isEmpty())
            continue;
        // Any line starting with E closes the section, whatever follows the letter.
        if (line.startsWith(QLatin1Char('E'), Qt::CaseInsensitive))
            return;
        if (!line.startsWith(QLatin1String("CAPTION"), Qt::CaseInsensitive))
            continue;
        // Takes the text between the first two quotes: CAPTION = "Draw" gives "Draw".
        toolbar.SetName(CZrString(line.section(QLatin1Char('"'), 1, 1)));
        toolbar.SetObjectName(CZrString(Q(m_group->GetId()) + QLatin1Char('_') + Q(toolbar.GetUid())));
        toolbar.SetVisible(true);
    }
}

// Without a collection the buttons are still read, so their definitions reach the group, but the
// button objects are released.
void CZrPaletteFileConverter::ReadButtons(CZrUIToolbarItemCollectionImpl* items, const QString& toolbarName)
{
    while (!m_stream.atEnd()) {
        const QString line = m_stream.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive))
            continue;
        if (line.startsWith(QLatin1Char('E'), Qt::CaseInsensitive))
            return;
        const bool bitmap = line.startsWith(QLatin1String("BITMAPBUTTON"), Qt::CaseInsensitive);
        const bool text = line.startsWith(QLatin1String("TEXTBUTTON"), Qt::CaseInsensitive);
        if (!bitmap && !text)
            continue;
        auto* button = new CZrUIToolbarItemImpl(&m_group->Root());
        // 12 and 10 are the lengths of the two keywords. The result is not needed, since an empty
        // button is added as well.
        ReadButton(*button, line.mid(bitmap ? 12 : 10).trimmed(), toolbarName, bitmap);
        if (!items || !items->Add(button))
            m_group->Root().ReleaseToolbarItem(button);
    }
}

bool CZrPaletteFileConverter::ReadButton(CZrUIToolbarItemImpl& button, QString rest, const QString& toolbarName,
                                         bool bitmap)
{
    if (!rest.contains(QLatin1Char('=')))
        return false; // an empty button: a separator
    rest = rest.remove(QLatin1Char('=')).trimmed();
    const int comma = rest.indexOf(QLatin1Char(','));
    // The text before the first comma is the icon name of a bitmap button or the caption of a text
    // button; without a comma it is empty.
    QString first = comma < 0 ? QString() : rest.left(comma);
    if (!bitmap)
        first.remove(QLatin1Char('"'));
    QStringList help;
    QString macro;
    // No macro means no definition. The button is just named, from its caption or, for a bitmap
    // button, from its first help part.
    if (!ReadHelpAndMacro(rest, help, macro)) {
        if (!bitmap)
            button.SetName(CZrString(first));
        else if (!help.isEmpty())
            button.SetName(CZrString(help.first()));
        return true;
    }
    // Done before the lookup, as commands are stored with "^^" written out as "^C^C".
    macro.replace(QStringLiteral("^^"), QStringLiteral("^C^C"));
    const QString name = bitmap ? (help.isEmpty() ? QString() : help.first()) : first;
    CZrUIItemDefinitionCollectionImpl& definitions = m_group->Definitions();
    CZrUIItemDefinitionImpl* definition = definitions.FindByCommand(CZrString(macro));
    if (!definition) {
        // The codes are left out of the id but kept in the command: tool bar "Draw" and macro
        // "^C^C_line" give "ID_MNP_Draw__line".
        QString stripped = macro;
        stripped.remove(QStringLiteral("^P")).remove(QStringLiteral("^C"));
        const QString id = QStringLiteral("ID_MNP_") + toolbarName + QLatin1Char('_') + stripped;
        definition = m_group->Root().NewDefinition(CZrString(id), nullptr);
        definition->SetGroup(m_group);
        definition->SetName(CZrString(name));
        definition->SetCommand(CZrString(macro));
        if (!help.isEmpty())
            definition->SetDescription(CZrString(help.first()));
        definition->SetSmallIconName(CZrString(), CZrString());
        // A bitmap button has one icon name, stored as the large icon; a text button has none.
        definition->SetLargeIconName(CZrString(bitmap ? first : QString()), CZrString());
        if (!definitions.Add(definition)) {
            // Two commands that differ only in their control codes share an id.
            m_group->Root().ReleaseDefinition(definition);
            definition = definitions.Find(CZrString(id));
        }
    }
    button.SetDefinition(definition);
    // A bitmap button without help has no text to be named by, so its name is left alone.
    if (!bitmap || !help.isEmpty())
        button.SetName(CZrString(name));
    return true;
}
