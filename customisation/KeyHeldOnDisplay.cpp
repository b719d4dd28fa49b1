/*
 * Asks the X server for its current key bitmap, waits for the reply and reads the event key's bit
 * from it.
 */
#include "customisation/KeyHeldOnDisplay.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <cstdlib>
#include <xcb/xcb.h>

std::optional<bool> IsKeyHeldOnDisplay(const QKeyEvent& event)
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    // X key codes run from 8 to 255.
    const quint32 code = event.nativeScanCode();
    if (!connection || code < 8 || code > 255)
        return std::nullopt;
    xcb_query_keymap_reply_t* reply = xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (!reply)
        return std::nullopt;
    // One bit per key, eight to a byte: code 38 is bit 6 of keys[4].
    const bool down = (reply->keys[code / 8] & (1u << (code % 8))) != 0;
    std::free(reply);
    return down;
}
