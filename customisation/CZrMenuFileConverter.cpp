/*
 * Reads a text menu file and builds menus, tool bars, item definitions, button assignments and
 * shortcuts in a customisation group. Convert opens the file, picks the format from its first
 * telling line, rewinds, and runs either the section readers or the recursive block reader. The
 * readers share one stream through ReadLine, and a section reader that meets the next header
 * pushes it back so that ConvertSections can dispatch it. Entries share command definitions held
 * by the group, found by tag in the section format and by command text in the block format. Once a
 * menu nests too deep, m_tooDeep stays set and makes Convert fail.
 */
#include "customisation/CZrMenuFileConverter.h"
#include "customisation/UIText.h"

#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIImpl.h"
#include "customisation/CZrUIItemDefinitionImpl.h"
#include "customisation/CZrUIMenuItemImpl.h"
#include "customisation/CZrUIToolbarItemImpl.h"
#include "documents/CZrDIESELParser.h"

#include <QFileInfo>
#include <QStringConverter>

namespace {
// The text up to the first occurrence of a character; empty when it does not occur.
QString TextBefore(const QString& text, QChar c)
{
    const int at = text.indexOf(c);
    return at < 0 ? QString() : text.left(at);
}

// Everything after the first occurrence of a character; the whole text when it does not occur.
QString DeleteThrough(const QString& text, QChar c)
{
    const int at = text.indexOf(c);
    return at < 0 ? text : text.mid(at + 1);
}

// Trims one end only, so blanks at the end of a macro survive when ReadMenuItems cuts the line up.
QString TrimStart(const QString& text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i);
}

