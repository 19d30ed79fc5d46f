#pragma once
// Acting on a modal dialog from inside its own event loop, the way a user
// would once it is on the screen.

#include <QApplication>
#include <QTimer>
#include <functional>

// Runs `act` on the first modal dialog of class D that comes up.
template <typename D>
void WhenModal(std::function<void(D*)> act)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start();
}
