#pragma once

#include "platform/commandsbase/CZrUIControl.h"

#include <QComboBox>
#include <QString>
#include <QVariant>

#include <vector>

// A drawing-following combo box of a tool bar: it lists the choices the drawing
// offers for one current-value variable, shows the variable's value, and
// writes the user's choice back to the variable.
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

protected:
    void SetEnabled(bool enabled) override { setEnabled(enabled); }
    void UpdateInternal() override;
    // The choices in the given drawing, in the order shown.
    virtual std::vector<Entry> ListEntries(OdDbDatabase& database) const = 0;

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

    QString m_variable;
    QString m_variesText;
    bool m_filling = false;
};
