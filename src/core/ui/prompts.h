#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

// Every message box, question, file chooser, text input, colour choice and modal dialog of the
// program goes through here. Tests install a Responder that answers and records what was asked.
namespace prompts {

enum class Kind {
    Information,
    Warning,
    Critical,
    Question,
    OpenFile,
    SaveFile,
    Directory,
    Text,
    Item,
    Color,
    Dialog
};
enum class Answer { Yes, No, Cancel };

void information(QWidget* parent, const QString& title, const QString& text);
void warning(QWidget* parent, const QString& title, const QString& text);
void critical(QWidget* parent, const QString& title, const QString& text);
bool question(QWidget* parent, const QString& title, const QString& text); // Yes/No, true on Yes
Answer question_with_cancel(QWidget* parent, const QString& title, const QString& text);

// File choosers answer an empty text when cancelled.
QString open_file(QWidget* parent, const QString& title, const QString& dir = {}, const QString& filter = {});
QString save_file(QWidget* parent, const QString& title, const QString& suggested = {},
                  const QString& filter = {});
QString directory(QWidget* parent, const QString& title, const QString& dir = {});

std::optional<QString> text(QWidget* parent, const QString& title, const QString& label,
                            const QString& initial = {}, bool password = false);
std::optional<QString> item(QWidget* parent, const QString& title, const QString& label,
                            const QStringList& items, int current = 0);
QColor color(QWidget* parent, const QString& title, const QColor& initial); // invalid when cancelled

// Runs a modal dialog (an editor, the mail dialog, ...) until it closes and answers its result,
// QDialog::Accepted or QDialog::Rejected.
int exec(QDialog& dialog);

struct Asked {
    Kind kind;
    QString title;   // a dialog's window title
    QString text;    // a dialog's class name
    QVariant answer; // the queued answer taken (invalid when none), a dialog's result
};

// While alive, answers every prompt instead of showing it. Answers are taken in order: a bool or
// Answer for questions, a QString for files, texts and items, a QColor for colours. Without a
// queued answer a question answers No and everything else is cancelled.
//
// Dialogs take their own queue of steps. A dialog is opened and handed to the next step, which
// may fill it and accept it the way a user would, while the program waits for it as it would for
// a user; when the step returns, a dialog it left open is rejected. Without a queued step a
// dialog is rejected unseen.
class Responder {
public:
    using DialogStep = std::function<void(QDialog&)>;

    Responder();
    ~Responder();
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;

    void answer(const QVariant& value) { answers_.append(value); }
    void on_dialog(DialogStep step) { dialogs_.append(std::move(step)); }
    qsizetype pending_dialogs() const { return dialogs_.size(); }
    const QList<Asked>& asked() const { return asked_; }
    // The last prompt, or an empty one.
    Asked last() const { return asked_.isEmpty() ? Asked{Kind::Information, {}, {}, {}} : asked_.last(); }
    QStringList titles() const;
    void clear() { asked_.clear(); }

    // used by the prompt functions
    std::optional<QVariant> take(Kind kind, const QString& title, const QString& text);
    int run(QDialog& dialog);

private:
    QList<QVariant> answers_;
    QList<DialogStep> dialogs_;
    QList<Asked> asked_;
};

} // namespace prompts
