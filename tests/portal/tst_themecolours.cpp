// The colours the real pages paint, read from the window's pixels, in the
// product's own theme and in the system's colours it follows: Windows' two
// contrast themes (on Windows switched on as the system does, elsewhere
// handed over as a palette) and a dark desktop palette (followed on Linux,
// not on Windows, which says itself when to follow its colours). Every
// surface follows together, the focus ring included, and a change while the
// portal runs is painted at once.

#include "maps/Carte.h"
#include "maps/ListCartes.h"
#include "maps/MapListView.h"
#include "maps/MapRowDelegate.h"
#include "maps/MapView.h"
#include "maps/find/PlaceFinder.h"
#include "support/PortalTestKit.h"
#include "support/PortalWindow.h"
#include "support/WidgetParts.h"
#include "ui/ModalDialog.h"
#include "ui/Page.h"
#include "ui/PageStack.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace koriv;

namespace {

// What each surface should show in one theme.
struct Expected
{
    QColor page, topBar, topBarText, tilePanel, tileText, ringBand, ringEdge;
    QColor card, cardTitle, cardText, button, listBackground, listText, albumGlyph, moreGlyph, indicatorText;
};

// A palette as Windows' platform plugin makes one from its system colours,
// or as a Linux desktop hands one over.
struct Scheme
{
    QColor window, windowText, base, text, button, buttonText, highlight, highlightText;
};

QPalette paletteOf(const Scheme &s)
{
    QPalette p = QApplication::style()->standardPalette();
    p.setColor(QPalette::Window, s.window);
    p.setColor(QPalette::WindowText, s.windowText);
    p.setColor(QPalette::Base, s.base);
    p.setColor(QPalette::Text, s.text);
    p.setColor(QPalette::Button, s.button);
    p.setColor(QPalette::ButtonText, s.buttonText);
    p.setColor(QPalette::Highlight, s.highlight);
    p.setColor(QPalette::HighlightedText, s.highlightText);
    return p;
}

const QColor black(0, 0, 0);
const QColor white(0xFF, 0xFF, 0xFF);

// Windows 10's "High Contrast Black" and "High Contrast White".
const Scheme contrastBlack{black, white, black, white, black, white, QColor(0x1A, 0xEB, 0xFF), black};
const Scheme contrastWhite{white, black, white, black, white, black, QColor(0x37, 0x00, 0x6E), white};
// A dark desktop palette.
const Scheme darkDesktop{QColor(0x35, 0x35, 0x35), white, QColor(0x2A, 0x2A, 0x2A), white,
                         QColor(0x35, 0x35, 0x35), white, QColor(0x2A, 0x82, 0xDA), white};

Expected followed(const Scheme &s)
{
    return {s.base, s.button, s.buttonText, s.button, s.buttonText, s.highlight, s.highlightText,
            s.base, s.text, s.text, s.buttonText, s.base, s.text, s.text, s.text, s.buttonText};
}

Expected standardLook()
{
    return {theme::pageBackground, theme::topBar, theme::topBarText, theme::tilePanel, theme::tileText,
            theme::focusRing, theme::tileText, theme::dialogCard, theme::topBar, theme::tileText,
            theme::accent, white, theme::tileText, theme::accent, QColor(0x5F, 0x6B, 0x76),
            theme::topBarText};
}

// Switches to `scheme` as the system would ask the portal to follow it, or
// back to the system's usual colours without one.
void followScheme(const Scheme *scheme)
{
#ifdef Q_OS_WIN
    // The colours into the session, the setting where Windows keeps it (the
    // only place wine has it); every window is told of the colours' change.
    static const INT indices[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HIGHLIGHT,
                                  COLOR_HIGHLIGHTTEXT, COLOR_BTNFACE, COLOR_BTNTEXT};
    static COLORREF usual[6] = {};
    static const bool kept = [] {
        for (int i = 0; i < 6; ++i)
            usual[i] = GetSysColor(indices[i]);
        return true;
    }();
    Q_UNUSED(kept);
    const auto ref = [](const QColor &c) { return RGB(c.red(), c.green(), c.blue()); };
    COLORREF colours[6];
    if (scheme) {
        const QColor wanted[6] = {scheme->base,      scheme->text,   scheme->highlight,
                                  scheme->highlightText, scheme->button, scheme->buttonText};
        for (int i = 0; i < 6; ++i)
            colours[i] = ref(wanted[i]);
    } else {
        std::copy(std::begin(usual), std::end(usual), colours);
    }
    const wchar_t *flags = scheme ? L"127" : L"126";
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Accessibility\\HighContrast", L"Flags", REG_SZ, flags,
                    DWORD((wcslen(flags) + 1) * sizeof(wchar_t)));
    SetSysColors(6, indices, colours);
    // The offscreen platform the tests run on has no native window to hear
    // Windows tell of it: what Qt's Windows platform would send its windows.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        QEvent themeChange(QEvent::ThemeChange);
        QCoreApplication::sendEvent(window, &themeChange);
    }
