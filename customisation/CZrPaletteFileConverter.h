#pragma once

#include <QFile>
#include <QString>
#include <QTextStream>

class CZrUIGroupImpl;
class CZrUIToolbarItemCollectionImpl;
class CZrUIToolbarItemImpl;

// Turns an older tool palette file (PALETTE, SETTINGS, BUTTONS blocks of text
// and bitmap buttons) into tool bars of a customisation group. The file is in
// the system's 8-bit encoding.
class CZrPaletteFileConverter
{
public:
    // False when the file cannot be read.
    bool Convert(const QString& path, CZrUIGroupImpl& group);

private:
    void ReadPalette(QString line);
    void ReadSettings(CZrUIToolbarItemImpl& toolbar);
    // Without a tool bar the buttons are read for their commands alone.
    void ReadButtons(CZrUIToolbarItemCollectionImpl* items, const QString& toolbarName);
    bool ReadButton(CZrUIToolbarItemImpl& button, QString rest, const QString& toolbarName, bool bitmap);

    QFile m_file;
    QTextStream m_stream;
    QString m_path;
    CZrUIGroupImpl* m_group = nullptr;
};
