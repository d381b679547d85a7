// Where the keyboard focus goes, key by key, on each page of the real window:
// the arrows on the home grid move by row and column, the back keys do nothing
// where there is nothing to go back to, and the window opens with the focus on
// the first tile, its ring hidden until a key is pressed.

#include "maps/Carte.h"
#include "maps/ListCartes.h"
#include "maps/MapListView.h"
#include "maps/MapView.h"
#include "portal/CustomScrollViewPage.h"
#include "portal/PortalTiles.h"
#include "support/PortalTestKit.h"
#include "support/PortalWindow.h"
#include "support/ScaledTextSize.h"
#include "ui/FocusRing.h"
#include "ui/ModalDialog.h"
#include "ui/PageStack.h"
#include "ui/TapArea.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

using namespace koriv;

namespace {

enum class Screen { Home, Notice, List, Map };
// What holds the focus: a tile (by index), the notice's button, the map list
// (on a row) or the map.
enum class Holder { Tile, NoticeButton, List, Map };

struct Focus
{
    Holder holder;
    int index = 0;  // the tile, or the list's current row
};

int ktvs()
{
    return tileIndexOf(TileAction::MapCatalogue);
}

} // namespace

Q_DECLARE_METATYPE(Screen)
Q_DECLARE_METATYPE(Focus)

class TestKeyboardFocus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowOpensOnTheFirstTileWithoutRing();

    void keyOnEachScreen_data();
    void keyOnEachScreen();

    void upAndDownKeepTheColumnOfAGridOfFewerColumns_data();
    void upAndDownKeepTheColumnOfAGridOfFewerColumns();

private:
    PageStack *window() const { return m_portal->window.get(); }
    TapArea *tap(int index) const { return tileTap(window(), index); }
    MapListView *list() const;
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void open(Screen screen, int tile);
    bool shows(Screen screen) const;
    bool holds(const Focus &focus) const;
    QString describe(const QWidget *widget) const;

    std::unique_ptr<PortalWindow> m_portal;
};

void TestKeyboardFocus::init()
{
    m_portal = std::make_unique<PortalWindow>();
    QVERIFY(m_portal->grid);
    // Short enough for the last rows of the grid to lie out of view.
    QVERIFY(m_portal->showWithBody(1000, 300));
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
}

void TestKeyboardFocus::cleanup()
{
    m_portal.reset();
}

MapListView *TestKeyboardFocus::list() const
{
    auto *page = window()->depth() > 1 ? qobject_cast<ListCartes *>(window()->entryAt(1)) : nullptr;
    return page ? page->findChild<MapListView *>() : nullptr;
}

// A key as the window system delivers it: through the window's shortcuts to
// whatever has the focus.
void TestKeyboardFocus::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window()->windowHandle(), key, modifiers);
}

// Opens `screen` from the keyboard, from tile `tile` (home) or the tile that
// opens it, focused as Tab focuses it.
void TestKeyboardFocus::open(Screen screen, int tile)
{
    int target = tile;
    if (screen == Screen::Notice)
        target = tileIndexOf(TileAction::ShowNotice);
    else if (screen == Screen::List || screen == Screen::Map)
        target = ktvs();
    tap(target)->setFocus(Qt::TabFocusReason);
    m_portal->grid->ensureWidgetVisible(tap(target));
    QCOMPARE(QApplication::focusWidget(), tap(target));
    if (screen != Screen::Home)
        key(Qt::Key_Return);
    if (screen == Screen::Map) {
        QTRY_VERIFY(list() && list()->hasFocus());
        key(Qt::Key_Return);
    }
    QTRY_VERIFY(shows(screen));
}

bool TestKeyboardFocus::shows(Screen screen) const
{
    QWidget *top = window()->top();
    switch (screen) {
    case Screen::Home:
        return window()->depth() == 1 && m_portal->grid->isVisible();
    case Screen::Notice:
        return window()->depth() == 2 && qobject_cast<ModalDialog *>(top) && top->isVisible();
    case Screen::List:
        return window()->depth() == 2 && qobject_cast<ListCartes *>(top) && top->isVisible();
    case Screen::Map:
        return window()->depth() == 3 && qobject_cast<Carte *>(top) && top->isVisible();
    }
    return false;
}

