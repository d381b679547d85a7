// What a screen reader is told of each page, read through the QAccessible
// tree that Qt's AT-SPI bridge (Linux) and UI Automation bridge (Windows)
// both serve: each tile's name once and its description in words, the
// notice a modal alert whose text is its message, the map list named and its
// rows opening their map.

#include "maps/Carte.h"
#include "catalogue/MapCatalogue.h"
#include "portal/ContactNoticeTexts.h"
#include "portal/PortalTiles.h"
#include "support/PortalTestKit.h"
#include "support/PortalWindow.h"
#include "ui/PageStack.h"

#include <QAccessible>
#include <QTest>
#include <QUrl>

#include <algorithm>

using namespace koriv;

namespace {

// What one accessible object said when the tree was walked. The strings and the role are copies,
// while iface is a borrowed pointer that answers with the present state and must not be used once
// its widget is gone.
struct Node
{
    QAccessible::Role role;
    QString name;
    QString description;
    QAccessibleInterface *iface;
};

// Every node under `root`, as a screen reader walks them.
void walk(QAccessibleInterface *root, QList<Node> &nodes)
{
    // An invisible node hides its whole subtree, so what the tests find and count is only what is
    // showing.
    if (!root || !root->isValid() || root->state().invisible)
        return;
    // A parent goes in before its children, which gives the nodes in reading order.
    nodes.append({root->role(), root->text(QAccessible::Name), root->text(QAccessible::Description), root});
    for (int i = 0; i < root->childCount(); ++i)
        walk(root->child(i), nodes);
}

} // namespace

class TestAccessibleTree : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tileIsReadOnceWithItsActionInWords_data();
    void tileIsReadOnceWithItsActionInWords();
    void noticeIsAModalAlertWhoseTextIsItsMessage_data();
    void noticeIsAModalAlertWhoseTextIsItsMessage();
    void mapListIsNamedAndItsRowsOpenTheirMap();

private:
    PageStack *window() const { return m_portal->window.get(); }
    QList<Node> tree() const;
    QList<Node> named(const QString &text) const;

    std::unique_ptr<PortalWindow> m_portal;
};

// Runs before each test function and each of its data rows, so every row starts from a new window
// on the home page. A failure here keeps the row's test from running.
void TestAccessibleTree::init()
{
    m_portal = std::make_unique<PortalWindow>();
    QVERIFY(m_portal->showWithBody(1000, 700));
}

void TestAccessibleTree::cleanup()
{
    m_portal.reset();
}

QList<Node> TestAccessibleTree::tree() const
{
    QList<Node> nodes;
    // The walk starts afresh on each call, so a test that has just opened a page sees that page
    // and not an earlier list.
    walk(QAccessible::queryAccessibleInterface(window()), nodes);
    return nodes;
}

// The nodes that read `text`, as their name or their description.
QList<Node> TestAccessibleTree::named(const QString &text) const
{
    QList<Node> found;
    // A node is added once even if its name and its description both read the text, so a count
    // above 1 means that separate nodes repeat it.
    for (const Node &node : tree()) {
        if (node.name == text || node.description == text)
            found.append(node);
    }
    return found;
}

// Makes one row per portal tile, with the expected description worked out from the tile's action,
// then one row more with its sentence written out in full.
void TestAccessibleTree::tileIsReadOnceWithItsActionInWords_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("description");
    for (int i = 0; i < portalTileCount; ++i) {
        const PortalTile &tile = portalTiles[i];
        QString description;
        switch (tile.action) {
        case TileAction::OpenAddress:
            description = QStringLiteral("Ouvre le site %1 dans le navigateur")
                              .arg(QUrl::fromPercentEncoding(tile.address.toString().toUtf8()));
            break;
        case TileAction::ShowNotice:
            description = QStringLiteral("Affiche le contact du service ") + tile.label.toString();
            break;
        case TileAction::MapCatalogue:
            description = QStringLiteral("Ouvre le catalogue des cartes");
            break;
        }
        // The label goes in as an argument of "%s" because addRow() takes a printf format, where a
        // percent sign in a label would be misread.
        QTest::addRow("%s", qPrintable(tile.label.toString())) << i << description;
    }
    // The address as it reads, percent-escapes decoded (the default file's).
    const int facebook = tileIndexWhere([](const PortalTile &t) { return t.label == u"Facebook KORIV"; });
    // This tile already has a row from the loop, but there the expected text comes from
    // fromPercentEncoding() itself. The literal here, with its é, checks the decoding on its own.
    QTest::newRow("Facebook KORIV, decoded")
        << facebook
        << QStringLiteral("Ouvre le site https://www.facebook.com/people/Vivevoz-Koriv-Défense/100064771829153/"
                          " dans le navigateur");
}

