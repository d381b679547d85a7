/*
 * Paints a list row by hand, without calling the base delegate's paint. The static rectangle
 * functions derive the layout from the row's rectangle alone, the title taking what the two glyphs
 * leave, and paint() draws into those rectangles. The glyph pixmaps are mutable members, so const
 * painting can refill them when the pixel density or the theme's colour changes.
 */
#include "MapRowDelegate.h"

#include "ListGlyphs.h"
#include "ui/FocusRing.h"
#include "ui/FocusRingPainter.h"
#include "ui/Theme.h"

#include <QPainter>

namespace koriv {

namespace {

constexpr int glyphSize = listGlyphSize;
constexpr int padding = 16;

} // namespace

MapRowDelegate::MapRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QRect MapRowDelegate::albumRect(const QRect &row)
{
    // QRect::center() rounds down for an even height: a 44-pixel row at top 0 gives 21, and the 1
    // added makes it the true middle, 22.
    return {row.left() + padding, row.center().y() - glyphSize / 2 + 1, glyphSize, glyphSize};
}

QRect MapRowDelegate::moreRect(const QRect &row)
{
    // right() is the last pixel inside the row, hence the 1 added: in a row 400 wide from 0, the
    // glyph ends at pixel 383 and leaves 16 free.
    return {row.right() - padding - glyphSize + 1, row.center().y() - glyphSize / 2 + 1, glyphSize, glyphSize};
}

QRect MapRowDelegate::titleRect(const QRect &row)
{
    const int left = albumRect(row).right() + 1 + padding;
    const int right = moreRect(row).left() - padding;
    // A row too narrow for both glyphs gets a title of zero width, not a negative one.
    return {left, row.top(), qMax(0, right - left), row.height()};
}

const QPixmap &MapRowDelegate::glyph(ListGlyph which, QPixmap &cache, qreal dpr, const QColor &colour) const
{
    // `cache` must be the pixmap belonging to `which`, since the colour it was drawn in is looked
    // up separately here.
    QColor &drawnIn = which == ListGlyph::Album ? m_albumColour : m_moreColour;
    if (cache.isNull() || !qFuzzyCompare(cache.devicePixelRatio(), dpr) || drawnIn != colour) {
        cache = renderListGlyph(which, dpr, colour);
        drawnIn = colour;
    }
    return cache;
}

void MapRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    const Theme &theme = Theme::current();
    const QRect row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(row, theme.hover);

    const qreal dpr = painter->device()->devicePixelRatioF();
    painter->drawPixmap(albumRect(row).topLeft(), glyph(ListGlyph::Album, m_albumPixmap, dpr, theme.albumGlyph));
    painter->drawPixmap(moreRect(row).topLeft(), glyph(ListGlyph::More, m_morePixmap, dpr, theme.moreGlyph));

    const QRect text = titleRect(row);
    const QString title = index.data(Qt::DisplayRole).toString();
    painter->setPen(theme.listText);
    painter->setFont(option.font);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(title, Qt::ElideRight, text.width()));

    if ((option.state & QStyle::State_HasFocus) && FocusRing::shows(option.widget))
        paintFocusRing(*painter, row, 6, 2);
    painter->restore();
}

QSize MapRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // No width of its own: a row is as wide as the list, so the list never scrolls sideways.
    return {0, rowHeight};
}

} // namespace koriv
