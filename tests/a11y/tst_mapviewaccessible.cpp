#include "maps/MapView.h"
#include "support/MapPageFixture.h"
#include "support/ScriptedTileSource.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QTest>

#include <optional>

using namespace koriv;

namespace {

using namespace portraitSheet;

// What screen readers are told of map views while it lives: each new
// description as read then, and each change of the busy state as "busy" or
// "idle", read then too.
class HeardByScreenReaders
{
public:
    HeardByScreenReaders()
        : m_previous(QAccessible::installUpdateHandler(&HeardByScreenReaders::record))
    {
        s_heard.clear();
    }
    ~HeardByScreenReaders() { QAccessible::installUpdateHandler(m_previous); }

    QStringList descriptions() const { return s_heard.filter(QRegularExpression("^description: ")); }
    QStringList busyStates() const { return s_heard.filter(QRegularExpression("^(busy|idle)$")); }

private:
    static void record(QAccessibleEvent *event)
    {
        if (!qobject_cast<MapView *>(event->object()))
            return;
        QAccessibleInterface *map = event->accessibleInterface();
        if (event->type() == QAccessible::DescriptionChanged)
            s_heard << QStringLiteral("description: ") + map->text(QAccessible::Description);
        if (event->type() == QAccessible::StateChanged
            && static_cast<QAccessibleStateChangeEvent *>(event)->changedStates().busy)
            s_heard << (map->state().busy ? QStringLiteral("busy") : QStringLiteral("idle"));
    }

    static inline QStringList s_heard;
    QAccessible::UpdateHandler m_previous;
};

// What happens to the map in a test of its busy state.
enum class Step { Coarsest, OneTile, AllTiles, ZoomTo100, ZoomStep, MapsKnown };

} // namespace

Q_DECLARE_METATYPE(Step)

// What a screen reader is told of a map page's body as it changes: run in
// an accessibility session (run-in-a11y-session.sh), where Qt passes it on.
class TestMapViewAccessible : public QObject, private MapPageFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eachNewViewIsToldOnce();
    void whetherTheMapIsLoadingIsToldAtEachChange_data();
    void whetherTheMapIsLoadingIsToldAtEachChange();
};

void TestMapViewAccessible::initTestCase()
{
    // Qt's bridge switches on once it has found the accessibility bus.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
}

void TestMapViewAccessible::init()
{
    setUp(mapPath, natural, body);
}

void TestMapViewAccessible::cleanup()
{
    tearDown();
}

void TestMapViewAccessible::eachNewViewIsToldOnce()
{
    const HeardByScreenReaders screenReader;
    MapView *view = openMap();
    QWheelEvent wheel(centre, view->mapToGlobal(centre), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    // A pan keeps the zoom; zooming to the zoom shown changes nothing.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_1);
    QTest::keyClick(view, Qt::Key_1);
    QTest::keyClick(view, Qt::Key_Escape);
    QTest::keyClick(view, Qt::Key_0);
    QCOMPARE(screenReader.descriptions(),
             QStringList({QStringLiteral("description: Zoom 42 %"), QStringLiteral("description: Zoom 100 %"),
                          QStringLiteral("description: Ajustée à la largeur")}));
}

void TestMapViewAccessible::whetherTheMapIsLoadingIsToldAtEachChange_data()
{
    QTest::addColumn<bool>("inPackage");
    QTest::addColumn<std::optional<TileKey>>("failing");  // a tile, or every tile when the key names no level
    QTest::addColumn<bool>("mapsLate");                   // the source still opening its package
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QList<bool>>("busy");                // once the page is open, then after each step
    QTest::addColumn<QStringList>("heard");

    const std::optional<TileKey> none;
    const QStringList idle{QStringLiteral("idle")};
    using Steps = QList<Step>;
    using Busy = QList<bool>;
    QTest::newRow("tiles held back, then arriving") << true << none << false
        << Steps{Step::Coarsest, Step::OneTile, Step::AllTiles} << Busy{true, true, true, false} << idle;
    QTest::newRow("a tile of the view cannot be decoded") << true << std::optional<TileKey>({mapPath, 1, 1, 1})
        << false << Steps{Step::AllTiles} << Busy{true, false} << idle;
    QTest::newRow("no tile can be decoded") << true << std::optional<TileKey>({mapPath, -1, 0, 0}) << false
        << Steps{Step::AllTiles} << Busy{true, false} << idle;
    QTest::newRow("zoomed in: the finer tiles load") << true << none << false
        << Steps{Step::AllTiles, Step::ZoomTo100, Step::AllTiles} << Busy{true, false, true, false}
        << QStringList{QStringLiteral("idle"), QStringLiteral("busy"), QStringLiteral("idle")};
    QTest::newRow("zoomed in on tiles at hand") << true << none << false
        << Steps{Step::AllTiles, Step::ZoomStep} << Busy{true, false, false} << idle;
    QTest::newRow("the package opens, then the tiles arrive") << true << none << true
        << Steps{Step::MapsKnown, Step::AllTiles} << Busy{true, true, false} << idle;
    QTest::newRow("the package opens without the map") << false << none << true
        << Steps{Step::MapsKnown} << Busy{true, false} << idle;
    QTest::newRow("a map the package lacks") << false << none << false << Steps{} << Busy{false} << QStringList();
}

void TestMapViewAccessible::whetherTheMapIsLoadingIsToldAtEachChange()
{
    QFETCH(bool, inPackage);
    QFETCH(std::optional<TileKey>, failing);
    QFETCH(bool, mapsLate);
    QFETCH(QList<Step>, steps);
    QFETCH(QList<bool>, busy);
    QFETCH(QStringList, heard);

    if (!inPackage) {
        m_card = std::make_unique<KtvsCardData>(KtvsCardData{u"Carte absente", u"images/absente.png"});
        QTest::ignoreMessage(QtWarningMsg, "cannot load map images/absente.png: the map package has no tiles for it");
    }
    if (failing && failing->level < 0)
        m_tiles->setFailing(mapPath);
    else if (failing)
        m_tiles->setFailing(*failing);
    m_tiles->setAutoDeliver(false);
    m_tiles->setMapsKnown(!mapsLate);
    const HeardByScreenReaders screenReader;
    MapView *view = openMap();
    QAccessibleInterface *map = QAccessible::queryAccessibleInterface(view);
    QVERIFY(map);
    QCOMPARE(map->state().busy, busy.first());
    for (qsizetype i = 0; i < steps.size(); ++i) {
        switch (steps[i]) {
        case Step::Coarsest: QCOMPARE(m_tiles->deliverLevel(4), 1); break;
        case Step::OneTile: m_tiles->deliver(m_tiles->pending().at(1)); break;
        case Step::AllTiles: QVERIFY(m_tiles->deliverAll() > 1); break;
        case Step::ZoomTo100: QTest::mouseDClick(view, Qt::LeftButton, {}, centre); break;
        case Step::ZoomStep: QTest::keyClick(view, Qt::Key_Plus); break;
        case Step::MapsKnown: m_tiles->setMapsKnown(true); break;
        }
        // The paints, and whatever else the step leads to.
        QCoreApplication::processEvents();
        QVERIFY2(map->state().busy == busy[i + 1], qPrintable(QStringLiteral("after step %1").arg(i + 1)));
    }
    // Once at each change, however many tiles and paints it took.
    view->repaint();
    QCOMPARE(screenReader.busyStates(), heard);
}

QTEST_MAIN(TestMapViewAccessible)
#include "tst_mapviewaccessible.moc"
