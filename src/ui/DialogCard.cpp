/*
 * Builds the title, message, optional extra content and action row as one vertical stack, and
 * paints the rounded panel behind them. The constructor lays out every section at once, with the
 * content section and the button row still empty, so addContent and addButton only append to
 * layouts that already have their place. Colours come from the current theme: the label palettes
 * are rewritten through ThemeWatcher, while the panel reads the theme on each paint. Screen
 * readers get the title and message from the card itself, not from its labels.
 */
#include "DialogCard.h"

#include "AccessibleFactory.h"
#include "ChildrenAccessible.h"
#include "TextButton.h"
#include "ThemeWatcher.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace koriv {

namespace {

// A modal alert named by the title, whose text is the message (its
// description); of its children only the buttons, so that neither is read
// twice.
QAccessibleInterface *dialogCardAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(DialogCard::staticMetaObject.className()))
        return new ChildrenAccessible(static_cast<QWidget *>(object), QAccessible::AlertMessage,
                                      [](const QWidget *child) { return qobject_cast<const QPushButton *>(child); },
                                      true);
    // Null means that this factory has nothing to offer for the class.
    return nullptr;
}

} // namespace

DialogCard::DialogCard(const QString &title, const QString &message, QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
    , m_message(new QLabel(message, this))
    , m_contents(new QVBoxLayout)
    , m_actions(new QHBoxLayout)
{
    installAccessibleFactory<dialogCardAccessible>();
    // The two labels are filtered out of the accessible children, so their texts must be set here
    // to be read at all.
    setAccessibleName(title);
    setAccessibleDescription(message);

    m_title->setObjectName(QStringLiteral("dialogTitle"));
    // Plain text shows characters such as < and & literally instead of reading them as markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setBold(true);
    m_title->setFont(titleFont);

    m_message->setObjectName(QStringLiteral("dialogMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    QFont messageFont = m_message->font();
    messageFont.setPointSizeF(messageFont.pointSizeF() * 1.1);
    m_message->setFont(messageFont);
    ThemeWatcher::follow(this, [this] {
        // A copy of the palette with a single role replaced keeps the label's other colours.
        QPalette titlePalette = m_title->palette();
        titlePalette.setColor(QPalette::WindowText, Theme::current().dialogTitle);
        m_title->setPalette(titlePalette);
        QPalette messagePalette = m_message->palette();
        messagePalette.setColor(QPalette::WindowText, Theme::current().dialogText);
        m_message->setPalette(messagePalette);
    });

    m_actions->setSpacing(8);
    // The stretch comes before any button, so it takes the spare width and pushes the buttons to
    // the right.
    m_actions->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    // The right margin is 8 less than the left, which lets the buttons and added content reach
    // further right; the labels add 8 of their own, and 16 + 8 = 24.
    layout->setContentsMargins(24, 22, 16, 16);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addSpacing(12);
    layout->addWidget(m_message);
    m_contents->setContentsMargins(0, 0, 0, 0);
    m_contents->setSpacing(0);
    layout->addLayout(m_contents);
    layout->addSpacing(20);
    layout->addLayout(m_actions);
    // The title and message keep the layout's right margin equal to its left.
    m_title->setContentsMargins(0, 0, 8, 0);
    m_message->setContentsMargins(0, 0, 8, 0);
}

QPushButton *DialogCard::addButton(const QString &text, std::function<void()> action)
{
    auto *button = new TextButton(text, this);
    button->setObjectName(QStringLiteral("dialogButton"));
    button->setAutoDefault(true);  // Enter clicks it, as Space does
    // With the card as the connection's context, the action cannot run once the card is gone. The
    // action must be callable, since an empty std::function throws when called.
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    m_actions->addWidget(button);
    return button;
}

void DialogCard::addContent(QWidget *content)
{
    // Only a card with content gets this gap: message, 12, content, 20, buttons. Without content
    // the 20 alone separates message and buttons.
    if (m_contents->isEmpty())
        m_contents->addSpacing(12);
    content->setParent(this);
    m_contents->addWidget(content);
}

void DialogCard::paintEvent(QPaintEvent *)
{
    const Theme &theme = Theme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(theme.dialogBorder, 1));
    p.setBrush(theme.dialogCard);
    // A pen 1 wide is centred on its path, so the path is moved in by half a pixel to stay inside
    // the widget: at a width of 300 it runs from 0.5 to 299.5 and the stroke covers 0 to 300.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::dialogRadius, theme::dialogRadius);
}

} // namespace koriv
