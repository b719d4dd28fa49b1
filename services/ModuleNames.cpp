#include "services/ModuleNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString suffix()
{
    return QString::fromUtf16(kModuleVersionSuffix);
}

QString fileNamePart(const QString& name)
{
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return slash < 0 ? name : name.mid(slash + 1);
}

QString folderPart(const QString& name)
{
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return slash < 0 ? QString() : name.left(slash + 1);
}

} // namespace

QString DecorateModuleName(const QString& name, const QString& programFolder)
{
    const QString file = fileNamePart(name);
    const qsizetype point = file.lastIndexOf(u'.');
    const QString base = point < 0 ? file : file.left(point);
    const QString extension = point < 0 ? QString() : file.mid(point + 1);

    // "X_3.05_9" has no extension of its own; splitting at the suffix's point
    // would decorate it twice, so the whole file name counts as well.
    if (base.endsWith(suffix()) || file.endsWith(suffix()))
        return name;

    QString folder = folderPart(name);
    folder.replace(u'\\', u'/');
    const QString absoluteFolder =
        QDir::isAbsolutePath(folder) ? QDir::cleanPath(folder) : QDir::cleanPath(QDir(programFolder).filePath(folder));

    // A name without an extension gets none: no point is left dangling at its end.
    const QString decorated =
        absoluteFolder + u'/' + base + suffix() + (extension.isEmpty() ? QString() : u'.' + extension);
    return QDir::toNativeSeparators(decorated);
}

QString DecorateModuleName(const QString& name)
{
    return DecorateModuleName(name, QCoreApplication::applicationDirPath());
}

QString AnchorModulePath(const QString& decoratedName, const QString& programFolder)
{
    QString path = decoratedName;
    path.replace(u'\\', u'/');
    if (QDir::isAbsolutePath(path))
        return decoratedName;
    return QDir::toNativeSeparators(QDir::cleanPath(QDir(programFolder).filePath(path)));
}
