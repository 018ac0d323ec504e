#pragma once
// "Wybór sprawozdania dominującego": the choice of the report whose header data the collective
// printout carries, among the unit's plan rows of the type in the current period.

#include "platform/ui/Dialog.h"
#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QStackedWidget;
class QTableWidget;

// One plan row offered: part or symbol, chapter and section, with the texts shown.
struct TWierszWyboruSpr {
    QString Val1;
    QString Opis;
    QString Dzial;
    QString NazwaDzialu;
    QString Rozdzial;
    QString NazwaRozdzialu;
    bool Zbiorcze = false;
};

class TfrmWybSprQV : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmWybSprQV(const QString& typ, QWidget* parent = nullptr);

    // Fills the page of the type; false when the unit's plan of the period has no row of the type.
    bool Wypelnij();

    QStackedWidget* Strony() const { return m_strony; }
    QTableWidget* Siatka() const;   // the grid of the page in use
    QComboBox* cbSymbol() const { return m_symbole; }
    QLabel* lblUwaga() const { return m_uwaga; }
    const QList<TWierszWyboruSpr>& Wiersze() const { return m_wiersze; }

    // The choice taken from the current rows when the dialog closes, in any way.
    QString Czesc;
    QString Dzial;
    QString Rozdzial;

    void done(int wynik) override;

    // Reloads the Rb-33 grid for the symbol chosen in the combo box.
    void ZmianaSymbolu();

private:
    void Zbuduj();
    void PokazWiersze(QTableWidget* siatka, bool zSymbolem);
    void WezWybor();

    QString m_typ;
    QStackedWidget* m_strony = nullptr;
    QTableWidget* m_siatkaRB = nullptr;
    QTableWidget* m_siatkaRB33 = nullptr;
    QTableWidget* m_siatkaRB34 = nullptr;
    QComboBox* m_symbole = nullptr;
    QLabel* m_uwaga = nullptr;
    QList<TWierszWyboruSpr> m_wiersze;
};

// Shows the dialog for the type and gives the chosen part or symbol, chapter and section. False,
// after the message, when the unit's plan of the period holds no report of the type.
bool OtworzWybSpr(const QString& typ, QString& czesc, QString& dzial, QString& rozdzial);

// The plan rows the dialog offers for the type (Rb-33: of the symbol; empty symbol: every symbol).
QList<TWierszWyboruSpr> WierszeWyboruSpr(const QString& typ, const QString& symbol = QString());
// Whether the unit's plan of the current period holds a row of the type.
bool PlanMaTyp(const QString& typ);
