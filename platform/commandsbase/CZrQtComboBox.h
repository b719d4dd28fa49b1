#pragma once

#include "platform/commandsbase/CZrUIControl.h"
#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdDbObjectId.h"

#include <QComboBox>
#include <QIcon>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class OdDbEntity;

// A drawing-following combo box of a tool bar: it lists the choices the drawing
// offers for one current-value variable, shows the variable's value, and
// writes the user's choice back to the variable. A box that knows the
// property on objects (layer, linetype, ...) shows and changes the objects it
// is handed instead, as the properties palette does with its rows.
class CZrQtComboBox : public QComboBox, public CZrUIControl
{
public:
    struct Entry
    {
        QString text;
        QVariant value;
    };

    CZrQtComboBox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument, const char* variable);

    // The text shown when the current value is not among the entries (empty
    // by default: the box then shows the value itself).
    void SetVARIESString(const QString& text) { m_variesText = text; }
    QString GetVARIESString() const { return m_variesText; }
    QString GetVariable() const { return m_variable; }

    QObject* GetQObject() override { return this; }

    // The objects the box shows and changes from now on; none gives the
    // variable back. Objects on locked layers are left as they are.
    void SetIdsOverride(const OdArray<OdDbObjectId>& ids);
    const OdArray<OdDbObjectId>& GetIdsOverride() const { return m_ids; }
    // Called after a choice was written to the objects.
    void SetObjectsWrittenHandler(std::function<void()> handler) { m_written = std::move(handler); }

    // Sizes the box as QComboBox::AdjustToMinimumContentsLengthWithIcon does
    // for `length` characters. Qt makes a box's drop-down list (a frame, a
    // list view and its selection model) as soon as the size policy or the
    // icon size is set on it; a tool bar's boxes are seldom opened, so the
    // list is made, with both set, the first time it is shown.
    void SizeToMinimumContents(int length);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;
    // Whether the drop-down list is open, without making it.
    bool IsListShown() const;

protected:
    // The size of the pictures beside the entries; set on the box with its list.
    void SetPictureSize(const QSize& size);
    void initStyleOption(QStyleOptionComboBox* option) const override;

    bool IsAvailable() const override;
    // The property of one object as an entry's value; an invalid value when
    // the box has no such property (it then follows its variable only).
    virtual QVariant ReadObjectValue(const OdDbEntity& entity) const;
    // Gives the object the value; false when the object refuses it.
    virtual bool WriteObjectValue(OdDbEntity& entity, const QVariant& value);
    bool IsShowingObjects() const { return !m_ids.empty(); }

    void SetEnabled(bool enabled) override { setEnabled(enabled); }
    void UpdateInternal() override;
    void CommandStarted() override;
    // The choices in the given drawing, in the order shown.
    virtual std::vector<Entry> ListEntries(OdDbDatabase& database) const = 0;
    // The picture shown beside an entry; none by default.
    virtual QIcon EntryIcon(OdDbDatabase& database, const Entry& entry) const;
    // The entry that shows a value the list does not hold; the value as
    // text by default.
    virtual Entry EntryOfValue(const QVariant& value) const;
    // How many entries at the end of the list are actions rather than values
    // (they stay last, after the entry of a value the list does not hold).
    virtual int TrailingEntries() const { return 0; }
    // The value an activated entry writes: the entry's own by default; a box
    // whose entry asks the user (a dialog) answers what was chosen there, an
    // invalid value when nothing was.
    virtual QVariant ResolveChoice(const QVariant& value);

    // Why the drawing would refuse the value as its current one; empty (the
    // default) when nothing is known against it.
    virtual QString RefusalOf(OdDbDatabase& database, const QVariant& value) const;
    // The current value; by default the variable's value by name.
    virtual QVariant ReadValue(const OdDbDatabase& database) const;
    // Makes the value current; false when the drawing refuses it.
    virtual bool WriteValue(OdDbDatabase& database, const QVariant& value);

    // The symbol tables whose record is current through a header reference.
    enum class Table
    {
        Layers,
        Linetypes,
        TextStyles,
        DimStyles,
    };
    // Names of a symbol table's records or of a named dictionary's entries.
    static std::vector<Entry> SymbolTableNames(const OdDbDatabase& database, Table table);
    static std::vector<Entry> DictionaryNames(const OdDbDatabase& database, const QString& dictionaryName);
    // The current record of a table by name, and making a record current.
    static QVariant CurrentRecordName(const OdDbDatabase& database, Table table);
    static bool MakeRecordCurrent(OdDbDatabase& database, Table table, const QString& name);

private:
    void Choose(const QVariant& value);
    void ChooseForObjects(const QVariant& value);
    // The database the entries come from: the objects' own when there are any.
    OdDbDatabase* EntriesDatabase() const;

    QString m_variable;
    OdArray<OdDbObjectId> m_ids;
    std::function<void()> m_written;
    // Sets what waits for the list on the box (making the list).
    void MakeList();
    // The hint AdjustToMinimumContentsLengthWithIcon gives, with the waiting picture size.
    QSize MinimumContentsHint() const;
    // Whether Qt's own hints hold (the box is sized by its entries), a
    // waiting picture size set first; otherwise MinimumContentsHint() does.
    bool SizedByEntries() const;

    QString m_variesText;
    bool m_filling = false;
    bool m_minimumContentsPending = false;
    bool m_listShownOnce = false;
    QSize m_pendingPictureSize;
};
