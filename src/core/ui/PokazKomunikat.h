#pragma once
// The one message box through which the program warns and asks. Every box goes through a responder:
// the program's responder shows a QMessageBox; tests install one that answers by script.

#include <QList>
#include <QString>

// Answer codes.
enum KodOdpowiedzi { mrTak = 0, mrNie = 1, mrOK = 2, mrAnuluj = 3, mrPrzerwij = 4, mrPonow = 5, mrIgnoruj = 6, mrInna = 7,
                     mrNieWszystkim = 8, mrTakWszystkim = 9 };

// What a box asks: the final caption, the kind (0 none, 0x1 warning, 0x2 error, 0x4 information,
// 0x8 confirmation), the buttons as answer codes in their order, the default button's index.
struct ZapytanieKomunikatu {
    QString tekst;
    QString tytul;
    int rodzaj = 0;
    QList<int> przyciski;
    int domyslny = 0;
    int flagi = 0;
};

class ResponderKomunikatow {
public:
    virtual ~ResponderKomunikatow() = default;
    virtual int Odpowiedz(const ZapytanieKomunikatu& zapytanie) = 0;
};

// nullptr restores the program's own responder (QMessageBox).
void UstawResponderKomunikatow(ResponderKomunikatow* responder);
// The responder installed by UstawResponderKomunikatow; nullptr while the program's own one answers.
ResponderKomunikatow* AktualnyResponderKomunikatow();

int PokazKomunikat(const QString& tekst, int flagi = 0, const QString& tytul = QString());
void SygnalDzwiekowy();