#else
    QApplication::setPalette(scheme ? paletteOf(*scheme) : QApplication::style()->standardPalette());
#endif
}

enum class Screen { Home, Notice, List, Map, Finder };

} // namespace

Q_DECLARE_METATYPE(Screen)
Q_DECLARE_METATYPE(Expected)
Q_DECLARE_METATYPE(const Scheme *)

class TestThemeColours : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everySurfaceTakesTheThemesColours_data();
    void everySurfaceTakesTheThemesColours();
    void aPaletteChangedWhileShownIsPaintedAtOnce();
    void aLightDesktopPaletteKeepsTheProductsLook();

private:
    PageStack *window() const { return m_portal->window.get(); }
    void key(Qt::Key key) { QTest::keyClick(window()->windowHandle(), key); }
    void open(Screen screen);
    QImage shot() const { return window()->grab().toImage(); }
    // The pixel at `p` in `widget`, on a shot of the window.
    QColor at(const QImage &image, const QWidget *widget, QPoint p) const
    {
        return image.pixelColor(widget->mapTo(window(), p));
    }
    // Whether some pixel of `rect` in `widget` shows `colour`: text, glyphs.
    bool shows(const QImage &image, const QWidget *widget, QRect rect, const QColor &colour) const;
    void checkTopBar(const QImage &image, const Expected &e);
    void checkHome(const QImage &image, const Expected &e);
    void checkNotice(const QImage &image, const Expected &e);
    void checkList(const QImage &image, const Expected &e);
    void checkMap(const Expected &e);
    void checkFinder(const Expected &e);

    std::unique_ptr<PortalWindow> m_portal;
};

void TestThemeColours::init()
{
    m_portal = std::make_unique<PortalWindow>();
    QVERIFY(m_portal->showWithBody(1000, 800));
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
}

void TestThemeColours::cleanup()
{
    m_portal.reset();
    followScheme(nullptr);
    QApplication::setPalette(QApplication::style()->standardPalette());
}

bool TestThemeColours::shows(const QImage &image, const QWidget *widget, QRect rect, const QColor &colour) const
{
    rect.translate(widget->mapTo(window(), QPoint()));
    rect &= image.rect();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (sameColour(image.pixel(x, y), colour, 12))
                return true;
        }
    }
    return false;
}

// Opens `screen` from the keyboard, so that its focus ring shows.
void TestThemeColours::open(Screen screen)
{
    const int target = screen == Screen::Home ? 1
        : screen == Screen::Notice            ? tileIndexOf(TileAction::ShowNotice)
                                              : tileIndexOf(TileAction::MapCatalogue);
    QTest::mouseClick(window()->windowHandle(), Qt::RightButton, {}, logoInWindow(window(), target - 1));
    key(Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), tileTap(window(), target));
    if (screen != Screen::Home) {
        key(Qt::Key_Return);
        QTRY_COMPARE(window()->depth(), 2);
    }
    if (screen == Screen::Map || screen == Screen::Finder) {
        key(Qt::Key_Return);
        QTRY_COMPARE(window()->depth(), 3);
    }
    // The pointer rests on the top bar, where nothing shows hover feedback.
    QTest::mouseMove(window()->windowHandle(), QPoint(window()->width() - 3, 3));
}

void TestThemeColours::checkTopBar(const QImage &image, const Expected &e)
{
    auto *page = qobject_cast<Page *>(window()->top());
    QVERIFY(page);
    const TopBar *bar = page->topBar();
    QVERIFY(sameColour(at(image, bar, QPoint(bar->width() - 3, 3)).rgb(), e.topBar));
    const QLabel *title = pageTitle(*bar);
    QVERIFY(shows(image, title, title->rect(), e.topBarText));
}

void TestThemeColours::checkHome(const QImage &image, const Expected &e)
{
    checkTopBar(image, e);
    QVERIFY(sameColour(at(image, m_portal->grid, QPoint(5, 5)).rgb(), e.page));
    const Tile *plain = gridTile(*m_portal->grid, 0);
    const QLabel *label = tileLabel(*plain);
    QVERIFY(sameColour(at(image, plain, QPoint(5, plain->height() / 2)).rgb(), e.tilePanel));
    QVERIFY(shows(image, label, label->rect(), e.tileText));
    // The ring on the focused tile: an edge line, the band, an edge line.
    const Tile *focused = gridTile(*m_portal->grid, 1);
    const int y = focused->height() / 2;
    QVERIFY2(sameColour(at(image, focused, QPoint(0, y)).rgb(), e.ringEdge),
             qPrintable(at(image, focused, QPoint(0, y)).name()));
    QVERIFY(sameColour(at(image, focused, QPoint(2, y)).rgb(), e.ringBand));
    QVERIFY(sameColour(at(image, focused, QPoint(4, y)).rgb(), e.ringEdge));
}

