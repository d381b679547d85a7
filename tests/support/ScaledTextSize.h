#pragma once

#include <QApplication>
#include <QFont>

namespace koriv {

// The application's text made `factor` times larger for this object's life,
// as a user's text-size setting does; the font before it comes back after,
// so that the next test starts at the usual size.
class ScaledTextSize
{
public:
    explicit ScaledTextSize(qreal factor)
        : m_before(QApplication::font())
    {
        QFont font = m_before;
        font.setPointSizeF(m_before.pointSizeF() * factor);
        QApplication::setFont(font);
    }
    ~ScaledTextSize() { QApplication::setFont(m_before); }
    ScaledTextSize(const ScaledTextSize &) = delete;
    ScaledTextSize &operator=(const ScaledTextSize &) = delete;

private:
    QFont m_before;
};

} // namespace koriv
