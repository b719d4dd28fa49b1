/*
 * Shows and changes one drawing variable, or one property shared by a set of objects, through a
 * combo box. UpdateInternal() refills the list and selects the current value; a user's pick goes
 * through Choose(), which writes to the variable or to the objects and then updates the box, so
 * that it shows what was really stored. Values travel as QVariant, where an invalid one means that
 * there is no value or nothing to choose. Picture size and size policy are held back until the
 * popup opens or a size is asked for, and the remaining functions read and set named records for
 * the lists.
 */
#include "platform/commandsbase/CZrQtComboBox.h"

#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>
#include <utility>

CZrQtComboBox::CZrQtComboBox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument, const char* variable)
    : QComboBox(parent), CZrUIControl(database, followActiveDocument), m_variable(QString::fromLatin1(variable))
{
    // activated comes from the user's picks and not from setCurrentIndex(), and also when the same
    // entry is picked again. An entry without data, such as the varies text, passes an invalid
    // value to Choose().
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!m_filling && index >= 0)
            Choose(itemData(index));
    });
}

// The character count is set now but the size policy only in MakeList(); until then
// MinimumContentsHint() answers the size that the policy would give.
void CZrQtComboBox::SizeToMinimumContents(int length)
{
    setMinimumContentsLength(length);
    m_minimumContentsPending = true;
    updateGeometry();
}

void CZrQtComboBox::SetPictureSize(const QSize& size)
{
    m_pendingPictureSize = size;
    updateGeometry();
}

// Applies what was held back. Each pending setting is cleared as it is taken, so further calls do
// nothing until a new one is set.
void CZrQtComboBox::MakeList()
{
    if (m_pendingPictureSize.isValid())
        setIconSize(std::exchange(m_pendingPictureSize, QSize()));
    if (std::exchange(m_minimumContentsPending, false))
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

QSize CZrQtComboBox::MinimumContentsHint() const
{
    // Qt's own sum for the policy: room for the characters and a picture,
    // a line of text high, and the style's frame and arrow around it.
    const QSize picture = m_pendingPictureSize.isValid() ? m_pendingPictureSize : iconSize();
    const QFontMetrics& metrics = fontMetrics();
    // With 10 characters, an X 7 pixels wide and a picture 16 wide, this is 70 + 16 + 4 = 90. A
    // wider placeholder text widens it.
    QSize hint(minimumContentsLength() * metrics.horizontalAdvance(QLatin1Char('X')) + picture.width() + 4, 0);
    if (!placeholderText().isEmpty())
        hint.setWidth(std::max(hint.width(), metrics.boundingRect(placeholderText()).width()));
    // A font 15.2 pixels high is rounded up to 16 and gives 18; a picture 24 high then raises the
    // hint to 26. Small fonts count as at least 14.
    const int textHeight = std::max(int(std::ceil(QFontMetricsF(metrics).height())), 14) + 2;
    hint.setHeight(std::max(textHeight, picture.height() + 2));
    QStyleOptionComboBox option;
    // Calls the override below, so the style also reckons with a picture size that is still
    // pending.
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, hint, this);
}

// Tells the size hints whether QComboBox's own calculation applies. It has a side effect despite
// being const: a pending picture size is applied first, because that calculation uses the real
// icon size. While the minimum contents policy is pending, both settings stay pending.
bool CZrQtComboBox::SizedByEntries() const
{
    if (m_minimumContentsPending)
        return false;
    // A box sized by its entries takes its picture size now.
    if (m_pendingPictureSize.isValid())
        const_cast<CZrQtComboBox*>(this)->MakeList();
    return true;
}

QSize CZrQtComboBox::sizeHint() const
{
    return SizedByEntries() ? QComboBox::sizeHint() : MinimumContentsHint();
}

QSize CZrQtComboBox::minimumSizeHint() const
{
    return SizedByEntries() ? QComboBox::minimumSizeHint() : MinimumContentsHint();
}

// The box is drawn with the pending picture size before it has been applied.
void CZrQtComboBox::initStyleOption(QStyleOptionComboBox* option) const
{
    QComboBox::initStyleOption(option);
    if (m_pendingPictureSize.isValid())
        option->iconSize = m_pendingPictureSize;
}

// The held back settings must be in place before the popup is laid out.
void CZrQtComboBox::showPopup()
{
    MakeList();
    m_listShownOnce = true;
    QComboBox::showPopup();
}

bool CZrQtComboBox::IsListShown() const
{
    // view() would create the popup's view if there is none yet, so the flag is tested first.
    return m_listShownOnce && view()->isVisible();
}

