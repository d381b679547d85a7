// The place finder: what a query finds across the catalogue's maps (case,
// accents and punctuation aside, best matches first), and what choosing a
// result opens, typed and clicked as a user does on the map list and on a
// map page: that map at 100 %, centred on the place, the place marked for a
// few seconds. Screen readers are told the number of results.

#include "app/KorivPortal.h"
#include "catalogue/MapCatalogue.h"
#include "maps/Carte.h"
#include "maps/ListCartes.h"
#include "maps/MapListView.h"
#include "maps/MapView.h"
#include "maps/find/PlaceFinder.h"
#include "maps/find/PlaceIndex.h"
#include "support/PortalTestKit.h"
#include "support/ScriptedTileSource.h"
#include "ui/PageStack.h"
#include "ui/Theme.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace koriv;

namespace {

// Positions in the catalogue: they are passed to mapEntry() and are also the keys of
// fixturePlaces(). The tests take the expected titles from mapTitle(), so a changed position would
// send the places to another map.
constexpr int valmorin = 10;  // "Carte du Valmorin"
constexpr int orvanne = 0;    // "Région de l'Orvanne"
constexpr int ysmer = 2;      // "Région de l'Ysmer"
// Every solid map gets this size, so fixture places must lie within it. Richard, at 3990, 2990, is
// 10 px from the bottom-right corner, and Saint-Étienne-du-Val, at 30, 20, is close to the
// top-left one.
const QSize mapSize{4000, 3000};

// A few places on three maps, spelt as the maps print them.
const QHash<int, QList<MapPlace>> &fixturePlaces()
{
    // Static because callers get a reference and iterate over it. The names are picked for the
    // query "char": two begin with it, "Lac de Charmois" has it at the start of a later word, and
    // "Richard" only inside one. A QHash has no fixed order, so no expected result may rest on the
    // order in which the maps are handed over.
    static const QHash<int, QList<MapPlace>> places{
        {valmorin, {{QStringLiteral("CHARENNE"), QStringLiteral("ville"), {2100, 1400}},
                    {QStringLiteral("Lac de Charmois"), QStringLiteral("lac"), {900, 2200}},
                    {QStringLiteral("Saint-Étienne-du-Val"), QStringLiteral("village"), {30, 20}}}},
        {orvanne, {{QStringLiteral("Charbonnières"), QStringLiteral("bourg"), {1800, 700}},
                   {QStringLiteral("Œuvrecourt"), QStringLiteral("village"), {3000, 2500}}}},
        {ysmer, {{QStringLiteral("Gerville"), QStringLiteral("village"), {1500, 1600}},
                 {QStringLiteral("Richard"), QStringLiteral("village"), {3990, 2990}}}},
    };
    return places;
}

QString mapTitle(int map)
{
    return mapEntry(map).title.toString();
}

// The results as "name · map title", best first.
QStringList described(const PlaceIndex::Matches &matches)
{
    QStringList out;
    for (const PlaceIndex::Entry *entry : matches.shown)
        out << entry->name + QStringLiteral(" · ") + mapTitle(entry->map);
    return out;
}

// Reads the rows from the widget itself, top to bottom, so a comparison covers the order the user
// sees and not just what the index returned.
QStringList namesShown(const QListWidget *results)
{
    QStringList out;
    for (int row = 0; row < results->count(); ++row)
        out << results->item(row)->text();
    return out;
}

// How a test reaches the finder. The list page is pushed in all three cases; CtrlFOnMap pushes the
// Ysmer map page on top of it.
enum class Start { TypingOnList, CtrlFOnList, CtrlFOnMap };
// How a test picks a result. The last two both pick the second row, so their data rows need a
// query with at least two results.
enum class Choose { Enter, DownDownEnter, ClickSecondRow };

} // namespace

// QTest's data columns hold their values as meta types, which these declarations provide for the
// two enums. They stand outside the unnamed namespace because the macro specialises a Qt template
// at global scope.
Q_DECLARE_METATYPE(Start)
Q_DECLARE_METATYPE(Choose)

class TestPlaceFinder : public QObject
{
    Q_OBJECT

private slots:
    void foldsCaseAccentsAndPunctuation_data();
    void foldsCaseAccentsAndPunctuation();
    void findsAcrossTheMaps_data();
    void findsAcrossTheMaps();

