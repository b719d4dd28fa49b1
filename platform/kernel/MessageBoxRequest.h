#pragma once

#include <QList>
#include <QString>

#include <optional>

// What a message box asked for with Windows-style flags shows, described
// without any widget so that the services decide it headless and the GUI only
// draws it.

enum class MessageBoxButton
{
    Ok,
    Cancel,
    Abort,
    Retry,
    Ignore,
    Yes,
    No,
    Save,
    Discard
};

enum class MessageBoxIcon
{
    None,
    Critical,
    Question,
    Warning,
    Information
};

struct MessageBoxRequest
{
    QString text;
    QString caption;
    QList<MessageBoxButton> buttons;
    std::optional<MessageBoxButton> defaultButton;
    MessageBoxIcon icon = MessageBoxIcon::None;
};

// Buttons come from the low four bits, the icon from the next four; every
// higher bit (modality, default-button choice) is ignored. An empty caption
// becomes the translated "Alert".
MessageBoxRequest MessageBoxRequestFromFlags(const QString& text, const QString& caption, int flags);

// The Windows-style answer for the button that closed the box; a box closed in
// any other way answers 1 (Ok).
int MessageBoxAnswerCode(std::optional<MessageBoxButton> pressed);
