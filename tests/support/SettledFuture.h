/*
 * Lets a test see how and where a launcher future ended. watch() attaches a continuation that
 * fills a shared Settled, which stays valid for as long as either side holds it.
 */
#pragma once

#include "launcher/LauncherError.h"

#include <QFuture>
#include <QThread>

#include <memory>
#include <optional>

namespace koriv {

// What became of one launcher future, seen from a continuation on the
// caller's thread.
struct Settled
{
    bool finishedInsideCall = false;
    bool done = false;
    std::optional<bool> value;
    QString error;
    QThread *thread = nullptr;
};

inline std::shared_ptr<Settled> watch(QFuture<bool> future)
{
    auto settled = std::make_shared<Settled>();
    // Read before then(), because a synchronous continuation on an already finished future runs at
    // once, inside that call.
    settled->finishedInsideCall = future.isFinished();
    future.then(QtFuture::Launch::Sync, [settled](QFuture<bool> finished) {
        settled->thread = QThread::currentThread();
        try {
            settled->value = finished.result();
        } catch (const LauncherError &error) {
            settled->error = QString::fromUtf8(error.what());
        } catch (...) {
            settled->error = QStringLiteral("<unexpected exception>");
        }
        settled->done = true;
    });
    return settled;
}

} // namespace koriv