    // QTest runs init() and cleanup() around each test function and each of its data rows, so no
    // row sees a page, a query or a marker left by the one before.
    void init();
    void cleanup();
    void opensTheMapCentredOnThePlace_data();
    void opensTheMapCentredOnThePlace();
    void screenReadersHearTheResults();
    void escapeOrAClickElsewhereClosesIt();
    void itsCardHidesTheMapUnderIt();

private:
    // Returns null when a step on the way fails, and the callers check that with QVERIFY. It can't
    // use QVERIFY itself, because the macro returns without a value.
    PlaceFinder *start(Start how, const QString &text);
    MapView *topMapView() const;

    // The pages in the window take this source by reference, so it is declared first: members are
    // destroyed in reverse order, and the window goes before it.
    std::unique_ptr<ScriptedTileSource> m_tiles;
    std::optional<KorivPortal> m_portal;  // made afresh for each window, outlives it
    std::unique_ptr<PageStack> m_window;
};

void TestPlaceFinder::foldsCaseAccentsAndPunctuation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("capitals") << "CHARENNE" << "charenne";
    // The apostrophe becomes a blank, which makes "orvanne" a word of its own.
    QTest::newRow("accents") << "Région de l'Orvanne" << "region de l orvanne";
    QTest::newRow("hyphens") << "Saint-Étienne-du-Val" << "saint etienne du val";
    QTest::newRow("ligature") << "Œuvrecourt" << "oeuvrecourt";
    // Blanks at both ends go, the two in the middle become one, and the typographic apostrophe is
    // treated like the straight one.
    QTest::newRow("curly apostrophe, blanks run together") << "  Pic  d’Ysmer " << "pic d ysmer";
    // Here the accent is a separate character after a plain "e". It must fold to the same text as
    // the single character "é", since both look alike on screen.
    QTest::newRow("decomposed accent") << QStringLiteral("Ge\u0301rville") << "gerville";
    QTest::newRow("punctuation only") << " - ' " << "";
}

void TestPlaceFinder::foldsCaseAccentsAndPunctuation()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(foldForSearch(text), folded);
}

void TestPlaceFinder::findsAcrossTheMaps_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");  // best first
    const QString v = mapTitle(valmorin), o = mapTitle(orvanne), y = mapTitle(ysmer);
    // Must build the same "name · map title" text as described(), because the two are compared as
    // strings.
    auto at = [](const QString &name, const QString &map) { return name + QStringLiteral(" · ") + map; };
    QTest::newRow("lower case finds capitals") << "charenne" << QStringList{at("CHARENNE", v)};
    QTest::newRow("no accent typed") << "gerville" << QStringList{at("Gerville", y)};
    QTest::newRow("accent typed for none") << "gérville" << QStringList{at("Gerville", y)};
    // "Charbonnières" and "CHARENNE" begin with the query, "Charmois" is the third word of its
    // name, and Ri-char-d has it inside a word. The row therefore covers all three ranks in one
    // list.
    QTest::newRow("starts, then a word starts, then inside")
        << "char"
        << QStringList{at("Charbonnières", o), at("CHARENNE", v), at("Lac de Charmois", v), at("Richard", y)};
    QTest::newRow("blank for hyphen") << "saint etienne" << QStringList{at("Saint-Étienne-du-Val", v)};
    QTest::newRow("ligature typed out") << "OEUVRE" << QStringList{at("Œuvrecourt", o)};
    // A map is itself a result, named by its title, so the title stands on both sides of the dot.
    QTest::newRow("a map by its title") << "valmorin" << QStringList{at(v, v)};
    QTest::newRow("a map without places by its title") << "kervan" << QStringList{at("Région du Kervan", "Région du Kervan")};
    QTest::newRow("nothing") << "zzz" << QStringList{};
    // A query with nothing to look for gives no results, rather than matching everything.
    QTest::newRow("blanks only") << "   " << QStringList{};
}

