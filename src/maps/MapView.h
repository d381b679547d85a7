#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace koriv {

// A map page's body: the map at the top, centred horizontally, at its natural
// size or scaled down to the body's width. It never scrolls, zooms or pans;
// what does not fit is cut off at the bottom. Empty while the map decodes and
// when it cannot be loaded.
class MapView : public QWidget
{
    Q_OBJECT

public:
    MapView(const QString &assetPath, const QString &title, QWidget *parent = nullptr);

    // Where the map is drawn; empty while nothing is shown.
    QRect imageRect() const;
    // True once the map is drawn from pixels decoded for the current size,
    // false while nothing or a stand-in is shown.
    bool showsExactSize() const { return m_exact; }

signals:
    // The map has been painted from pixels decoded for the current size.
    void mapPainted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refit();
    void requestDecode();
    bool takeCached();

    QString m_assetPath;
    QPixmap m_pixmap;
    bool m_exact = false;
    bool m_shownOnce = false;
    QTimer m_settle;  // a resize asks for a new decode only once the size settles
};

} // namespace koriv