void TestThemeColours::checkNotice(const QImage &image, const Expected &e)
{
    auto *dialog = qobject_cast<ModalDialog *>(window()->top());
    QVERIFY(dialog);
    const DialogCard *card = dialog->findChild<DialogCard *>();
    QVERIFY(sameColour(at(image, card, QPoint(card->width() / 2, 4)).rgb(), e.card));
    const QLabel *title = dialogTitle(*card);
    const QLabel *message = dialogMessage(*card);
    QVERIFY(shows(image, title, title->rect(), e.cardTitle));
    QVERIFY(shows(image, message, message->rect(), e.cardText));
    const QPushButton *ok = dialogButtons(*card).constFirst();
    QTRY_COMPARE(QApplication::focusWidget(), ok);
    const QImage again = shot();
    QVERIFY(shows(again, ok, ok->rect().adjusted(6, 6, -6, -6), e.button));
    const int y = ok->height() / 2;
    QVERIFY2(sameColour(at(again, ok, QPoint(0, y)).rgb(), e.ringEdge), qPrintable(at(again, ok, QPoint(0, y)).name()));
    QVERIFY(sameColour(at(again, ok, QPoint(1, y)).rgb(), e.ringBand));
    QVERIFY(sameColour(at(again, ok, QPoint(3, y)).rgb(), e.ringEdge));
}

void TestThemeColours::checkList(const QImage &image, const Expected &e)
{
    checkTopBar(image, e);
    auto *page = qobject_cast<ListCartes *>(window()->top());
    QVERIFY(page);
    const MapListView *list = page->findChild<MapListView *>();
    const QWidget *rows = list->viewport();
    const QRect first = list->visualRect(list->model()->index(0, 0));
    const QRect second = list->visualRect(list->model()->index(1, 0));
    const QRect title = MapRowDelegate::titleRect(second);
    QVERIFY(sameColour(at(image, rows, QPoint(title.right(), second.top() + 3)).rgb(), e.listBackground));
    QVERIFY(shows(image, rows, title, e.listText));
    QVERIFY(shows(image, rows, MapRowDelegate::albumRect(second), e.albumGlyph));
    QVERIFY(shows(image, rows, MapRowDelegate::moreRect(second), e.moreGlyph));
    const int y = first.center().y();
    QVERIFY2(sameColour(at(image, rows, QPoint(first.left(), y)).rgb(), e.ringEdge),
             qPrintable(at(image, rows, QPoint(first.left(), y)).name()));
    QVERIFY(sameColour(at(image, rows, QPoint(first.left() + 2, y)).rgb(), e.ringBand));
    QVERIFY(sameColour(at(image, rows, QPoint(first.left() + 3, y)).rgb(), e.ringEdge));
}

void TestThemeColours::checkMap(const Expected &e)
{
    auto *page = qobject_cast<Carte *>(window()->top());
    QVERIFY(page);
    MapView *view = page->findChild<MapView *>();
    QTRY_VERIFY(!view->isLoading());
    checkTopBar(shot(), e);
    // The map is fitted to the view: the page shows beside it or below it.
    const QRect map = view->viewport().mapRect().toRect();
    const QPoint outside = map.bottom() + 2 < view->height() ? QPoint(view->width() / 2, view->height() - 2)
                                                             : QPoint(1, view->height() / 2);
    QVERIFY(!map.contains(outside));
    QVERIFY(sameColour(at(shot(), view, outside).rgb(), e.page));
    // The zoom indicator's text, in the middle of its box at the top.
    QTest::keyClick(view, Qt::Key_Plus);
    QVERIFY(shows(shot(), view, QRect(view->width() / 2 - 12, 20, 24, 16), e.indicatorText));
}

