#pragma once
#include "core/ui/prompts.h"

#include <QDialog>
#include <QTest>
#include <functional>

// Drives the next modal dialog that the program opens (prompts::exec): `step` gets it as T while it
// is open and the program waits for it, and works in it as a user would (fills fields, clicks
// "Opslaan"). Steps are taken in the order queued, also for a dialog opened from inside another.
// The guard: nothing waits for a step in an event loop, and a dialog the step leaves open (a failed
// check returns early) is rejected when the step returns, so no test hangs in a dialog. A dialog of
// another class fails the test and is rejected; a step whose dialog never opens fails the test when
// its TestEnv ends.
template <class T> void on_dialog(prompts::Responder& responder, std::function<void(T&)> step) {
    responder.on_dialog([step = std::move(step)](QDialog& dialog) {
        T* typed = qobject_cast<T*>(&dialog);
        if (!typed) {
            QFAIL(qPrintable(QStringLiteral("expected %1, opened %2")
                                 .arg(QLatin1String(T::staticMetaObject.className()),
                                      QLatin1String(dialog.metaObject()->className()))));
        }
        step(*typed);
    });
}
