// The special functions: the dictionary's "ZZZZ" rows valid for the current period and unit kind,
// and the run of the chosen one from specjalneQV.pas.

#include "framework/verification/DataModule1QV.h"

#include "core/data/MemMain.h"
#include "core/errors/ZglosBlad.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/script/Interpreter.h"

// Selects the dictionary rows of the special functions by date and unit kind, and runs the one on
// which the row cursor stands. OtworzFunkcjeSpecjalne fills rxqrBledyFunSpec with the statement
// built here. PoliczFunkcjeSpecjalna then takes FUNKCJA from the current row of that query, so the
// query has to be open first. The script is kept in m_skryptSpecjalny between calls.
QString TDataModule1QV::TekstFunkcjiSpecjalnych()
{
    return TekstRegul(QStringLiteral("TYPSPR = 'ZZZZ' AND DPOCZ <= :DKON AND DKON >= :DKON AND SPRAWOZDAN LIKE :TYPVEK"));
}

void TDataModule1QV::OtworzFunkcjeSpecjalne()
{
    db::MemTable* stan = BiezacyMemMain();
    rxqrBledyFunSpec->Close();
    rxqrBledyFunSpec->SetSQL(TekstFunkcjiSpecjalnych());
    // Validity is tested on the period's last day itself.
    rxqrBledyFunSpec->ParamByName(QStringLiteral("DKON"))
        .SetAsDate(stan && stan->Active() ? stan->FieldByName(QStringLiteral("DKON")).AsDate() : QDate());
    const QString rodzaj = stan && stan->Active() ? stan->FieldByName(QStringLiteral("TYPVEK")).AsString() : QString();
    // The kind may stand anywhere in SPRAWOZDAN: a kind of X is bound as %X%.
    rxqrBledyFunSpec->ParamByName(QStringLiteral("TYPVEK")).SetAsString(QLatin1Char('%') + rodzaj + QLatin1Char('%'));
    rxqrBledyFunSpec->Open();
}

// False means that the function itself answered false or threw. With no script, no row or no such
// function there is nothing to run and the answer is true; a script that cannot be read or
// compiled is reported, yet also gives true.
bool TDataModule1QV::PoliczFunkcjeSpecjalna(const QString& sciezka)
{
    const QString plik = PlikSkryptu(sciezka);
    if (plik.isEmpty())
        return true;
    if (!m_skryptSpecjalny)
        m_skryptSpecjalny = std::make_unique<script::Interpreter>();
    script::Interpreter& s = *m_skryptSpecjalny;
    // The source text doubles as the mark that the script is already loaded.
    if (s.Source().trimmed().isEmpty()) {
        // Loaded once per life of the module.
        QString opis;
        if (!s.LoadFile(plik))
            opis = QStringLiteral("Nie można odczytać pliku %1").arg(plik);
        else
            try {
                ZarejestrujObiekty(s);
                s.Compile();
            } catch (const script::CompileError& e) {
                opis = QStringLiteral("%1 (wiersz %2, kolumna %3): %4").arg(e.file()).arg(e.line()).arg(e.column()).arg(e.text());
            }
        // A filled opis is the one failure signal for both reading and compiling.
        if (!opis.isEmpty()) {
            ZglosBladSzczegoly(opis, QStringLiteral("Wystąpił błąd w kompilacji funkcji!"),
                               QStringLiteral("TDataModule1QV.PoliczFunkcjeSpecjalna"));
            return true;
        }
    }
    if (!rxqrBledyFunSpec->Active() || rxqrBledyFunSpec->IsEmpty())
        return true;
    const QString funkcja = rxqrBledyFunSpec->FieldByName(QStringLiteral("FUNKCJA")).AsString().trimmed();
    if (!s.FunctionExists(funkcja))
        return true;
    SynchronizujZrodla();
    try {
        return s.Call(funkcja, {script::Value(QStringLiteral(" "))}).toBool();
    } catch (...) {
        ZglosBladSzczegoly(funkcja, QStringLiteral("Błąd w wykonaniu funkcji specjalnej ") + funkcja,
                           QStringLiteral("TDataModule1QV.PoliczFunkcjeSpecjalna"), true);
        return false;
    }
}
