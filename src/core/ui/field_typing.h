#pragma once
#include <functional>

class QKeyEvent;
class QLineEdit;

// The keys of the number fields, one set of rules for amounts, decimals and whole numbers. Dutch users
// type "." from the keypad and from habit, so a "." typed while the field holds no "," is the decimal
// comma, and the keypad's decimal key always is; a whole-number field takes no decimal sign at all.
// A key the field refuses (a digit past its maximum or its decimals, a letter, a date separator, a
// decimal sign in a whole number) ends the number being typed: the digits after it are refused too,
// until the user edits otherwise (a key such as Backspace, a click, a new visit). Otherwise "25.50" in a
// field up to 24 would read 2,50, "3.5" years 35 and "1/2/2026" € 122.026: the rest of the number would
// land in the wrong place. A second decimal sign, or a minus in front where the field cannot be
// negative, adds nothing: the digits after it still count.
class FieldTyping {
public:
    enum class Kind { Decimal, Whole };
    explicit FieldTyping(Kind kind) : kind_(kind) {}

    // Hands the key to `pass_on` (the field's own key handling) as the field should see it, or refuses it.
    void key(QKeyEvent* event, QLineEdit* edit, const std::function<void(QKeyEvent*)>& pass_on);
    // A click or a new visit starts afresh.
    void forget() { stopped_ = false; }

private:
    Kind kind_;
    bool stopped_ = false; // a refused key ended the number being typed
};
