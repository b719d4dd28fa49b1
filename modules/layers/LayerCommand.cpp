// -LAYER: every change a drafter makes to layers, on the command line. Each
// option asks for what it needs and comes back to the option prompt; Enter
// there ends the command, which is one undo step.
#include "modules/layers/CommandInput.h"
#include "modules/layers/LayerCommandBodies.h"
#include "modules/layers/PropertyValues.h"
#include "modules/layers/SymbolRecords.h"

#include "modules/common/DraftingSession.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "shared/FrozenLayerRefusal.h"

#include <functional>

namespace {

using CommandInput::AskKeyword;
using CommandInput::AskText;
using CommandInput::SplitNames;
using SymbolRecords::NameOf;
using SymbolRecords::OpenLayer;

// The values are the indexes AskKeyword returns, so their order must be that of the words in
// kOptions: "?" is 0 and Delete is 15. An option added or moved in one place has to be added or
// moved in the other, or RunOption starts the wrong one.
enum LayerOption
{
    kList,
    kMake,
    kSet,
    kNew,
    kRename,
    kOn,
    kOff,
    kColour,
    kLinetype,
    kLineWeight,
    kPlot,
    kFreeze,
    kThaw,
    kLock,
    kUnlock,
    kDelete
};

// Both halves of the string, local before the underscore and global after it, hold the same words
// in the same order, since one index stands for both.
const QString kOptions =
    QStringLiteral("? Make Set New Rename ON OFF Color Ltype LWeight Plot Freeze Thaw LOck Unlock Delete"
                   "_? Make Set New Rename ON OFF Color Ltype LWeight Plot Freeze Thaw LOck Unlock Delete");

// Runs the option loop of -LAYER. The options share one pattern: ask, check the answer, say why it
// is refused, and only then open layers for writing. A refusal returns to the option prompt and
// does not end the command. Layers are held by id and opened one at a time for the change.
class LayerEditor
{
public:
    // The session and the database are kept by reference, so the session must outlive the editor.
    explicit LayerEditor(const DraftingSession& session) : m_session(session), m_db(session.database()) {}

    void Run()
    {
        for (;;) {
            // No default index is passed, so Enter comes back as -1 and ends the loop; 0 is a real
            // option.
            const int option = AskKeyword(
                m_session.io(),
                QStringLiteral("Enter an option [?/Make/Set/New/Rename/ON/OFF/Color/Ltype/LWeight/Plot/Freeze/"
                               "Thaw/LOck/Unlock/Delete]:"),
                kOptions);
            if (option < 0)
                return;
            RunOption(option);
        }
    }

private:
    // Options that set a single flag are handled here by a small function given to ForLayers;
    // those with further questions or checks have a method of their own.
    void RunOption(int option)
    {
        switch (option) {
        case kList:
            ListLayers();
            break;
        case kMake:
            Make();
            break;
        case kSet:
            Set();
            break;
        case kNew:
            New();
            break;
        case kRename:
            Rename();
            break;
        case kOn:
            ForLayers(QStringLiteral("on"), [](OdDbLayerTableRecord& layer) { layer.setIsOff(false); });
            break;
        case kOff:
            ForLayers(QStringLiteral("off"), [](OdDbLayerTableRecord& layer) { layer.setIsOff(true); });
            break;
        case kColour:
            Colour();
            break;
        case kLinetype:
            Linetype();
            break;
        case kLineWeight:
            LineWeight();
            break;
        case kPlot:
            Plot();
            break;
        case kFreeze:
            Freeze();
            break;
        case kThaw:
            ForLayers(QStringLiteral("thaw"), [](OdDbLayerTableRecord& layer) { layer.setIsFrozen(false); });
            break;
        case kLock:
            ForLayers(QStringLiteral("lock"), [](OdDbLayerTableRecord& layer) { layer.setIsLocked(true); });
            break;
        case kUnlock:
            ForLayers(QStringLiteral("unlock"), [](OdDbLayerTableRecord& layer) { layer.setIsLocked(false); });
            break;
        case kDelete:
            Delete();
            break;
        default:
            break;
        }
    }

    void Say(const QString& text) const { m_session.message(text); }

    // The layers a name list names, wildcards allowed; a list that names
    // none is said so.
    std::vector<OdDbObjectId> AskLayers(const QString& what)
    {
        const QString text = AskText(m_session.io(), QStringLiteral("Enter name list of layer(s) to %1:").arg(what));
        // The text is cut at the commas first and each piece matched against the layer table, so
        // "A*,Doors" is two patterns.
        const std::vector<OdDbObjectId> found = SymbolRecords::Matching(m_db.getLayerTableId(), SplitNames(text));
        // Enter gives an empty text and an empty result without a message; the message is for
        // names that were typed and matched nothing.
        if (found.empty() && !text.isEmpty())
            Say(QStringLiteral("No matching layer found for \"%1\".").arg(text));
        return found;
    }

