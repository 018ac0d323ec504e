#pragma once
// The parameters window: the identity and address of the supervising unit that uses the program,
// its mail settings and the program's options kept in the configuration file.

#include "platform/ui/Dialog.h"
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QToolButton;
class TWypelnianePole;
struct TKonfiguracja;
namespace db {
class Connection;
}

class TFrmParam : public ui::Dialog {
    Q_OBJECT
public:
    // baza: the shared database (PARAMS, VEKDOP, CONF). konfiguracja: the program INI and the main
    // window's switches; without it the options page shows defaults and nothing is written.
    // telefonJednostki: the telephone of the current unit's details, shown beside "Drukuj telefon".
    TFrmParam(db::Connection* baza, TKonfiguracja* konfiguracja, const QString& telefonJednostki = QString(),
              QWidget* parent = nullptr);
    ~TFrmParam() override;

    QTabWidget* Strony() const { return m_strony; }

    // The handlers of the controls, as the window runs them.
    void WyjscieZEmail();
    void WyjscieZRegon();
    void ZerowanieKontroliKatalogow();
    // "Zamknij": the checks, then closing.
    void btnZamknijClick();

    // The time-out slider's texts: 30 to 180 seconds in steps of 30.
    static QString OpisCzasu(int milisekundy);

    // Where the mail password lives: the user's credentials file, under the program INI's name.
    static QString KluczHaslaPoczty(const QString& plikIni);
    // The CA file the mail server's certificate is checked against (an office running its own mail
    // server), kept in the program INI's common section beside the window's other settings; empty:
    // the system's certificate authorities.
    static QString PlikCAPoczty(const TKonfiguracja& konfiguracja);

    // The first run, while the database has no user yet: whoever set the program up fills in the
    // parameters as its administrator. Once any user exists the rights decide, as always.
    void EdycjaPrzyPierwszymUruchomieniu();

    void done(int wynik) override;

protected:
    void showEvent(QShowEvent* zdarzenie) override;

private:
    struct Opcja {
        QCheckBox* pole;
        QString sekcja;
        QString wpis;
        bool domyslnieTak; // a missing or empty entry ticks the box
    };
    struct WpisIni {
        QString sekcja;
        QString wpis;
        QString wartosc;
        bool operator==(const WpisIni&) const = default;
    };

    QWidget* StronaPodstawowa();
    QWidget* StronaPoczty();
    QWidget* StronaKatalogow(const QString& telefon);
    QLineEdit* Edycja(const char* kolumna, int maks = 0);
    QCheckBox* DodajOpcje(QWidget* strona, const QString& opis, const QString& sekcja, const char* wpis, bool domyslnieTak);
    void Wczytaj();
    void CzytajOpcje();
    void WlaczPoczte();
    void UstawCzas(int krok);
    void Zapisz();
    QVariantMap WartosciParams() const;
    QString HasloDoZapamietania() const;
    QList<WpisIni> WpisyIni() const;
    bool SprawdzPoczte();
    QString WartoscIni(const QString& sekcja, const QString& wpis, bool* jest = nullptr);
    void ZapiszIni(const QString& sekcja, const QString& wpis, const QString& wartosc);

    db::Connection* m_baza;
    TKonfiguracja* m_konfiguracja;
    bool m_administrator = false;
    bool m_zapisano = false;
    bool m_pokazano = false;
    QVariant m_idVek;
    QVariantMap m_paramsPokazane;
    QString m_hasloPokazane;
    QList<WpisIni> m_iniPokazane;

    QTabWidget* m_strony = nullptr;
    QMap<QString, QLineEdit*> m_vekdop;          // VEKDOP column -> edit
    QMap<QString, QString> m_vekdopWczytane;     // as read
    bool m_jestVekdop = false;
    QPlainTextEdit* m_uwagi = nullptr;
    QString m_uwagiWczytane;
    QLineEdit* m_regon = nullptr;
    QString m_regonWczytany;
    QGridLayout* m_tozsamosc = nullptr;          // the unit's identity lines

    QCheckBox* m_isPost = nullptr;
    QMap<QString, QLineEdit*> m_poczta;          // PARAMS column -> edit
    QMap<QString, TWypelnianePole*> m_wypelniane; // the fields the e-mail address fills in
    QLineEdit* m_haslo = nullptr;
    QCheckBox* m_zapamietajHaslo = nullptr;
    QLineEdit* m_plikCA = nullptr;
    QSlider* m_czas = nullptr;
    QLabel* m_opisCzasu = nullptr;
    QList<QWidget*> m_kontrolkiPoczty;

    QList<Opcja> m_opcje;
    QCheckBox* m_grPar = nullptr;
    QCheckBox* m_rb30Sum = nullptr;
    QCheckBox* m_isTel = nullptr;
    QCheckBox* m_drukujPodpisy = nullptr;
    QCheckBox* m_rb34sCzast = nullptr;
    QCheckBox* m_eksportFTP = nullptr;
    QLineEdit* m_pathFTP = nullptr;
    QLineEdit* m_bestia = nullptr;
    QString m_bestiaPokazany;
    QList<QLabel*> m_katalogi;
};

// Hourglass, the window on its basic-data page, shown modally, freed, the cursor of before. It uses
// dtmMainQV's database and the configuration set below.
void OtworzParam();
// The same, offered at the end of the first-run wizard (see TFrmParam::EdycjaPrzyPierwszymUruchomieniu).
void OtworzParamPierwszegoUruchomienia();
// The global data module's PARAMS query re-read after PARAMS was written on that database.
void OdswiezParamsModulu(db::Connection* baza);
// The configuration the window reads and writes (the main window's), set once at start.
void UstawKonfiguracjeParametrow(TKonfiguracja* konfiguracja);
