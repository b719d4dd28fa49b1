#pragma once

#include <QIcon>

// The small pictures of the general properties, drawn in code so the
// program ships no image files for them. Drawn when asked for: they need a
// running GUI application.
namespace PropertyIcons {

enum class Kind
{
    None,
    Color,
    Layer,
    Linetype,
    Lineweight,
};

QIcon Draw(Kind kind);

} // namespace PropertyIcons
