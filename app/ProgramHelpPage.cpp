/*
 * Builds one HTML page from the fixed usage text and the commands registered at the time of the
 * call, then writes it to disk as a whole. WriteProgramHelpPage drives the work: it makes the
 * folder, joins the parts in memory and hands back the path, or an empty string on failure. Only
 * the command and group names are escaped, since the usage text is already markup.
 */
#include "app/ProgramHelpPage.h"

#include "platform/drawing/OdEdCommand.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdRxDictionary.h"

#include <QDir>
#include <QSaveFile>
#include <QStringList>

#include <map>
#include <set>

namespace {

// How the program is started and driven, and what prompts accept: the
// parts of the README a user at the command line needs.
constexpr char kUsage[] = R"(<h2>Starting Orvel</h2>
<p><code>./run.sh [switches] [drawing]</code> builds and starts Orvel; <code>./build/bin/orvel</code> starts
the built program. <code>-nologo</code> leaves the splash screen out; <code>-b script.scr</code> runs a script
of commands in the first drawing.</p>
<h2>Scripts</h2>
<p>A script holds what would be typed: one command or answer per line, or several separated by spaces. A blank
line repeats the script's last command, as Enter at "Command:" does. A script that ends with <code>_EXIT</code>
ends the session. A command that fails, is cancelled or is unknown stops the script: with a display the session
stays for its user; without one the session ends there with the reason on the error stream and a non-zero exit
status.</p>
<h2>What prompts accept</h2>
<ul>
<li>A command by its name; a leading <code>_</code> takes the command's global (English) name, a leading
<code>'</code> runs it inside a command that waits (transparently), a leading <code>-</code> runs the command-line
form of a command that otherwise opens a dialog.</li>
<li>Enter or Space at "Command:" repeats the last command; inside a command they take the default shown in
<code>&lt;&gt;</code> or end the command where it can end. Esc cancels the command.</li>
<li>Points: absolute <code>x,y</code> or <code>x,y,z</code>, relative <code>@dx,dy</code>, polar
<code>@distance&lt;angle</code>, or a click in the drawing (object snaps apply to clicks).</li>
<li>Options: a prompt offers them as <code>[First/Second]</code>; the capital letters are what may be typed, and a
leading <code>_</code> takes the option's global name.</li>
<li>Numbers, distances and angles typed in the drawing's units; a file name, for a file prompt, when the file
dialogs are off (<code>SETVAR FILEDIA 0</code>).</li>
<li>A LISP expression in parentheses, evaluated where it is typed; <code>(command "NAME" ...)</code> runs
commands from LISP.</li>
<li>Keys: Ctrl+Z undo, Ctrl+Y redo, Ctrl+S save, Ctrl+O open, Ctrl+N new, Ctrl+P print, Ctrl+1 the properties
palette, Delete erases the selection, F1 this page, F2 the text window, F3 object snaps, F7 grid, F8 ortho,
F9 snap, F10 polar, F11 object tracking, Ctrl+9 brings back the command window.</li>
</ul>
)";

// Names may hold characters that HTML reads as markup: a command named A<B goes into the page as
// A&lt;B.
QString Escaped(const OdString& text)
{
    return text.toQString().toHtmlEscaped();
}

// The commands by group, each group's names sorted.
QString CommandList()
{
    // The map sorts the groups and each set sorts its names and drops repeats, so LINE, ARC and
    // LINE registered in one group come out as ARC and LINE. Sorting works on the escaped text.
    std::map<QString, std::set<QString>> groups;
    // Without a command stack the loop is skipped and the section keeps only its heading. Entries
    // that do not cast to a command are passed over.
    if (OdEdCommandStack* stack = odedRegCmds())
        for (OdRxIteratorPtr it = stack->newIterator(); !it.isNull() && !it->done(); it->next())
            if (auto* command = OdEdCommand::cast(it->object().get()).get())
                groups[Escaped(command->groupName())].insert(Escaped(command->globalName()));
    QString html = QStringLiteral("<h2>Commands</h2>\n");
    for (const auto& [group, names] : groups) {
        html += QStringLiteral("<h3>%1</h3>\n<p>").arg(group);
        // The separator stands between names only, so a group with a single command shows none. It
        // is markup and must not go through Escaped.
        html += QStringList(names.begin(), names.end()).join(QStringLiteral(" &middot; "));
        html += QStringLiteral("</p>\n");
    }
    return html;
}

} // namespace

QString WriteProgramHelpPage(const QString& folder)
{
    // An empty folder is refused first, because QDir would take it as the current directory. A
    // folder that already exists counts as success for mkpath.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    const QString path = QDir(folder).filePath(QStringLiteral("orvel-help.html"));
    const QString page = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Orvel Help</title>"
                                        "</head><body>\n<h1>Orvel Help</h1>\n") +
                         QString::fromUtf8(kUsage) + CommandList() + QStringLiteral("</body></html>\n");
    // QSaveFile writes to a temporary file and puts it in place of the page only on commit, so a
    // failed write leaves an earlier page as it was.
    QSaveFile file(path);
    // The order of the tests matters: commit runs only after a successful open and write, and its
    // own failure also gives the empty path.
    if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0 || !file.commit())
        return {};
    return path;
}
