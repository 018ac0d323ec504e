#pragma once
// The one file chooser through which the program asks for a file to save or open. Every request
// goes through a responder: the program's responder shows a QFileDialog; tests install one that
// answers by script, as they do for the message boxes.

#include <QString>
#include <QStringList>

class QWidget;

// What a dialog asks: saving or opening, its caption, the proposed path (folder and, for saving,
// the file name), the name filter ("Pliki XML (*.xml)", ";;" between several) and the extension
// added to a typed name that has none (without the dot; empty: none).
struct ZapytanieOPlik {
    bool zapis = false;
    QString tytul;
    QString sciezka;
    QString filtr;
    QString rozszerzenie;
};

class ResponderWyboruPliku {
public:
    virtual ~ResponderWyboruPliku() = default;
    // The chosen path; empty when the user cancelled.
    virtual QString Odpowiedz(const ZapytanieOPlik& zapytanie) = 0;
    // The chosen path and, in `wybranyFiltr`, the one of the request's filters it was chosen with.
    // By default: the filter whose pattern the path's extension matches, else the first.
    virtual QString OdpowiedzZFiltrem(const ZapytanieOPlik& zapytanie, QString& wybranyFiltr);
};

// nullptr restores the program's own responder (QFileDialog).
void UstawResponderWyboruPliku(ResponderWyboruPliku* responder);
ResponderWyboruPliku* AktualnyResponderWyboruPliku();

// The path chosen for saving (the extension added when the typed name has none); empty: cancelled.
QString WybierzPlikDoZapisu(QWidget* rodzic, const QString& tytul, const QString& proponowanaSciezka,
                            const QString& filtr, const QString& rozszerzenie = QString());
// The same where the filter decides what is written: `wybranyFiltr` returns the filter the user
// chose, and no extension is added (the caller adds the one of the chosen format); empty: cancelled.
QString WybierzPlikIFiltrDoZapisu(QWidget* rodzic, const QString& tytul, const QString& proponowanaSciezka,
                                  const QString& filtr, QString& wybranyFiltr);
// The filters of a ";;"-separated filter text, and the patterns of one filter ("*.pdf" of
// "Dokument PDF (*.pdf)"), in their order.
QStringList FiltryWyboru(const QString& filtr);
QStringList WzorceFiltru(const QString& filtr);
// The filter whose pattern the path's file name matches; the first filter when none does.
QString FiltrDlaSciezki(const QString& filtr, const QString& sciezka);
// The path of an existing file chosen for opening; empty: cancelled.
QString WybierzPlikDoOtwarcia(QWidget* rodzic, const QString& tytul, const QString& katalog, const QString& filtr);

// The user's documents folder, where save dialogs start when the caller has no folder of its own.
QString KatalogDokumentow();
