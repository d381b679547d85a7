#pragma once

#include <QCoreApplication>

namespace koriv {

// How many results given to dropResult have not ended yet (finished, failed or
// cancelled): each stands as a child of the application named "pendingResult"
// until it ends.
inline int pendingDroppedResults()
{
    return int(QCoreApplication::instance()
                   ->findChildren<QObject *>(QStringLiteral("pendingResult"), Qt::FindDirectChildrenOnly)
                   .size());
}

} // namespace koriv
