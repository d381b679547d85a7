#include "UncaughtErrors.h"
#include "UncaughtErrors_p.h"
#include "UiLog.h"

#include <atomic>

namespace koriv {

namespace {

std::atomic<int> pendingDropped{0};

} // namespace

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
    ++pendingDropped;
    // A cancelled result skips the continuation and cancels what it returns.
    result.then(QtFuture::Launch::Sync, [](QFuture<void> ended) {
        --pendingDropped;
        try {
            ended.waitForFinished();
        } catch (...) {
            reportUncaught(std::current_exception());
        }
    }).onCanceled([] { --pendingDropped; });
}

int pendingDroppedResults()
{
    return pendingDropped;
}

} // namespace koriv
