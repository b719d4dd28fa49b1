#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The drawing-password prompt: the drawing's name as its label, a hidden
// field, Ok and Cancel. Tests set the answerer instead of typing.
class CZrPasswordPrompt
{
public:
    // The typed text, or nothing when the prompt was cancelled.
    using Answerer = std::function<std::optional<QString>(const QString& label)>;

    static std::optional<QString> Ask(QWidget* parent, const QString& label);
    static void SetAnswerer(Answerer answerer);
};
