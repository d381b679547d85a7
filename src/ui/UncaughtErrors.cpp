#include "UncaughtErrors.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUncaught, "koriv.uncaught")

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
    result.then(QtFuture::Launch::Sync, [](QFuture<void> ended) {
        try {
            ended.waitForFinished();
        } catch (...) {
            reportUncaught(std::current_exception());
        }
    });
}

} // namespace koriv
