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

// How long a start waits for another computer's creation or upgrade before it gives up.
inline constexpr int kCzasCzekaniaNaBlokade = 15 * 60 * 1000;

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
    // Waits while a live holder has it, at most czekajMs; throws Exception when it cannot be had.
    explicit BlokadaBazy(db::Connection* baza, int czekajMs = kCzasCzekaniaNaBlokade);
    ~BlokadaBazy();
    BlokadaBazy(const BlokadaBazy&) = delete;
    BlokadaBazy& operator=(const BlokadaBazy&) = delete;

    // The embedded database's lock file.
    static QString PlikBlokady(const QString& plikBazy);

private:
    bool SprobujSerwer();
    void ZwolnijSerwer();

    db::Connection* m_baza;
    bool m_zewnetrzna = false;
    std::unique_ptr<db::FileLock> m_plik;
    QString m_posiadacz;   // who holds it, for the message when the wait ends
};
