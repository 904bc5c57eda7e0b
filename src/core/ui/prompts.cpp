#include "core/ui/prompts.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace prompts {

namespace {
Responder*& current() {
    static Responder* r = nullptr;
    return r;
}

QMessageBox::StandardButton box(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton def) {
    QMessageBox mb(icon, title, text, buttons, parent);
    mb.setTextFormat(Qt::PlainText); // texts may carry outside content
    // Dutch whether or not Qt's own translation is installed.
    for (const auto& [button, label] :
         {std::pair{QMessageBox::Yes, "Ja"}, std::pair{QMessageBox::No, "Nee"},
          std::pair{QMessageBox::Cancel, "Annuleren"}, std::pair{QMessageBox::Ok, "OK"}})
        if (QAbstractButton* b = mb.button(button)) b->setText(QString::fromLatin1(label));
    mb.setDefaultButton(def);
    return QMessageBox::StandardButton(mb.exec());
}

void message(Kind kind, QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text) {
    if (Responder* r = current()) {
        r->take(kind, title, text);
        return;
    }
    box(icon, parent, title, text, QMessageBox::Ok, QMessageBox::Ok);
}
} // namespace

Responder::Responder() {
    current() = this;
}
Responder::~Responder() {
    if (current() == this) current() = nullptr;
}

QStringList Responder::titles() const {
    QStringList out;
    for (const Asked& a : asked_)
        out << a.title;
    return out;
}

std::optional<QVariant> Responder::take(Kind kind, const QString& title, const QString& text) {
    asked_.append({kind, title, text, {}});
    const bool answers = kind != Kind::Information && kind != Kind::Warning && kind != Kind::Critical;
    if (!answers || answers_.isEmpty()) return std::nullopt;
    asked_.last().answer = answers_.first();
    return answers_.takeFirst();
}

int Responder::run(QDialog& dialog) {
    const qsizetype at = asked_.size();
    asked_.append(
        {Kind::Dialog, dialog.windowTitle(), QString::fromLatin1(dialog.metaObject()->className()), {}});
    int result = QDialog::Rejected;
    if (!dialogs_.isEmpty()) {
        const DialogStep step = dialogs_.takeFirst();
        // Shown modal, as exec shows it, so the step meets the dialog a user would see.
        const bool was_modal = dialog.testAttribute(Qt::WA_ShowModal);
        dialog.setAttribute(Qt::WA_ShowModal, true);
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        step(dialog);
        if (dialog.isVisible()) dialog.reject();
        dialog.setAttribute(Qt::WA_ShowModal, was_modal);
        result = dialog.result();
    }
    asked_[at].answer = result;
    return result;
}

void information(QWidget* parent, const QString& title, const QString& text) {
    message(Kind::Information, QMessageBox::Information, parent, title, text);
}
void warning(QWidget* parent, const QString& title, const QString& text) {
    message(Kind::Warning, QMessageBox::Warning, parent, title, text);
}
void critical(QWidget* parent, const QString& title, const QString& text) {
    message(Kind::Critical, QMessageBox::Critical, parent, title, text);
}

bool question(QWidget* parent, const QString& title, const QString& text) {
    if (Responder* r = current()) {
        auto a = r->take(Kind::Question, title, text);
        if (!a) return false;
        if (a->canConvert<Answer>() && a->metaType() == QMetaType::fromType<Answer>())
            return a->value<Answer>() == Answer::Yes;
        return a->toBool();
    }
    return box(QMessageBox::Question, parent, title, text, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No) == QMessageBox::Yes;
}

Answer question_with_cancel(QWidget* parent, const QString& title, const QString& text) {
    if (Responder* r = current()) {
        auto a = r->take(Kind::Question, title, text);
        if (!a) return Answer::Cancel;
        if (a->metaType() == QMetaType::fromType<Answer>()) return a->value<Answer>();
        return a->toBool() ? Answer::Yes : Answer::No;
    }
    switch (box(QMessageBox::Question, parent, title, text,
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

QString open_file(QWidget* parent, const QString& title, const QString& dir, const QString& filter) {
    if (Responder* r = current()) {
        auto a = r->take(Kind::OpenFile, title, filter);
        return a ? a->toString() : QString();
    }
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

QString save_file(QWidget* parent, const QString& title, const QString& suggested, const QString& filter) {
    if (Responder* r = current()) {
        auto a = r->take(Kind::SaveFile, title, suggested);
        return a ? a->toString() : QString();
    }
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

QString directory(QWidget* parent, const QString& title, const QString& dir) {
    if (Responder* r = current()) {
        auto a = r->take(Kind::Directory, title, dir);
        return a ? a->toString() : QString();
    }
    return QFileDialog::getExistingDirectory(parent, title, dir);
}

std::optional<QString> text(QWidget* parent, const QString& title, const QString& label,
                            const QString& initial, bool password) {
    if (Responder* r = current()) {
        auto a = r->take(Kind::Text, title, label);
        if (!a) return std::nullopt;
        return a->toString();
    }
    bool ok = false;
    QString v = QInputDialog::getText(parent, title, label,
                                      password ? QLineEdit::Password : QLineEdit::Normal, initial, &ok);
    if (!ok) return std::nullopt;
    return v;
}

std::optional<QString> item(QWidget* parent, const QString& title, const QString& label,
                            const QStringList& items, int current_index) {
    if (Responder* r = current()) {
        auto a = r->take(Kind::Item, title, label);
        if (!a) return std::nullopt;
        return a->toString();
    }
    bool ok = false;
    QString v = QInputDialog::getItem(parent, title, label, items, current_index, false, &ok);
    if (!ok) return std::nullopt;
    return v;
}

int exec(QDialog& dialog) {
    if (Responder* r = current()) return r->run(dialog);
    return dialog.exec();
}

QColor color(QWidget* parent, const QString& title, const QColor& initial) {
    if (Responder* r = current()) {
        auto a = r->take(Kind::Color, title, initial.name());
        return a ? a->value<QColor>() : QColor();
    }
    return QColorDialog::getColor(initial, parent, title);
}

} // namespace prompts