    // The layers to give a property: Enter takes the current layer.
    std::vector<OdDbObjectId> AskLayersFor(const QString& what)
    {
        // The current layer's name is both shown in the prompt and passed as the default, so Enter
        // returns that name and it goes through the same matching as typed names.
        const QString current = NameOf(m_db.getCLAYER());
        const QString text = AskText(
            m_session.io(), QStringLiteral("Enter name list of layer(s) for %1 <%2>:").arg(what, current), current);
        const std::vector<OdDbObjectId> found = SymbolRecords::Matching(m_db.getLayerTableId(), SplitNames(text));
        if (found.empty())
            Say(QStringLiteral("No matching layer found for \"%1\".").arg(text));
        return found;
    }

    // Asks for a name list and applies `change` to each layer that opens for writing. `what`
    // completes the prompt: "off" asks for the layers to turn off. A layer that does not open is
    // passed over and the rest are still changed.
    void ForLayers(const QString& what, const std::function<void(OdDbLayerTableRecord&)>& change)
    {
        for (OdDbObjectId id : AskLayers(QStringLiteral("turn %1").arg(what)))
            if (OdDbLayerTableRecordPtr layer = OpenLayer(id, OdDb::kForWrite); !layer.isNull())
                change(*layer);
    }

    void ListLayers()
    {
        Say(QStringLiteral("Layer name                      State        Color     Linetype          Lineweight"));
        // The layers are opened without asking for write access, as the list changes nothing.
        for (OdDbObjectId id : SymbolRecords::RecordIds(m_db.getLayerTableId())) {
            OdDbLayerTableRecordPtr layer = OpenLayer(id);
            if (layer.isNull())
                continue;
            // Four marks in a fixed order: on or off, frozen or thawed, locked or unlocked,
            // plotted or not. A layer that is on, thawed, unlocked and plottable reads "On T U P".
            const QString state = QStringLiteral("%1 %2 %3 %4")
                                      .arg(layer->isOff() ? QStringLiteral("Off") : QStringLiteral("On"),
                                           layer->isFrozen() ? QStringLiteral("F") : QStringLiteral("T"),
                                           layer->isLocked() ? QStringLiteral("L") : QStringLiteral("U"),
                                           layer->isPlottable() ? QStringLiteral("P") : QStringLiteral("N"));
            // Negative widths align to the left and, with one space between them, match the
            // heading: 31 + 1 puts the state in column 32, counted from 0, under "State". The
            // widths are minimums, so a longer name is not cut but pushes the rest of its line to
            // the right. Change the heading and these widths together.
            Say(QStringLiteral("%1 %2 %3 %4 %5%6")
                    .arg(layer->getName().toQString(), -31)
                    .arg(state, -12)
                    .arg(PropertyValues::ColourName(layer->color()), -9)
                    .arg(NameOf(layer->linetypeObjectId()), -17)
                    .arg(PropertyValues::LineWeightName(layer->lineWeight()))
                    .arg(id == m_db.getCLAYER() ? QStringLiteral("  (current)") : QString()));
        }
    }

    // Makes a layer current, creating it first if need be. Enter or a refused name leaves the
    // current layer as it was.
    void Make()
    {
        const QString name =
            AskText(m_session.io(), QStringLiteral("Enter name for new layer (becomes the current layer):"));
        if (name.isEmpty())
            return;
        // The name is checked before EnsureLayer, so a refused name leaves no layer behind.
        if (const QString refusal = SymbolRecords::NameRefusal(name); !refusal.isEmpty()) {
            Say(refusal);
            return;
        }
        const OdDbObjectId id = SymbolRecords::EnsureLayer(m_db, name);
        // The name may be that of a layer that exists and is frozen. It is thawed before it
        // becomes current, because the current layer must not be frozen; Set and Freeze keep the
        // same rule by refusing.
        if (OdDbLayerTableRecordPtr layer = OpenLayer(id, OdDb::kForWrite); !layer.isNull())
            layer->setIsFrozen(false);
        m_db.setCLAYER(id);
    }