QString TrimEnd(const QString& text)
{
    int n = int(text.size());
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

// A section line without its indent: the spaces, then the tabs, it starts with.
QString WithoutIndent(const QString& line)
{
    int i = 0;
    while (i < line.size() && line.at(i) == QLatin1Char(' '))
        ++i;
    while (i < line.size() && line.at(i) == QLatin1Char('\t'))
        ++i;
    return line.mid(i);
}

// The text between the first opening bracket and the next closing one, and
// what follows that closing bracket; false when the line has no brackets.
bool SplitBracket(const QString& line, QString& inside, QString& after)
{
    // For example, "ID_Open [&Open]^C^C_open" gives inside "&Open" and after "^C^C_open". Without
    // a closing bracket the rest of the line is inside and after is empty.
    const int open = line.indexOf(QLatin1Char('['));
    if (open < 0)
        return false;
    const int close = line.indexOf(QLatin1Char(']'), open + 1);
    inside = close < 0 ? line.mid(open + 1) : line.mid(open + 1, close - open - 1);
    after = close < 0 ? QString() : line.mid(close + 1);
    return true;
}

// A section number: without a drawing's units formatter, plain decimal. A
// header without a number gives none.
bool SectionNumber(const QString& text, int& number)
{
    // toInt rejects text with anything but a number in it, so " 3 " gives 3 while "3A" and an
    // empty text give false.
    bool ok = false;
    number = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

// The help parts between braces and the macro behind the first closing
// bracket, as the block format and the palettes write them; false without a macro.
bool ReadHelpAndMacro(QString line, QStringList& help, QString& macro)
{
    // The help is filled in before the bracket test, so a caller gets it even when the result is
    // false; without a brace the caller's list is left as it was. For example, "{Draws a
    // line}[x]^C^C_line" gives the help "Draws a line" and the macro "^C^C_line".
    if (const int brace = line.indexOf(QLatin1Char('{')); brace >= 0) {
        line = line.mid(brace + 1);
        help = TextBefore(line, QLatin1Char('}')).split(QLatin1Char('|'));
    }
    if (!line.contains(QLatin1Char('[')))
        return false;
    macro = DeleteThrough(line, QLatin1Char(']'));
    return true;
}

namespace {
// Removes both codes wherever they stand, not just at the start. Macros that differ only in these
// codes therefore give the same text, and ReadMenuItemLine has to cope with the equal ids that
// follow.
QString StripControlPrefixes(QString macro)
{
    return macro.remove(QStringLiteral("^P")).remove(QStringLiteral("^C"));
}

// The collections the button sections numbered 1 to 4 fill, in that order
// (no modifier, Shift, Ctrl, Ctrl+Shift).
using ButtonCollections = const char* const[4];
// Indexed by section number minus one, so the order of the names is part of the file format.
const ButtonCollections kMouseButtons = {"mouse_clicks", "mouse_shift_clicks", "mouse_ctrl_clicks",
                                         "mouse_ctrl_shift_clicks"};
const ButtonCollections kTabletButtons = {"tablet_clicks", "tablet_shift_clicks", "tablet_ctrl_clicks",
                                          "tablet_ctrl_shift_clicks"};

// Tells ConvertSections which reader takes the lines below a header. Ignored has no reader: its
// lines are passed over until the next "***" header.
enum class MenuSection
{
    Buttons,
    Pop,
    Toolbars,
    Ignored
};

// The sections a menu file is read by, found by a keyword in their header.
struct MenuSectionRow
{
    // Compared with the upper-cased header, so it must be written in capitals here.
    const char* keyword;
    MenuSection kind;
    const ButtonCollections* buttons; // the collections of a button section
};

// The first row whose keyword occurs anywhere in the header wins, so the order of the rows counts.
// The pointer to the collections is read for button rows alone and may be null in the others.
const MenuSectionRow kMenuSections[] = {{"BUTTONS", MenuSection::Buttons, &kTabletButtons},
                                        {"AUX", MenuSection::Buttons, &kMouseButtons},
                                        {"POP", MenuSection::Pop, nullptr},
                                        {"TABLET", MenuSection::Ignored, nullptr},
                                        {"HELPSTRINGS", MenuSection::Ignored, nullptr},
                                        {"TOOLBARS", MenuSection::Toolbars, nullptr}};
} // namespace

// Needs the active document because DIESEL expressions are evaluated against a drawing.
CZrString CZrMenuFileConverter::EvaluateLabel(const QString& label) const
{
    // Without an open drawing (as at start-up) the label is kept as written.
    CZrDocument* document = m_group.Root().Context().ActiveDocument();
    if (!document)
        return CZrString(label);
    return CZrDIESELParser(document, true).Evaluate(CZrString(label));
}

QString CZrMenuFileConverter::NewUniqueId() const
{
    return Q(m_group.Root().NewUniqueId());
}

CZrUIMenuItemImpl* CZrMenuFileConverter::NewMenuItem()
{
    auto* item = static_cast<CZrUIMenuItemImpl*>(m_group.Root().CreateMenuItem(0, {}, {}, {}));
    // Sub-items get their uids from the group while they are read.
    item->SetGroup(&m_group);
    return item;
}

// The new definition does not belong to the group until Definitions().Add accepts it; a caller
// whose definition is refused has to release it through the root.
CZrUIItemDefinitionImpl* CZrMenuFileConverter::NewDefinition(const QString& id)
{
    return m_group.Root().NewDefinition(CZrString(id), nullptr);
}

// Returns the pushed-back line once if there is one, otherwise the next joined line. "^C^C_li+"
// followed by "ne" comes back as "^C^C_line".
QString CZrMenuFileConverter::ReadLine()
{
    if (m_pushedBack) {
        m_pushedBack = false;
        return m_currentLine;
    }
    // The loop, rather than a single test, lets an entry run over several lines, since the line
    // just joined may end in a plus as well.
    QString line = m_stream.readLine();
    while (line.endsWith(QLatin1Char('+')) && !m_stream.atEnd()) {
        line.chop(1);
        line += m_stream.readLine();
    }
    // A plus on the file's last line has nothing to join with, so it is dropped instead of ending
    // up in a macro.
    if (line.endsWith(QLatin1Char('+')))
        line.chop(1);
    // Kept in its joined form, so a pushed-back line is returned whole without touching the
    // stream.
    m_currentLine = line;
    return line;
}

// Looks at the first word of each line until one decides. The word "MENU" has to stand alone in
// capitals, so "MENUITEM" does not count, while "***" may be followed by anything. Lines that open
// with a slash and lines that fit neither format are passed over.
CZrMenuFileConverter::Format CZrMenuFileConverter::DetectFormat()
{
    while (!m_stream.atEnd()) {
        const QString line = TrimStart(m_stream.readLine());
        if (line.startsWith(QLatin1Char('/')))
            continue;
        const QString word = line.section(QLatin1Char(' '), 0, 0);
        if (word.left(3) == QLatin1String("***"))
            return Format::Sections;
        if (word == QLatin1String("MENU"))
            return Format::Blocks;
    }
    return Format::Unknown;
}

// Fills the group as it reads, without undoing anything on failure, so a caller that gets false
// may hold a partly filled group.
bool CZrMenuFileConverter::Convert(const QString& path)
{
    m_file.setFileName(path);
    if (!QFileInfo(path).isFile() || !m_file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    m_stream.setDevice(&m_file);
    m_stream.setEncoding(QStringConverter::Utf8);
    const Format format = DetectFormat();
    // Detection has used up lines of the stream, and the readers need the file from its start.
    m_stream.seek(0);
    m_pushedBack = false;
    switch (format) {
    case Format::Sections:
        // ConvertSections also returns true when it stopped for depth, so the flag has to be
        // tested as well.
        return ConvertSections() && !m_tooDeep;
    case Format::Blocks: {
        // ReadMenuBlock expects a line that has already been read, as it does when it calls itself
        // for a submenu. The file's base name goes into the ids of the definitions it makes.
        const QString first = ReadLine();
        return ReadMenuBlock(m_group.Menus(), first, QString(), QFileInfo(path).baseName(), 1) && !m_tooDeep;
    }
    case Format::Unknown:
        break;
    }
    return false;
}

// The flag is set here and not cleared, so one refusal stops the loops at every level above. A
// depth equal to kMaxUIXmlDepth is still allowed.
bool CZrMenuFileConverter::MayNest(int depth)
{
    if (depth > kMaxUIXmlDepth)
        m_tooDeep = true;
    return !m_tooDeep;
}

// ---------------------------------------------------------------------------
// Section format

bool CZrMenuFileConverter::ConvertSections()
{
    m_macroCounter = 1;
    while (!AtEnd() && !m_tooDeep) {
        const QString line = TrimStart(ReadLine());
        // Also skips what no reader took: the lines of ignored sections, and those left after a
        // menu that ended at an empty line.
        if (!line.startsWith(QLatin1String("***")))
            continue;
        // "***MENUGROUP=SAMPLE" splits into two parts and names the group; "***POP3" stays in one
        // part and opens a section.
        const QStringList parts = line.mid(3).split(QLatin1Char('='));
        if (parts.size() == 2 && parts.at(0) == QLatin1String("MENUGROUP")) {
            m_group.SetName(CZrString(parts.at(1)));
            // A group may meet its own name again; only another one conflicts.
            CZrUIGroup* other = m_group.Root().FindGroup(CZrString(parts.at(1)));
            // The name is already set at this point, so the group keeps it even though the
            // conversion fails.
            if (other && other != &m_group)
                return false;
            continue;
        }
        if (parts.size() != 1)
            continue;
        const QString header = parts.at(0);
        const QString upper = header.toUpper();
        for (const MenuSectionRow& entry : kMenuSections) {
            const QLatin1String keyword(entry.keyword);
            if (!upper.contains(keyword))
                continue;
            int number = 0;
            // Counts on the keyword opening the header: "POP12" leaves "12", "AUX2" leaves "2",
            // and "TOOLBARS" leaves nothing, which is no number.
            const bool numbered = SectionNumber(header.mid(keyword.size()), number);
            switch (entry.kind) {
            case MenuSection::Buttons:
                // The range check guards the array of four names. A button section outside it is
                // not read, and its lines are skipped by the outer loop.
                if (numbered && number >= 1 && number <= 4)
                    ReadButtonSection((*entry.buttons)[number - 1]);
                break;
            case MenuSection::Pop:
                // Without a number it is no menu-bar menu: a context menu keeps its lines.
                ReadPopSection(numbered ? number : 0);
                break;
            case MenuSection::Toolbars:
                ReadToolbarsSection();
                break;
            case MenuSection::Ignored:
                break;
            }
            // Stops at the first matching row, so a header is not read again under a second
            // keyword.
            break;
        }
    }
    return true;
}

// Turns each macro line into a definition of its own and assigns it to the next button, counting
// from 1 within the section. An empty line, a line opening with a star, or the end of the file
// finishes the section.
void CZrMenuFileConverter::ReadButtonSection(const char* collection)
{
    int button = 1;
    while (!AtEnd()) {
        QString line = ReadLine();
        // Tested before trimming: a line holding just blanks does not end the section but goes on
        // to be stored as an empty command, which keeps the following macros on their buttons.
        if (line.isEmpty())
            return;
        line = TrimStart(line);
        if (line.startsWith(QLatin1Char('/')))
            continue;
        if (line.startsWith(QLatin1Char('*'))) {
            // The line may be the next section's header, which ConvertSections must still see.
            PushBack();
            return;
        }
        line = TrimEnd(line);
        CZrUIItemDefinitionImpl* definition = NewDefinition(NewUniqueId());
        // The counter runs on across the button sections, so names stay distinct although button
        // numbers start again at 1 in each.
        const QString name = QStringLiteral("Button Macro %1").arg(m_macroCounter);
        definition->SetName(CZrString(name));
        definition->SetCommand(CZrString(line));
        // A refused definition is released and uses up neither a button number nor a macro number.
        if (!m_group.Definitions().Add(definition)) {
            m_group.Root().ReleaseDefinition(definition);
            continue;
        }
        m_group.AddConvertedButton(QString::fromLatin1(collection), definition->GetId(), button, CZrString(name));
        ++button;
        ++m_macroCounter;
    }
}

// Reads one menu: optional "**" alias lines, then the title line, then the entries through
// ReadMenuItems. It returns after that one menu.
void CZrMenuFileConverter::ReadPopSection(int number)
{
    // Numbers 1 to 499 are menu-bar menus. Anything else, such as 0 for a header without a number
    // or 500 and above, becomes a context menu.
    CZrUIMenuItemCollectionImpl& collection = number >= 1 && number <= 499 ? m_group.Menus() : m_group.ContextMenus();
    QString alias;
    while (!AtEnd()) {
        const QString line = WithoutIndent(ReadLine());
        if (line.isEmpty() || line.startsWith(QLatin1Char('/')))
            continue;
        if (line.startsWith(QLatin1String("***"))) {
            PushBack();
            return;
        }
        if (line.startsWith(QLatin1String("**"))) {
            // If several alias lines come before the title, the last one counts. "**FILE" gives
            // the alias "FILE".
            alias = TrimEnd(line.mid(2));
            continue;
        }
        CZrUIMenuItemImpl* menu = NewMenuItem();
        QString tag = TextBefore(line, QLatin1Char('[')).trimmed();
        // The tag is the text before the bracket and serves as the menu's uid, so a title without
        // one needs a made-up id.
        if (tag.isEmpty())
            tag = NewUniqueId();
        menu->SetUid(CZrString(tag));
        QString name;
        QString macro;
        // A title without brackets is named by its text, not left a nameless separator.
        if (!SplitBracket(line, name, macro))
            name = line.trimmed();
        menu->SetLabel(CZrString(name));
        // The section number stays available as an alias, such as "POP3"; a section without a
        // number gets "POP0".
        menu->AddAlias(CZrString(QStringLiteral("POP%1").arg(number)));
        menu->AddAlias(CZrString(alias));
        collection.Add(menu);
        // Registers the aliases the menu itself reports, once it has been put in its collection.
        for (const CZrString& each : menu->GetAliases())
            m_group.RegisterMenuAlias(each, menu);
        ReadMenuItems(*menu->GetSubItems(), 1);
        return;
    }
}

// Reads one level of entries. "[->Draw]" opens a submenu, read by a nested call, and "[<-Circle]"
// is the last entry of its level. So with "[->Draw]", "[Line]", "[<-Circle]", "[Help]", the
// entries Line and Circle land in Draw, and Help becomes Draw's neighbour.
void CZrMenuFileConverter::ReadMenuItems(CZrUIMenuItemCollectionImpl& collection, int depth)
{
    while (!AtEnd() && !m_tooDeep) {
        QString line = TrimStart(ReadLine());
        // A line of blanks ends the level as an empty one does.
        if (line.isEmpty())
            return;
        if (line.startsWith(QLatin1Char('/')))
            continue;
        if (line.startsWith(QLatin1String("***"))) {
            // With nested levels the header is pushed back again by each caller in turn, so it
            // closes them all and still reaches ConvertSections.
            PushBack();
            return;
        }
        QString label;
        QString macro;
        if (!SplitBracket(line, label, macro))
            continue; // no entry without its bracketed label
        QString tag = TextBefore(line, QLatin1Char('[')).trimmed();
        CZrUIMenuItemImpl* item = NewMenuItem();
        bool last = false;
        if (label == QLatin1String("--") || label == QLatin1String("~--"))
            item->MakeSeparator();
        else if (label.startsWith(QLatin1String("->"))) {
            item->SetLabel(CZrString(label.mid(2)));
            // When nesting is refused the item is still added below without entries, and the loop
            // then ends because m_tooDeep is set.
            if (MayNest(depth + 1))
                ReadMenuItems(*item->GetSubItems(), depth + 1);
        } else {
            if (tag.isEmpty())
                tag = NewUniqueId();
            // The marker has to come off before the shortcut and the name are taken from the
            // label. The return waits until the entry has been added.
            if (label.startsWith(QLatin1String("<-"))) {
                label = label.mid(2);
                last = true;
            }
            QString shortcut;
            bool hasShortcut = false;
            // This is a backslash followed by the letter t as written in the file, not a tab
            // character, hence the step of 2. "&Open\tCtrl+O" gives the label "&Open" and the
            // shortcut "Ctrl+O".
            if (const int tab = label.indexOf(QLatin1String("\\t")); tab >= 0) {
                shortcut = label.mid(tab + 2);
                label = label.left(tab);
                hasShortcut = true;
            }
            // A tag the group already knows keeps its command and name; this line's macro is then
            // not used.
            CZrUIItemDefinitionImpl* definition = m_group.Definitions().Find(CZrString(tag));
            if (!definition) {
                definition = NewDefinition(tag);
                definition->SetCommand(CZrString(macro));
                // The old way to mark an access key is a slash and the key before the text, so
                // "/LLine" is named "Line".
                definition->SetName(CZrString(label.startsWith(QLatin1Char('/')) ? label.mid(2) : label));
                if (!m_group.Definitions().Add(definition)) {
                    m_group.Root().ReleaseDefinition(definition);
                    // The entry stays in the menu with its label but without a definition, and its
                    // shortcut is left out.
                    definition = nullptr;
                }
            }
            if (hasShortcut && definition)
                m_group.AddConvertedShortcut(definition->GetId(), shortcut, EvaluateLabel(label));
            item->SetDefinition(definition);
            if (label.startsWith(QLatin1Char('/'))) {
                // Rewrites the old access key mark: "/LLine" becomes "&LLine", and dropping the
                // character at index 1 gives "&Line".
                label.replace(QLatin1Char('/'), QLatin1Char('&'));
                label.remove(1, 1);
            }
            item->SetLabel(CZrString(label));
        }
        collection.Add(item);
        if (last)
            return;
    }
}

// Reads tool bars one after another, with their buttons and separators going into the one
// currently open. Definitions are kept in the group even if a button stands outside a tool bar.
void CZrMenuFileConverter::ReadToolbarsSection()
{
    // Held by this method alone until closeToolbar offers it to the group; null while no tool bar
    // is open.
    CZrUIToolbarItemImpl* open = nullptr;
    // Adds the finished tool bar, or releases it if the group refuses. Clearing the pointer makes
    // a second call harmless.
    auto closeToolbar = [&] {
        if (open && !m_group.Toolbars().Add(open))
            m_group.Root().ReleaseToolbarItem(open);
        open = nullptr;
    };
    while (!AtEnd()) {
        const QString line = TrimEnd(WithoutIndent(ReadLine()));
        if (line.isEmpty() || line.startsWith(QLatin1Char('/')))
            continue;
        if (line.startsWith(QLatin1String("***"))) {
            PushBack();
            break;
        }
        if (line.startsWith(QLatin1String("**"))) {
            // A "**" line starts the next tool bar, so the one before it is complete.
            closeToolbar();
            continue;
        }
        // Has to be caught before the bracket parsing below, which would skip it for want of a
        // parenthesis.
        if (line == QLatin1String("[--]")) {
            if (open) {
                auto* separator = static_cast<CZrUIToolbarItemImpl*>(m_group.Root().CreateToolbarItem(0, {}));
                separator->MakeSeparator();
                open->GetSubItems()->Add(separator);
            }
            continue;
        }
        QString inside;
        QString macro;
        if (!SplitBracket(line, inside, macro))
            continue;
        QString tag = TextBefore(line, QLatin1Char('[')).trimmed();
        if (tag.isEmpty())
            tag = NewUniqueId();
        // For "[_Button("Line", "line.bmp")]" the type is "_Button" and the arguments are the two
        // texts between the parentheses.
        const QString type = TextBefore(inside, QLatin1Char('('));
        const int openParen = inside.indexOf(QLatin1Char('('));
        if (openParen < 0)
            continue;
        const int closeParen = inside.indexOf(QLatin1Char(')'), openParen + 1);
        // split returns at least one string even for an empty text, so the first argument can be
        // read without a check.
        QStringList arguments =
            (closeParen < 0 ? inside.mid(openParen + 1) : inside.mid(openParen + 1, closeParen - openParen - 1))
                .split(QLatin1Char(','));
        arguments[0].remove(QLatin1Char('"'));
        if (type == QLatin1String("_Toolbar")) {
            if (open)
                m_group.Root().ReleaseToolbarItem(open);
            open = static_cast<CZrUIToolbarItemImpl*>(m_group.Root().CreateToolbarItem(0, {}));
            open->SetUid(CZrString(tag));
            open->SetName(CZrString(arguments.at(0)));
            // The group id in front keeps tool bars with the same tag in different groups apart.
            open->SetObjectName(CZrString(Q(m_group.GetId()) + QLatin1Char('_') + tag));
            // Its buttons get their uids from the group while they are read.
            open->SetGroup(&m_group);
        } else if (type == QLatin1String("_Button")) {
            CZrUIItemDefinitionImpl* definition = m_group.Definitions().Find(CZrString(tag));
            if (!definition) {
                definition = NewDefinition(tag);
                definition->SetCommand(CZrString(macro));
                definition->SetName(CZrString(arguments.at(0)));
                // With two arguments a single icon name serves both sizes; with three, the second
                // is the small icon and the third the large one.
                if (arguments.size() == 2) {
                    const CZrString icon(QString(arguments.at(1)).remove(QLatin1Char('"')).trimmed());
                    definition->SetSmallIconName(icon, CZrString());
                    definition->SetLargeIconName(icon, CZrString());
                } else if (arguments.size() == 3) {
                    definition->SetSmallIconName(CZrString(arguments.at(1)), CZrString());
                    definition->SetLargeIconName(CZrString(arguments.at(2)), CZrString());
                }
                if (!m_group.Definitions().Add(definition)) {
                    m_group.Root().ReleaseDefinition(definition);
                    definition = nullptr;
                }
            }
            if (!open)
                continue; // the definition stays; there is no tool bar for the button
            auto* button = static_cast<CZrUIToolbarItemImpl*>(m_group.Root().CreateToolbarItem(0, {}));
            button->SetName(CZrString(arguments.at(0)));
            button->SetDefinition(definition);
            open->GetSubItems()->Add(button);
        }
    }
    // The last tool bar has no "**" line after it, so it is still open when the section or the
    // file ends.
    closeToolbar();
}

// ---------------------------------------------------------------------------
// Block format

bool CZrMenuFileConverter::ReadMenuBlock(CZrUIMenuItemCollectionImpl& collection, QString line, const QString& prefix,
                                         const QString& baseName, int depth)
{
    // Handles the line passed in, then reads the next, until END or the end of the file closes
    // this level. Lines with another keyword are passed over. False is returned solely for menus
    // nested too deep.
    for (;;) {
        if (m_tooDeep)
            return false;
        line = line.trimmed();
        if (line.isEmpty()) {
            if (AtEnd())
                return true;
            line = ReadLine();
            continue;
        }
        auto starts = [&](const char* keyword) { return line.startsWith(QLatin1String(keyword), Qt::CaseInsensitive); };
        // Drops the keyword, the blanks after it and one separating character: "MENUITEM = (F)
        // "Open"" leaves "(F) "Open"".
        auto rest = [&](int keywordLength) {
            QString text = TrimStart(line.mid(keywordLength));
            return TrimStart(text.mid(1));
        };
        // Ends this level alone; the calling level goes on with the line after it.
        if (starts("END"))
            return true;
        if (starts("MENUITEM")) {
            CZrUIMenuItemImpl* item = NewMenuItem();
            ReadMenuItemLine(*item, rest(8), prefix, baseName);
            collection.Add(item);
        } else if (starts("POPUP")) {
            CZrUIMenuItemImpl* item = NewMenuItem();
            // The popup's line is read like an entry's, which gives the item its label. That label
            // is needed for the prefix below.
            ReadMenuItemLine(*item, rest(5), QString(), baseName);
            collection.Add(item);
            if (AtEnd())
                return true;
            const QString next = ReadLine();
            if (!MayNest(depth + 1))
                return false;
            // The outermost popup's label is handed down unchanged, so definitions made in deeper
            // submenus carry the top menu's name in their ids. The result can be dropped, because
            // m_tooDeep is tested at the top of the loop and again in Convert.
            ReadMenuBlock(*item->GetSubItems(), next, prefix.isEmpty() ? Q(item->GetLabel()) : prefix, baseName,
                          depth + 1);
        }
        if (AtEnd())
            return true;
        line = ReadLine();
    }
}

// Takes an entry apart from left to right: flags in parentheses, label in quotes, help in braces,
// then the macro. "(F) "&Line" {Draws a line}[x]^^_line" gives the label "&Line", that help text
// and the command "^C^C_line".
void CZrMenuFileConverter::ReadMenuItemLine(CZrUIMenuItemImpl& item, QString line, const QString& prefix,
                                            const QString& baseName)
{
    line = DeleteThrough(line, QLatin1Char('('));
    QString flags = TextBefore(line, QLatin1Char(')'));
    // Blanks go first, so that " s " is still known as a separator and the parts of a condition
    // carry no stray spaces.
    flags.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    if (flags.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0) {
        item.MakeSeparator();
        return;
    }
    // These flags add nothing to the label. Other flags are turned into a mark or expression that
    // is put before it.
    static const QStringList plainFlags = {QStringLiteral("F"), QStringLiteral("E"), QStringLiteral("V"),
                                           QStringLiteral("T"), QStringLiteral("W")};
    const QString labelPrefix =
        !flags.isEmpty() && !plainFlags.contains(flags, Qt::CaseInsensitive) ? BuildCheckExpression(flags) : QString();
    line = DeleteThrough(line, QLatin1Char('"'));
    QString label = TextBefore(line, QLatin1Char('"'));
    QStringList help;
    QString macro;
    const bool hasMacro = ReadHelpAndMacro(line, help, macro);
    // Without a macro there is no command to define, so the item gets a label but no definition,
    // as popups do.
    if (!hasMacro) {
        item.SetLabel(CZrString(labelPrefix + label));
        return;
    }
    // Must come before the lookup, because stored commands are in the long form: "^^_line" becomes
    // "^C^C_line".
    macro.replace(QStringLiteral("^^"), QStringLiteral("^C^C"));
    CZrUIItemDefinitionImpl* definition = m_group.Definitions().FindByCommand(CZrString(macro));
    if (!definition) {
        QString id = QStringLiteral("ID_MNU_") + baseName + QLatin1Char('_') + prefix;
        // Takes the access key mark out of the menu name before the macro is appended, so the
        // macro's own text is not touched. Base name "draw", prefix "&File" and macro "^C^C_open"
        // give "ID_MNU_draw_File__open".
        id.remove(QLatin1Char('&'));
        id += QLatin1Char('_') + StripControlPrefixes(macro);
        definition = NewDefinition(id);
        definition->SetName(CZrString(label));
        definition->SetCommand(CZrString(macro));
        if (!help.isEmpty() && !help.first().isEmpty())
            definition->SetDescription(CZrString(help.first()));
        if (!m_group.Definitions().Add(definition)) {
            // Another command with the same id after the control codes went: share it.
            m_group.Root().ReleaseDefinition(definition);
            definition = m_group.Definitions().Find(CZrString(id));
        }
    }
    // The definition was named with the shortcut still in the label, so it is named again once the
    // label has been cut.
    if (const int tab = label.indexOf(QLatin1String("\\t")); tab >= 0 && definition) {
        const QString shortcut = label.mid(tab + 2);
        label = label.left(tab);
        definition->SetName(CZrString(label));
        m_group.AddConvertedShortcut(definition->GetId(), shortcut, CZrString(label));
    }
    item.SetDefinition(definition);
    item.SetLabel(CZrString(labelPrefix + label));
}

// Flags come as a mark alone or as mark, variable and condition parted by "|". "#" gives "~".
// "?|SNAPMODE|=1" gives "$(if, $(eq,$(getvar,SNAPMODE),1),!.,)", which yields the check mark while
// the variable is 1 and nothing otherwise.
QString CZrMenuFileConverter::BuildCheckExpression(const QString& flags)
{
    const QStringList parts = flags.split(QLatin1Char('|'));
    QString mark = parts.first();
    if (mark.startsWith(QLatin1Char('#')))
        mark = QStringLiteral("~");
    else if (mark.startsWith(QLatin1Char('?')))
        mark = QStringLiteral("!.");
    // Without all three parts there is no condition to test, so the mark applies at all times.
    if (parts.size() != 3)
        return mark;
    QString op;
    QString value;
    // Sorts the condition by character: "<=5" gives the operator "<=" and the value "5".
    for (const QChar c : parts.at(2)) {
        if (c == QLatin1Char('!') || c == QLatin1Char('<') || c == QLatin1Char('=') || c == QLatin1Char('>'))
            op += c;
        else
            value += c;
    }
    // DIESEL has no "!" function, so a lone one becomes "!=". A single "=" or no operator at all
    // becomes "eq", which compares the texts.
    if (op == QLatin1String("!"))
        op = QStringLiteral("!=");
    else if (op == QLatin1String("=") || op.isEmpty())
        op = QStringLiteral("eq");
    return QStringLiteral("$(if, $(") + op + QStringLiteral(",$(getvar,") + parts.at(1) + QStringLiteral("),") + value +
           QStringLiteral("),") + mark + QStringLiteral(",)");
}
