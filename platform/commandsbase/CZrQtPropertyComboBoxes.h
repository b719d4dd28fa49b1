#pragma once

#include "platform/commandsbase/CZrQtComboBox.h"
#include "platform/commandsbase/PropertyBoxIcons.h"
#include "platform/drawing/OdCmColor.h"

#include <utility>
#include <vector>

// The property boxes a tool bar can hold, one per current-value variable.

// A box over a symbol table whose current record the header references: it
// lists the table's records and makes the chosen one current by name.
class CZrQtSymbolTableComboBox : public CZrQtComboBox
{
protected:
    CZrQtSymbolTableComboBox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument, const char* variable,
                             Table table);

    std::vector<Entry> ListEntries(OdDbDatabase& database) const override;
    QVariant ReadValue(const OdDbDatabase& database) const override;
    bool WriteValue(OdDbDatabase& database, const QVariant& value) override;

private:
    Table m_table;
};

// A box over the entries of a named dictionary; its variable holds the
// current entry's name.
class CZrQtDictionaryComboBox : public CZrQtComboBox
{
protected:
    CZrQtDictionaryComboBox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument, const char* variable,
                            const char* dictionaryName);

    std::vector<Entry> ListEntries(OdDbDatabase& database) const override;

private:
    QString m_dictionaryName;
};

// CECOLOR: ByLayer, ByBlock, the seven standard colours and "Select
// Color...", which asks the colour dialog for any index or true colour.
class CZrQtStandardColorComboBox : public CZrQtComboBox
{
public:
    CZrQtStandardColorComboBox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument);

protected:
    std::vector<Entry> ListEntries(OdDbDatabase& database) const override;
    QIcon EntryIcon(OdDbDatabase& database, const Entry& entry) const override;
    Entry EntryOfValue(const QVariant& value) const override;
    int TrailingEntries() const override { return 1; }
    QVariant ResolveChoice(const QVariant& value) override;
    QVariant ReadObjectValue(const OdDbEntity& entity) const override;
    bool WriteObjectValue(OdDbEntity& entity, const QVariant& value) override;

private:
    // The colour the dialog opens on: the objects' common one, else the current.
    OdCmColor ShownColour() const;
    // An entry's value for a colour as the dialog names it: an index as a
    // number, a true colour as its "RGB:r,g,b"; invalid for no colour.
    static QVariant ColourValue(const QString& text);
};

// CELTYPE: the drawing's linetypes.
class CZrQtLineTypeComboBox : public CZrQtSymbolTableComboBox
{
public:
    CZrQtLineTypeComboBox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument);
    // With the option on, "ByLayer" and "ByBlock" lead the list even where the
    // drawing's table does not hold them.
    void SetShowByLayerAndByBlock(bool show);
    bool IsShowingByLayerAndByBlock() const { return m_showByLayerAndByBlock; }

protected:
    std::vector<Entry> ListEntries(OdDbDatabase& database) const override;
    QVariant ReadObjectValue(const OdDbEntity& entity) const override;
    bool WriteObjectValue(OdDbEntity& entity, const QVariant& value) override;

private:
    bool m_showByLayerAndByBlock = false;
};

// CELWEIGHT: ByLayer, ByBlock, Default and the standard line weights.
class CZrQtStandardLineWeightCombobox : public CZrQtComboBox
{
public:
    CZrQtStandardLineWeightCombobox(QWidget* parent, OdDbDatabase* database);

protected:
    std::vector<Entry> ListEntries(OdDbDatabase& database) const override;
    QVariant ReadObjectValue(const OdDbEntity& entity) const override;
    bool WriteObjectValue(OdDbEntity& entity, const QVariant& value) override;
};

// CLAYER: the drawing's layers, each with its on, frozen and locked states
// and its colour. A frozen layer is not made current (the command line says
// why); objects are moved to any layer.
class CZrQtDetailedLayerComboBox : public CZrQtSymbolTableComboBox
{
public:
    CZrQtDetailedLayerComboBox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument);

protected:
    QIcon EntryIcon(OdDbDatabase& database, const Entry& entry) const override;
    QString RefusalOf(OdDbDatabase& database, const QVariant& value) const override;
    QVariant ReadObjectValue(const OdDbEntity& entity) const override;
    bool WriteObjectValue(OdDbEntity& entity, const QVariant& value) override;

private:
    // The pictures drawn so far, by the states they show: the list is filled
    // again after every command (twice before a start's first frame), and
    // painting a layer's picture costs far more than the rest of its entry.
    mutable std::vector<std::pair<LayerStates, QIcon>> m_statesIcons;
};

// Which inheriting choices the plot-style list offers before the drawing's own styles.
struct PlotStyleInheritedChoices
{
    bool byLayer = true;
    bool byBlock = true; // only while no objects are shown
};

// CPLOTSTYLE: ByLayer, ByBlock and the drawing's named plot styles.
class CZrQtPlotStylePropertiesComboBox : public CZrQtDictionaryComboBox
{
public:
    CZrQtPlotStylePropertiesComboBox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument,
                                     PlotStyleInheritedChoices inherited = {});

protected:
    std::vector<Entry> ListEntries(OdDbDatabase& database) const override;
    QVariant ReadObjectValue(const OdDbEntity& entity) const override;
    bool WriteObjectValue(OdDbEntity& entity, const QVariant& value) override;

private:
    bool m_listByLayer = true;
    bool m_listByBlock = true;
};

// TEXTSTYLE: the drawing's text styles.
class CZrQtTextStyleCombobox : public CZrQtSymbolTableComboBox
{
public:
    CZrQtTextStyleCombobox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument);
};

// DIMSTYLE: the drawing's dimension styles.
class CZrQtDimStyleCombobox : public CZrQtSymbolTableComboBox
{
public:
    CZrQtDimStyleCombobox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument);
};

// CMLSTYLE: the drawing's rich line styles.
class CZrQtRichLineStyleCombobox : public CZrQtDictionaryComboBox
{
public:
    CZrQtRichLineStyleCombobox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument);
};

// CTABLESTYLE: the drawing's table styles.
class CZrQtTableStyleCombobox : public CZrQtDictionaryComboBox
{
public:
    CZrQtTableStyleCombobox(QWidget* parent, OdDbDatabase* database, bool followActiveDocument);
};
