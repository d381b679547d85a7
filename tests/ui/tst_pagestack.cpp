/*
 * Tests the stack of pages that makes up a window: which entry shows, what push, overlay and pop
 * do to the ones below, and what a screen reader finds. Each test starts from init(), with one
 * tall page, m_home, at the bottom of a shown stack, and pushes further pages or overlays on it.
 * Depth and visibility change at once on a pop, while deletion and focus may follow from the event
 * loop and are waited for.
 */
#include "support/WidgetParts.h"
#include "ui/Page.h"
#include "ui/PageStack.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace koriv;

namespace {

// A page whose body is a tall scrolling column with one focusable button.
Page *tallPage(const QString &title)
{
    auto *content = new QWidget;
    // Far taller than the 400-pixel window, so there is a long way to scroll.
    content->setMinimumHeight(3000);
    auto *button = new QPushButton(title + QStringLiteral(" button"), content);
    // Tests find the button by this name with findChild().
    button->setObjectName("button");
    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    return new Page(title, TopBar::TitlePlacement::Start, scroll);
}

} // namespace

class TestPageStack : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void onlyPushedPagesHaveABackControl();
    void backControlPopsThePageAtItsRealPosition();
    void coveredPageKeepsItsScrollPosition();
    void bottomPageIsNeverPopped();
    void stackIsFoundFromAnyWidgetInside();
    void overlayLeavesThePageBelowVisible();
    void popReturnsFocusToWhereItWas();
    void screenReadersReachOnlyTheEntriesOnScreen();

private:
    PageStack *m_stack = nullptr;
    Page *m_home = nullptr;
};

void TestPageStack::init()
{
    m_stack = new PageStack;
    m_stack->resize(600, 400);
    m_home = tallPage(QStringLiteral("Home"));
    m_stack->push(m_home);
    m_stack->show();
    // Being exposed is enough for visibility and clicks; the focus test activates the window
    // itself.
    QVERIFY(QTest::qWaitForWindowExposed(m_stack));
}

void TestPageStack::cleanup()
{
    // Takes the pages with it, so m_home is stale until the next init().
    delete m_stack;
    m_stack = nullptr;
}

void TestPageStack::onlyPushedPagesHaveABackControl()
{
    // The bottom page has nothing to go back to.
    QCOMPARE(backButton(*m_home->topBar()), nullptr);
    auto *pushed = tallPage(QStringLiteral("Second"));
    m_stack->push(pushed);
    QToolButton *back = backButton(*pushed->topBar());
    QVERIFY(back);
    QVERIFY(back->isVisible());
    QCOMPARE(back->toolTip(), QStringLiteral("Back"));
    QCOMPARE(back->accessibleName(), QStringLiteral("Back"));
    // A page pushed on top hides the one below, unlike an overlay.
    QVERIFY(!m_home->isVisible());
}

void TestPageStack::backControlPopsThePageAtItsRealPosition()
{
    QPointer<Page> pushed = tallPage(QStringLiteral("Second"));
    m_stack->push(pushed);
    QToolButton *back = backButton(*pushed->topBar());
    // The click is given in the button's own coordinates, so it lands wherever the layout has
    // really put the button.
    QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
    QCOMPARE(m_stack->depth(), 1);
    QVERIFY(m_home->isVisible());
    // The popped page is deleted by the stack, possibly a little later; the QPointer shows when.
    QTRY_VERIFY(pushed.isNull());
}

void TestPageStack::coveredPageKeepsItsScrollPosition()
{
    // The cast relies on tallPage(), which makes the body a QScrollArea.
    QScrollBar *bar = static_cast<QScrollArea *>(m_home->body())->verticalScrollBar();
    bar->setValue(900);
    m_stack->push(tallPage(QStringLiteral("Second")));
    m_stack->resize(640, 420);  // a resize while covered must not lose it either
    m_stack->pop();
    QCOMPARE(bar->value(), 900);
}

void TestPageStack::bottomPageIsNeverPopped()
{
    // With a single entry, pop() has to do nothing at all.
    m_stack->pop();
    QCOMPARE(m_stack->depth(), 1);
    QCOMPARE(m_stack->top(), m_home);
    QVERIFY(m_home->isVisible());
}

void TestPageStack::stackIsFoundFromAnyWidgetInside()
{
    auto *deep = m_home->body()->findChild<QPushButton *>("button");
    QVERIFY(deep);
    QCOMPARE(PageStack::of(deep), m_stack);
    // The search includes the widget it starts from, so a stack finds itself.
    QCOMPARE(PageStack::of(m_stack), m_stack);
    QLabel outside;
    QCOMPARE(PageStack::of(&outside), nullptr);
}

void TestPageStack::overlayLeavesThePageBelowVisible()
{
    auto *overlay = new QWidget;
    m_stack->pushOverlay(overlay);
    QVERIFY(m_home->isVisible());
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->geometry(), m_stack->rect());
    // childAt() returns the topmost child at a point, which proves that the overlay lies above the
    // page and not just beside it in the list.
    QCOMPARE(m_stack->childAt(m_stack->rect().center()), overlay);
    m_stack->pop();
    QCOMPARE(m_stack->top(), m_home);
}

void TestPageStack::popReturnsFocusToWhereItWas()
{
    m_stack->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_stack));
    auto *button = m_home->body()->findChild<QPushButton *>("button");
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    m_stack->push(tallPage(QStringLiteral("Second")));
    // The covered page gives up the focus at once, and the stack has to remember the button to
    // restore it on pop().
    QVERIFY(!button->hasFocus());
    m_stack->pop();
    QTRY_VERIFY(button->hasFocus());
}

// The window's accessible children are the entries one can see: a page
// covered by another is left out, with everything in it; a page under a
// dialog still shows through, so it stays.
void TestPageStack::screenReadersReachOnlyTheEntriesOnScreen()
{
    // Lists the window's accessible children as a screen reader would walk them, read anew at each
    // call.
    const auto exposed = [this] {
        QList<QObject *> children;
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_stack);
        for (int i = 0; i < window->childCount(); ++i) {
            // A child that does not lead back to its place is listed as null.
            QAccessibleInterface *child = window->child(i);
            // Parent and child must agree in both directions. A null entry makes the comparison
            // fail while the list keeps its length.
            const bool consistent = window->indexOfChild(child) == i && child->parent()->object() == m_stack;
            children.append(consistent ? child->object() : nullptr);
        }
        return children;
    };
    QCOMPARE(QAccessible::queryAccessibleInterface(m_stack)->role(), QAccessible::Window);
    QCOMPARE(exposed(), QList<QObject *>{m_home});

    Page *second = tallPage(QStringLiteral("Second"));
    m_stack->push(second);
    QCOMPARE(exposed(), QList<QObject *>{second});

    auto *overlay = new QWidget;
    m_stack->pushOverlay(overlay);
    // The home page stays out, as the second page still covers it. The extra parentheses keep the
    // macro from splitting the list at its comma.
    QCOMPARE(exposed(), (QList<QObject *>{second, overlay}));

    // The first pop removes the overlay, the second the page under it, and the home page must then
    // be listed again.
    m_stack->pop();
    m_stack->pop();
    QCOMPARE(exposed(), QList<QObject *>{m_home});
}

QTEST_MAIN(TestPageStack)
#include "tst_pagestack.moc"
