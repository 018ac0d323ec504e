#pragma once
// The stock sqlite3 tool run on an embedded database file, as an administrator would run it: it
// loads nothing of the program, so every table and index must be readable with SQLite's own
// collations. Empty answer: the file passes; otherwise what the tool or the walk refused.

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace narzedzie {

inline QString sqlite3(const QString& plik, const QString& polecenia, bool* ok)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/sqlite3"), {QStringLiteral("-batch"), QStringLiteral("-bail"), plik});
    p.write(polecenia.toUtf8());
    p.closeWriteChannel();
    *ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// PRAGMA integrity_check gives "ok", every table counts, and no object of sqlite_master (tables,
// indexes, triggers, views) nor any index column names a collation other than SQLite's own.
inline QString BledyPliku(const QString& plik)
{
    bool ok = false;
    const QString sprawdzenie = sqlite3(plik, QStringLiteral("PRAGMA integrity_check;\n"), &ok);
    if (!ok || sprawdzenie != QLatin1String("ok"))
        return QStringLiteral("integrity_check: ") + sprawdzenie;
    const QString tabele =
        sqlite3(plik, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;\n"), &ok);
    if (!ok)
        return tabele;
    QString liczenie;
    for (const QString& t : tabele.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        liczenie += QStringLiteral("SELECT COUNT(*) FROM \"%1\";\n").arg(t);
    const QString liczby = sqlite3(plik, liczenie, &ok);
    if (!ok)
        return QStringLiteral("COUNT: ") + liczby;
    const QString kolacje = sqlite3(plik, QStringLiteral(
        "SELECT DISTINCT upper(x.coll) FROM sqlite_master m, pragma_index_list(m.name) l, pragma_index_xinfo(l.name) x "
        "WHERE m.type = 'table' AND x.coll IS NOT NULL;\nSELECT sql FROM sqlite_master WHERE sql IS NOT NULL;\n"), &ok);
    if (!ok)
        return QStringLiteral("sqlite_master: ") + kolacje;
    static const QRegularExpression wzorzec(QStringLiteral("\\bCOLLATE\\s+[\"'`\\[]?(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    static const QStringList wbudowane{QStringLiteral("BINARY"), QStringLiteral("NOCASE"), QStringLiteral("RTRIM")};
    QStringList obce;
    for (const QString& wiersz : kolacje.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString slowo = wiersz.trimmed().toUpper();
        if (!slowo.contains(QLatin1Char(' ')) && !wbudowane.contains(slowo))
            obce << slowo;
        for (auto it = wzorzec.globalMatch(wiersz); it.hasNext();) {
            const QString nazwa = it.next().captured(1).toUpper();
            if (!wbudowane.contains(nazwa))
                obce << nazwa;
        }
    }
    obce.removeDuplicates();
    return obce.isEmpty() ? QString() : QStringLiteral("collations: ") + obce.join(QStringLiteral(", "));
}

} // namespace narzedzie
