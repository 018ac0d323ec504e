#pragma once
// The workbook writer of the exports: a template workbook is unpacked into a working folder of the
// writer's own, the workbook, style, shared-string and worksheet parts are written there as text,
// and the folder is packed into the file the user chooses. Sheets are built cell by cell or from a
// grid (a QTableView over db::DataSetModel).
//
// A part that cannot be created or written raises EInOutError; the caller's error handling reports
// it, and the working folder then stays until the caller's next export takes a new one.

#include "core/errors/Wyjatki.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

class QTableView;
class QWidget;

// A part of the workbook could not be created or written.
class EInOutError : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EInOutError"); }
};

// The template workbook shipped with the program ("Zeszyt1.xlsx" in its data folder).
QString SzablonZeszytu();

class TEksportXlsx {
public:
    TEksportXlsx();
    ~TEksportXlsx();
    TEksportXlsx(const TEksportXlsx&) = delete;
    TEksportXlsx& operator=(const TEksportXlsx&) = delete;

    // Makes a new empty working folder under the temporary folder (PathTemp), named after the last
    // part of folderRoboczy ("…\D1912345" gives "D1912345", with a suffix when that name is taken),
    // clears the counters and lists and unpacks the template into it (a folder this writer made
    // before and did not save is deleted first). false (reported) when the folder cannot be made or
    // the template cannot be unpacked (an entry leaving the folder refuses the whole template).
    bool RozpakujSzablon(const QString& szablon, const QString& folderRoboczy);
    // The working folder in use; empty before RozpakujSzablon and after Zapisz.
    QString FolderRoboczy() const { return m_folder; }

    // Starts the part of the next sheet; the hints give the sheet's dimension and the rows' spans.
    // The name is made one spreadsheet programs accept: [ ] : * ? / \ become "_", apostrophes at
    // either end are dropped, at most 31 characters, "sheet" + number when empty, " (2)" ... when
    // an earlier sheet has it (ignoring case).
    void NowyArkusz(const QString& nazwa, int wiersze, int kolumny);
    // One column width per column from the first; nothing is written for an empty list.
    void UstawSzerokosciKolumn(const QList<double>& szerokosci);
    // The widths of the grid's visible columns (the column titled "U" left out) but of integer and
    // floating-point fields, which keep the default width.
    void UstawKolumnyGrida(const QTableView* grid);
    void ZacznijDane();
    // A report's sheet begun whole: NowyArkusz, the column widths (none for an empty list) and the
    // data opened. The accounting style's index, which the amounts are written in.
    int ZacznijArkusz(const QString& nazwa, int wiersze, int kolumny, const QList<double>& szerokosci);
    void NowyWiersz();
    // The cell writers write at the current column and do not move: PominKomorke advances. Columns
    // beyond "Z" get "AA", "AB" ...; a number that is not finite leaves its cell empty.
    void DodajTekst(const QString& tekst);
    void DodajLiczbe(double liczba);
    void DodajLiczbeStyl(int styl, double liczba);
    void DodajCalkowita(qint64 liczba);
    void PominKomorke();
    void ZakonczWiersz();
    void PominWiersze(int n);
    // One row of the titles of the grid's visible columns; the column titled "U" leaves no gap.
    void ZapiszNaglowkiGrida(const QTableView* grid);
    // One row per record of the grid's data set from its first, the column titled "U" left out;
    // floating-point cells take the style unless it is 0.
    void ZapiszDaneGrida(const QTableView* grid, int styl);
    // The accounting number format's style index (registered once per workbook).
    int StylKsiegowy();
    // The style index of a number format code: its position + 1, appended when new.
    int RejestrujFormat(const QString& kodFormatu);
    void ZakonczArkusz();
    // Writes the workbook's remaining parts, asks for the output file (proposing the working
    // folder's name + ".xlsx" in the user's documents) and packs the folder into it, then deletes
    // the working folder. false when there is no sheet ("Brak sprawozdań do wyeksportowania."),
    // when the user cancels (nothing written) or when packing fails (an existing file stays as it
    // was).
    bool Zapisz(QWidget* rodzic = nullptr);
    // The file the last Zapisz packed the workbook into; empty when it wrote none.
    QString PlikZapisany() const { return m_plikZapisany; }

    // Clears the counters and the lists (sheet names, number formats, shared strings).
    void Wyczysc();

    int LiczbaArkuszy() const { return m_arkuszy; }

private:
    void otworzCzesc(const QString& sciezkaWzgledna);
    void pisz(const QByteArray& linia);
    void oproznijBufor();
    void zamknijCzesc();
    void wymagajArkusza(const char* operacja) const;
    // styl < 0: no style attribute; typ: the rest of the opening tag's attributes.
    void komorka(int styl, const char* typ, const QByteArray& wartosc);
    void zapiszWspoldzieloneTeksty();
    void zapiszStyle();
    void zapiszTypyZawartosci();
    void zapiszSkoroszyt();
    void zapiszRelacjeSkoroszytu();
    void usunFolderRoboczy();

    QFile m_plik;
    QByteArray m_bufor;         // lines of the open part not yet in its file
    QString m_folder;
    QString m_nazwaFolderu;     // the caller's name for it, proposed for the output file
    QString m_plikZapisany;
    int m_wiersz = 0;
    int m_kolumna = 0;
    int m_wierszy = 0;
    int m_kolumn = 0;
    bool m_daneOtwarte = false;
    QStringList m_arkusze;
    QStringList m_formaty;
    QStringList m_teksty;
    int m_arkuszy = 0;
    int m_formatow = 0;
    int m_tekstow = 0;
};
