#pragma once

#include <optional>

class QKeyEvent;

// Whether the key of `event` is down on the display right now, as the X
// server keeps it; none where the display cannot say (no X11 connection, no
// key code). A key the server repeats goes up and down again inside one
// step of the server, so a release it made is followed by a key that is
// still down, while a release of the user's leaves it up.
std::optional<bool> IsKeyHeldOnDisplay(const QKeyEvent& event);