void TestAccessibleTree::tileIsReadOnceWithItsActionInWords()
{
    QFETCH(int, index);
    QFETCH(QString, description);
    // The QByteArray makes this a comparison of text; two plain char pointers would be compared by
    // address. The literal sentence fits one address only, so with any other the row is skipped.
    if (QTest::currentDataTag() == QByteArray("Facebook KORIV, decoded")
        && portalTiles[index].address != u"https://www.facebook.com/people/Vivevoz-Koriv-D%C3%A9fense/100064771829153/")
        QSKIP("built with another address file");

    const QList<Node> nodes = named(portalTiles[index].label.toString());
    // A picture or label inside the tile that also read the name would make this 2, and a screen
    // reader would say it twice.
    QCOMPARE(nodes.size(), 1);
    QCOMPARE(nodes.first().role, QAccessible::Button);
    QCOMPARE(nodes.first().description, description);
    QVERIFY(!description.contains(u'%'));
}

void TestAccessibleTree::noticeIsAModalAlertWhoseTextIsItsMessage_data()
{
    QTest::addColumn<int>("tile");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    for (int i = 0; i < portalTileCount; ++i) {
        const PortalTile &tile = portalTiles[i];
        // Tiles with another action have no row, as they open no notice.
        if (tile.action == TileAction::ShowNotice)
            QTest::addRow("%s", qPrintable(tile.label.toString())) << i << tile.notice.title.toString()
                                                                    << tile.notice.message.toString();
    }
}

void TestAccessibleTree::noticeIsAModalAlertWhoseTextIsItsMessage()
{
    QFETCH(int, tile);
    QFETCH(QString, title);
    QFETCH(QString, message);
    clickTile(window(), tile);
    // The home page is the first entry of the stack and the notice the second.
    QTRY_COMPARE(window()->depth(), 2);

    const QList<Node> alerts = named(title);
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts.first().role, QAccessible::AlertMessage);
    // Asked of the live interface, as Node keeps no state flags.
    QVERIFY(alerts.first().iface->state().modal);
    QCOMPARE(alerts.first().description, message);
    // Read once: no label repeats the message or the title.
    QCOMPARE(named(message).size(), 1);
    // Its one child is the button.
    QCOMPARE(alerts.first().iface->childCount(), 1);
    QCOMPARE(alerts.first().iface->child(0)->role(), QAccessible::Button);
    QCOMPARE(alerts.first().iface->child(0)->text(QAccessible::Name), noticeOkLabel.toString());
}

void TestAccessibleTree::mapListIsNamedAndItsRowsOpenTheirMap()
{
    clickTile(window(), TileAction::MapCatalogue);
    QTRY_COMPARE(window()->depth(), 2);
    QList<Node> lists = named(QStringLiteral("Liste des cartes"));
    // Other nodes may read the same words, such as a heading, so only those with the list role are
    // counted.
    lists.removeIf([](const Node &node) { return node.role != QAccessible::List; });
    QCOMPARE(lists.size(), 1);
    QAccessibleInterface *list = lists.first().iface;
    QCOMPARE(list->childCount(), int(mapCatalogue.size()));

    // Neither the first row nor the second, so a list that ignored the index it is given would be
    // caught.
    const int rowIndex = 2;
    QAccessibleInterface *row = list->child(rowIndex);
    QVERIFY(row);
    QCOMPARE(row->role(), QAccessible::ListItem);
    QCOMPARE(row->text(QAccessible::Name), mapEntry(rowIndex).title.toString());
    // Parent, index and position must all lead back to the same row. Both rect() and childAt()
    // work in screen coordinates, so the row's centre can be passed on as it is.
    QCOMPARE(row->parent(), list);
    QCOMPARE(list->indexOfChild(row), rowIndex);
    QCOMPARE(list->childAt(row->rect().center().x(), row->rect().center().y()), row);
    QVERIFY(!row->state().invisible);
    QAccessibleActionInterface *actions = row->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    // Opens the map as assistive software would, with no mouse or key event: the stack goes from
    // the list at depth 2 to the map at depth 3.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(window()->depth(), 3);
    QVERIFY(qobject_cast<Carte *>(window()->top()));
    const QList<Node> map = named(mapEntry(rowIndex).title.toString());
    // The title may be read by more than one node of the map page, so it is enough that one of
    // them is the picture.
    QVERIFY(std::any_of(map.cbegin(), map.cend(), [](const Node &node) { return node.role == QAccessible::Graphic; }));
    // Covered by the map page, the rows are not showing.
    QVERIFY(row->state().invisible);
}

QTEST_MAIN(TestAccessibleTree)
#include "tst_accessibletree.moc"
