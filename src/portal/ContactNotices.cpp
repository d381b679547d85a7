/*
 * Shows a contact notice as a one-button dialog card.
 */
#include "ContactNotices.h"

#include "ui/DialogCard.h"
#include "ui/ModalDialog.h"

namespace koriv {

QFuture<void> showContactNotice(QWidget *context, const ContactNotice &notice)
{
    // Copies the string views, not their characters, so the texts must outlive this lambda.
    return showDialog(context, [notice](QWidget *dialogContext) {
        auto *card = new DialogCard(notice.title.toString(), notice.message.toString());
        card->addButton(notice.button.toString(), [dialogContext] { closeDialog(dialogContext); });
        return card;
    });
}

} // namespace koriv
