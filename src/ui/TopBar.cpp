/*
 * Builds a page's title bar and, on request, a back button at its left. Colours are not set once:
 * both the bar's palette and the button's icon and style sheet are applied through
 * ThemeWatcher::follow, which runs them at once and again after each theme change. The constructor
 * makes the layout that addBackButton() later inserts into. A click on the button leaves the bar
 * as the backRequested signal.
 */
#include "TopBar.h"

#include "ThemeWatcher.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace koriv {

namespace {

// A left-pointing arrow in `colour`, drawn so it is crisp at any scale.
QIcon drawBackArrow(const QColor &colour)
{
    // Twice the button's 24 by 24 icon size, so there is a pixel for each device pixel up to a
    // scale of 2.
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath arrow;
    arrow.moveTo(38, 24);
    arrow.lineTo(11, 24);
    arrow.moveTo(23, 11);
    arrow.lineTo(10, 24);
    arrow.lineTo(23, 37);
    p.drawPath(arrow);
    return QIcon(pixmap);
}

// The arrow in the bar's text colour. One icon for every page: the button
// caches its scaled pixmap under the icon's key, so an icon per page would
// leave an entry behind per page.
QIcon backArrowIcon()
{
    // Both are kept between calls; a new arrow is drawn only when the text colour differs from the
    // one last used.
    static QColor drawnIn;
    static QIcon icon;
    const QColor colour = Theme::current().topBarText;
    if (icon.isNull() || drawnIn != colour) {
        icon = drawBackArrow(colour);
        drawnIn = colour;
    }
    return icon;
}

// The style's own hover panel is light and would hide the arrow.
QString backButtonStyle()
{
    const Theme &theme = Theme::current();
    const auto rgba = [](const QColor &c) {
        // Alpha is written on the 0 to 255 scale: theme::hover, for one, becomes "rgba(29, 120,
        // 116, 28)".
        return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
    };
    // The transparent border holds the 2 px the focus border needs, so the arrow does not shift
    // when focus arrives. That border shows only while the button also has the property
    // keyboardFocus set to true.
    return QStringLiteral(
               "QToolButton { border: 2px solid transparent; border-radius: 8px; padding: 6px; background: transparent; outline: none; }"
               "QToolButton:hover { background: %1; }"
               "QToolButton:pressed { background: %2; }"
               "QToolButton:focus[keyboardFocus=\"true\"] { border-color: %3; }")
        .arg(rgba(theme.topBarHover), rgba(theme.topBarPressed), theme.ringBand.name());
}

} // namespace

TopBar::TopBar(const QString &title, TitlePlacement placement, QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
{
    // Makes the widget fill itself with its palette's Window colour; without it the parent's
    // background would show through.
    setAutoFillBackground(true);
    // The title label inherits WindowText from this palette, so it needs no colouring of its own.
    ThemeWatcher::follow(this, [this] {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Theme::current().topBar);
        pal.setColor(QPalette::WindowText, Theme::current().topBarText);
        setPalette(pal);
    });
    setFixedHeight(theme::topBarHeight);

    m_title->setObjectName(QStringLiteral("pageTitle"));
    // A title that contains markup is shown as typed rather than rendered.
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.45);
    m_title->setFont(titleFont);
    m_title->setAlignment(placement == TitlePlacement::Centred ? Qt::AlignCenter
                                                               : Qt::AlignLeft | Qt::AlignVCenter);
    m_title->setAccessibleName(title);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(12);
    // The stretch gives the title all the width left over, so with a back button a centred title
    // is centred in the space beside the button, not in the whole bar.
    layout->addWidget(m_title, 1);
}

void TopBar::addBackButton()
{
    // A second call changes nothing, which keeps it to one button and one backRequested per click.
    if (m_back)
        return;
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setIconSize({24, 24});
    m_back->setAutoRaise(true);
    ThemeWatcher::follow(m_back, [back = m_back] {
        back->setIcon(backArrowIcon());
        back->setStyleSheet(backButtonStyle());
    });
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setToolTip(tr("Back"));
    m_back->setAccessibleName(tr("Back"));
    connect(m_back, &QToolButton::clicked, this, &TopBar::backRequested);
    static_cast<QHBoxLayout *>(layout())->insertWidget(0, m_back);
    // The button brings its own 2 px border and 6 px padding, so a margin of 4 puts its icon 12 px
    // from the edge.
    layout()->setContentsMargins(4, 0, 16, 0);
}

} // namespace koriv
