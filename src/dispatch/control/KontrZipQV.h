#pragma once
// "Kontrola zawartości pliku zip": a report archive chosen by the user is unpacked into the
// temporary folder and its units and reports are listed in a log, with the warnings of an archive
// without its password, of another supervising unit and of repeated reports; the contents window
// then compares a control code typed from a printout with the one in the archive. The database
// is only read.

#include "platform/ui/Dialog.h"
#include <QString>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TdtmKontrZip;

class TfrmKontrZip : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmKontrZip(TdtmKontrZip* dane, QWidget* parent = nullptr);
    ~TfrmKontrZip() override;

    // Extracts every member of the archive into the folder, replacing files; true when at least
    // one was extracted and every one was. Names that would leave the folder, links, an archive
    // over the size limit and a wrong or missing password extract nothing. Every file extracted
    // goes on the temporary-folder list first.
    bool Rozpakuj(const QString& archiwum, const QString& katalog, const QString& haslo);
    // The analysis of one archive, written into the log.
    void KontrolujPlik(const QString& archiwum);

    // The file choice: "Inny plik ZIP" (innyPlik) or an activation of the window.
    void WybierzPlik(bool innyPlik);
    // "Zapisz": the log into a text file.
    void ZapiszLog();

    void DodajDoLogu(const QString& linia);
    QStringList LinieLogu() const;
    const QString& OstatniPlik() const { return m_plik; }

    QLabel* lblPlik;
    QPlainTextEdit* memLog;
    QPushButton* btnZamknij;
    QPushButton* btnInnyPlik;
    QPushButton* btnZapisz;
    QPushButton* btnPomoc;

protected:
    bool event(QEvent* e) override;

private:
    void Aktywacja();
    void RaportNieudanej();
    QString KatalogTymczasowy() const;

    TdtmKontrZip* m_dane;
    QString m_plik;
    bool m_analiza = false;
    // A file choice asked while an analysis runs: 0 none, 1 an activation, 2 "Inny plik ZIP".
    int m_oczekuje = 0;
    bool m_poDialogu = false;
    int m_wybor = 0;  // the open dialogs asked so far
};

// Opens the window modally (needs ("Uprawnienia", "Przeglądanie")); false when it closed with the
// cancel result or the right is missing.
bool OtworzKontrZip();