bool TestKeyboardFocus::holds(const Focus &focus) const
{
    QWidget *widget = QApplication::focusWidget();
    switch (focus.holder) {
    case Holder::Tile: {
        if (widget != tap(focus.index))
            return false;
        // A tile reached with a key is scrolled into view.
        const QWidget *viewport = m_portal->grid->viewport();
        return viewport->rect().contains(widget->mapTo(viewport, widget->rect().center()));
    }
    case Holder::NoticeButton:
        return qobject_cast<QPushButton *>(widget) && window()->top()->isAncestorOf(widget);
    case Holder::List:
        return widget == list() && list()->currentIndex().row() == focus.index;
    case Holder::Map:
        return qobject_cast<MapView *>(widget) && window()->top()->isAncestorOf(widget);
    }
    return false;
}

// What holds the focus, for a failure's message.
QString TestKeyboardFocus::describe(const QWidget *widget) const
{
    if (!widget)
        return QStringLiteral("nothing has the focus");
    for (int i = 0; i < portalTileCount; ++i) {
        if (widget == tap(i))
            return QStringLiteral("tile %1 has the focus").arg(i);
    }
    return QStringLiteral("a %1 has the focus").arg(widget->metaObject()->className());
}

void TestKeyboardFocus::windowOpensOnTheFirstTileWithoutRing()
{
    QCOMPARE(QApplication::focusWidget(), tap(0));
    QVERIFY(!FocusRing::shows(tap(0)));
    // The ring appears with the first key.
    key(Qt::Key_Shift);
    QVERIFY(!FocusRing::shows(tap(0)));
    key(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), tap(1));
    QVERIFY(FocusRing::shows(tap(1)));
}

void TestKeyboardFocus::keyOnEachScreen_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<int>("from");  // the tile focused on the home page
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Screen>("to");
    QTest::addColumn<Focus>("focus");

    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    // Four columns, row by row; the last row may be part-filled.
    const int last = portalTileCount - 1;
    QTest::newRow("home 0, Down") << Screen::Home << 0 << Qt::Key_Down << none << Screen::Home << Focus{Holder::Tile, 4};
    QTest::newRow("home 5, Down") << Screen::Home << 5 << Qt::Key_Down << none << Screen::Home << Focus{Holder::Tile, 9};
    QTest::addRow("home %d, Down, to the last", last - 4) << Screen::Home << last - 4 << Qt::Key_Down << none
                                                          << Screen::Home << Focus{Holder::Tile, last};
    if (portalTileCount % 4 != 0) {
        // The tile above the first empty cell of the last row.
        const int above = portalTileCount - 4;
        QTest::addRow("home %d, Down, no tile below", above) << Screen::Home << above << Qt::Key_Down << none
                                                             << Screen::Home << Focus{Holder::Tile, above};
    }
    QTest::addRow("home %d, Down, last row", last - 1) << Screen::Home << last - 1 << Qt::Key_Down << none
                                                       << Screen::Home << Focus{Holder::Tile, last - 1};
    QTest::newRow("home 4, Up") << Screen::Home << 4 << Qt::Key_Up << none << Screen::Home << Focus{Holder::Tile, 0};
    QTest::addRow("home %d, Up", last) << Screen::Home << last << Qt::Key_Up << none << Screen::Home
                                       << Focus{Holder::Tile, last - 4};
    QTest::newRow("home 2, Up, first row") << Screen::Home << 2 << Qt::Key_Up << none << Screen::Home << Focus{Holder::Tile, 2};
    QTest::newRow("home 5, Left") << Screen::Home << 5 << Qt::Key_Left << none << Screen::Home << Focus{Holder::Tile, 4};
    QTest::newRow("home 5, Right") << Screen::Home << 5 << Qt::Key_Right << none << Screen::Home << Focus{Holder::Tile, 6};
    QTest::newRow("home 0, Alt+Left") << Screen::Home << 0 << Qt::Key_Left << alt << Screen::Home << Focus{Holder::Tile, 0};
    QTest::newRow("home 5, Alt+Left") << Screen::Home << 5 << Qt::Key_Left << alt << Screen::Home << Focus{Holder::Tile, 5};
    QTest::newRow("home 5, Alt+Right") << Screen::Home << 5 << Qt::Key_Right << alt << Screen::Home << Focus{Holder::Tile, 5};

    QTest::newRow("notice, Alt+Left") << Screen::Notice << 0 << Qt::Key_Left << alt << Screen::Notice << Focus{Holder::NoticeButton};
    QTest::newRow("notice, Down") << Screen::Notice << 0 << Qt::Key_Down << none << Screen::Notice << Focus{Holder::NoticeButton};
    QTest::newRow("notice, Up") << Screen::Notice << 0 << Qt::Key_Up << none << Screen::Notice << Focus{Holder::NoticeButton};

    QTest::newRow("list, Down") << Screen::List << 0 << Qt::Key_Down << none << Screen::List << Focus{Holder::List, 1};
    QTest::newRow("list, Up on the first row") << Screen::List << 0 << Qt::Key_Up << none << Screen::List << Focus{Holder::List, 0};
    QTest::newRow("list, Alt+Left") << Screen::List << 0 << Qt::Key_Left << alt << Screen::Home << Focus{Holder::Tile, ktvs()};

    QTest::newRow("map, Down") << Screen::Map << 0 << Qt::Key_Down << none << Screen::Map << Focus{Holder::Map};
    QTest::newRow("map, Alt+Left") << Screen::Map << 0 << Qt::Key_Left << alt << Screen::List << Focus{Holder::List, 0};
}

