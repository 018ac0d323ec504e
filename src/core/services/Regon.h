#pragma once
// The check of a REGON, the statistical number of a unit: 9 digits, or 14 digits for a local unit
// whose first nine are the REGON of its parent.

#include <QString>

class TREGON {
public:
    // Reasons of a refusal.
    enum Blad { Poprawny = 0, ZlaDlugosc = 1, ParzystyKodWojewodztwa = 2, ZlaSumaKontrolna = 3 };

    explicit TREGON(const QString& regon = QString()) : m_regon(regon) {}

    QString Regon() const { return m_regon; }
    void SetRegon(const QString& regon) { m_regon = regon; }

    // True for a valid number; otherwise KodBledu tells why.
    bool Sprawdz();
    int KodBledu() const { return m_kodBledu; }

    // The message a form shows for a reason (empty for a valid number).
    static QString Komunikat(int kodBledu);

private:
    QString m_regon;
    int m_kodBledu = Poprawny;
};