void TestPlaceFinder::findsAcrossTheMaps()
{
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    ScriptedTileSource tiles;
    for (auto [map, places] : fixturePlaces().asKeyValueRange())
        tiles.setPlaces(mapEntry(map).imagePath.toString(), places);
    // The places are set before the index is built from the source. The index stays in a named
    // local while the matches are read, since they hold plain pointers to entries.
    const PlaceIndex index = PlaceIndex::of(tiles);
    // 50 is well above the longest expected list, which has four names, so here the limit cuts
    // nothing and the total equals the number shown.
    const PlaceIndex::Matches matches = index.find(query, 50);
    QCOMPARE(described(matches), expected);
    QCOMPARE(matches.total, expected.size());
    // A limit keeps the best and still counts them all.
    if (expected.size() > 1) {
        // Only the "char" row gets here: with a limit of 1 it shows Charbonnières alone, yet the
        // total stays 4.
        const PlaceIndex::Matches first = index.find(query, 1);
        QCOMPARE(described(first), expected.mid(0, 1));
        QCOMPARE(first.total, expected.size());
    }
}

void TestPlaceFinder::init()
{
    // Made before the window, as the pages pushed later refer to it. Each map in the catalogue
    // gets a one-colour image, which lets the pixel checks tell the marker from the map.
    m_tiles = std::make_unique<ScriptedTileSource>();
    m_tiles->setAutoDeliver(true);
    for (int map = 0; map < mapCount; ++map)
        m_tiles->addSolidMap(mapEntry(map).imagePath.toString(), mapSize);
    for (auto [map, places] : fixturePlaces().asKeyValueRange())
        m_tiles->setPlaces(mapEntry(map).imagePath.toString(), places);
    // emplace() destroys the portal of the previous run. That is in order only because cleanup()
    // has already destroyed the window built from it.
    m_window = createMainWindow(m_portal.emplace().build());
    QVERIFY(showWithBody(m_window.get(), {1000, 800}));
}

void TestPlaceFinder::cleanup()
{
    // The window goes first: its pages still refer to the tile source, and the reverse order would
    // leave them with a dangling reference while they are torn down.
    m_window.reset();
    m_tiles.reset();
}

PlaceFinder *TestPlaceFinder::start(Start how, const QString &text)
{
    auto *list = new ListCartes(*m_tiles);
    m_window->push(list);
    if (how == Start::CtrlFOnMap)
        m_window->push(new Carte(mapEntry(ysmer), *m_tiles));
    QWidget *page = m_window->top();
    // Looks the finder up afresh on each call, because the page has none until it is asked for. A
    // pointer fetched once at the start would stay null.
    auto finderOfPage = [&]() -> PlaceFinder * {
        if (auto *carte = qobject_cast<Carte *>(page))
            return carte->findChild<PlaceFinder *>("placeFinder");
        return list->findChild<PlaceFinder *>("placeFinder");
    };
    if (finderOfPage())
        return nullptr;  // none until asked for
    page->activateWindow();
    // Keys are sent to QApplication::focusWidget(), which is null while no window of the
    // application is active. Hence the wait for the window, then for a focus within the page.
    if (!QTest::qWaitForWindowActive(page->window()) || !QTest::qWaitFor([&] { return page->hasFocus() || page->focusWidget(); }))
        return nullptr;
    QWidget *focus = QApplication::focusWidget();
    if (how == Start::TypingOnList) {
        // The first letter typed on the rows opens the finder, the focus in
        // its field, where the others go.
        QTest::keyClicks(focus, text.first(1));
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    } else {
        QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier);
        // Without this check, a shortcut that did nothing would send the query to the page instead
        // of the finder.
        if (!finderOfPage() || !finderOfPage()->isVisible())
            return nullptr;
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    return finderOfPage();
}

// Null when the top page is not a map page, for instance when choosing a result opened nothing
// from the list.
MapView *TestPlaceFinder::topMapView() const
{
    auto *carte = qobject_cast<Carte *>(m_window->top());
    return carte ? carte->findChild<MapView *>() : nullptr;
}

