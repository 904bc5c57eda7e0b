#pragma once
#include "core/db.h"
#include "core/ui/prompts.h"

#include <QWidget>
#include <exception>
#include <utility>

// Runs an action that writes invoices: a database error or a numbering error shows "Fout" with its
// reason; the action's transaction has rolled back by then. True when it went through.
template <class F> bool actie_of_fout(QWidget* parent, F&& actie) {
    try {
        std::forward<F>(actie)();
    } catch (const DbError& e) {
        prompts::critical(parent, QStringLiteral("Fout"), e.text());
        return false;
    } catch (const std::exception& e) {
        prompts::critical(parent, QStringLiteral("Fout"), QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}
