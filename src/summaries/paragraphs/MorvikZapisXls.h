#pragma once
// The workbook output of a paragraph summary: a new workbook made from the layout's template, its
// title, one block of columns per paragraph, one line per chapter, section or unit with the
// model row's cells pasted from the sheet "FORMATOWANIE" and its amounts written over them, a
// totals line; "FORMATOWANIE" goes, and the user saves the result under a name of their choice.
// Every step is a macro command to the spreadsheet program through TfqExcel.

#include <QString>

#include <memory>
#include <vector>

class TMorvikDane;
class TfqExcel;

namespace db {
class DataSet;
class SqlQuery;
} // namespace db

class TMorvikZapisXls {
public:
    explicit TMorvikZapisXls(TMorvikDane& dane);
    ~TMorvikZapisXls();
    TMorvikZapisXls(const TMorvikZapisXls&) = delete;
    TMorvikZapisXls& operator=(const TMorvikZapisXls&) = delete;

    // The whole export of the module's layout; reports its failures under `funkcja`.
    void Zapisz(const QString& funkcja);

    // "KolumnyParagrafow-DR_2019-03-31_godz09_min07.xlsx" and its kin, per layout.
    static QString DomyslnaNazwaWyniku(int uklad, const QString& znacznik);
    static QString PlikSzablonuUkladu(int uklad);
    static QString ArkuszUkladu(int uklad);

private:
    struct Paragraf {
        QString par;
        QString par4;
        int kolumna = 0;
    };

    enum class Wynik { Przerwany, Zapisany, Niezapisany };
    Wynik Przebieg();
    void Sprzatnij();
    int Prowadzace() const;
    void NaArkusz(const QString& arkusz);
    QString Odczytaj(int wiersz, int kolumna);

    void Tytul();
    void NaglowkiParagrafow();
    // Raises the current row and pastes the model row's leading cells at its column 1.
    void NowaLinia(int wzor);
    // The model block and the amounts of every paragraph from the line's dataset.
    void Kwoty(int wzor, db::DataSet* kwoty);
    void WierszeDR(bool zJednostkami);
    void WierszeJDR();
    void Razem();
    QString Tekst(db::DataSet* ds, const char* pole) const;

    TMorvikDane& d;
    std::unique_ptr<TfqExcel> m_excel;
    bool m_dzialal = false;
    bool m_otwarty = false;
    bool m_daneOtwarte = false;
    int m_wiersz = 6;
    int m_lp = 0;
    std::vector<Paragraf> m_paragrafy;
};
