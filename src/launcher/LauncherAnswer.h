#pragma once

#include "LauncherError.h"

#include <QFuture>
#include <QPromise>

#include <utility>

namespace koriv {

// The promise of one launcher operation. The first answer wins: a helper that
// answers after its operation timed out changes nothing. Used on the
// launcher's thread only.
class LauncherAnswer
{
public:
    LauncherAnswer() { m_promise.start(); }

    QFuture<bool> future() { return m_promise.future(); }
    bool isGiven() const { return m_given; }

    void give(bool value)
    {
        if (std::exchange(m_given, true))
            return;
        m_promise.addResult(value);
        m_promise.finish();
    }

    void fail(const QString &message)
    {
        if (std::exchange(m_given, true))
            return;
        m_promise.setException(std::make_exception_ptr(LauncherError(message)));
        m_promise.finish();
    }

private:
    QPromise<bool> m_promise;
    bool m_given = false;
};

} // namespace koriv
