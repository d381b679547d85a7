#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace koriv {

// A page's top bar: an optional back control, then the title. In the object
// tree the title is the QLabel "pageTitle" and the back control the
// QToolButton "backButton".
class TopBar : public QWidget
{
    Q_OBJECT

public:
    enum class TitlePlacement { Start, Centred };

    TopBar(const QString &title, TitlePlacement placement, QWidget *parent = nullptr);

    // Adds the back control, which emits backRequested; the page stack calls
    // this for every page pushed above another.
    void addBackButton();

signals:
    void backRequested();

private:
    QLabel *m_title;
    QToolButton *m_back = nullptr;
};

} // namespace koriv