// Integers and numbered colours come back as int, true colours and everything else as text. The
// type matters: UpdateInternal() looks the value up among the entries' data, and WriteValue()
// chooses the buffer by it. A missing variable or an error gives an invalid value.
QVariant CZrQtComboBox::ReadValue(const OdDbDatabase& database) const
{
    try {
        OdResBufPtr value = database.getSysVar(OdString(m_variable));
        if (value.isNull())
            return {};
        if (value->restype() == OdResBuf::kRtInt16)
            return QVariant(int(value->getInt16()));
        if (value->restype() == OdResBuf::kRtColor) {
            // The boxes list colours by the number the drawing stores.
            OdCmEntityColor color;
            color.setColor(static_cast<std::uint32_t>(value->getColor()));
            return color.isByColor() ? QVariant(odcmColorText(color).toQString()) : QVariant(int(color.colorIndex()));
        }
        return QVariant(value->getString().toQString());
    } catch (const OdError&) {
        return {};
    }
}

// An int is stored in 16 bits, so it must lie between -32768 and 32767; any other type is written
// as its text. False means that the drawing raised an error for the value.
bool CZrQtComboBox::WriteValue(OdDbDatabase& database, const QVariant& value)
{
    OdResBufPtr buffer = value.typeId() == QMetaType::Int
                             ? OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(value.toInt()))
                             : OdResBuf::newRb(OdResBuf::kRtString, OdString(value.toString()));
    try {
        database.setSysVar(OdString(m_variable), buffer.get());
        return true;
    } catch (const OdError&) {
        return false;
    }
}

// The objects are stored first, so that the update already works with them.
void CZrQtComboBox::SetIdsOverride(const OdArray<OdDbObjectId>& ids)
{
    m_ids = ids;
    Update();
}

bool CZrQtComboBox::IsAvailable() const
{
    return IsShowingObjects() || CZrUIControl::IsAvailable();
}

QIcon CZrQtComboBox::EntryIcon(OdDbDatabase&, const Entry&) const
{
    return {};
}

// Gives a value that is missing from the list an entry to be shown by: 7 becomes the text "7".
CZrQtComboBox::Entry CZrQtComboBox::EntryOfValue(const QVariant& value) const
{
    return {value.toString(), value};
}

// Turns the picked entry's value into the one to write. An invalid answer means that nothing was
// chosen, and Choose() then only updates the box.
QVariant CZrQtComboBox::ResolveChoice(const QVariant& value)
{
    return value;
}

// An empty text means that the value may be written; any other text is printed as the reason and
// stops the write.
QString CZrQtComboBox::RefusalOf(OdDbDatabase&, const QVariant&) const
{
    return {};
}

// An invalid value here makes the box show the varies text when all objects agree on it.
QVariant CZrQtComboBox::ReadObjectValue(const OdDbEntity&) const
{
    return {};
}

bool CZrQtComboBox::WriteObjectValue(OdDbEntity&, const QVariant&)
{
    return false;
}

// Objects may belong to a drawing other than the control's own, so the first object's database
// supplies the entries. If it cannot be opened, the control's database is used.
OdDbDatabase* CZrQtComboBox::EntriesDatabase() const
{
    if (IsShowingObjects())
        if (OdDbObjectPtr first = m_ids.front().openObject(); !first.isNull())
            return first->database();
    return GetDatabase();
}

namespace {
// An entity whose layer cannot be opened counts as not locked.
bool OnLockedLayer(const OdDbEntity& entity)
{
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(entity.layerId().openObject());
    return !layer.isNull() && layer->isLocked();
}

// Each call with true must be followed by one with false, so that listeners see the operation end.
// Without an editor nothing is announced.
void AnnounceObjectsChange(bool starting)
{
    const OdString context(u"PROPERTY_VALUE");
    if (OdEditorImplPtr editor = OdEditorImpl::cast(odedEditor()); !editor.isNull()) {
        if (starting)
            editor->fire_modelessOperationWillStart(context);
        else
            editor->fire_modelessOperationEnded(context);
    }
}
} // namespace

// Writes one value to every object that can be opened and is not on a locked layer; the others are
// passed over silently. The box is updated before m_written is called, so the callback finds it
// showing the new state.
void CZrQtComboBox::ChooseForObjects(const QVariant& value)
{
    // One announced operation and one undo step for all the objects.
    AnnounceObjectsChange(true);
    // The undo step is opened before the first write, since changes made earlier would not belong
    // to it.
    if (auto* database = dynamic_cast<CZrDatabase*>(EntriesDatabase()))
        database->StartCommandUndoRecord(CZrString(u"PROPERTIES"));
    for (const OdDbObjectId& id : m_ids) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        if (entity.isNull() || OnLockedLayer(*entity))
            continue;
        // The object is let go before it is opened for writing, so that this function does not
        // hold it open for reading at the same time.
        entity.release();
        OdDbEntityPtr writable = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
        if (!writable.isNull())
            WriteObjectValue(*writable, value);
    }
    AnnounceObjectsChange(false);
    Update();
    if (m_written)
        m_written();
}

