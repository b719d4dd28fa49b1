#pragma once

#include "platform/dialogs/DialogDefinition.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QButtonGroup;

// One tile of a shown dialog: its definition's kind, key and attributes, the
// widget that draws it and what add-ons attached to it.
struct ProgrammableTile
{
    QString kind;
    QString key;
    std::vector<std::pair<QString, QString>> attributes;
    QPointer<QWidget> widget;
    // The row, column or box around a radio button: its value is the key of
    // the chosen radio button.
    ProgrammableTile* group = nullptr;
    QButtonGroup* radios = nullptr;
    intptr_t action = 0;
    bool narrowAction = false;
    intptr_t clientData = 0;
    QStringList items;
    QImage image;

    QString Attribute(const QString& name) const
    {
        for (const auto& [known, value] : attributes)
            if (known == name)
                return value;
        return QString();
    }
};

// A dialog built from its definition as real widgets. Tiles take values,
// modes, actions, client data, list items and images; actions are the
// add-on's callbacks, called with a packet (ZRDCL.h).
class ProgrammableDialog : public QDialog
{
    Q_OBJECT

public:
    ProgrammableDialog(intptr_t handle, const DialogDefinition& definition, intptr_t defaultAction, bool narrowDefault);
    ~ProgrammableDialog() override;

    intptr_t Handle() const { return m_handle; }
    ProgrammableTile* Tile(const QString& key);
    // The tile with this handle (its address) when it is one of this dialog's.
    ProgrammableTile* TileByHandle(intptr_t tile);

    QString Value(const ProgrammableTile& tile) const;
    // False when the value does not suit the tile (nothing changes then).
    bool SetValue(ProgrammableTile& tile, const QString& value);
    // 0 enables, 1 disables, 2 focuses, 3 selects an edit box's text, 4 flips
    // an image's colours; false for any other mode.
    bool SetMode(ProgrammableTile& tile, int mode);
    QString Attribute(const ProgrammableTile& tile, const QString& name, bool* found) const;
    void ShowItems(ProgrammableTile& tile);
    void ShowImage(ProgrammableTile& tile);
    QColor ImageColour(intptr_t colour) const;

    bool IsRunning() const { return m_running; }
    void SetRunning(bool running) { m_running = running; }
    int Status() const { return m_status; }
    // Ends the dialog with its status; start gives the status back.
    void Finish(int status);

    void reject() override;

private:
    void Build(const std::vector<DialogTileDefinition>& definitions, QLayout* layout, ProgrammableTile* group);
    ProgrammableTile& AddTile(const DialogTileDefinition& definition, ProgrammableTile* group);
    void Fire(ProgrammableTile& tile, int reason, int x = -1, int y = -1);
    void Connect(ProgrammableTile& tile);

    intptr_t m_handle;
    intptr_t m_defaultAction;
    bool m_narrowDefault;
    std::vector<std::unique_ptr<ProgrammableTile>> m_tiles;
    bool m_running = false;
    bool m_quietly = false;
    bool m_finished = false;
    int m_status = 0;
};
