#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The credentials and proxy dialog. With credentialsOnly it asks for a user
// name and password alone (a web server's challenge); otherwise it shows the
// proxy's type, host and port as well. Types are 0 none, 1 SOCKS 5, 2 HTTP,
// 3 HTTP caching, 4 FTP caching. exec() answers 1 for acceptance; it asks the
// process-wide answerer first when one is set.
class CZrDlgProxyDetail : public QDialog
{
    Q_OBJECT

public:
    // Gets the dialog as it would be shown, may change its fields, and
    // answers what exec() answers.
    using Answerer = std::function<int(CZrDlgProxyDetail& dialog)>;

    CZrDlgProxyDetail(bool credentialsOnly, QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    QString GetTitle() const { return windowTitle(); }
    void SetDescription(const QString& text);
    QString GetDescription() const;
    void SetHost(const QString& host);
    QString GetHost() const;
    void SetPort(int port);
    int GetPort() const;
    void SetUserName(const QString& user);
    QString GetUserName() const;
    void SetPassword(const QString& password);
    QString GetPassword() const;
    void SetType(int type);
    int GetType() const;
    bool IsCredentialsOnly() const { return m_credentialsOnly; }

    int exec() override;

    static void SetAnswerer(Answerer answerer);

private:
    bool m_credentialsOnly;
    QLabel* m_description = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_host = nullptr;
    QSpinBox* m_port = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
};