void TestThemeColours::checkFinder(const Expected &e)
{
    auto *page = qobject_cast<Carte *>(window()->top());
    QVERIFY(page);
    MapView *view = page->findChild<MapView *>();
    QTRY_VERIFY(!view->isLoading());
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    const PlaceFinder *finder = page->findChild<PlaceFinder *>("placeFinder");
    QVERIFY(finder);
    QLineEdit *field = finder->findChild<QLineEdit *>("placeField");
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QTest::keyClicks(field, QStringLiteral("saint"));
    const QListWidget *results = finder->findChild<QListWidget *>("placeResults");
    QTRY_VERIFY(results->isVisible() && results->count() > 0);
    const QImage image = shot();
    // The card's own margin, left of the field: the card, not the map below.
    const QPoint margin(4, finder->height() / 2);
    QVERIFY2(sameColour(at(image, finder, margin).rgb(), e.card), qPrintable(at(image, finder, margin).name()));
    // The field: the card's colour behind the typed text, the text in the card's text colour.
    const QPoint inField(field->width() / 2, field->height() / 2);
    QVERIFY2(sameColour(at(image, field, inField).rgb(), e.card), qPrintable(at(image, field, inField).name()));
    QVERIFY(shows(image, field, field->rect().adjusted(2, 2, -field->width() / 2, -2), e.cardText));
    const QLabel *count = finder->findChild<QLabel *>("placeCount");
    QVERIFY(shows(image, count, count->rect(), e.cardText));
}

void TestThemeColours::everySurfaceTakesTheThemesColours_data()
{
    QTest::addColumn<const Scheme *>("scheme");
    QTest::addColumn<QPalette>("desktop");
    QTest::addColumn<Expected>("expected");
    QTest::addColumn<Screen>("screen");
    const QPalette standard = QApplication::style()->standardPalette();
#ifdef Q_OS_WIN
    const Expected darkDesktopLook = standardLook();
#else
    const Expected darkDesktopLook = followed(darkDesktop);
#endif
    const QList<std::tuple<const char *, const Scheme *, QPalette, Expected>> themes{
        {"standard", nullptr, standard, standardLook()},
        {"high contrast black", &contrastBlack, standard, followed(contrastBlack)},
        {"high contrast white", &contrastWhite, standard, followed(contrastWhite)},
        {"dark desktop", nullptr, paletteOf(darkDesktop), darkDesktopLook},
    };
    const QList<std::pair<const char *, Screen>> screens{
        {"home", Screen::Home}, {"notice", Screen::Notice}, {"list", Screen::List}, {"map", Screen::Map},
        {"finder", Screen::Finder}};
    for (const auto &[themeName, scheme, desktop, expected] : themes) {
        for (const auto &[screenName, screen] : screens)
            QTest::addRow("%s, %s", themeName, screenName) << scheme << desktop << expected << screen;
    }
}

void TestThemeColours::everySurfaceTakesTheThemesColours()
{
    QFETCH(const Scheme *, scheme);
    QFETCH(QPalette, desktop);
    QFETCH(Expected, expected);
    QFETCH(Screen, screen);
    if (scheme)
        followScheme(scheme);
    else
        QApplication::setPalette(desktop);
    open(screen);
    switch (screen) {
    case Screen::Home:
        checkHome(shot(), expected);
        break;
    case Screen::Notice:
        checkNotice(shot(), expected);
        break;
    case Screen::List:
        checkList(shot(), expected);
        break;
    case Screen::Map:
        checkMap(expected);
        break;
    case Screen::Finder:
        checkFinder(expected);
        break;
    }
}

void TestThemeColours::aPaletteChangedWhileShownIsPaintedAtOnce()
{
    open(Screen::Home);
    const Tile *tile = gridTile(*m_portal->grid, 0);
    const auto colours = [&] {
        const QImage image = shot();
        return QList<QColor>{at(image, m_portal->grid, QPoint(5, 5)), at(image, tile, QPoint(5, tile->height() / 2))};
    };
    QCOMPARE(colours(), (QList<QColor>{theme::pageBackground, theme::tilePanel}));
    followScheme(&contrastBlack);
    QTRY_COMPARE(colours(), (QList<QColor>{black, black}));
    const QLabel *label = tileLabel(*tile);
    QVERIFY(shows(shot(), label, label->rect(), white));
    QVERIFY(!shows(shot(), label, label->rect(), theme::tileText));
    followScheme(nullptr);
    QTRY_COMPARE(colours(), (QList<QColor>{theme::pageBackground, theme::tilePanel}));
    QVERIFY(shows(shot(), label, label->rect(), theme::tileText));
}

void TestThemeColours::aLightDesktopPaletteKeepsTheProductsLook()
{
    // A light palette of ordinary contrast is no request for the system's
    // colours: nothing follows it, the map list included.
    const Scheme light{QColor(0xF6, 0xF5, 0xF4), QColor(0x2E, 0x34, 0x36), QColor(0xFC, 0xFC, 0xFC),
                       QColor(0x2E, 0x34, 0x36), QColor(0xED, 0xEC, 0xEB), QColor(0x2E, 0x34, 0x36),
                       QColor(0x35, 0x84, 0xE4), white};
    QApplication::setPalette(paletteOf(light));
    open(Screen::List);
    checkList(shot(), standardLook());
}

QTEST_MAIN(TestThemeColours)
#include "tst_themecolours.moc"
