/*
 * Looks pictures up by case-folded name and falls back to loading the name as a file path.
 */
#include "platform/kernel/CZrImages.h"

const QImage* CZrImages::Find(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    const auto found = m_images.find(Key(name));
    if (found != m_images.end())
        return &found->second.second;
    QImage image;
    // A failed load is not remembered, so the next call tries the file again.
    if (!image.load(name))
        return nullptr;
    // Map entries do not move, so this pointer survives later insertions.
    return &m_images.emplace(Key(name), std::make_pair(name, std::move(image))).first->second.second;
}

bool CZrImages::Add(const QString& name, const QImage& image)
{
    if (name.isEmpty() || image.isNull())
        return false;
    m_images[Key(name)] = {name, image};
    return true;
}

bool CZrImages::Remove(const QString& name)
{
    return m_images.erase(Key(name)) != 0;
}

QStringList CZrImages::Names() const
{
    QStringList names;
    for (const auto& entry : m_images)
        names << entry.second.first;
    return names;
}
