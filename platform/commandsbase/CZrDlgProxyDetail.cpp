/*
 * Collects a user name and password, and optionally a proxy's type, host and port, in plain form
 * fields that callers fill before exec() and read after it. The widgets themselves hold the
 * values; no copy is kept beside them. One answerer shared by the whole process can stand in for
 * the user: while it is set, exec() passes it the dialog and returns its answer without showing a
 * window.
 */
#include "platform/commandsbase/CZrDlgProxyDetail.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

namespace {

// The slot is a static inside a function, so it is built at first use and can be set from another
// file's static initialisation without depending on the order of those.
CZrDlgProxyDetail::Answerer& answererSlot()
{
    static CZrDlgProxyDetail::Answerer answerer;
    return answerer;
}

} // namespace

// All fields are created in both modes, so the setters and getters work without null checks even
// when only credentials are asked for.
CZrDlgProxyDetail::CZrDlgProxyDetail(bool credentialsOnly, QWidget* parent)
    : QDialog(parent), m_credentialsOnly(credentialsOnly)
{
    auto* layout = new QVBoxLayout(this);
    m_description = new QLabel(this);
    // Texts inserted from outside (a URL) come escaped by the caller.
    m_description->setTextFormat(Qt::RichText);
    m_description->setWordWrap(true);
    layout->addWidget(m_description);

    auto* form = new QFormLayout;
    m_type = new QComboBox(this);
    // The position in this list is the type number used by SetType() and GetType(), so entries
    // must keep their order.
    m_type->addItems({tr("No proxy"), tr("SOCKS 5"), tr("HTTP"), tr("HTTP (caching)"), tr("FTP (caching)")});
    m_host = new QLineEdit(this);
    m_port = new QSpinBox(this);
    // SetPort() relies on this range, because the spin box pulls values into it: 70000 becomes
    // 65535 and -1 becomes 0.
    m_port->setRange(0, 65535);
    m_user = new QLineEdit(this);
    m_password = new QLineEdit(this);
    // This affects the display alone; GetPassword() still answers the real characters.
    m_password->setEchoMode(QLineEdit::Password);
    if (!credentialsOnly) {
        form->addRow(tr("Type:"), m_type);
        form->addRow(tr("Host:"), m_host);
        form->addRow(tr("Port:"), m_port);
    } else {
        // These widgets are children of the dialog but in no layout here; unhidden, they would
        // appear in its top left corner over the other contents.
        m_type->hide();
        m_host->hide();
        m_port->hide();
    }
    form->addRow(tr("User name:"), m_user);
    form->addRow(tr("Password:"), m_password);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CZrDlgProxyDetail::SetTitle(const QString& title)
{
    setWindowTitle(title);
}

void CZrDlgProxyDetail::SetDescription(const QString& text)
{
    m_description->setText(text);
}

QString CZrDlgProxyDetail::GetDescription() const
{
    return m_description->text();
}

void CZrDlgProxyDetail::SetHost(const QString& host)
{
    m_host->setText(host);
}

QString CZrDlgProxyDetail::GetHost() const
{
    return m_host->text();
}

void CZrDlgProxyDetail::SetPort(int port)
{
    m_port->setValue(port);
}

int CZrDlgProxyDetail::GetPort() const
{
    return m_port->value();
}

void CZrDlgProxyDetail::SetUserName(const QString& user)
{
    m_user->setText(user);
}

QString CZrDlgProxyDetail::GetUserName() const
{
    return m_user->text();
}

void CZrDlgProxyDetail::SetPassword(const QString& password)
{
    m_password->setText(password);
}

QString CZrDlgProxyDetail::GetPassword() const
{
    return m_password->text();
}

// A number without an entry is ignored and the earlier type stays.
void CZrDlgProxyDetail::SetType(int type)
{
    if (type >= 0 && type < m_type->count())
        m_type->setCurrentIndex(type);
}

int CZrDlgProxyDetail::GetType() const
{
    return m_type->currentIndex();
}

// The answerer runs before the focus is set and sees the fields just as the caller filled them.
int CZrDlgProxyDetail::exec()
{
    if (const Answerer& answerer = answererSlot())
        return answerer(*this);
    // The user types where the answer is missing: the user name, or its password.
    if (m_user->text().isEmpty())
        m_user->setFocus();
    else
        m_password->setFocus();
    return QDialog::exec();
}

// An empty function takes the answerer away again, and exec() goes back to showing the dialog.
void CZrDlgProxyDetail::SetAnswerer(Answerer answerer)
{
    answererSlot() = std::move(answerer);
}