void TestPlaceFinder::opensTheMapCentredOnThePlace_data()
{
    QTest::addColumn<Start>("how");
    QTest::addColumn<QString>("query");
    QTest::addColumn<Choose>("choose");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("map");
    QTest::addColumn<QPoint>("place");     // image pixels
    QTest::addColumn<bool>("centred");     // or held in by the map's top-left corner

    const QStringList gerville{"Gerville"};
    const QStringList charStart{"Charbonnières", "CHARENNE", "Lac de Charmois", "Richard"};
    QTest::newRow("typed on the list, Enter")
        << Start::TypingOnList << "gerville" << Choose::Enter << gerville << ysmer << QPoint(1500, 1600) << true;
    QTest::newRow("Ctrl+F on the list, second row clicked")
        << Start::CtrlFOnList << "char" << Choose::ClickSecondRow << charStart << valmorin << QPoint(2100, 1400)
        << true;
    QTest::newRow("Ctrl+F on the list, Down twice, Enter")
        << Start::CtrlFOnList << "CHAR" << Choose::DownDownEnter << charStart << valmorin << QPoint(2100, 1400)
        << true;
    QTest::newRow("Ctrl+F on a map, another map")
        << Start::CtrlFOnMap << "charenne" << Choose::Enter << QStringList{"CHARENNE"} << valmorin
        << QPoint(2100, 1400) << true;
    QTest::newRow("Ctrl+F on a map, its own place")
        << Start::CtrlFOnMap << "gerv" << Choose::Enter << gerville << ysmer << QPoint(1500, 1600) << true;
    // Centring a place 30 px from the left edge and 20 px from the top would show emptiness beyond
    // the map. The view stops at the map's corner instead, so the place appears off centre.
    QTest::newRow("a place in a corner")
        << Start::CtrlFOnList << "saint-etienne" << Choose::Enter << QStringList{"Saint-Étienne-du-Val"} << valmorin
        << QPoint(30, 20) << false;
}

