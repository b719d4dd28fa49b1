#pragma once

#include <QIcon>
#include <QString>

#include <functional>

// An icon of an image file whose file is read only when the icon is first
// drawn or measured. The tool bars and menus of a start make dozens of icons,
// most drawn later or never; Qt reads a vector icon through once as it is
// made and again to draw it, and loads its image modules on the first. Made
// here, a start reads only the icons its first picture shows.
//
// Whether there is an icon at all is answered at once, from the file's first
// bytes (an image reader's own check of its header, or the opening of a
// vector drawing), so a caller that falls back to another icon for a file
// that holds none still does; a file that passes that check and is broken
// further on draws nothing.
// Null when the file holds no image this program can read.
QIcon DeferredIconFile(const QString& path);

// Where the pictures such icons were drawn as are kept from one run to the
// next: one file in `folder` (the user's cache), read at the first icon drawn.
// A picture is kept with its file's size, times and inode and taken again only
// while they match; its other modes (disabled, selected) are made from it as
// the icon's own engine makes them. Drawing a tool bar's vector icons is the
// larger part of a start's first full picture, and the kept pictures are what
// those drawings give. Empty keeps none (the pictures are then drawn each run).
void KeepIconPicturesIn(const QString& folder);

// An icon `make` makes, made only when the icon is first drawn or measured
// and drawn from the pictures kept under `name` while there are some; `name`
// says everything its pictures depend on (the style that makes it and the
// toolkit's version, say). Never null: for an icon that may be, ask `make`.
QIcon DeferredMadeIcon(const QString& name, std::function<QIcon()> make);
