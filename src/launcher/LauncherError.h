#pragma once

#include <QException>
#include <QString>

namespace koriv {

// A failure that ends a launcher future or a launch operation. It carries one
// text and nothing else.
class LauncherError : public QException
{
public:
    explicit LauncherError(QString message);

    const char *what() const noexcept override { return m_utf8.constData(); }

    void raise() const override { throw *this; }
    LauncherError *clone() const override { return new LauncherError(*this); }

private:
    QByteArray m_utf8;
};

} // namespace koriv
