#pragma once
// One computer at a time makes, upgrades or first sets up the shared database; the others wait for
// it in a wait window (bounded) and then find the work done. The lock dies with its holder:
// embedded, an operating-system lock on the file "<database>.blokada" beside the data; on the
// server, the one row of BLOKADA_BAZY naming the holder's attachment, which counts only while that
// attachment is alive (MON$ATTACHMENTS). Taken again by the holder of the same connection it nests.

#include <QString>

#include <memory>

namespace db {
class Connection;
class FileLock;
} // namespace db

// How long a start waits for another computer's creation or upgrade before it gives up, unless the
// start sets its own (UstawCzasCzekaniaNaBlokade): far beyond what a real creation takes, so that
// only a holder that hangs makes a start give up.
inline constexpr int kCzasCzekaniaNaBlokade = 15 * 60 * 1000;

// The wait of every lock taken from now on in this process (milliseconds; 0 or less: the default).
void UstawCzasCzekaniaNaBlokade(int ms);
int CzasCzekaniaNaBlokade();

inline const QString kTabelaBlokadyBazy = QStringLiteral("BLOKADA_BAZY");

// The wait window of the start's database work, shown only in the program with its windows (not
// in a console tool) and hidden when this ends.
class OknoCzekaniaBazy {
public:
    explicit OknoCzekaniaBazy(QString tekst) : m_tekst(std::move(tekst)) {}
    ~OknoCzekaniaBazy();
    OknoCzekaniaBazy(const OknoCzekaniaBazy&) = delete;
    OknoCzekaniaBazy& operator=(const OknoCzekaniaBazy&) = delete;
    // Shows the window the first time; keeps it painted.
    void Pokaz();

private:
    QString m_tekst;
    bool m_pokazane = false;
};

class BlokadaBazy {
public:
    // Waits while a live holder has it, at most czekajMs (the process's wait when negative); throws
    // Exception when it cannot be had.
    explicit BlokadaBazy(db::Connection* baza, int czekajMs = -1);
    // The embedded database before it is opened: while another computer creates or upgrades it, the
    // engine keeps its file locked longer than its own short wait, so the file is not touched until
    // the lock is had. Obejmij then lets the connection opened on the file take it again (nests).
    explicit BlokadaBazy(const QString& plikBazy, int czekajMs = -1);
    void Obejmij(db::Connection* baza);
    ~BlokadaBazy();
    BlokadaBazy(const BlokadaBazy&) = delete;
    BlokadaBazy& operator=(const BlokadaBazy&) = delete;

    // The embedded database's lock file.
    static QString PlikBlokady(const QString& plikBazy);

private:
    void Czekaj(int czekajMs);
    bool SprobujSerwer();
    void ZwolnijSerwer();

    db::Connection* m_baza;
    bool m_zewnetrzna = false;
    std::unique_ptr<db::FileLock> m_plik;
    QString m_posiadacz;   // who holds it, for the message when the wait ends
};
