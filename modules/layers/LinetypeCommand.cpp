// -LINETYPE: loads linetypes from a .lin file (the shipped one by default)
// and sets the linetype new entities take (CELTYPE).
#include "modules/layers/CommandInput.h"
#include "modules/layers/LayerCommandBodies.h"
#include "modules/layers/LinetypeFile.h"
#include "modules/layers/SymbolRecords.h"

#include "modules/common/CountedText.h"
#include "modules/common/DraftingSession.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"

#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

using CommandInput::AskKeyword;
using CommandInput::AskText;
using SymbolRecords::NameOf;

// The values double as indexes into the keyword list that Run passes to AskKeyword: 0 for ?, 1 for
// Load, 2 for Set. Adding or reordering an option means changing both keyword strings and this
// enum together.
enum LinetypeOption
{
    kListLinetypes,
    kLoadLinetypes,
    kSetCurrentLinetype
};

// Holds one run of the command. It keeps references to the caller's session and to that session's
// database, so the session must outlive the editor. Each option reads or changes the drawing
// directly; nothing is cached between options, so a linetype just loaded can be listed or set in
// the next turn of the menu.
class LinetypeEditor
{
public:
    explicit LinetypeEditor(const DraftingSession& session) : m_session(session), m_db(session.database()) {}

    // Shows the menu again after each option, so a drafter can load a linetype and then set it
    // within one command. A negative answer is the only way out of the loop.
    void Run()
    {
        for (;;) {
            const int option = AskKeyword(m_session.io(), QStringLiteral("Enter an option [?/Load/Set]:"),
                                          QStringLiteral("? Load Set_? Load Set"));
            if (option < 0)
                return;
            if (option == kListLinetypes)
                List();
            else if (option == kLoadLinetypes)
                Load();
            else if (option == kSetCurrentLinetype)
                Set();
        }
    }

private:
    void Say(const QString& text) const { m_session.message(text); }

    // Walks the ids of the linetype table and opens each record in turn. An id that does not open
    // as a linetype record is passed over without a message.
    void List()
    {
        Say(QStringLiteral("Linetypes defined in this drawing:"));
        for (OdDbObjectId id : SymbolRecords::RecordIds(m_db.getLinetypeTableId())) {
            OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::cast(id.openObject().get());
            // The field width of -20 left-aligns the name and pads it to 20 columns, so the
            // descriptions line up. A longer name is not cut; it pushes its description to the
            // right.
            if (!linetype.isNull())
                Say(QStringLiteral("%1 %2")
                        .arg(linetype->getName().toQString(), -20)
                        .arg(linetype->comments().toQString()));
        }
    }

    // The path of the file the user names, found where the program looks for
    // support files; empty (and said so) when there is none.
    QString AskFile()
    {
        const QString shipped = ShippedLinetypeFileName();
        QString name = m_session.io()
                           .getFilePath(OdString(QStringLiteral("Enter name of linetype file")), 0,
                                        OdString(QStringLiteral("Load linetypes")), OdString(u"lin"), OdString(shipped),
                                        OdString(u"Linetype files (*.lin)"))
                           .toQString()
                           .trimmed();
        // An empty or all-blank answer means the shipped file, so the search below runs on a real
        // name either way.
        if (name.isEmpty())
            name = shipped;
        QString path = name;
        // The name as typed is tried first, so a full path or a file in the working folder wins
        // over one of the same name on the support paths. Without application services there is no
        // further search, and the check below reports the file as missing.
        if (!QFile::exists(path) && m_db.appServices() != nullptr)
            path = m_db.appServices()->findFile(OdString(name), &m_db).toQString();
        // The result is tested again because the search may come back empty. The message quotes
        // the name as entered, not the path last tried.
        if (path.isEmpty() || !QFile::exists(path)) {
            Say(QStringLiteral("Cannot find linetype file \"%1\".").arg(name));
            return QString();
        }
        return path;
    }

