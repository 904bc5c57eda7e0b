// The prompts module's own boxes, shown for real (no responder): Dutch buttons whatever translation is
// installed, and the answer of the button the user clicks.
#include "core/ui/prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {
// Runs show while the box it opens is read and answered by clicking the button labelled click.
QStringList answer_box(const std::function<void()>& show, const QString& click) {
    QStringList labels;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        QAbstractButton* target = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            labels << b->text();
            if (b->text() == click) target = b;
        }
        if (target)
            target->click();
        else
            box->reject();
    });
    show();
    labels.sort();
    return labels;
}
} // namespace

class TestPrompts : public QObject {
    Q_OBJECT
private slots:
    void buttons_are_dutch();
};

void TestPrompts::buttons_are_dutch() {
    bool yes = true;
    QCOMPARE(answer_box([&] { yes = prompts::question(nullptr, "Verwijderen", "Zeker?"); }, "Nee"),
             (QStringList{"Ja", "Nee"}));
    QVERIFY(!yes);
    QCOMPARE(answer_box([&] { yes = prompts::question(nullptr, "Verwijderen", "Zeker?"); }, "Ja"),
             (QStringList{"Ja", "Nee"}));
    QVERIFY(yes);

    prompts::Answer a = prompts::Answer::Yes;
    QCOMPARE(answer_box([&] { a = prompts::question_with_cancel(nullptr, "Opslaan", "Wijzigingen?"); },
                        "Annuleren"),
             (QStringList{"Annuleren", "Ja", "Nee"}));
    QCOMPARE(a, prompts::Answer::Cancel);

    QCOMPARE(answer_box([] { prompts::information(nullptr, "Klaar", "Opgeslagen."); }, "OK"),
             QStringList{"OK"});
    QCOMPARE(answer_box([] { prompts::critical(nullptr, "Fout", "Mislukt."); }, "OK"), QStringList{"OK"});
}

QTEST_MAIN(TestPrompts)
#include "test_prompts.moc"
