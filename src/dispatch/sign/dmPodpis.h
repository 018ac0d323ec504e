#pragma once
// The electronic-signature module: signs one report version (one IDSPRAW) through the signing
// library of podpis.ini, keeps the signatures in QVSPRAWOZDEPODPIS and the XML they were made over
// in QVSPRAWOZDXML, deletes signatures and hands a stored one to the verifier program. A signature
// is verified in the program over the stored XML before anything is stored; a failure stores
// nothing. Every value goes into SQL as a bound parameter.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
class SqlQuery;
} // namespace db

class TfrmPodpisPIN;

class TdtmPodpis : public QObject {
    Q_OBJECT
public:
    explicit TdtmPodpis(QObject* parent = nullptr);
    ~TdtmPodpis() override;

    // The signatures of one report (with the verification dictionary joined and the calculated
    // CZY_KWALIFIKOWANY_Fmt and ZUPOWAZNIENIA_), ordered by DATA_WAZNOSCI, NAZWA.
    db::SqlQuery* QueryPodpisy;
    // The report's own XML rows (TYPPODPISU 0 or empty) of the part.
    db::SqlQuery* QueryXML;
    // The header joined with the unit's QVDOP row.
    db::SqlQuery* QuerySprawozd;

    // The operations, in their order.
    // Shows the PIN dialog with the profiles; the filled dialog, or nullptr when the user cancelled
    // or the card check failed. The dialog stays alive until ZwolnijPIN.
    virtual TfrmPodpisPIN* PodajPIN();
    // Signs one report without questions, with the dialog's credentials (batch signing): parts "D"
    // and "W" exactly when typSpr is "RB50". An exception is reported through the error reporter
    // (with the IDSPRAW as routine) and passed on: the batch then ends without its own message.
    virtual bool PodpiszSprawozdanie(int idSpraw, TfrmPodpisPIN* dialog, const QString& typSpr);
    // Signs one report interactively; in parts: "D" and "W" separately.
    virtual bool Podpisz(int idSpraw, bool wCzesciach);
    // Deletes one signature; for a "D" signature also the same signer's "W" signature made with it.
    virtual bool UsunPodpis(int idEPodpis);
    // Every signature of the report and every QVSPRAWOZDXML row of it, in one transaction.
    virtual void UsunPodpisy(int idSpraw);
    // Hands the current signature of QueryPodpisy with the current XML of QueryXML to the verifier.
    virtual void WeryfikujPodpis();
    // Builds the report's XML (part "D"/"W" or none), stores it and returns it.
    virtual QString EksportujXML(int idSpraw, const QString& czesc);

    // Opens QueryPodpisy (every signature of the part; an empty part: those without TYP), QueryXML
    // and QuerySprawozd for the report.
    void OtworzPodpisy(int idSpraw, const QString& czesc = QString());
    // The card check: the signer's name from the verifier's answer, or empty.
    QString SprawdzKarte(const QString& profil, const QString& biblioteka);
    // Reads podpis.ini of the main folder into the module and the PIN dialog.
    void WczytajProfile();
    // Prepares the signing library for the dialog's profile before a batch.
    bool RozpocznijPodpisywanie(TfrmPodpisPIN* dialog);
    // Frees the PIN dialog of a batch (its PIN wiped).
    void ZwolnijPIN();
    // True when the version may be signed: a user is signed in, its DATAZAK is a day after
    // 1999-01-01 and its unit is one of the user's; otherwise the reason is shown and false.
    bool SprawozdanieDoPodpisu(int idSpraw);
    // The same test without a box: empty when the version may be signed, else the reason.
    QString PowodOdmowyPodpisu(int idSpraw);

    // The signing library's path (from podpis.ini) and the chosen profile.
    QString Biblioteka;
    QString Profil;
    // The single PIN dialog, while a signing runs.
    TfrmPodpisPIN* frmPodpisPIN = nullptr;

private:
    // One document to sign: the whole report or one part, its stored XML row.
    struct CzescDoPodpisu {
        QString Czesc;
        QString Xml;
        QString Element;
        int IdXml = 0;
    };
    struct Poswiadczenia {
        QString Profil;
        QString Nazwa;
        QString Rola;
        int ZUpowaznienia = 0;
    };

    db::Connection* Baza() const;
    // Biblioteka from podpis.ini ([Podpis] Dll; empty: the copy beside the program).
    void CzytajBiblioteke();
    // The stored own XML of each part, exported and stored first where there is none; false (told)
    // when a document comes out empty.
    // tylkoXml (batch signing, which reads nothing else of the report): only QueryXML is opened,
    // QueryPodpisy and QuerySprawozd stay as they were.
    bool PrzygotujCzesci(int idSpraw, bool wCzesciach, QList<CzescDoPodpisu>& czesci, bool tylkoXml = false);
    // The stored own XML of each part, read alone (QueryXML opened for each part, nothing exported
    // and nothing shown); false, with czesci empty, when a part has none.
    bool ZnajdzZapisaneCzesci(int idSpraw, bool wCzesciach, QList<CzescDoPodpisu>& czesci);
    // Opens QueryXML alone, as OtworzPodpisy opens it.
    void OtworzXml(int idSpraw, const QString& czesc);
    bool ZnajdzXml(CzescDoPodpisu& czesc) const;
    // Takes a signature of every part and verifies each over its stored XML; only when all hold
    // are the signature rows and CZY_EPODPISANE stored, in one transaction.
    bool PodpiszIZapisz(int idSpraw, const QList<CzescDoPodpisu>& czesci, const Poswiadczenia& p);
};

// The single instance.
extern TdtmPodpis* dtmPodpis;

// Makes dtmPodpis when missing and counts one taker; on failure shows "Niepowodzenie przy dostępie
// do modułu!" and gives false.
bool UtworzModulPodpis();
// Counts one taker off and frees the module at zero.
bool ZwolnijModulPodpis();