    // Asks for names first and the file second, then offers every readable definition of the file
    // to each pattern. An empty list of names or a file that cannot be found or opened returns to
    // the menu with the drawing unchanged.
    void Load()
    {
        const QString names = AskText(m_session.io(), QStringLiteral("Enter linetype(s) to load:"));
        const QStringList patterns = CommandInput::SplitNames(names);
        if (patterns.isEmpty())
            return;
        const QString path = AskFile();
        // AskFile has already told the drafter why there is no path, so nothing more is said here.
        if (path.isEmpty())
            return;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            Say(QStringLiteral("Cannot read linetype file \"%1\".").arg(path));
            return;
        }
        QStringList skipped;
        const std::vector<LinetypeDefinition> definitions =
            ReadLinetypeFile(QString::fromUtf8(file.readAll()), &skipped);
        int loaded = 0;
        for (const QString& pattern : patterns) {
            // Names are wildcard patterns matched against the whole name without regard to case:
            // dash* takes DASHED and DASHDOT, while a plain dash takes only a linetype called
            // DASH. The characters that are special in a regular expression but not in a wildcard
            // are escaped by the conversion.
            const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                           QRegularExpression::CaseInsensitiveOption);
            bool any = false;
            for (const LinetypeDefinition& definition : definitions)
                if (match.match(definition.name).hasMatch()) {
                    // This records that the name was met in the file, whether or not Add accepts
                    // the definition. A pattern that matches only a refused name therefore gives
                    // no "not found" message.
                    any = true;
                    // Add returns true for a reload as well as for a new record, so the closing
                    // total covers both.
                    loaded += Add(definition) ? 1 : 0;
                }
            if (!any)
                Say(QStringLiteral("Linetype %1 not found in %2.").arg(pattern, path));
        }
        if (loaded > 0)
            Say(CountedText("LinetypeCommand", "%n linetype loaded.", "%n linetypes loaded.", loaded));
    }

    // Makes or updates the drawing's linetype of that name.
    bool Add(const LinetypeDefinition& definition)
    {
        // These three names are reserved whatever their case. A file that defines one of them
        // leaves the drawing's own record as it is, and the definition is dropped without a
        // message.
        for (const char* fixed : {"ByLayer", "ByBlock", "Continuous"})
            if (definition.name.compare(QLatin1String(fixed), Qt::CaseInsensitive) == 0)
                return false;
        // The name is checked before anything is opened for writing, so a refused definition
        // leaves no half-made record behind.
        if (const QString refusal = SymbolRecords::NameRefusal(definition.name); !refusal.isEmpty()) {
            Say(refusal);
            return false;
        }
        const OdDbObjectId existing = m_db.getSymbolTableRecordId(m_db.getLinetypeTableId(), OdString(definition.name));
        OdDbLinetypeTableRecordPtr linetype;
        // A linetype already in the drawing is opened and changed in place, so its id stays the
        // same and whatever refers to that id picks up the new pattern. Otherwise a fresh record
        // is made, which belongs to no table until the end of this method.
        if (existing.isNull())
            linetype = OdDbLinetypeTableRecord::createObject();
        else
            linetype = OdDbLinetypeTableRecord::cast(existing.openObject(OdDb::kForWrite).get());
        if (linetype.isNull())
            return false;
        // Only a new record is named; an existing one keeps the name it has. This must come before
        // FileInscriptions, which reads the name back from the record.
        if (existing.isNull())
            linetype->setName(OdString(definition.name));
        linetype->setComments(OdString(definition.description));
        // The number of dashes is set before the lengths because each length is written to an
        // index that must already exist.
        linetype->setNumDashes(static_cast<int>(definition.dashes.size()));
        for (std::size_t i = 0; i < definition.dashes.size(); ++i)
            linetype->setDashLengthAt(static_cast<int>(i), definition.dashes[i]);
        // Plain patterns are complete at this point. Only those with texts or shapes take the
        // longer way through DXF fields.
        if (!definition.inscriptions.empty())
            FileInscriptions(*linetype, definition);
        // A new record joins the table last, when its name, dashes and inscriptions are in place.
        // If the table does not open, the method returns false and the record is never added.
        if (existing.isNull()) {
            OdDbLinetypeTablePtr table =
                OdDbLinetypeTable::cast(m_db.getLinetypeTableId().openObject(OdDb::kForWrite).get());
            if (table.isNull())
                return false;
            table->add(linetype);
            Say(QStringLiteral("Linetype %1 loaded.").arg(definition.name));
        } else
            Say(QStringLiteral("Linetype %1 reloaded.").arg(NameOf(existing)));
        return true;
    }

    // The record takes the texts and shapes of its pattern as a drawing
    // file gives them: each on its dash, with its style by handle. A text
    // whose style the drawing lacks takes Standard; a shape whose file no
    // style of the drawing loads is left out (its dash stays a gap).
    void FileInscriptions(OdDbLinetypeTableRecord& linetype, const LinetypeDefinition& definition)
    {
        constexpr double kDegree = 3.14159265358979323846 / 180;
        // The pattern length is the sum of dashes and gaps without their signs, and a dot adds
        // nothing: 0.5, -0.25, 0, -0.25 gives 1.0.
        double length = 0.0;
        for (const double dash : definition.dashes)
            length += std::fabs(dash);
        DxfItemList items{DxfItem::makeText(100, OdString(u"AcDbSymbolTableRecord")),
                          DxfItem::makeText(100, OdString(u"AcDbLinetypeTableRecord")),
                          DxfItem::makeText(2, linetype.getName()),
                          DxfItem::makeInt(70, linetype.flags()),
                          DxfItem::makeText(3, OdString(definition.description)),
                          DxfItem::makeInt(72, 65),
                          DxfItem::makeInt(73, std::int64_t(definition.dashes.size())),
                          DxfItem::makeReal(40, length)};
        // Each dash is written as its length (49) followed at once by its own inscription fields,
        // starting with the flags in 74. The fields of one dash must stay together and in this
        // order, since nothing else ties an inscription to its dash.
        for (std::size_t i = 0; i < definition.dashes.size(); ++i) {
            items.push_back(DxfItem::makeReal(49, definition.dashes[i]));
            // The inscription is found by the index of its dash. ReadLinetypeFile admits one per
            // dash, so the first match is the only one.
            const auto on = std::find_if(definition.inscriptions.begin(), definition.inscriptions.end(),
                                         [&](const LinetypeFileInscription& one) { return one.dash == i; });
            const OdDbObjectId style = on == definition.inscriptions.end() ? OdDbObjectId() : StyleFor(*on);
            // A null style stands for three cases: no inscription on this dash, a text with
            // neither its own style nor Standard in the drawing, or a shape whose file no style
            // loads. All write flags of 0. Past this test `on` is known to point at an
            // inscription, so it may be dereferenced.
            if (style.isNull()) {
                items.push_back(DxfItem::makeInt(74, 0));
                continue;
            }
            // The flags combine the kind (2 for a text, 4 for a shape) with 1 for an absolute
            // turn. A text turned relative to the line gives 2, the same text with an absolute
            // turn 3, and an absolute shape 5.
            items.push_back(DxfItem::makeInt(74, (on->isText ? 2 : 4) | (on->absolute ? 1 : 0)));
            items.push_back(DxfItem::makeInt(75, on->isText ? 0 : ShapeNumber(on->value)));
            items.push_back(DxfItem::makeHandle(340, style.getHandle().value()));
            items.push_back(DxfItem::makeReal(46, on->scale));
            // The definition holds the turn in degrees and the record takes radians, so 90 is
            // written as about 1.5708.
            items.push_back(DxfItem::makeReal(50, on->rotation * kDegree));
            items.push_back(DxfItem::makeReal(44, on->x));
            items.push_back(DxfItem::makeReal(45, on->y));
            // A text carries its characters in 9; a shape is known by the number written in 75 and
            // has no such field.
            if (on->isText)
                items.push_back(DxfItem::makeText(9, OdString(on->value)));
        }
        // The list is moved into the filer and must not be used after this line. The record then
        // reads its fields back from it, just as it would from a drawing file.
        DxfItemFiler filer(&m_db, std::move(items));
        filer.setFilerType(1);
        linetype.dxfInFields(&filer);
    }

    // Finds the text style record an inscription refers to. A text goes by style name; a shape
    // goes by the file name a shape style loads. A null id tells FileInscriptions to leave the
    // inscription out.
    OdDbObjectId StyleFor(const LinetypeFileInscription& inscription) const
    {
        const OdDbObjectId table = m_db.getTextStyleTableId();
        if (inscription.isText) {
            const OdDbObjectId named = m_db.getSymbolTableRecordId(table, OdString(inscription.style));
            return named.isNull() ? m_db.getSymbolTableRecordId(table, OdString(u"Standard")) : named;
        }
        // A shape's file is loaded by a shape style of the drawing's.
        OdDbSymbolTablePtr styles = OdDbSymbolTable::cast(table.openObject());
        if (styles.isNull())
            return OdDbObjectId();
        // Only the base names are compared, without folder or last extension and without regard to
        // case, so fonts/Marks.shx and marks.shp both count as "marks". The first shape style that
        // fits is used.
        const QString wanted = QFileInfo(inscription.style).completeBaseName();
        for (OdDbObjectIteratorPtr it = styles->newIterator(); !it->done(); it->step()) {
            OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(it->objectId().openObject());
            if (!style.isNull() && style->isShapeFile() &&
                QFileInfo(style->fileName().toQString()).completeBaseName().compare(wanted, Qt::CaseInsensitive) == 0)
                return it->objectId();
        }
        return OdDbObjectId();
    }

    // Shapes are named in a .lin file; without the shape file's names here
    // a number stands only where the name is one.
    static int ShapeNumber(const QString& name)
    {
        bool ok = false;
        // A name such as "132" gives 132; one that is not a whole number gives 0.
        const int number = name.toInt(&ok);
        return ok ? number : 0;
    }

    // Offers the current linetype as the default answer, then looks the name up in the drawing
    // only. A name that is not there leaves CELTYPE as it was; this option does not search any
    // file.
    void Set()
    {
        const QString current = NameOf(m_db.getCELTYPE());
        const QString name =
            AskText(m_session.io(), QStringLiteral("Specify linetype name <%1>:").arg(current), current);
        const OdDbObjectId id = m_db.getSymbolTableRecordId(m_db.getLinetypeTableId(), OdString(name));
        if (id.isNull()) {
            Say(QStringLiteral("Linetype %1 is not loaded: load it first.").arg(name));
            return;
        }
        // This changes the drawing's setting for entities made from now on. Entities already drawn
        // keep their linetype.
        m_db.setCELTYPE(id);
        Say(QStringLiteral("New objects will use linetype %1.").arg(NameOf(id)));
    }

    const DraftingSession& m_session;
    OdDbDatabase& m_db;
};

} // namespace

void LayerCommandBodies::Linetype(OdEdCommandContext* context)
{
    // The session is a local that lives until the command returns, which covers the whole life of
    // the editor that refers to it.
    const DraftingSession session(context);
    LinetypeEditor(session).Run();
}