    // Makes an existing layer current and, unlike Make, neither creates nor thaws one.
    void Set()
    {
        const QString name = AskText(m_session.io(), QStringLiteral("Enter layer name to make current:"));
        if (name.isEmpty())
            return;
        // The typed text goes to the table as one name, without the splitting at commas and the
        // matching the list options use, since just one layer can be current.
        const OdDbObjectId id = m_db.getSymbolTableRecordId(m_db.getLayerTableId(), OdString(name));
        OdDbLayerTableRecordPtr layer = OpenLayer(id);
        if (layer.isNull()) {
            Say(QStringLiteral("Cannot find layer \"%1\".").arg(name));
            return;
        }
        // The refusal quotes the name stored in the layer, which may differ from what was typed.
        if (layer->isFrozen()) {
            Say(FrozenLayerCurrentRefusal(layer->getName().toQString()));
            return;
        }
        m_db.setCLAYER(id);
    }

    void New()
    {
        const QString text = AskText(m_session.io(), QStringLiteral("Enter name list for new layer(s):"));
        // Each name is judged by itself: a refused or existing one is reported and the loop goes
        // on, so one bad name does not stop the others.
        for (const QString& name : SplitNames(text)) {
            if (const QString refusal = SymbolRecords::NameRefusal(name); !refusal.isEmpty()) {
                Say(refusal);
                continue;
            }
            // Tested here so that an existing name is reported; Make takes such a layer without a
            // word.
            if (!m_db.getSymbolTableRecordId(m_db.getLayerTableId(), OdString(name)).isNull()) {
                Say(QStringLiteral("Layer \"%1\" already exists.").arg(name));
                continue;
            }
            SymbolRecords::EnsureLayer(m_db, name);
        }
    }

    void Rename()
    {
        const QString before = AskText(m_session.io(), QStringLiteral("Enter old layer name:"));
        if (before.isEmpty())
            return;
        // The old name is looked up before the new one is asked for, so a mistyped name ends the
        // option at once.
        const OdDbObjectId id = m_db.getSymbolTableRecordId(m_db.getLayerTableId(), OdString(before));
        if (id.isNull()) {
            Say(QStringLiteral("Cannot find layer \"%1\".").arg(before));
            return;
        }
        const QString after = AskText(m_session.io(), QStringLiteral("Enter new layer name:"));
        RenameLayer(id, after);
    }

    // Renames the layer after three checks: the layer may be renamed, the new name is allowed, and
    // no other layer has it. The layer is opened for writing once all have passed.
    void RenameLayer(OdDbObjectId id, const QString& after)
    {
        const QString before = NameOf(id);
        // Layer 0 and DEFPOINTS keep their names. The test uses the layer's stored name without
        // regard to case, so "defpoints" is refused too.
        for (const char* fixed : {"0", "DEFPOINTS"})
            if (before.compare(QLatin1String(fixed), Qt::CaseInsensitive) == 0) {
                Say(QStringLiteral("Layer %1 cannot be renamed.").arg(before));
                return;
            }
        if (const QString refusal = SymbolRecords::NameRefusal(after); !refusal.isEmpty()) {
            Say(refusal);
            return;
        }
        const OdDbObjectId other = m_db.getSymbolTableRecordId(m_db.getLayerTableId(), OdString(after));
        // Finding the layer itself is no clash, so a new name that the table resolves to this same
        // layer goes through.
        if (!other.isNull() && other != id) {
            Say(QStringLiteral("Layer \"%1\" already exists.").arg(after));
            return;
        }
        if (OdDbLayerTableRecordPtr layer = OpenLayer(id, OdDb::kForWrite); !layer.isNull())
            layer->setName(OdString(after));
    }

    // Reads the colour first and the layers second, so a colour that cannot be read is refused
    // before any layer is asked for.
    void Colour()
    {
        QString text =
            AskText(m_session.io(), QStringLiteral("Enter color name or number (1-255), r,g,b or [Truecolor]:"));
        // Upper case and the removal of underscores let "_true" and "T" both be compared with
        // TRUECOLOR.
        const QString word = text.trimmed().toUpper().remove(QLatin1Char('_'));
        // Any leading part of the word chooses the option, as T or TRUE does. The empty text must
        // be ruled out first, because every string starts with the empty one and Enter would
        // otherwise ask for red, green and blue.
        if (!word.isEmpty() && QStringLiteral("TRUECOLOR").startsWith(word))
            text = AskText(m_session.io(), QStringLiteral("Red, Green, Blue:"));
        // `text` now holds either the first answer or the one to the second question, and both are
        // read by the same parser.
        const std::optional<OdCmColor> colour = PropertyValues::ParseLayerColour(text);
        if (!colour) {
            Say(QStringLiteral("\"%1\" is not a colour: give a number from 1 to 255, a name such as red, or "
                               "red,green,blue (each 0 to 255).")
                    .arg(text));
            return;
        }
        // The prompt names the colour as it was understood, so the user sees it before choosing
        // the layers.
        for (OdDbObjectId id : AskLayersFor(QStringLiteral("color %1").arg(PropertyValues::ColourName(*colour))))
            if (OdDbLayerTableRecordPtr layer = OpenLayer(id, OdDb::kForWrite); !layer.isNull())
                layer->setColor(*colour);
    }

