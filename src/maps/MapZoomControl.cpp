#include "MapZoomControl.h"

#include "ZoomButton.h"
#include "ZoomPercent.h"
#include "ui/Theme.h"
#include "ui/ThemeWatcher.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace koriv {

namespace {

// The buttons' box: their border, padding and font. They paint themselves
// (ZoomButton) in the theme's colours: those of the map's zoom indicator,
// which the control stands beside.
QString buttonStyle()
{
    // Each arg() fills the lowest-numbered marker left, so the calls must keep the order %1 to %6.
    // The hover colour goes in as four numbers because name() gives only #rrggbb and would drop
    // the alpha.
    const Theme &t = Theme::current();
    QColor hover = t.indicatorText;
    hover.setAlpha(0x30);
    return QStringLiteral(
               "QToolButton { color: %1; background: transparent; border: 2px solid transparent;"
               " border-radius: 6px; padding: 2px 8px; font-weight: 600; outline: none; }"
               "QToolButton:hover { background: rgba(%2, %3, %4, %5); }"
               "QToolButton:focus[keyboardFocus=\"true\"] { border-color: %6; }")
        .arg(t.indicatorText.name())
        .arg(hover.red()).arg(hover.green()).arg(hover.blue()).arg(hover.alpha())
        .arg(t.ringBand.name());
}

} // namespace

MapZoomControl::MapZoomControl(QWidget *parent)
    : QWidget(parent)
    , m_level(new QLabel(this))
{
    setAccessibleName(QStringLiteral("Zoom"));
    // Every pixel is painted: nothing below is drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_level->setObjectName(QStringLiteral("zoomLevel"));
    m_level->setAccessibleName(QStringLiteral("Niveau de zoom"));
    m_level->setAlignment(Qt::AlignCenter);
    QFont bold = m_level->font();
    bold.setBold(true);
    m_level->setFont(bold);
    // Wide enough for "400 %" so that the buttons never move.
    m_level->setMinimumWidth(m_level->fontMetrics().horizontalAdvance(zoomPercentText(400)) + 8);

    m_out = addButton(QString(QChar(0x2212)), QStringLiteral("Zoom arrière"), QStringLiteral("Zoom arrière (−)"));
    m_in = addButton(QStringLiteral("+"), QStringLiteral("Zoom avant"), QStringLiteral("Zoom avant (+)"));
    m_fit = addButton(QStringLiteral("Toute la carte"), QStringLiteral("Toute la carte"),
                      QStringLiteral("Toute la carte (F)"));
    m_out->setObjectName(QStringLiteral("zoomOut"));
    m_in->setObjectName(QStringLiteral("zoomIn"));
    m_fit->setObjectName(QStringLiteral("zoomFit"));
    connect(m_out, &QToolButton::clicked, this, &MapZoomControl::zoomOutClicked);
    connect(m_in, &QToolButton::clicked, this, &MapZoomControl::zoomInClicked);
    connect(m_fit, &QToolButton::clicked, this, &MapZoomControl::fitClicked);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(m_level);
    layout->addWidget(m_out);
    layout->addWidget(m_in);
    layout->addWidget(m_fit);
    // Its colours, again on every change of theme.
    ThemeWatcher::follow(this, [this] {
        QPalette levelPalette = m_level->palette();
        levelPalette.setColor(QPalette::WindowText, Theme::current().indicatorText);
        m_level->setPalette(levelPalette);
        for (QToolButton *button : findChildren<QToolButton *>())
            button->setStyleSheet(buttonStyle());
    });
    setPercent(100);
}

QToolButton *MapZoomControl::addButton(const QString &text, const QString &name, const QString &tip)
{
    auto *button = new ZoomButton(this);
    button->setText(text);
    button->setAccessibleName(name);
    button->setToolTip(tip);
    // Reached with Tab; a click leaves the keys with the map.
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void MapZoomControl::setPercent(int percent)
{
    m_level->setText(zoomPercentText(percent));
}

// The indicator's colour made opaque, and square corners: every pixel is
// the control's own, so that a pan scrolls the map around it and never
// repaints it.
void MapZoomControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Theme &t = Theme::current();
    QColor face = t.indicator;
    face.setAlpha(255);
    painter.fillRect(rect(), face);
    if (t.indicatorBorder.alpha()) {
        painter.setPen(QPen(t.indicatorBorder, 0));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace koriv
