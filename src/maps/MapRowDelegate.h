#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

#include <functional>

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

    // `showsFocusRing` tells whether the focused row is to show the focus
    // ring: the list shows it only while the keyboard is in use.
    explicit MapRowDelegate(std::function<bool()> showsFocusRing, QObject *parent = nullptr);

    // Where the glyphs and the title sit within a row's rectangle.
    static QRect albumRect(const QRect &row);
    static QRect moreRect(const QRect &row);
    static QRect titleRect(const QRect &row);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const QPixmap &glyph(ListGlyph which, QPixmap &cache, qreal dpr) const;

    std::function<bool()> m_showsFocusRing;
    mutable QPixmap m_albumPixmap;
    mutable QPixmap m_morePixmap;
};

} // namespace koriv
