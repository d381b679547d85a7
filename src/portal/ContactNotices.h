#pragma once

#include "ContactNoticeTexts.h"

#include <QFuture>

class QWidget;

namespace koriv {

// Shows `notice` as a modal dialog over the page holding `context`; its button
// closes it. A fresh dialog every call. Finishes when the notice closes.
QFuture<void> showContactNotice(QWidget *context, const ContactNotice &notice);

} // namespace koriv