// Every path ends in an update, because the combo box already shows the picked entry, and only a
// refill brings back the stored value after a refused or empty choice.
void CZrQtComboBox::Choose(const QVariant& entryValue)
{
    // ResolveChoice() is not asked about an entry without a value, such as the varies text.
    const QVariant value = entryValue.isValid() ? ResolveChoice(entryValue) : entryValue;
    if (IsShowingObjects()) {
        if (value.isValid())
            ChooseForObjects(value);
        else
            Update();
        return;
    }
    // A value the drawing refuses leaves the current one, which the box then
    // shows again; a refusal with a reason says it on the command line, and
    // opens no undo step that would take back nothing. A new current value is
    // an undo step of its own, named after its variable.
    OdDbDatabase* database = GetDatabase();
    // Picking the value that is already current writes nothing and opens no undo step.
    if (database && value.isValid() && value != ReadValue(*database)) {
        if (const QString refusal = RefusalOf(*database, value); !refusal.isEmpty()) {
            if (CZrSystemServices* services = GetZrSystemServices())
                services->PrintMessage(CZrString(refusal));
        } else {
            if (auto* drawing = dynamic_cast<CZrDatabase*>(database))
                drawing->StartCommandUndoRecord(CZrString(m_variable));
            WriteValue(*database, value);
        }
    }
    Update();
}

void CZrQtComboBox::CommandStarted()
{
    // A box disabled while a command runs offers nothing to pick until the
    // command ends, and reads the drawing again then: filling its list anew
    // (its entries and their pictures) as every command starts only held up
    // the command.
    if (IsDisabledOnCommand()) {
        SetEnabled(false);
        return;
    }
    CZrUIControl::CommandStarted();
}

// Rebuilds the whole list from the database and then selects an entry. A value the list lacks gets
// an extra entry, so the box does not hide what the drawing holds. Without a database the list is
// left empty.
void CZrQtComboBox::UpdateInternal()
{
    // Clearing, filling and selecting would otherwise send index changes to listeners as if the
    // value had changed.
    const QSignalBlocker blocker(this);
    m_filling = true;
    clear();
    if (OdDbDatabase* database = EntriesDatabase()) {
        for (const Entry& entry : ListEntries(*database))
            addItem(EntryIcon(*database, entry), entry.text, entry.value);
        if (IsShowingObjects()) {
            // The objects' common value, else the varies text (an entry
            // that chooses nothing).
            QVariant common;
            // The first object sets the value and the loop stops at the first that differs: for
            // red, red, blue it ends after the third. An object that cannot be opened counts as
            // having an invalid value, so it differs from one that has a value.
            bool varies = false;
            for (unsigned int i = 0; i < m_ids.size() && !varies; ++i) {
                OdDbEntityPtr entity = OdDbEntity::cast(m_ids[i].openObject());
                const QVariant value = entity.isNull() ? QVariant() : ReadObjectValue(*entity);
                if (i == 0)
                    common = value;
                else
                    varies = value != common;
            }
            // The data is compared first and the text second, without regard to case, so
            // "continuous" still finds an entry "Continuous".
            int index = varies || !common.isValid() ? -1 : findData(common);
            if (index < 0 && !varies && common.typeId() == QMetaType::QString)
                index = findText(common.toString(), Qt::MatchFixedString);
            if (index < 0) {
                // A value the list does not hold is shown as it is.
                const QString variesText =
                    m_variesText.isEmpty() ? QCoreApplication::translate("CZrQtComboBox", "*VARIES*") : m_variesText;
                // The extra entry goes in front of the trailing ones: with 5 entries and 1
                // trailing it gets index 4, and the trailing entry moves to 5.
                index = count() - TrailingEntries();
                if (!varies && common.isValid()) {
                    const Entry shown = EntryOfValue(common);
                    // The entry carries no data, so picking it writes nothing to the objects.
                    insertItem(index, EntryIcon(*database, shown), shown.text, QVariant());
                } else {
                    insertItem(index, variesText, QVariant());
                }
            }
            setCurrentIndex(index);
            setToolTip(currentText());
            // This branch returns early and must end the filling state itself; left set, it would
            // make the box ignore the user's picks.
            m_filling = false;
            return;
        }
        const QVariant current = ReadValue(*database);
        // An invalid value selects nothing: the index stays -1.
        int index = current.isValid() ? findData(current) : -1;
        if (index < 0 && current.typeId() == QMetaType::QString)
            index = findText(current.toString(), Qt::MatchFixedString);
        if (index < 0 && current.isValid()) {
            const Entry shown = EntryOfValue(current);
            index = count() - TrailingEntries();
            // Unlike the entries added for objects, this one carries the current value; a varies
            // text, if set, replaces only the words shown.
            insertItem(index, EntryIcon(*database, shown), m_variesText.isEmpty() ? shown.text : m_variesText, current);
        }
        setCurrentIndex(index);
    }
    m_filling = false;
}

