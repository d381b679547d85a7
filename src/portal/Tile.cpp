#include "Tile.h"

#include "GridMetrics.h"
#include "ui/AccessibleFactory.h"
#include "ui/ChildrenAccessible.h"
#include "ui/FocusRing.h"
#include "ui/FocusRingPainter.h"
#include "ui/ThemeWatcher.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace koriv {

namespace {

// The tap area alone: the label strip shows its name, which the tap area
// already gives.
QAccessibleInterface *tileAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(Tile::staticMetaObject.className()))
        return new ChildrenAccessible(static_cast<QWidget *>(object), QAccessible::Client,
                                      [](const QWidget *child) { return qobject_cast<const TapArea *>(child); });
    return nullptr;
}

} // namespace

Tile::Tile(const QString &label, DensityImage logo, TapArea::Action action, QWidget *parent)
    : QWidget(parent)
    , m_tap(new TapArea(std::move(action), this))
    , m_label(new QLabel(label, this))
{
    installAccessibleFactory<tileAccessible>();
    setObjectName(label);
    m_label->setObjectName(QStringLiteral("tileLabel"));
    m_tap->setText(label);  // read by screen readers; the label strip shows it
    m_tap->setImage(std::move(logo));

    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ThemeWatcher::follow(m_label, [label = m_label] {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Theme::current().tileText);
        label->setPalette(pal);
    });
    QFont font = m_label->font();
    font.setWeight(QFont::DemiBold);
    m_label->setFont(font);
    m_label->raise();

    m_focusRingWatch = connect(FocusRing::instance(), &FocusRing::changed, this, [this](QWidget *widget) {
        if (widget == m_tap)
            update();
    });
}

Tile::~Tile()
{
    // Destroying the widget hides it, which moves the focus and signals the
    // focus ring; by then this is no longer a Tile.
    disconnect(m_focusRingWatch);
}

QRect Tile::innerRect() const
{
    const int inset = int(GridMetrics::tileInset);
    const QRect inner = rect().adjusted(inset, inset, -inset, -inset);
    return inner.isValid() ? inner : QRect(rect().center(), QSize(0, 0));
}

qreal Tile::widestLabelWord() const
{
    const QFontMetricsF metrics(m_label->font());
    qreal widest = 0;
    for (const QString &word : m_label->text().split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    // Rounded up, with a pixel for the layout's own rounding.
    return std::ceil(widest) + 1;
}

void Tile::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        layOut();
    QWidget::changeEvent(event);
}

void Tile::resizeEvent(QResizeEvent *)
{
    layOut();
}

void Tile::layOut()
{
    const QRect inner = innerRect();
    m_tap->setGeometry(inner);
    const int labelHeight = inner.isEmpty() ? 0 : qMin(m_label->heightForWidth(inner.width()), inner.height());
    m_label->setGeometry(inner.x(), inner.y(), inner.width(), labelHeight);
    m_tap->setClearTop(labelHeight);
}

void Tile::paintEvent(QPaintEvent *)
{
    const Theme &theme = Theme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(theme.tileBorder, 1));
    p.setBrush(theme.tilePanel);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::tileRadius, theme::tileRadius);

    // The focus ring replaces the outline and stays within the inner margin,
    // clear of the label strip and the logo.
    if (FocusRing::shows(m_tap))
        paintFocusRing(p, rect(), theme::tileRadius, theme::focusRingWidth);
}

} // namespace koriv
