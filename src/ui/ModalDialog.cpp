/*
 * Shows content centred on a shade as an overlay entry of the page stack, and reports its closing
 * through a future. showDialog builds the content first, then takes the future and opens the
 * dialog. Escape, a click on the shade and closeDialog all end in dismiss, which only pops the
 * stack; the stack's changed signal then leads to finish, as does destruction. The content has no
 * layout: contentRect computes its place whenever it is set or the dialog is resized.
 */
#include "ModalDialog.h"

#include "EnclosingWidget.h"
#include "PageStack.h"
#include "Theme.h"

#include <QKeyEvent>
#include <QPainter>

#include <stdexcept>

namespace koriv {

namespace {

constexpr int windowMargin = 24;     // the least shade left around the content
constexpr int maxContentWidth = 440;

// Gives a future that has already failed, so that callers handle errors in one way and showDialog
// itself need not throw.
QFuture<void> failed(std::exception_ptr error)
{
    QPromise<void> promise;
    promise.start();
    promise.setException(std::move(error));
    promise.finish();
    return promise.future();
}

bool holds(const PageStack *stack, const QWidget *widget)
{
    for (int i = 0; i < stack->depth(); ++i) {
        if (stack->entryAt(i) == widget)
            return true;
    }
    return false;
}

} // namespace

QFuture<void> showDialog(QWidget *context, const DialogBuilder &builder)
{
    PageStack *stack = PageStack::of(context);
    if (!stack)
        return failed(std::make_exception_ptr(std::logic_error("showDialog: the context is on no page stack")));

    auto *dialog = new ModalDialog;
    try {
        // The builder gets the dialog before it is on the stack, so its actions can capture it. A
        // null result is accepted and leaves only the shade.
        dialog->setContent(builder(dialog));
    } catch (...) {
        // Nothing owns the dialog until it is opened, so it must be deleted here. The caller gets
        // the builder's exception, not this dialog's own result.
        delete dialog;
        return failed(std::current_exception());
    }
    QFuture<void> result = dialog->result();
    dialog->open(stack);
    return result;
}

void closeDialog(QWidget *dialogContext)
{
    if (ModalDialog *dialog = enclosingWidget<ModalDialog>(dialogContext))
        dialog->dismiss();
}

ModalDialog::ModalDialog(QWidget *parent)
    : QWidget(parent)
{
    m_promise.start();
}

ModalDialog::~ModalDialog()
{
    // A promise destroyed unfinished would cancel its future; finishing here lets a dialog deleted
    // with its stack end normally.
    finish();
}

void ModalDialog::setContent(QWidget *content)
{
    delete m_content;
    m_content = content;
    if (m_content) {
        m_content->setParent(this);
        m_content->setGeometry(contentRect());
        m_content->show();
    }
}

void ModalDialog::open(PageStack *stack)
{
    m_stack = stack;
    stack->pushOverlay(this);
    // The signal tells of any change to the stack, so the dialog looks for itself among the
    // entries: covered by another entry it is still open, and only its absence finishes the
    // result.
    connect(stack, &PageStack::changed, this, [this] {
        if (m_stack && !holds(m_stack, this))
            finish();
    });
    // The page below is disabled now, so the window's focus chain (and Tab)
    // only stops inside the dialog; the first stop after the overlay itself
    // is the content's first focusable widget. It shows the focus ring if the
    // dialog was opened from the keyboard (FocusRing).
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

void ModalDialog::dismiss()
{
    // m_stack turns null if the stack is destroyed. A dialog that is not on top stays, as pop
    // would remove a different entry.
    if (m_stack && m_stack->top() == this)
        m_stack->pop();
}

void ModalDialog::finish()
{
    // Both the stack's signal and the destructor can lead here, and only the first call counts.
    if (m_finished)
        return;
    m_finished = true;
    m_promise.finish();
}

QRect ModalDialog::contentRect() const
{
    if (!m_content)
        return {};
    // In a dialog 1000 wide the content gets at most 440 and starts at (1000 - 440) / 2 = 280; in
    // one 400 wide it gets 400 - 48 = 352 and starts at 24. Under 48 the width is held at 0.
    const int w = qBound(0, width() - 2 * windowMargin, qMin(maxContentWidth, m_content->maximumWidth()));
    int h = m_content->hasHeightForWidth() ? m_content->heightForWidth(w) : m_content->sizeHint().height();
    // Content taller than the room is cut to it, which is what makes a scrolling part inside it
    // scroll.
    h = qBound(0, h, qMax(0, height() - 2 * windowMargin));
    return {(width() - w) / 2, (height() - h) / 2, w, h};
}

void ModalDialog::resizeEvent(QResizeEvent *)
{
    if (m_content)
        m_content->setGeometry(contentRect());
}

void ModalDialog::paintEvent(QPaintEvent *)
{
    const Theme &theme = Theme::current();
    QPainter p(this);
    p.fillRect(rect(), theme.dialogShade);
    if (!m_content)
        return;
    // A soft shadow under the content, a little below it: rings of faint black
    // growing outwards.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF card = QRectF(m_content->geometry()).translated(0, 4);
    // The fills overlap, so the shadow fades outwards: just outside the card's outline, moved down
    // by 4, all ten lie on each other, and at the outer rim only the last. The content, a child
    // widget, is painted over them.
    for (int i = 1; i <= 10; ++i) {
        p.setBrush(theme.dialogShadow);
        p.drawRoundedRect(card.adjusted(-i, -i, i, i), theme::dialogRadius + i, theme::dialogRadius + i);
    }
}

// Remembers where the press began, so that a drag from the content out onto the shade, such as a
// text selection, does not close the dialog.
void ModalDialog::mousePressEvent(QMouseEvent *event)
{
    // Clicks on the content's own background arrive here too.
    m_pressedOnShade = event->button() == Qt::LeftButton
        && !(m_content && m_content->geometry().contains(event->position().toPoint()));
    event->accept();
}

void ModalDialog::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool onShade = !(m_content && m_content->geometry().contains(event->position().toPoint()));
    if (event->button() == Qt::LeftButton && m_pressedOnShade && onShade) {
        m_pressedOnShade = false;
        dismiss();
    }
}

void ModalDialog::wheelEvent(QWheelEvent *event)
{
    // An ignored wheel event would go on to the parent widget and could scroll what lies below.
    event->accept();
}

void ModalDialog::keyPressEvent(QKeyEvent *event)
{
    // Accepted before the test, so that keys the dialog has no use for stop here as well.
    event->accept();
    if (event->matches(QKeySequence::Cancel))
        dismiss();
}

void ModalDialog::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
}

} // namespace koriv
