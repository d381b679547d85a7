/*
 * Checks the main window as the desktop meets it: the size it opens at, its title and desktop file
 * name, and its icon. The opening size is tested twice, once as a calculation over a table of free
 * areas whose answer is then tried in a live window, and once as the window opens on the machine's
 * own screen. Each test that needs a window builds its own KorivPortal first and the window from
 * it, and shows it before reading what depends on layout or on the first frame.
 */
#include "app/KorivPortal.h"
#include "portal/CustomScrollViewPage.h"
#include "support/PortalTestKit.h"
#include "ui/PageStack.h"

#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

using namespace koriv;

namespace {

// How far the home grid scrolls in the real window at `size`: 0 when it shows
// whole; -1 if the window never takes that size.
int gridScrollRangeAt(PageStack *window, QSize size)
{
    window->resize(size);
    // The window system may carry out the resize later, so the size is waited for. The -1 of a
    // refused size fails both uses below, the check for 0 and the check for more than 0.
    if (!QTest::qWaitFor([&] { return window->size() == size; }))
        return -1;
    // Pending layout has to run first, or the scroll bar could still hold the range of the earlier
    // size.
    QCoreApplication::processEvents();
    return homeGrid(window)->verticalScrollBar()->maximum();
}

} // namespace

class TestAppWindow : public QObject
{
    Q_OBJECT

private slots:
    void firstSizeIsTheLargestShowingTheWholeGrid_data();
    void firstSizeIsTheLargestShowingTheWholeGrid();
    void firstWindowShowsTheWholeGridOnThisScreen();
    void desktopIdentityMatchesTheDesktopEntry();
    void iconComesInTheSizesTheShellsAskFor();
};

void TestAppWindow::firstSizeIsTheLargestShowingTheWholeGrid_data()
{
    QTest::addColumn<QSize>("available");

    // Free areas of common screens, less the panels and the window frame.
    QTest::newRow("1920x1080") << QSize(1904, 1000);
    QTest::newRow("1366x768 without panels") << QSize(1350, 728);
    QTest::newRow("1366x768 with a Windows taskbar") << QSize(1350, 688);
    QTest::newRow("1366x768 with a tall taskbar") << QSize(1350, 640);
    QTest::newRow("1024x600") << QSize(1008, 520);
    QTest::newRow("narrow and tall") << QSize(600, 1000);
    QTest::newRow("smaller than the minimum") << QSize(420, 300);
}

void TestAppWindow::firstSizeIsTheLargestShowingTheWholeGrid()
{
    QFETCH(QSize, available);

    const QSize preferred = KorivPortal::preferredWindowSize;
    const QSize minimum = KorivPortal::minimumWindowSize;
    const QSize size = KorivPortal::windowSize(available);

    QVERIFY(size.width() >= minimum.width() && size.height() >= minimum.height());
    QVERIFY(size.width() <= preferred.width() && size.height() <= preferred.height());
    // With no room either way the minimum wins, and the window may overhang the free area. A row
    // short of the minimum on one side only would go on to the checks below, where fitting the
    // free area contradicts the minimum just required.
    if (available.width() < minimum.width() && available.height() < minimum.height()) {
        QCOMPARE(size, minimum);
        return;
    }
    QVERIFY2(size.width() <= available.width() && size.height() <= available.height(),
             qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    // The height takes all it is given up to the preferred one, so the width is what gives way to
    // make the grid fit.
    QCOMPARE(size.height(), std::min(available.height(), preferred.height()));
    // In the real window: nothing to scroll, and one pixel wider there would
    // be: as large as it can be.
    KorivPortal portal;
    const std::unique_ptr<PageStack> window = createMainWindow(portal.build());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(gridScrollRangeAt(window.get(), size), 0);
    // At the cap the width is held by the screen or the preferred size, not by the grid, so one
    // pixel more proves nothing there.
    const int cap = std::min(preferred.width(), available.width());
    if (size.width() < cap)
        QVERIFY2(gridScrollRangeAt(window.get(), size + QSize(1, 0)) > 0, "one pixel wider still fits");
}

void TestAppWindow::firstWindowShowsTheWholeGridOnThisScreen()
{
    KorivPortal portal;
    const std::unique_ptr<PageStack> window = createMainWindow(portal.build());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    QVERIFY(window->width() <= screen.width() && window->height() <= screen.height());
    // A hidden grid could report a range of 0 without having been laid out, so it must be visible
    // before its range counts.
    auto *grid = window->findChild<CustomScrollViewPage *>();
    QVERIFY(grid);
    QVERIFY(grid->isVisible());
    QCOMPARE(grid->verticalScrollBar()->maximum(), 0);
}

void TestAppWindow::desktopIdentityMatchesTheDesktopEntry()
{
#if defined(Q_OS_WIN)
    QSKIP("Desktop entries are how Linux desktops match a window; Windows uses the AppUserModelID");
#endif
    KorivPortal portal;
    const std::unique_ptr<PageStack> window = createMainWindow(portal.build());

    // Wayland compositors find the entry from the desktop file name.
    QVERIFY(QFile::exists(QStringLiteral(KORIV_DESKTOP_FILE)));
    // completeBaseName() drops only the last suffix, so dots inside the desktop file's name are
    // kept.
    QCOMPARE(QGuiApplication::desktopFileName(),
             QFileInfo(QStringLiteral(KORIV_DESKTOP_FILE)).completeBaseName());

    // A desktop entry has the group and key layout of an INI file, so QSettings can read it. A
    // missing key reads as an empty string.
    QSettings entry(QStringLiteral(KORIV_DESKTOP_FILE), QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    QCOMPARE(entry.value(QStringLiteral("Name")).toString(), window->windowTitle());
    QCOMPARE(entry.value(QStringLiteral("StartupWMClass")).toString(), QGuiApplication::desktopFileName());
}

void TestAppWindow::iconComesInTheSizesTheShellsAskFor()
{
    // The icon follows the window's first frame.
    KorivPortal portal;
    const std::unique_ptr<PageStack> window = createMainWindow(portal.build());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(!window->windowIcon().isNull());

    const QIcon icon = window->windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        // The size must be listed as its own: QIcon would otherwise scale a larger picture down
        // and the pixmap check below would still pass.
        QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
        // The ratio of 1.0 keeps the image at side x side pixels on a scaled screen too.
        const QImage image = icon.pixmap(QSize(side, side), 1.0).toImage();
        QCOMPARE(image.size(), QSize(side, side));
        // The badge is opaque in the middle and see-through in the corners.
        QCOMPARE(qAlpha(image.pixel(side / 2, side / 2)), 255);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }
}

QTEST_MAIN(TestAppWindow)
#include "tst_appwindow.moc"
