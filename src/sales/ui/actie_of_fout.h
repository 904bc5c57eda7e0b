#pragma once
#include "core/ui/fout_melding.h"

#include <QString>
#include <QWidget>
#include <exception>
#include <utility>

// Runs an action that writes invoices: a database error or a numbering error shows "Fout" with `wat`
// and its reason in Dutch; the action's transaction has rolled back by then. True when it went through.
template <class F> bool actie_of_fout(QWidget* parent, const QString& wat, F&& actie) {
    try {
        std::forward<F>(actie)();
    } catch (const std::exception& e) {
        toon_fout(parent, wat, e);
        return false;
    }
    return true;
}