void TestKeyboardFocus::keyOnEachScreen()
{
    QFETCH(Screen, screen);
    QFETCH(int, from);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Screen, to);
    QFETCH(Focus, focus);

    open(screen, from);
    if (QTest::currentTestFailed())
        return;
    this->key(key, modifiers);
    QTRY_VERIFY(shows(to));
    QVERIFY2(holds(focus), qPrintable(describe(QApplication::focusWidget())));
    // The focus moved or stayed by the keyboard: its ring shows.
    QVERIFY(FocusRing::shows(QApplication::focusWidget()));
}

void TestKeyboardFocus::upAndDownKeepTheColumnOfAGridOfFewerColumns_data()
{
    QTest::addColumn<qreal>("textScale");
    QTest::addColumn<int>("width");
    QTest::newRow("text 200 %, 480 px") << 2.0 << 480;
    QTest::newRow("text 150 %, 480 px") << 1.5 << 480;
}

// With a large text the grid may have fewer than four columns: Up and Down go
// to the tile drawn right above or below, wherever the grid put it.
void TestKeyboardFocus::upAndDownKeepTheColumnOfAGridOfFewerColumns()
{
    QFETCH(qreal, textScale);
    QFETCH(int, width);

    const ScaledTextSize textSize(textScale);
    QVERIFY(m_portal->showWithBody(width, 400));
    QCoreApplication::processEvents();

    const auto cell = [this](int i) { return tap(i)->mapTo(m_portal->grid->widget(), QPoint()); };
    const auto below = [&](int i) {
        int next = -1;
        for (int j = 0; j < portalTileCount; ++j) {
            if (cell(j).x() == cell(i).x() && cell(j).y() > cell(i).y() && (next < 0 || cell(j).y() < cell(next).y()))
                next = j;
        }
        return next;
    };
    QVERIFY2(cell(1).y() == cell(0).y() && below(0) > 0 && below(0) < 4,
             "the grid has four columns here: this case would show nothing");
    for (int i = 0; i < portalTileCount; ++i) {
        const int down = below(i);
        if (down < 0)
            continue;
        tap(i)->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Down);
        QVERIFY2(QApplication::focusWidget() == tap(down),
                 qPrintable(QStringLiteral("Down from tile %1: %2, not tile %3")
                                .arg(i).arg(describe(QApplication::focusWidget())).arg(down)));
        key(Qt::Key_Up);
        QVERIFY2(QApplication::focusWidget() == tap(i),
                 qPrintable(QStringLiteral("Up from tile %1: %2, not tile %3")
                                .arg(down).arg(describe(QApplication::focusWidget())).arg(i)));
    }
}

QTEST_MAIN(TestKeyboardFocus)
#include "tst_keyboardfocus.moc"
