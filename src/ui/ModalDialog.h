#pragma once

#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QWidget>

#include <functional>

namespace koriv {

class PageStack;

// Makes a dialog's content. It is given the dialog's own context widget,
// through which the content's actions close it (closeDialog).
using DialogBuilder = std::function<QWidget *(QWidget *dialogContext)>;

// Shows a modal dialog over the page stack that holds `context`: a shade over
// the whole window with the built content centred on it. The page below stays
// as it is, scroll position included. Returns at once; the result finishes
// when the dialog closes, or fails when `context` is on no page stack or the
// builder throws.
QFuture<void> showDialog(QWidget *context, const DialogBuilder &builder);

// Closes the dialog holding `dialogContext` (the widget a builder was given,
// or anything inside the dialog). Does nothing if that dialog is not the top
// of its stack.
void closeDialog(QWidget *dialogContext);

// The overlay entry showDialog pushes. Takes every click and key meant for
// what lies below (the stack also disables the page under it, so Tab cycles
// within the content): a click on the shade closes it, as does Escape.
class ModalDialog : public QWidget
{
    Q_OBJECT

public:
    explicit ModalDialog(QWidget *parent = nullptr);
    ~ModalDialog() override;

    // Takes ownership of `content`, shown centred.
    void setContent(QWidget *content);

    // Finishes when the dialog leaves its page stack.
    QFuture<void> result() { return m_promise.future(); }

    // Pushes the dialog as an overlay onto `stack` and moves the keyboard
    // focus to the content's first focusable widget.
    void open(PageStack *stack);

    // Pops the dialog if it is the top of its stack.
    void dismiss();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // Where the content sits for the current size.
    QRect contentRect() const;
    void finish();

    QWidget *m_content = nullptr;
    QPointer<PageStack> m_stack;
    QPromise<void> m_promise;
    bool m_finished = false;
    bool m_pressedOnShade = false;
};

} // namespace koriv
