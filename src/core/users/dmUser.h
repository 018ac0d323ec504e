#pragma once
// The data of the users dialog: the users (USER, USER_ on the server), their function rights
// (RIGHTS of the group "Uprawnienia"), the pattern of a new user's rights (RIGHPAT) and the two
// lists of the units (RIGHTQV over QVDOP) and report types (RIGHTS "Sprawozdania") a user may
// work on. Refusals are Exception with the message the dialog shows.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

struct DaneUzytkownika {
    QString UserID;
    QString User;
    QString Rights;
    QString Position;   // "Stanowisko"
    QString Contact;    // "Wydział"
    QString Operator;
    int Ptype = 0;      // 0: no password
    QString Pas;        // the password's hash
    QString Note;
    QString Imie;
    QString Nazwisko;
    QString LOGIN;
};

struct PrawoUzytkownika {
    QString Opcja;
    QString Val1;
    bool Przyznane() const { return Val1 == QLatin1String("Tak"); }
};

struct JednostkaUzytkownika {
    int ID_QV = 0;
    QString Nazwa;
    bool Edycja = false;
};

struct TypUzytkownika {
    QString Typ;
    QString Nazwa;
    bool Edycja = false;
};

class TdtmUser : public QObject {
    Q_OBJECT
public:
    explicit TdtmUser(db::Connection* baza, QObject* parent = nullptr);
    ~TdtmUser() override;

    db::Connection* Baza() const { return m_baza; }
    // Writable only for an administrator; a read-only module refuses every change.
    void UstawDoZapisu(bool doZapisu) { m_doZapisu = doZapisu; }
    bool DoZapisu() const { return m_doZapisu; }

    // Users ordered by identifier.
    QList<DaneUzytkownika> Uzytkownicy() const;
    bool Uzytkownik(const QString& userId, DaneUzytkownika* dane) const;
    // Logins of the administrators whose account has no password (the dialog warns of them).
    QStringList AdministratorzyBezHasla() const;

    // Saves a new user: a login is required and must be new; the identifier is generated from it.
    // The user gets "U", the signed-in operator and every pattern right. Returns the identifier.
    QString DodajUzytkownika(DaneUzytkownika dane);
    // Saves an existing user's details; the login and the identifier stay.
    void ZapiszUzytkownika(const DaneUzytkownika& dane);
    // Deletes the user with his rights and unit list; the signed-in user cannot delete himself.
    void UsunUzytkownika(const QString& userId);
    // Throws the refusal of deleting this user, if any.
    void SprawdzUsuniecie(const QString& userId) const;
    // Stores a password change: the hash, or empty for no password.
    void ZapiszHaslo(const QString& userId, const QString& skrot);

    // The user's rights of the group "Uprawnienia", by name.
    QList<PrawoUzytkownika> Prawa(const QString& userId) const;
    // Toggles a right between "Tak" and "Nie" and saves it; returns the new value. The signed-in
    // user's own "Administrator" cannot be changed. Switching "Wszystkie QV" off switches off
    // "Logowanie w VEK", "Wysyłka" and "Wczytywanie danych" too.
    QString PrzelaczPrawo(const QString& userId, const QString& opcja);
    // The unit or report-type list is for choosing when the user lacks "Wszystkie QV" or
    // "Wszystkie sprawozdania".
    bool ListaJednostekWlaczona(const QString& userId) const;
    bool ListaTypowWlaczona(const QString& userId) const;

    // The lists of one user; porzadek 0 by identifier, 1 by name.
    void WczytajListy(const QString& userId, int porzadek = 0);
    const QString& UzytkownikList() const { return m_uzytkownikList; }
    const QList<JednostkaUzytkownika>& Jednostki() const { return m_jednostki; }
    const QList<TypUzytkownika>& Typy() const { return m_typy; }
    void UstawJednostke(int wiersz, bool edycja);
    void UstawTyp(int wiersz, bool edycja);
    bool ListyZmienione() const { return m_zmienione; }
    // Writes changed lists for the user they were loaded for.
    void ZapiszListy();

private:
    void WymagajZapisu() const;
    QString SqlUzytkownicy() const;

    db::Connection* m_baza;
    bool m_doZapisu = false;
    QString m_uzytkownikList;
    QList<JednostkaUzytkownika> m_jednostki;
    QList<TypUzytkownika> m_typy;
    bool m_zmienione = false;
};
