#pragma once

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace koriv {

// A dialog's card: a title, a wrapping plain message and a row of text
// buttons at the right, on a white rounded panel. Screen readers see a modal
// alert named by its title, whose text is its message. In the object tree the
// title is the QLabel "dialogTitle", the message "dialogMessage", and the
// buttons, the card's QPushButton children named "dialogButton", in the order
// they were added.
class DialogCard : public QWidget
{
    Q_OBJECT

public:
    DialogCard(const QString &title, const QString &message, QWidget *parent = nullptr);

    // Adds a text button at the end of the action row; a click, Space or
    // Enter on it runs `action`.
    QPushButton *addButton(const QString &text, std::function<void()> action);
    // Adds `content` (taking ownership) below the message, above the buttons.
    void addContent(QWidget *content);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_message;
    QVBoxLayout *m_contents;
    QHBoxLayout *m_actions;
};

} // namespace koriv
