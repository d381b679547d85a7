/*
 * Tests dialogs shown over a page stack: the future that showDialog() returns, its errors, the
 * keyboard focus and the card's geometry. init() gives each test an active window with one page
 * and one button, and that button tells showDialog() which stack to use. Most tests open the same
 * two-button card through showTwoButtonDialog() and then find it again from the top of the stack.
 * Depth 2 means that the dialog is open, depth 1 that it is gone.
 */
#include "support/WidgetParts.h"
#include "ui/ModalDialog.h"
#include "ui/Page.h"
#include "ui/PageStack.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

using namespace koriv;

namespace {

// Long enough to wrap in the narrow row, so that the card's height has to follow its width.
const QString longMessage = QStringLiteral(
    "Une phrase assez longue pour passer sur plusieurs lignes dès que la carte devient étroite.");

} // namespace

class TestModalDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void resultFinishesWhenTheDialogCloses();
    void failsWithoutAStackOrWhenTheBuilderThrows();
    void tabCyclesWithinTheCard();
    void cardStaysCentredAndFitsTheWindow_data();
    void cardStaysCentredAndFitsTheWindow();

private:
    // A card with two buttons; the second closes the dialog, the first counts.
    QFuture<void> showTwoButtonDialog();

    PageStack *m_stack = nullptr;
    QPushButton *m_pageButton = nullptr;
    int m_firstClicks = 0;
};

// Activating the window matters for the tests that read the focus widget or send keys.
void TestModalDialog::init()
{
    m_stack = new PageStack;
    m_stack->resize(800, 600);
    auto *body = new QWidget;
    m_pageButton = new QPushButton(QStringLiteral("Page"), body);
    (new QVBoxLayout(body))->addWidget(m_pageButton);
    m_stack->push(new Page(QStringLiteral("Home"), TopBar::TitlePlacement::Start, body));
    m_stack->show();
    m_stack->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_stack));
    // The test object lives through all the tests, so the count has to be reset for each.
    m_firstClicks = 0;
}

void TestModalDialog::cleanup()
{
    // The page and its button go with the stack; m_pageButton must not be used again before the
    // next init().
    delete m_stack;
    m_stack = nullptr;
}

QFuture<void> TestModalDialog::showTwoButtonDialog()
{
    // The builder is handed a widget of the dialog, and the closing button passes it to
    // closeDialog() to say which dialog to end.
    return showDialog(m_pageButton, [this](QWidget *dialogContext) {
        auto *card = new DialogCard(QStringLiteral("Titre"), longMessage);
        card->addButton(QStringLiteral("Encore"), [this] { ++m_firstClicks; });
        card->addButton(QStringLiteral("Fermer"), [dialogContext] { closeDialog(dialogContext); });
        return card;
    });
}

void TestModalDialog::resultFinishesWhenTheDialogCloses()
{
    QFuture<void> result = showTwoButtonDialog();
    auto *card = m_stack->top()->findChild<DialogCard *>();
    QVERIFY(card);
    // Buttons come in the order they were added: 0 counts, 1 closes.
    QPushButton *again = dialogButtons(*card).at(0);
    QTest::mouseClick(again, Qt::LeftButton, {}, again->rect().center());
    QCOMPARE(m_firstClicks, 1);
    // A button closes nothing by itself: after the first one the dialog is still there and its
    // future still pending.
    QCOMPARE(m_stack->depth(), 2);
    QVERIFY(!result.isFinished());

    QPushButton *close = dialogButtons(*card).at(1);
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    QCOMPARE(m_stack->depth(), 1);
    QVERIFY(result.isFinished());
    // Closing counts as a normal finish, not as a cancellation.
    QVERIFY(!result.isCanceled());

    // A second dialog has a result of its own.
    QFuture<void> second = showTwoButtonDialog();
    QVERIFY(!second.isFinished());
    // Escape closes the dialog too, and must finish the future just as the button does.
    QTest::keyClick(m_stack->windowHandle(), Qt::Key_Escape);
    QVERIFY(second.isFinished());
}