void TestPlaceFinder::opensTheMapCentredOnThePlace()
{
    QFETCH(Start, how);
    QFETCH(QString, query);
    QFETCH(Choose, choose);
    QFETCH(QStringList, shown);
    QFETCH(int, map);
    QFETCH(QPoint, place);
    QFETCH(bool, centred);

    PlaceFinder *finder = start(how, query);
    QVERIFY(finder);
    QListWidget *results = finder->findChild<QListWidget *>("placeResults");
    QCOMPARE(finder->findChild<QLineEdit *>("placeField")->text(), query);
    QCOMPARE(namesShown(results), shown);
    // Counted after start() has pushed its pages, so the difference below is due to the choice
    // alone.
    const int pagesBefore = m_window->depth();

    switch (choose) {
    case Choose::Enter:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
    case Choose::DownDownEnter:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // The first Down goes from the field to row 0, the second to row 1, which is CHARENNE.
        QCOMPARE(results->currentRow(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
    case Choose::ClickSecondRow: {
        const QRect row = results->visualItemRect(results->item(1));
        // A row that is scrolled out, even in part, could put its centre outside the viewport, and
        // the click would miss it. Both rectangles are in viewport coordinates, as is the click.
        QVERIFY(results->viewport()->rect().contains(row));
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, row.center());
        break;
    }
    }
    QVERIFY(!finder->isVisible());
    // A place on the map already open reuses its page: "gerv" from the Ysmer page leaves the depth
    // as it was, while "charenne" from there adds a page for the Valmorin.
    const bool samePage = how == Start::CtrlFOnMap && map == ysmer;
    QCOMPARE(m_window->depth(), samePage ? pagesBefore : pagesBefore + 1);
    MapView *view = topMapView();
    QVERIFY(view);
    QCOMPARE(view->accessibleName(), mapTitle(map));
    QVERIFY(QTest::qWaitFor([&] { return view->viewport().zoomPercent() == 100; }));
    const MapViewport &viewport = view->viewport();
    // Turns image pixels into view coordinates. At scale 1 in a view of 1000 by 800, the place
    // 1500, 1600 is centred at 500, 400 when the map's top-left corner is at -1000, -1200. When
    // the map is held in by its corner, that corner is at 0, 0 and the offset drops out of the
    // expected point.
    const QPointF at = viewport.mapRect().topLeft() + QPointF(place) * viewport.scale();
    const QPointF expected = centred ? QRectF(view->rect()).center() : QPointF(place) * viewport.scale();
    QVERIFY2(QLineF(at, expected).length() <= 1.0,
             qPrintable(QStringLiteral("place at %1, %2 in the view, not %3, %4")
                            .arg(at.x()).arg(at.y()).arg(expected.x()).arg(expected.y())));
    // Marked there, then faded: on the solid map, the ring's band at its full
    // colour on either side of the place, across and down, centred on it to
    // the pixel, and its dot on the place; then nothing but the map.
    const QColor mapColour = ScriptedTileSource::levelColour(
        viewport.level(*m_tiles->pyramid(mapEntry(map).imagePath.toString())));
    const Theme &theme = Theme::current();
    // Clipped to the view so that the loops over this area never read a pixel outside the grabbed
    // image.
    const QRect area = PlaceMarker::area(at).toAlignedRect() & view->rect();
    // Grabbed before the wait for the fade, while the marker should still have its full colours.
    const QImage marked = view->grab().toImage();
    // How far from the place the band lies along `step`, in the middle of its
    // width; none where the view cuts the ring off.
    const auto bandAlong = [&](QPoint step) -> std::optional<qreal> {
        // Averages the distances of the pixels in the band's colour: matches at 20, 21 and 22 px
        // give 21. The bounds test comes before the pixel is read, since steps can leave the view
        // near a corner.
        qreal sum = 0;
        int count = 0;
        for (int d = 1; d <= area.width(); ++d) {
            const QPoint p = at.toPoint() + step * d;
            if (view->rect().contains(p) && sameColour(marked.pixel(p), theme.ringBand)) {
                sum += d;
                ++count;
            }
        }
        return count ? std::optional<qreal>(sum / count) : std::nullopt;
    };
    QList<qreal> radii;
    for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
        if (const std::optional<qreal> radius = bandAlong(step))
            radii.append(*radius);
    }
    std::sort(radii.begin(), radii.end());
    // Rounding the place to a whole pixel can shift it by half a pixel, which makes opposite sides
    // differ by up to 1, within the 1.5 allowed. A ring 3 px too far right would differ by 6. Two
    // sides are enough, because a corner may cut off the others.
    QVERIFY2(radii.size() >= 2 && radii.last() - radii.first() <= 1.5,
             qPrintable(QStringLiteral("the band %1 px from the place on %2 sides")
                            .arg(radii.isEmpty() ? 0 : radii.first()).arg(radii.size())));
    QVERIFY(sameColour(marked.pixel(at.toPoint()), theme.system ? theme.tileText : theme.topBar));
    // Takes a new grab on each call, so it can be polled until the marker has gone.
    const auto onlyMap = [&] {
        const QImage shot = view->grab().toImage();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (!sameColour(shot.pixel(x, y), mapColour))
                    return false;
            }
        }
        return true;
    };
    // Shows that the check does notice the marker; otherwise the wait below could succeed without
    // anything having faded.
    QVERIFY(!onlyMap());
    // The 2000 ms on top are slack for a slow machine. The wait ends as soon as the area is plain,
    // so a normal run doesn't use them up.
    QVERIFY(QTest::qWaitFor(onlyMap, PlaceMarker::holdMs + PlaceMarker::fadeMs + 2000));
    // The finder had the focus and is now hidden, so the keyboard must have been handed to the
    // map.
    QVERIFY(view->hasFocus());
}

