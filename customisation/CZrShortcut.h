#pragma once

#include <QShortcut>

class CZrUIImpl;
class CZrUIItemDefinitionImpl;

// The live form of a shortcut key on one window: pressing the key (also when
// another shortcut shares it) runs the definition's command text. Its object
// name is the key's portable text, by which it is found again.
class CZrShortcut : public QShortcut
{
    Q_OBJECT

public:
    CZrShortcut(CZrUIImpl* root, CZrUIItemDefinitionImpl* definition, const QKeySequence& key, QWidget* parent);
    ~CZrShortcut() override;

    CZrUIItemDefinitionImpl* GetDefinition() const { return m_definition; }

public slots:
    void OnShortcut();

private:
    CZrUIImpl* m_root;
    CZrUIItemDefinitionImpl* m_definition;
};
