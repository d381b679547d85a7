#include "UncaughtErrors.h"
#include "UiLog.h"

#include <QCoreApplication>
#include <QPointer>

namespace koriv {

void reportUncaught(std::exception_ptr error)
{
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception &e) {
        qCWarning(lcUncaught).noquote() << "Uncaught error:" << e.what();
    } catch (...) {
        qCWarning(lcUncaught) << "Uncaught error of unknown type";
    }
}

void dropResult(QFuture<void> result)
{
    // While the result is pending, a child of the application named
    // "pendingResult" stands for it, so what is still pending (after a burst of
    // clicks, say) shows in the object tree.
    const QPointer<QObject> pending = new QObject(QCoreApplication::instance());
    pending->setObjectName(QStringLiteral("pendingResult"));
    const auto settle = [pending] { delete pending.data(); };
    // A cancelled result skips the continuation and cancels what it returns.
    result.then(QtFuture::Launch::Sync, [settle](QFuture<void> ended) {
        settle();
        try {
            ended.waitForFinished();
        } catch (...) {
            reportUncaught(std::current_exception());
        }
    }).onCanceled(settle);
}

} // namespace koriv