// What a screen reader reads: the count, named on the label and described
// on the field as it changes, each result by its name, kind and map, and
// the results reached with Down, where the current one has the focus.
void TestPlaceFinder::screenReadersHearTheResults()
{
    PlaceFinder *finder = start(Start::CtrlFOnList, QStringLiteral("ch"));
    QVERIFY(finder);
    QLabel *count = finder->findChild<QLabel *>("placeCount");
    QLineEdit *field = finder->findChild<QLineEdit *>("placeField");
    // Asks for both interfaces anew each time. A missing one gives an empty string, so the
    // comparison fails with a readable message instead of a crash.
    auto heard = [&] {
        QAccessibleInterface *label = QAccessible::queryAccessibleInterface(count);
        QAccessibleInterface *edit = QAccessible::queryAccessibleInterface(field);
        return QStringList{label ? label->text(QAccessible::Name) : QString(),
                           edit ? edit->text(QAccessible::Description) : QString()};
    };
    // "ch" is in CHARENNE, Lac de Charmois, Charbonnières and Richard. Adding "are" makes "chare",
    // which leaves CHARENNE and the singular wording.
    QCOMPARE(heard(), QStringList({"4 résultats", "4 résultats"}));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("are"));
    QCOMPARE(heard(), QStringList({"1 résultat", "1 résultat"}));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zz"));
    QCOMPARE(heard(), QStringList({"Aucun lieu ne correspond", "Aucun lieu ne correspond"}));

    field->clear();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("gerv"));
    QListWidget *results = finder->findChild<QListWidget *>("placeResults");
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(results);
    QVERIFY(list);
    QStringList rows;
    for (int i = 0; i < list->childCount(); ++i) {
        // Children with another role are skipped, so that only the results themselves are
        // compared.
        if (list->child(i)->role() == QAccessible::ListItem)
            rows << list->child(i)->text(QAccessible::Name);
    }
    // The accessible name says more than the row's text, which is the place's name alone.
    QCOMPARE(rows, QStringList{QStringLiteral("Gerville, village, ") + mapTitle(ysmer)});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Down moves the real focus from the field to the list; the list then has to report its
    // current row as the focused child.
    QCOMPARE(QApplication::focusWidget(), results);
    QAccessibleInterface *focused = list->focusChild();
    QVERIFY(focused);
    QCOMPARE(focused->text(QAccessible::Name), rows.first());
}

void TestPlaceFinder::escapeOrAClickElsewhereClosesIt()
{
    PlaceFinder *finder = start(Start::CtrlFOnMap, QStringLiteral("char"));
    QVERIFY(finder);
    MapView *view = topMapView();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!finder->isVisible());
    QCOMPARE(QApplication::focusWidget(), view);
    // Closing without a choice must leave the map's position and zoom untouched.
    QVERIFY(view->viewport().isDefault());
    // Opened again, it still holds the query, ready to be typed over.
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(finder->isVisible());
    // The whole query is selected, so the next letter typed replaces it.
    QCOMPARE(finder->findChild<QLineEdit *>("placeField")->selectedText(), QStringLiteral("char"));
    // A click on the map, below the finder, puts it away.
    const QPoint below(view->width() / 2, view->height() - 20);
    // Makes sure the click lands outside the finder. The point is mapped to the finder's parent
    // because geometry() is expressed in the parent's coordinates.
    QVERIFY(!finder->geometry().contains(view->mapTo(finder->parentWidget(), below)));
    QTest::mouseClick(view, Qt::LeftButton, {}, below);
    QVERIFY(!finder->isVisible());
    QCOMPARE(QApplication::focusWidget(), view);
}

// The card is opaque: around the field and the count, its own colour, never
// the map under it.
void TestPlaceFinder::itsCardHidesTheMapUnderIt()
{
    PlaceFinder *finder = start(Start::CtrlFOnMap, QStringLiteral("char"));
    QVERIFY(finder);
    // Grabs the whole window rather than the finder alone, so that a map showing through the card
    // would be in the picture.
    const QImage shot = m_window->grab().toImage();
    const QRect card = QRect(finder->mapTo(m_window.get(), QPoint()), finder->size());
    const QRect field = QRect(finder->findChild<QLineEdit *>("placeField")->mapTo(m_window.get(), QPoint()),
                              finder->findChild<QLineEdit *>("placeField")->size());
    const QColor expected = Theme::current().dialogCard;
    const qreal ratio = shot.devicePixelRatio();
    // Three points in the card's margin, left of, above and right of the field, a few pixels in
    // from the card's edge.
    for (const QPoint at : {QPoint(card.left() + 6, field.center().y()), QPoint(field.center().x(), card.top() + 5),
                            QPoint(card.right() - 6, field.center().y())}) {
        // The points are in logical pixels and the image in device pixels: at a ratio of 2, the
        // point 10, 20 is read at 20, 40.
        const QColor seen = shot.pixelColor((QPointF(at) * ratio).toPoint());
        QVERIFY2(seen == expected, qPrintable(QStringLiteral("at %1, %2 the finder shows %3, not its card's %4")
                                                  .arg(at.x()).arg(at.y()).arg(seen.name(), expected.name())));
    }
}

QTEST_MAIN(TestPlaceFinder)
#include "tst_placefinder.moc"
