#pragma once
// The spreadsheet client of the summaries: opens a template as a new workbook, goes to a sheet,
// writes values and formulas cell by cell, copies blocks, sets column widths, saves the workbook
// under a new name and closes it, every operation sent as a macro command. The program on the
// other side addresses cells as "W1K1" (Polish) or "R1C1" (English): the first write finds out which.

#include "platform/xlsx/Client.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TfqExcel : public QObject, public xlsx::Client {
    Q_OBJECT
public:
    // Created disconnected.
    explicit TfqExcel(QObject* owner = nullptr);
    ~TfqExcel() override;

    // Connects, starting the program when it does not run; when that fails and explain is true,
    // tells the user what the program needs.
    bool ConnectExcel(bool wyjasnij);
    // Quits the program first when asked, then disconnects.
    void ZamknijExcel(bool zakoncz);
    bool Polaczony() const;

    // The open workbooks, once each.
    QStringList ListaOtwartychPlikow() const;
    // The sheets of the open workbook of that name (case ignored).
    QStringList ListaArkuszy(const QString& skoroszyt) const;

    bool WykryjNotacjeR1C1();
    // Whether a workbook of the file's name (folder and case ignored) is open.
    bool JestOtwarty(const QString& plik);
    // Opens the file, or a new workbook with the file as its template.
    bool OtworzPlik(const QString& plik, bool jakoNowy, const QString& komunikatBledu = QString());
    bool ZamknijBiezacyPlik(bool zapisz);
    bool ZapiszPlikJako(const QString& plik, bool usunIstniejacy);
    // Makes the sheet of the file's workbook current; an error is passed on when zglaszaj is true.
    bool UstawNaArkuszu(const QString& plik, const QString& arkusz, bool zglaszaj);
    bool UsunArkusz(const QString& arkusz, bool przerwij);
    bool ZamknijExcela();
    // The open workbook of the file: of its very name, else the numbered one made from it as a
    // template with the highest number ("WZOR3" for "wzor.xls"); empty when none.
    QString FindBook(const QString& plik);
    // The sheet of the file's workbook equal to the name, or containing it when podciag (case
    // ignored); empty when none.
    QString IsSheet(const QString& plik, const QString& arkusz, bool podciag);

    // "przerwij": a refused command raises the silent abort.
    bool WpiszWartosc(int wiersz, int kolumna, const QString& tekst, bool przerwij);
    bool WpiszTekst(int wiersz, int kolumna, const QString& tekst, bool przerwij);
    bool WpiszFormule(int wiersz, int kolumna, const QString& tekst, bool przerwij);
    bool WpiszLiczbe(int wiersz, int kolumna, int liczba);
    bool Kopiuj(int wiersz1, int kolumna1, int wiersz2, int kolumna2, bool przerwij);
    bool Wklej(int wiersz, int kolumna, bool przerwij);
    bool SzerokoscKolumny(double szerokosc);
    bool IdzDoKomorki(int wiersz, int kolumna, bool przerwij);

    bool NotacjaWykryta() const { return m_notacjaWykryta; }

    // The width as the command carries it: " 1.40000000000000E+0001".
    static QString TekstSzerokosci(double szerokosc);

protected:
    [[noreturn]] void commandRefused(const QString& polecenie) override;

private:
    bool PrzedZapisem();
    // Sends the command; a refusal is false, whatever the ignore-errors switch says.
    bool Wyslij(const QString& polecenie);
    bool Wynik(bool ok, bool przerwij);
    QString Adres(int wiersz, int kolumna) const;

    bool m_notacjaWykryta = false;
};

// Window-enumeration callback counting the spreadsheet program's main windows: the program here
// has none, so the counter stays as it was. Returns whether the enumeration goes on (below 2).
bool LiczOknaArkusza(int& licznik);
