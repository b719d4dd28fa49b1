#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <map>

// The named pictures of one document's add-on interface: what its add-ons
// and programmable dialogs show by name (an image tile's slide, an icon). A
// picture named by a file is read from it once and kept until it is dropped
// or the collection ends. Names ignore case.
class CZrImages
{
public:
    // The picture of that name: one added under it, else the file of that
    // name read now and kept. Null when there is none and no file loads.
    const QImage* Find(const QString& name);
    // Keeps `image` under `name` (replacing one of that name); false for an
    // empty name or a null image.
    bool Add(const QString& name, const QImage& image);
    bool Remove(const QString& name);
    void Clear() { m_images.clear(); }
    int Count() const { return static_cast<int>(m_images.size()); }
    QStringList Names() const;

private:
    static QString Key(const QString& name) { return name.toCaseFolded(); }

    std::map<QString, std::pair<QString, QImage>> m_images; // key -> (name as given, picture)
};