void TestModalDialog::failsWithoutAStackOrWhenTheBuilderThrows()
{
    // A label without a parent, so no stack can be found from it.
    QLabel outside;
    bool built = false;
    QFuture<void> noStack = showDialog(&outside, [&built](QWidget *) {
        built = true;
        return new QLabel;
    });
    QVERIFY(noStack.isFinished());
    // showDialog() itself does not throw. The error is stored in the future and thrown again by
    // waitForFinished().
    QVERIFY_THROWS_EXCEPTION(std::logic_error, noStack.waitForFinished());
    QVERIFY(!built);

    // The return type is spelled out because a body that only throws would be deduced as void.
    QFuture<void> throwing = showDialog(m_pageButton, [](QWidget *) -> QWidget * {
        throw std::runtime_error("no content");
    });
    QVERIFY(throwing.isFinished());
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, throwing.waitForFinished());
    // After a failed build no empty dialog may stay on the stack, and the page must still accept
    // input.
    QCOMPARE(m_stack->depth(), 1);
    QVERIFY(m_stack->top()->isEnabled());
}

void TestModalDialog::tabCyclesWithinTheCard()
{
    // Gives the focus a known place to return to when the dialog closes.
    m_pageButton->setFocus();
    showTwoButtonDialog();
    auto *card = m_stack->top()->findChild<DialogCard *>();
    QPushButton *first = dialogButtons(*card).at(0);
    QPushButton *second = dialogButtons(*card).at(1);
    QTRY_COMPARE(QApplication::focusWidget(), first);

    // From the first button, Tab goes to the second and wraps to the first, then reaches the
    // second again. Backtab goes to the first and wraps to the second, so both ends are crossed
    // without reaching the page button, and the closing button is left focused.
    const QList<QPair<Qt::Key, QPushButton *>> steps = {
        {Qt::Key_Tab, second}, {Qt::Key_Tab, first}, {Qt::Key_Tab, second},
        {Qt::Key_Backtab, first}, {Qt::Key_Backtab, second},
    };
    for (const auto &[key, expected] : steps) {
        QTest::keyClick(m_stack->windowHandle(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
    // Enter acts on the focused button, here the one that closes.
    QTest::keyClick(m_stack->windowHandle(), Qt::Key_Return);
    QCOMPARE(m_stack->depth(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), m_pageButton);
}

void TestModalDialog::cardStaysCentredAndFitsTheWindow_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::newRow("wide") << QSize(1400, 900);
    QTest::newRow("narrow") << QSize(300, 600);
}

void TestModalDialog::cardStaysCentredAndFitsTheWindow()
{
    QFETCH(QSize, windowSize);
    showTwoButtonDialog();
    m_stack->resize(windowSize);  // resized while open
    // The window system may apply a new size later, and the geometry is worth reading only after
    // that.
    QTRY_COMPARE(m_stack->size(), windowSize);
    auto *dialog = qobject_cast<ModalDialog *>(m_stack->top());
    auto *card = dialog->findChild<DialogCard *>();

    QCOMPARE(dialog->geometry(), m_stack->rect());
    const QRect c = card->geometry();
    // One pixel is allowed for rounding: a card 301 wide in a window of 1400 leaves 1099 to share,
    // 549 on one side and 550 on the other.
    QVERIFY(qAbs(c.center().x() - dialog->rect().center().x()) <= 1);
    QVERIFY(qAbs(c.center().y() - dialog->rect().center().y()) <= 1);
    // The card keeps 20 pixels free on each side, which leaves it at most 260 by 560 in the narrow
    // window.
    QVERIFY(dialog->rect().adjusted(20, 20, -20, -20).contains(c));
    // Tall enough for the whole wrapped message and the buttons.
    QLabel *message = dialogMessage(*card);
    QVERIFY(message->height() >= message->heightForWidth(message->width()));
    QVERIFY(card->rect().contains(dialogButtons(*card).last()->geometry()));
}

QTEST_MAIN(TestModalDialog)
#include "tst_modaldialog.moc"
