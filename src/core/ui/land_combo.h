#pragma once
#include <QComboBox>

// The country of a customer or supplier: the EU member states and the usual countries beyond, by
// Dutch name with their ISO code; another code can be typed. The stored value is the ISO code.
class LandCombo : public QComboBox {
    Q_OBJECT
public:
    explicit LandCombo(QWidget* parent = nullptr);
    // The ISO 3166-1 alpha-2 code chosen or typed (upper case); empty when what was typed is none.
    QString code() const;
    void set_code(const QString& code);
};