namespace {
// The numbers are Table values cast to int by the callers, so the order of that enumeration must
// agree with these cases. Any number other than 0, 1 or 2 opens the dimension styles.
OdSmartPtr<OdDbSymbolTable> OpenTable(const OdDbDatabase& database, int table)
{
    OdDbObjectId tableId;
    switch (table) {
    case 0:
        tableId = database.getLayerTableId();
        break;
    case 1:
        tableId = database.getLinetypeTableId();
        break;
    case 2:
        tableId = database.getTextStyleTableId();
        break;
    default:
        tableId = database.getDimStyleTableId();
        break;
    }
    OdDbObjectPtr tableObject = tableId.openObject(OdDb::kForRead);
    return OdDbSymbolTable::cast(tableObject.get());
}

// A record that cannot be opened gives an empty name, which CurrentRecordName() turns into an
// invalid value.
QString RecordName(const OdDbObjectId& id)
{
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    OdSmartPtr<OdDbSymbolTableRecord> record = OdDbSymbolTableRecord::cast(object.get());
    return record.isNull() ? QString() : record->getName().toQString();
}
} // namespace

// Answers the name rather than the id, so that it can be found among the entries of
// SymbolTableNames(), whose data are names too.
QVariant CZrQtComboBox::CurrentRecordName(const OdDbDatabase& database, Table table)
{
    OdDbObjectId id;
    switch (table) {
    case Table::Layers:
        id = database.getCLAYER();
        break;
    case Table::Linetypes:
        id = database.getCELTYPE();
        break;
    case Table::TextStyles:
        id = database.getTEXTSTYLE();
        break;
    case Table::DimStyles:
        id = database.getDIMSTYLE();
        break;
    }
    const QString name = RecordName(id);
    return name.isEmpty() ? QVariant() : QVariant(name);
}

// False covers a table that cannot be opened, a name it does not hold and an error raised by the
// drawing while setting the record.
bool CZrQtComboBox::MakeRecordCurrent(OdDbDatabase& database, Table table, const QString& name)
{
    OdSmartPtr<OdDbSymbolTable> records = OpenTable(database, int(table));
    if (records.isNull())
        return false;
    const OdDbObjectId id = records->getAt(OdString(name));
    if (id.isNull())
        return false;
    try {
        switch (table) {
        case Table::Layers:
            database.setCLAYER(id);
            break;
        case Table::Linetypes:
            database.setCELTYPE(id);
            break;
        case Table::TextStyles:
            database.setTEXTSTYLE(id);
            break;
        case Table::DimStyles:
            database.setDIMSTYLE(id);
            break;
        }
        return true;
    } catch (const OdError&) {
        return false;
    }
}

// Lists the records in the iterator's order without sorting or filtering; those that cannot be
// opened are left out. The name serves as both text and data.
std::vector<CZrQtComboBox::Entry> CZrQtComboBox::SymbolTableNames(const OdDbDatabase& database, Table kind)
{
    std::vector<Entry> names;
    OdSmartPtr<OdDbSymbolTable> table = OpenTable(database, int(kind));
    if (table.isNull())
        return names;
    for (OdDbObjectIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        OdDbObjectPtr recordObject = it->objectId().openObject(OdDb::kForRead);
        OdSmartPtr<OdDbSymbolTableRecord> record = OdDbSymbolTableRecord::cast(recordObject.get());
        if (!record.isNull()) {
            const QString name = record->getName().toQString();
            names.push_back({name, name});
        }
    }
    return names;
}

// Looks the dictionary up by name in the drawing's named objects dictionary and lists its entries'
// names without opening the entries. If either dictionary is not to be had, the list is empty,
// which a caller cannot tell from a dictionary without entries.
std::vector<CZrQtComboBox::Entry> CZrQtComboBox::DictionaryNames(const OdDbDatabase& database,
                                                                 const QString& dictionaryName)
{
    std::vector<Entry> names;
    OdDbObjectPtr rootObject = database.getNamedObjectsDictionaryId().openObject(OdDb::kForRead);
    OdDbDictionaryPtr root = OdDbDictionary::cast(rootObject.get());
    if (root.isNull())
        return names;
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(root->getAt(OdString(dictionaryName), OdDb::kForRead).get());
    if (dictionary.isNull())
        return names;
    for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next()) {
        const QString name = it->name().toQString();
        names.push_back({name, name});
    }
    return names;
}