    // Gives layers a linetype that is already in the drawing; it does not load one. Enter at the
    // name takes Continuous.
    void Linetype()
    {
        const QString name = AskText(m_session.io(), QStringLiteral("Enter a loaded linetype name <Continuous>:"),
                                     QStringLiteral("Continuous"));
        const OdDbObjectId linetype = m_db.getSymbolTableRecordId(m_db.getLinetypeTableId(), OdString(name));
        // ByLayer and ByBlock have entries in the linetype table but refer an object to its layer
        // or block, so a layer cannot take them. They are refused in the same words as a linetype
        // that is not there.
        if (linetype.isNull() || linetype == m_db.getLinetypeByLayerId() || linetype == m_db.getLinetypeByBlockId()) {
            Say(QStringLiteral("Linetype %1 is not loaded: load it with -LINETYPE first.").arg(name));
            return;
        }
        // The prompt uses the stored name of the linetype found, not the typed text.
        for (OdDbObjectId id : AskLayersFor(QStringLiteral("linetype %1").arg(NameOf(linetype))))
            if (OdDbLayerTableRecordPtr layer = OpenLayer(id, OdDb::kForWrite); !layer.isNull())
                layer->setLinetypeObjectId(linetype);
    }

    void LineWeight()
    {
        const QString text = AskText(m_session.io(), QStringLiteral("Enter lineweight (0.0mm - 2.11mm):"));
        // False leaves out ByLayer and ByBlock, which mean nothing for a layer itself; Default
        // remains allowed.
        const std::optional<OdDb::LineWeight> weight = PropertyValues::ParseLineWeight(text, false);
        if (!weight) {
            Say(QStringLiteral("\"%1\" is not a lineweight: give millimetres from 0 to 2.11, or Default.").arg(text));
            return;
        }
        for (OdDbObjectId id :
             AskLayersFor(QStringLiteral("lineweight %1").arg(PropertyValues::LineWeightName(*weight))))
            if (OdDbLayerTableRecordPtr layer = OpenLayer(id, OdDb::kForWrite); !layer.isNull())
                layer->setLineWeight(*weight);
    }

    void Plot()
    {
        const int choice =
            AskKeyword(m_session.io(), QStringLiteral("Enter a plotting preference [Plot/No plot] <Plot>:"),
                       QStringLiteral("Plot No_Plot No"), 0);
        // Plot is index 0 and No is 1. Comparing with 1 makes every other answer mean plotting, a
        // -1 included.
        const bool plot = choice != 1;
        for (OdDbObjectId id : AskLayersFor(plot ? QStringLiteral("plotting") : QStringLiteral("no plotting")))
            if (OdDbLayerTableRecordPtr layer = OpenLayer(id, OdDb::kForWrite); !layer.isNull())
                layer->setIsPlottable(plot);
    }

    void Freeze()
    {
        for (OdDbObjectId id : AskLayers(QStringLiteral("freeze"))) {
            // The test is inside the loop, so a list or wildcard that takes in the current layer
            // still freezes the others: with B current, "A,B,C" freezes A and C and reports B.
            if (id == m_db.getCLAYER()) {
                Say(QStringLiteral("Cannot freeze layer %1: it is the current layer.").arg(NameOf(id)));
                continue;
            }
            if (OdDbLayerTableRecordPtr layer = OpenLayer(id, OdDb::kForWrite); !layer.isNull())
                layer->setIsFrozen(true);
        }
    }

    // Erases the named layers one by one. A layer that must stay is reported with its reason, and
    // the loop goes on to the next.
    void Delete()
    {
        for (OdDbObjectId id : AskLayers(QStringLiteral("delete"))) {
            if (const QString refusal = SymbolRecords::LayerDeleteRefusal(m_db, id); !refusal.isEmpty()) {
                Say(refusal);
                continue;
            }
            // The name is read before the erase, because the message needs it when the layer is
            // already gone.
            const QString name = NameOf(id);
            // The layer is reported as deleted only when erase answers eOk.
            if (OdDbObjectPtr layer = id.openObject(OdDb::kForWrite); !layer.isNull() && layer->erase() == eOk)
                Say(QStringLiteral("Layer %1 deleted.").arg(name));
        }
    }

    const DraftingSession& m_session;
    OdDbDatabase& m_db;
};

} // namespace

void LayerCommandBodies::Layer(OdEdCommandContext* context)
{
    // One session serves the whole option loop, so all options chosen in a run work on the same
    // database.
    const DraftingSession session(context);
    LayerEditor(session).Run();
}
