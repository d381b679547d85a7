#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

namespace koriv {

enum class ListGlyph;

// Paints a map list row, dense: the album glyph, the title on one line
// (elided), the vertical three-dots glyph. Hover and keyboard focus show;
// selection never does. The glyphs are drawn once and shared by every row.
class MapRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 44;

    explicit MapRowDelegate(QObject *parent = nullptr);

    // Where the glyphs and the title sit within a row's rectangle.
    static QRect albumRect(const QRect &row);
    static QRect moreRect(const QRect &row);
    static QRect titleRect(const QRect &row);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const QPixmap &glyph(ListGlyph which, QPixmap &cache, qreal dpr, const QColor &colour) const;

    mutable QPixmap m_albumPixmap;
    mutable QPixmap m_morePixmap;
    mutable QColor m_albumColour;  // the colours the cached glyphs were drawn in
    mutable QColor m_moreColour;
};

} // namespace koriv
